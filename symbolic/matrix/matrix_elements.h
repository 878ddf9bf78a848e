#pragma once
// Element-wise operations on matrix Symbols that the mechanics and the Solve family share.
// Each works in place and stops at the first element that fails (earlier elements stay
// changed).
#include "interpreter/symbols/symbol.h"

// ApplyAutoZee on each element with the hint and the keep-list. False at a failure.
bool ApplyAutoZeeToMatrix(Symbol& m, char hint, const Symbol* keep);
// Each element differentiated with respect to the variable, or to time when it is null.
// False at a failure.
bool DifferentiateMatrixElements(Symbol& m, const Symbol* variable, char zeeHint);
// Each element rewritten as coefficients times each listed Symbol (deep form) and
// compacted; an element that cannot be rewritten keeps its form. Nothing is done for an
// empty list.
bool FactorElementsLinearIn(Symbol& m, const Symbol* symbols);
// The relation (codes 1 to 6 of TestExpressionRelation) between each pair of elements of m
// and other, which must have m's shape or be a vector of as many cells (485 otherwise).
// False, after 486 (vector) or 487 (two indices) with the first pair that fails or is
// undecided, unless every pair holds.
bool TestMatrixRelation(const Symbol& m, const char* text, const Symbol& other, uint8_t relation,
                        double absoluteTolerance, double relativeTolerance);
