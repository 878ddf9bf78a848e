#pragma once
// Questions about expressions: whether a relation holds, whether an expression is known to
// be non-zero, numerator and denominator, and the common scale of a row's coefficients.
// Operands are only read.
#include <cstdint>

#include "symbolic/expr_node.h"

// Relation codes 1 "!=", 2 "==", 3 "<", 4 "<=", 5 ">=", 6 ">". Answers 1 true, 0 false, 2
// undecided. Kinds that cannot be compared print 484 (name, the two type names) and answer
// 0; a 1x1 matrix is compared by its cell.
int TestExpressionRelation(const ExprNode* a, const char* name, const ExprNode* b, double absoluteTolerance,
                           double relativeTolerance, uint8_t code);
// The relation decided from a - b simplified with the tolerances (2 when it is not decided).
int TestRelationByDifference(const ExprNode* a, const ExprNode* b, double absoluteTolerance,
                             double relativeTolerance, uint8_t code);
// 1 known non-zero, 0 known zero, 2 not known.
int IsKnownNonZero(const ExprNode* list);
// For one term, in its simplified form: the factors raised to negative numbers or to
// negative expressions (-n) go to the denominator (with the exponent negated), the others
// form the numerator; an empty part is the number 1. A name whose value, written out, is one
// term with a denominator counts as that value. False for a list of more than one term.
bool SplitNumeratorDenominator(const ExprNode* term, ExprNode** numeratorOut, ExprNode** denominatorOut);
// The smallest coefficient magnitude when all are whole multiples of each other (1 skipped),
// else 1.
double GetCommonCoefficientScale(const ExprNode* list);
