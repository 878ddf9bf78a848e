// Quiet tests of whether an expression can be differentiated n times with respect to time.
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Messages silenced, SetAutoZee OFF and the arena mark kept, for one test.
class QuietTestScope {
 public:
  // Members are built in order (messages silenced, autoZee set to kOff, mark taken) and destroyed
  // in reverse.
  QuietTestScope() : zee_(GetSettings().autoZee, kOff) {}

 private:
  QuietMessagesScope quiet_;
  ScopedValue<const char*> zee_;
  NodeArenaMarkGuard mark_;
};

// Derivatives are taken with respect to time. A zero reached before n passes counts as
// differentiable for the rest, and a null result stops the loop and gives false. With n of 0, any
// non-null list passes.
bool DifferentiableNTimes(const ExprNode* list, unsigned n) {
  const ExprNode* current = list;
  for (unsigned i = 0; i < n && current; ++i) {
    if (IsZeroSentinel(current)) return true;
    current = Differentiate(current, nullptr, nullptr, 0, false, false);
  }
  return current != nullptr;
}

}  // namespace

bool IsDifferentiableNTimes(const ExprNode* list, unsigned n) {
  if (!list) return false;
  const QuietTestScope scope;
  return DifferentiableNTimes(list, n);
}

bool IsTextDifferentiableNTimes(const char* text, unsigned n) {
  if (!text) return false;
  const QuietTestScope scope;
  // The text is evaluated silently into a copy; text that fails to evaluate is not differentiable.
  const ExprNode* list = EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kSilent);
  return list && DifferentiableNTimes(list, n);
}

bool IsVectorDifferentiableNTimes(const ExprNode* list, unsigned n) {
  if (!list) return false;
  const QuietTestScope scope;
  // Works on a copy, since the loop below rewrites nodes in place.
  ExprNode* copy = CopyExpression(list, nullptr).first;
  for (ExprNode* p = copy; p; p = p->next) {
    const Symbol* s = p->kind == kKindUnitVector ? p->GetSymbol() : nullptr;
    // The built-in special vectors (0>, 1>>) keep their meaning.
    if (s && s->rows < 3) {
      p->kind = kNodeNumber;
      p->value.number = 1.0;
    }
  }
  return DifferentiableNTimes(copy, n);
}
