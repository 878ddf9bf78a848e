#pragma once
// The value at 0 of the terms that hold powers of x and abs(x) below 0: the derivatives of
// abs(x)^1.5, x*abs(x) or sign(x)*abs(x)^1.5 are written x*abs(x)^-0.5 and the like, which
// have a limit at x = 0 although the written form divides by zero there.
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct AbsPowerLimit {
  ExprNode* list = nullptr;      // the expression with those terms replaced by their limits
  Symbol* notDifferentiable = nullptr;  // set when a term has no finite limit (list is null)
};

// Reads list; the result comes from the node arena (list itself when nothing is changed).
// Each term is a product: for each listed x, the exponents of x and abs(x) add up to the
// order at which the term vanishes, and sign(x) adds nothing to it. A term with a negative
// exponent of such a factor is 0 there when the order is above 0, the rest of its factors
// when the order is 0 and the signs cancel, and has no limit otherwise.
AbsPowerLimit TakeAbsPowerLimitsAtZero(ExprNode* list, const std::vector<Symbol*>& symbols);
