#pragma once
// The session state of assignments: the plain-expression flag, the notices shown once per
// session or once per command, and the warning pauses that halve after each use.
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/names/object_lookup.h"

struct AssignmentState {
  // Set while a statement without a name is evaluated, so that warnings do not pause.
  bool plainExpression = false;
  // Once per session.
  bool notice060Shown = false;   // overwrite confirmed, with a notice text
  bool notice704Shown = false;   // overwrite confirmed
  bool notice705Shown = false;   // overwrite confirmed, notice type 2
  bool notice707Shown = false;   // generalized speed assigned from a variable's derivative
  bool notice465Shown = false;   // the explanation after the first message 464
  bool notice434Raised = false;  // PrintPendingNotice434
  // Once per command.
  uint32_t notice475Command = UINT32_MAX;
  uint32_t warnOnceCommand = UINT32_MAX;        // command number of the last WarnOncePerLine
  std::vector<std::string> warnedNames;          // names WarnOncePerLine reported this command
  // Pauses that halve after each use (milliseconds).
  unsigned autoDifferentiatePauseMs = 2048;      // after messages 296 and 298
  unsigned warnOncePauseMs = 2048;               // after message 464
  // Set while Constrain forms its equations and assigns their solutions: an assignment then
  // only notes which stored derivatives have become stale (1 the partial derivatives, 2 the
  // derivative caches as well), and the command drops them once per set of solutions.
  bool formingEquations = false;
  uint8_t pendingDerivativeReset = 0;
  // The object whose quantity is being assigned (the current-object context of the
  // expression engine), while AssignSymbolValueForObject runs.
  ObjectRef currentObject;
};

AssignmentState& GetAssignmentState();
void ResetAssignmentState();

// Sets the plain-expression flag for the duration of one evaluation.
class PlainExpressionScope {
 public:
  explicit PlainExpressionScope(bool plain);
  ~PlainExpressionScope();
  PlainExpressionScope(const PlainExpressionScope&) = delete;
  PlainExpressionScope& operator=(const PlainExpressionScope&) = delete;

 private:
  bool saved_;
};

// Sets the equation-forming flag for the duration of one command; the stale derivatives it
// noted are dropped when it ends.
class EquationFormingScope {
 public:
  EquationFormingScope();
  ~EquationFormingScope();
  EquationFormingScope(const EquationFormingScope&) = delete;
  EquationFormingScope& operator=(const EquationFormingScope&) = delete;

 private:
  bool saved_;
};
// Drops the stored derivatives that assignments noted as stale while equations were formed.
void DropPendingStaleDerivatives();
