/*
 * Decides one IF comparison by evaluating both sides as expressions and testing their relation
 * with the automatic epsilons from the settings.
 */
#include "interpreter/session/condition_comparison.h"

#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/memory/memory_pools.h"
#include "symbolic/calculus/relations.h"
#include "interpreter/settings/settings.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// One side: a plain expression (no assignment), evaluated with full reports.
ExprNode* EvaluateSide(char* side) {
  CompressBlanks(side, 1, true);
  // Anything other than a plain statement, such as an assignment, gives null, and the caller
  // treats that as a failed comparison.
  if (CheckCommandSyntax(side) != kSyntaxStatement) return nullptr;
  char kind = 0;
  return EvaluateExpressionText(side, true, true, &kind, 0, ReportMode::kFull);
}

}  // namespace

int TestConditionComparison(char* left, char* right, uint8_t relationCode) {
  // Restores the arena mark on every return.
  const NodeArenaMarkGuard mark;
  ExprNode* a = EvaluateSide(left);
  if (!a) return kComparisonFailed;
  ExprNode* b = EvaluateSide(right);
  if (!b) return kComparisonFailed;
  const Settings& settings = GetSettings();
  switch (TestExpressionRelation(a, nullptr, b, settings.autoEpsilonAbsolute, settings.autoEpsilonRelative,
                                 relationCode)) {
    case 1: return kComparisonTrue;
    case 0: return kComparisonFalse;
    // Any result other than 1 or 0 counts as undecided.
    default: return kComparisonUndecided;
  }
}
