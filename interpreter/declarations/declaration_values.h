#pragma once
// The value of a declaration item ("Constant g = 9.81 m/s^2", "Variable x = 2").
#include "interpreter/symbols/symbol.h"

// A number for a constant, and any value with units, becomes the quantity's Input value
// (with the units); any other value passes the syntax check, is evaluated as a scalar and
// stored quietly. False after a message (180 with the value text and the keyword when the
// value cannot be used).
bool AssignDeclarationValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword);
// Whether a value can be declared for a quantity of this kind, before anything is declared:
// an Input value (a number for a constant, a value with units) always can; an expression must
// pass the syntax check and evaluate as a scalar, except one that names a quantity an earlier
// item of the same list declares (namesDeclaredLater), which is evaluated once that exists.
// False after the message AssignDeclarationValue would give.
bool CheckDeclarationValue(bool constant, const char* valueText, const char* unitsText, const char* keyword,
                           bool namesDeclaredLater);
