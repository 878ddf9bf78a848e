#pragma once
// Stand-in until the relational tests of the expression engine land: whether a relation
// holds between two expressions.
#include <cstdint>

#include "symbolic/expr_node.h"

// 1 true, 0 false, 2 undecided, for the relation codes 1 "!=", 2 "==", 3 "<", 4 "<=",
// 5 ">=", 6 ">". The operands are only read. The stand-in decides only when the difference
// of two scalars simplifies to a number; every other relation is undecided.
int TestExpressionRelation(ExprNode* a, const char* name, ExprNode* b, double absoluteTolerance,
                           double relativeTolerance, uint8_t code);
