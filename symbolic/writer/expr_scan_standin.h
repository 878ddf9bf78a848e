#pragma once
// Stand-in for the expression engine's scanning helpers and predicates, until the engine
// lands; same names and meaning, so the real ones replace these unchanged.
#include <cstdint>

#include "symbolic/expr_node.h"

// The node whose next is the ")" matching this "(" (the "(" itself for "()"); null when the
// group is not closed.
ExprNode* FindMatchingParen(ExprNode* open);
// The last node of the factor that starts at node; a group or a function with its group is
// one factor; the power and its exponent belong to it only with includePower.
ExprNode* FindFactorEnd(ExprNode* node, bool includePower);
// The exponent node after the factor's power token, or null.
ExprNode* GetPowerExponent(ExprNode* factor);
// The last node of that exponent, or null.
ExprNode* GetPowerExponentEnd(ExprNode* factor);
// Length of the run of ")" tokens that starts at node.
unsigned CountCloseParens(const ExprNode* node);
// 'X' when a unit-vector-valued reference occurs, '^' for a matrix reference, else 'M'.
char GetExpressionType(const ExprNode* list);
// The number of factors of a list made only of zero-vector references joined by times; 0
// otherwise.
unsigned CountZeroVectorProduct(const ExprNode* list);
