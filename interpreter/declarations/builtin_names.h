#pragma once
// Renaming the imaginary unit and the independent variable, and the first use of the
// imaginary unit.
#include <cstdint>

#include "symbolic/expr_node.h"

// The Imaginary command: the imaginary unit takes the name. 1, or 0 after message 180 (an
// invalid name) or 114 (the name is another symbol's).
uint8_t SetImaginaryUnitName(const char* keyword, const char* name);
// The IndependentVariable command: the independent variable takes the name and its
// companions become name + "Initial", "Final" and "Step". 1, or 0 after 180 or 114.
uint8_t DeclareIndependentVariable(const char* keyword, const char* name);
// A node referring to the imaginary unit, for a use of it in an expression: the first use
// in a session while it still has the name "imaginary" prints message 343, and SetComplex
// AUTO becomes ON. (The plain node constructor of the engine makes no such note.)
ExprNode* NewImaginaryUnitUseNode();
