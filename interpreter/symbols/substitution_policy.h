#pragma once
// Whether the simplifier replaces a reference to a Symbol by a copy of its value. The list
// of Symbols the current operation keeps unsubstituted is installed with
// KeepUnsubstitutedScope (symbol_table.h).
#include "interpreter/symbols/symbol.h"

bool ShouldSubstituteValue(const Symbol& symbol);
