#pragma once
// The Taylor coefficients of an expression about 0 in one variable: the k-th derivative at 0
// divided by k!, the list the polynomial built-ins and the roots work from.
#include "interpreter/symbols/symbol.h"

// A column of order + 1 elements: element k (order - k when reversed) is the k-th Taylor
// coefficient. A derivative that cannot be formed gives 287 and leaves its element (and the
// later ones) empty; a failed simplification 246; a failed substitution 238, and then 308
// and null.
Symbol* TaylorSeriesCoefficients(Symbol& variable, const ExprNode* expression, unsigned order, bool reversed);
