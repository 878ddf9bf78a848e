#include "symbolic/calculus/calculus_state.h"

#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/expr_copy.h"

namespace {

CalculusState gCalculusState;

}  // namespace

CalculusState& GetCalculusState() { return gCalculusState; }

void ResetCalculusState() {
  DestroySegmentedArray(gCalculusState.records);
  for (ExprNode* value : gCalculusState.autoTaylor.values) FreeExpression(value);
  gCalculusState = CalculusState{};
}
