#pragma once
// Stand-in until the built-in expression operations land: collecting the terms of a sum
// that hold one factor.
#include "symbolic/expr_node.h"

// The terms holding the factor (compared in the canonical order) are replaced, at the
// place of the first of them, by factor * (sum of their cofactors). Consumes the list (the
// factor is only read); null when nothing was collected.
ExprNode* CollectTermsWithFactor(ExprNode* list, const ExprNode* factor);
