#pragma once
// The value of a declaration item ("Constant g = 9.81 m/s^2", "Variable x = 2").
#include "interpreter/symbols/symbol.h"

// A number for a constant, and any value with units, becomes the quantity's Input value
// (with the units); any other value passes the syntax check, is evaluated as a scalar and
// stored quietly. False after a message (180 with the value text and the keyword when the
// value cannot be used).
bool AssignDeclarationValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword);
