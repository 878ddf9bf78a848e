#pragma once
// The one rule for a power whose base is itself a power, (u ^ e) ^ d. The list never holds
// the chain u ^ e ^ d: a power that is raised again is a group, and this rule says whether
// the group may become the single power u ^ (e * d). Every layer (simplifier, evaluator,
// writers) then meets either one power or a group it reads like any other group.
#include <cstdint>

#include "symbolic/expr/expr_nodes.h"

enum class PowerOfPower : uint8_t {
  kKeep,      // (u ^ e) ^ d stays as it is
  kMerge,     // u ^ (e * d)
  kMergeAbs,  // abs(u) ^ (e * d)
};

// u is base..baseLast, e is exponent..exponentLast (the inner exponent), d is
// outer..outerLast. Reads the SetComplex setting.
PowerOfPower DecidePowerOfPower(const ExprNode* base, const ExprNode* baseLast, const ExprNode* exponent,
                                const ExprNode* exponentLast, const ExprNode* outer, const ExprNode* outerLast);

// The same rule for a numeric inner exponent e and numeric outer exponent d.
PowerOfPower DecideNumericPowerOfPower(const ExprNode* base, const ExprNode* baseLast, double e, double d);
