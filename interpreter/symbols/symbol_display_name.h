#pragma once
// The display name of a Symbol as the console writer spells it (x', z12, Ax>, ...).
#include <string>

#include "interpreter/symbols/symbol.h"

// Each call gives its own copy, so two arguments of one message never share a buffer.
std::string GetSymbolName(const Symbol& symbol);
