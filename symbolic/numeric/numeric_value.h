#pragma once
// The numeric value of an expression from the current values of its Symbols.
#include "symbolic/expr_node.h"

// The value, or kNotANumberMarker after a message when it cannot be had.
double EvaluateNumericValue(const ExprNode* list);
