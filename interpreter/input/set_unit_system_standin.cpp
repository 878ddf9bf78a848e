// Stand-in until the session commands land: the SetUnitSystem command without its help
// topic and its notice.
#include "interpreter/input/set_unit_system_standin.h"

#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_system.h"

// SplitArguments splits the argument text in place. A null text, a failed split or any count other
// than three gives message 187, and PrintMessage's result becomes the command result.
uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments) {
  unsigned count = 0;
  if (!arguments || !SplitArguments(arguments, &count, '\0', true, true) || count != 3) {
    return PrintMessage("187", {keyword});
  }
  // This is checked only after the count, so a wrong count still gives 187 while UNITS assignments
  // are in force.
  if (RefuseWhileUnitsAssignmentsInForce()) return 0;
  std::vector<const char*> names(3);
  CollectStringListItems(arguments, 3, names.data());
  std::vector<std::string> trimmed;
  for (const char* name : names) {
    // Each name loses its leading blanks through SkipBlanks and its trailing spaces in the loop
    // below, so " kg " reaches SetUnitSystem as "kg".
    std::string text = SkipBlanks(name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    trimmed.push_back(text);
  }
  UnitSystemState& state = GetUnitSystemState();
  // SetUnitSystem gives back the offending unit text when a name is not recognised. That text is
  // copied once and used by both reports.
  if (const auto offending = SetUnitSystem(state.userSystem, trimmed[0], trimmed[1], trimmed[2])) {
    const std::string text(*offending);
    ReportUnrecognizedUnit(text);
    return PrintMessage("180", {text.c_str(), keyword});
  }
  // This is reached only when all three units were accepted.
  NoteUnitSystemChosen();
  return 1;
}
