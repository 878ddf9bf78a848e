#pragma once
// A matrix inside a vector-like expression: the message says how it stands there. A vector,
// dyadic or triadic followed in its term by a matrix is multiplied (643) or divided (644) by
// it; a matrix term among vector-like terms is added to them (902 for vectors, 905 for
// dyadics and triadics); a matrix in a function, an exponent or another form that no
// product takes gives 198, a vector raised to a power 988.
#include "symbolic/expr_node.h"

// Prints the message for the expression (read, not consumed) and returns false.
bool ReportMatrixAmongVectors(const ExprNode* list);
