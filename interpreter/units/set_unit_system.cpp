/*
 * Carries out the command that chooses the user's mass, length and time units. The arguments are
 * split into exactly three names, trimmed, and handed to SetUnitSystem on the shared unit-system
 * state. On failure, the offending text is reported either as unreadable or, when it parses in the
 * active system, with what it measures. A choice of gram, meter and second adds message 888, and
 * every successful setting ends with NoteUnitSystemChosen.
 */
#include "interpreter/units/set_unit_system.h"

#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/help/help.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_table.h"

namespace {

// Whether the system unit is the reference unit of its ladder itself (no prefix, no row
// factor): gram, meter and second.
bool IsReferenceUnit(const UnitSystemEntry& unit, UnitLadderIndex ladder, const char* reference) {
  // A prefixed unit, or a row with its own factor, fails here even when its ladder position equals
  // the reference.
  return unit.prefixFactor == 1.0 && unit.rowFactor == 1.0 &&
         unit.ladderIndex == FindLadderPosition(GetUnitLadder(ladder), reference);
}

std::string Trim(const char* text) {
  // SkipBlanks drops the leading blanks, and the loop drops trailing spaces and tabs.
  std::string s = SkipBlanks(text);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments, char*) {
  // A missing or blank argument shows the units help and returns 254 instead of an error.
  if (!arguments || *SkipBlanks(arguments) == '\0') {
    ExecuteHelpCommand("Units");
    return 254;
  }
  unsigned count = 0;
  // A failed split, or any count other than three, gives message 187 before the units-assignment
  // check is ever made.
  if (!SplitArguments(arguments, &count, '\0', true, true) || count != 3) return PrintMessage("187", {keyword});
  if (RefuseWhileUnitsAssignmentsInForce()) return 0;
  std::vector<const char*> names(3);
  CollectStringListItems(arguments, 3, names.data());
  std::vector<std::string> trimmed;
  for (const char* name : names) trimmed.push_back(Trim(name));
  UnitSystemState& state = GetUnitSystemState();
  // A non-empty result names the unit text that was refused. An empty one means the user system
  // now holds the three units.
  if (const auto offending = SetUnitSystem(state.userSystem, trimmed[0], trimmed[1], trimmed[2])) {
    const std::string text(*offending);
    // A unit that reads, but measures something else (the units given in another order),
    // is no unreadable unit: say what it measures instead.
    UnitExponents dimensions{};
    // The text is parsed again in the active system, not the refused one, so a time unit given in
    // the mass position parses and its real dimensions are shown. A dimensionless result is shown
    // as "no dimension".
    if (!text.empty() && ParseUnitExpression(GetActiveUnitSystem(), text, dimensions) != 0) {
      std::string measured = FormatUnits(dimensions, nullptr);
      if (measured.empty()) measured = "no dimension";
      PrintMessage("180", {text.c_str(), keyword});
      return PrintMessage("602", {text.c_str(), measured.c_str(), keyword});
    }
    ReportUnrecognizedUnit(text);
    return PrintMessage("180", {text.c_str(), keyword});
  }
  const UnitSystem& system = state.userSystem;
  if (IsReferenceUnit(system.units[0], kMassLadder, "gram") && IsReferenceUnit(system.units[1], kLengthLadder, "meter") &&
      IsReferenceUnit(system.units[2], kTimeLadder, "second")) {
    // This message only adds to a successful setting; execution still goes on to
    // NoteUnitSystemChosen and returns 1.
    PrintMessage("888", {keyword, system.units[0].name, system.units[1].name, "Input", system.units[2].name, "Output"});
  }
  NoteUnitSystemChosen();
  return 1;
}
