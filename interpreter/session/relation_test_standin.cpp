// Stand-in until the relational tests land.
#include "interpreter/session/relation_test_standin.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"

namespace {

// The zero sentinel maps to GetZeroNode(). Any other list goes through CopyExpression before
// AddExpressions works on it.
ExprNode* CopyOf(const ExprNode* list) { return IsZeroSentinel(list) ? GetZeroNode() : CopyExpression(list, nullptr).first; }

}  // namespace

int TestExpressionRelation(ExprNode* a, const char*, ExprNode* b, double absoluteTolerance, double relativeTolerance,
                           uint8_t code) {
  // A missing or non-scalar operand leaves the relation undecided (2).
  if (!a || !b || GetExpressionType(a) != kTypeScalar || GetExpressionType(b) != kTypeScalar) return 2;
  // Nodes built below come after this mark. Messages are quieted only while the difference is
  // built and simplified.
  const NodeArenaMarkGuard mark;
  ExprNode* difference;
  {
    const QuietMessagesScope quiet;
    difference = AddExpressions(CopyOf(a), CopyOf(b), '-', false);
    if (difference) difference = SimplifyWithEpsilons(difference, absoluteTolerance, relativeTolerance);
  }
  if (!difference) return 2;
  double d;
  // The relation is decided from the sign of a - b. With a = 3 and b = 5, d = -2, so codes 3 and 4
  // give 1 and code 5 gives 0.
  if (IsZeroExpression(difference)) {
    d = 0;
  } else if (IsNumberOrBooleanNode(difference) && !difference->next) {
    d = GetNumberOrBooleanValue(difference);
  } else {
    return 2;
  }
  switch (code) {
    case 1: return d != 0;
    case 2: return d == 0;
    case 3: return d < 0;
    case 4: return d <= 0;
    case 5: return d >= 0;
    case 6: return d > 0;
    default: return 2;
  }
}
