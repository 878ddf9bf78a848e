#pragma once
// The compound assignments +=, -=, *=, /= and ^=: the new value made from the old one.
#include "symbolic/expr_node.h"

// The new value of the name for the operator ('+', '-', '*', '/', '^') and the right side
// of type *type (consumed); *type becomes the type of the result. Null after a message:
// 837-840 for '/' by a vector, dyadic, triadic or matrix, 841-844 for '^' with one; a kind
// pair the operator cannot combine (the kind-mismatch report); 499 when there is no old
// value to multiply, divide or raise (or the operation fails); 498 when the result cannot
// be simplified. '+' without an old value gives the right side; '-' its negative.
ExprNode* CheckCompoundAssignment(const char* name, ExprNode* right, char* type, char op);
