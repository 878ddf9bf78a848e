/*
 * Formats numbers for messages and keeps two pieces of session behaviour in AssignmentState: the
 * deferred notice 434 and the once-per-command warning 464 with its shrinking pause. Counts are
 * formatted by the screen writer's FormatDisplayIndex, and doubles by FormatNumber.
 */
#include "interpreter/assignment/message_arguments.h"

#include "interpreter/assignment/assignment_state.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

std::string FormatIndex(unsigned value) { return GetScreenSyntaxWriter().FormatDisplayIndex(value); }

}  // namespace

void ReportNumberMessage(const char* number, const char* name, unsigned value) {
  const std::string text = FormatIndex(value);
  if (name) {
    PrintMessage(number, {name, text.c_str()});
  } else {
    PrintMessage(number, {text.c_str()});
  }
}

void ReportTwoNumberMessage(const char* name, unsigned first, unsigned second, bool oneNumber,
                            const char* oneNumberMessage, const char* twoNumberMessage) {
  if (oneNumber) {
    // With one number, the first is shown unless it is zero. For example (0, 5) shows 5.
    ReportNumberMessage(oneNumberMessage, name, first != 0 ? first : second);
    return;
  }
  const std::string a = FormatIndex(first);
  const std::string b = FormatIndex(second);
  if (name) {
    PrintMessage(twoNumberMessage, {name, a.c_str(), b.c_str()});
  } else {
    PrintMessage(twoNumberMessage, {a.c_str(), b.c_str()});
  }
}

void ReportThreeNumberMessage(const char* name, unsigned first, unsigned second, unsigned third) {
  const std::string a = FormatIndex(first);
  const std::string b = FormatIndex(second);
  const std::string c = FormatIndex(third);
  // The message receives the third number before the second.
  PrintMessage("502", {name, a.c_str(), c.c_str(), b.c_str()});
}

void ReportQuantityNamePair(char kind, const char* a, const char* b) {
  const std::string forward = FormatKinematicQuantityName(kind, a, b);
  // Both directions are printed, for example the quantity from a to b and from b to a.
  const std::string backward = FormatKinematicQuantityName(kind, b, a);
  PrintMessage("396", {forward.c_str(), backward.c_str()});
}

void PrintPendingNotice434(bool raise) {
  AssignmentState& state = GetAssignmentState();
  // A notice raised at one call is printed at the next call, so each raise shows at most once, one
  // call later.
  if (state.notice434Raised) {
    PrintMessage("434");
    state.notice434Raised = false;
  }
  if (raise) state.notice434Raised = true;
}

void ReportBadArgumentWithHint(const char* text) {
  PrintMessage("187", {text});
  PrintMessage("767", {text});
}

void WarnOncePerLine(const char* text, const char* name, bool remember) {
  AssignmentState& state = GetAssignmentState();
  const uint32_t command = GetLoopState().commandNumber;
  const bool sameCommand = state.warnOnceCommand == command;
  // The remembered names belong to one command number and are cleared when it changes. Names
  // compare case-insensitively. A null name is never suppressed or remembered.
  if (!sameCommand) state.warnedNames.clear();
  state.warnOnceCommand = command;
  if (name) {
    for (const std::string& warned : state.warnedNames) {
      if (CompareNoCase(warned.c_str(), name) == 0) return;
    }
  }
  PrintMessage("464", {text, name});
  if (remember && name) state.warnedNames.emplace_back(name);
  // The pause happens only on the first warning of a command and never during plain expressions.
  // It halves each time: 2048, 1024, 512 and so on, reaching 0 after twelve pauses.
  if (sameCommand || state.plainExpression) return;
  if (!state.notice465Shown) {
    PrintMessage("465");
    state.notice465Shown = true;
  }
  SleepMilliseconds(state.warnOncePauseMs);
  state.warnOncePauseMs /= 2;
}

std::string FormatMessageNumber(double value) { return GetScreenSyntaxWriter().FormatNumber(value); }
