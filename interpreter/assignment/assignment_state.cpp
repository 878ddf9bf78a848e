/*
 * One process-wide AssignmentState is reached through GetAssignmentState, and ResetAssignmentState
 * restores all its defaults. The two scope classes save a flag when constructed and restore it
 * when destroyed, so nested scopes unwind in order.
 */
#include "interpreter/assignment/assignment_state.h"

#include "symbolic/calculus/partial_derivative_store.h"

namespace {

AssignmentState gAssignmentState;

}  // namespace

AssignmentState& GetAssignmentState() { return gAssignmentState; }

void ResetAssignmentState() { gAssignmentState = AssignmentState{}; }

PlainExpressionScope::PlainExpressionScope(bool plain) : saved_(gAssignmentState.plainExpression) {
  gAssignmentState.plainExpression = plain;
}

PlainExpressionScope::~PlainExpressionScope() { gAssignmentState.plainExpression = saved_; }

EquationFormingScope::EquationFormingScope() : saved_(gAssignmentState.formingEquations) {
  gAssignmentState.formingEquations = true;
}

EquationFormingScope::~EquationFormingScope() {
  gAssignmentState.formingEquations = saved_;
  // Only the outermost scope, whose saved flag is false, drops the noted derivatives. Inner scopes
  // leave the mark for it.
  if (!saved_) DropPendingStaleDerivatives();
}

void DropPendingStaleDerivatives() {
  const uint8_t pending = gAssignmentState.pendingDerivativeReset;
  // The mark is cleared before clearing starts. Mark 2 clears caches and partials, mark 1 partials
  // only.
  gAssignmentState.pendingDerivativeReset = 0;
  if (pending == 0) return;
  ClearStoredDerivatives(pending == 2 ? StoredDerivativesReset::kCachesAndPartials
                                      : StoredDerivativesReset::kPartialsOnly);
}
