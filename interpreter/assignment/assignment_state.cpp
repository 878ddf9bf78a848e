#include "interpreter/assignment/assignment_state.h"

namespace {

AssignmentState gAssignmentState;

}  // namespace

AssignmentState& GetAssignmentState() { return gAssignmentState; }

void ResetAssignmentState() { gAssignmentState = AssignmentState{}; }

PlainExpressionScope::PlainExpressionScope(bool plain) : saved_(gAssignmentState.plainExpression) {
  gAssignmentState.plainExpression = plain;
}

PlainExpressionScope::~PlainExpressionScope() { gAssignmentState.plainExpression = saved_; }
