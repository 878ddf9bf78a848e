#pragma once
// Whether the simplifier replaces a reference to a Symbol by a copy of its value.
#include "interpreter/symbols/symbol.h"

bool ShouldSubstituteValue(const Symbol& symbol);
