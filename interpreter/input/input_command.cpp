#include "interpreter/input/input_command.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/console/console_input.h"
#include "interpreter/input/input_listing.h"
#include "interpreter/input/input_slots.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/input/input_values.h"
#include "interpreter/input/refuse_message.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_dimensions.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_table.h"

namespace {

constexpr uint8_t kAllDone = 1;
constexpr uint8_t kNoneDone = 0;
constexpr uint8_t kSomeDone = 253;
constexpr uint8_t kListed = 254;
constexpr char kUnitsCommandWord[] = "UNITS";

uint8_t ResultOfList(unsigned done, unsigned count) {
  if (done == count) return kAllDone;
  return done > 0 ? kSomeDone : kNoneDone;
}

char* Trim(char* text) {
  text = SkipBlanks(text);
  TrimTrailingWhiteSpace(text);
  return text;
}

// The items of a comma list, cut in place; false after a message (an unclosed bracket).
bool SplitItems(char* arguments, const char* command, std::vector<char*>& items) {
  items.clear();
  unsigned count = 0;
  if (!arguments || !SplitArguments(arguments, &count, '\0', true, true)) return false;
  if (count == 0) {
    PrintMessage("187", {command});
    return false;
  }
  std::vector<const char*> texts(count);
  CollectStringListItems(arguments, count, texts.data());
  for (const char* text : texts) items.push_back(const_cast<char*>(text));
  return true;
}

// One "name = value [units]" item of Input. False after a message.
bool ExecuteInputItem(char* item) {
  item = Trim(item);
  const std::string original = item;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  if (!equals || (compound && compound != ':')) return RefuseWithMessage("083", {original.c_str()});
  *equals = '\0';
  if (compound) equals[-1] = '\0';
  char* name = Trim(item);
  char* value = Trim(equals + 1);
  if (!*name || !*value) return RefuseWithMessage("083", {original.c_str()});
  const InputAssignMode mode = compound == ':' ? InputAssignMode::kNote : InputAssignMode::kAsk;

  InputSlot slot;
  std::vector<Symbol*> quantities;
  const bool ownSlot = FindInputSlot(nullptr, name, slot);
  if (!ownSlot && !ResolveInputQuantityList(name, kInput, quantities)) return ReportNoInputQuantity("082", name);

  ParsedInputValue parsed;
  if (!ParseInputValueText(slot.name.empty() ? name : slot.name.c_str(), slot.symbol, value, parsed)) return false;
  for (Symbol* quantity : quantities) {
    if (!CheckQuantityNumber(*quantity, parsed.number, parsed.valueText.c_str())) return false;
  }
  bool done = false;
  if (ownSlot) {
    done = AssignInputValue(slot.symbol, slot.symbol ? nullptr : slot.name.c_str(), parsed.valueText.c_str(),
                            parsed.units, mode);
  } else {
    for (Symbol* quantity : quantities) {
      if (AssignInputValue(quantity, nullptr, parsed.valueText.c_str(), parsed.units, mode)) done = true;
    }
  }
  if (!done) return false;
  if (parsed.units) GetInputState().unitsStyle = UnitsStyle::kWithInputValues;
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (slot.symbol && (slot.symbol == b.tInitial || slot.symbol == b.tFinal)) WarnStepSignDisagrees();
  return true;
}

bool ClearInputOf(Symbol& quantity) {
  AssignInputValue(&quantity, nullptr, nullptr, nullptr, InputAssignMode::kSilent);
  SetSymbolUnitsText(quantity, nullptr);
  return true;
}

bool ExecuteClearInputItem(char* item) {
  char* name = Trim(item);
  InputSlot slot;
  if (FindInputSlot(nullptr, name, slot)) {
    if (slot.symbol) return ClearInputOf(*slot.symbol);
    slot.Store(nullptr);
    return true;
  }
  std::vector<Symbol*> quantities;
  if (!ResolveInputQuantityList(name, kClearInput, quantities)) return ReportNoInputQuantity("082", name);
  for (Symbol* quantity : quantities) ClearInputOf(*quantity);
  return true;
}

// Whether a units text names degrees inside compound units, where this style does not
// convert them.
bool HasDegreesInsideCompoundUnits(const char* units) {
  if (IsDegreeUnitName(units)) return false;
  bool containsDegreeName = false;
  for (const char* degreeName : GetDegreeUnitRow().names) {
    if (*degreeName && FindSubstring(units, degreeName, false)) containsDegreeName = true;
  }
  if (!containsDegreeName) return false;
  bool otherPresent = false;
  const double angle = GetDimensionExponent(units, kAngleDimension, &otherPresent);
  return angle != 1.0 || otherPresent;
}

// One "name = units" item of UNITS. False after a message.
bool ExecuteUnitsItem(char* item) {
  item = Trim(item);
  const std::string original = item;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  if (!equals) return RefuseWithMessage("278", {"=", original.c_str()});
  *equals = '\0';
  if (compound) equals[-1] = '\0';
  char* name = Trim(item);
  char* units = Trim(equals + 1);
  if (!*units) return RefuseWithMessage("087", {original.c_str()});
  if (HasDegreesInsideCompoundUnits(units)) PrintMessage("454", {units});
  std::vector<Symbol*> quantities;
  if (Symbol* quantity = FindInputQuantity(name)) {
    quantities.push_back(quantity);
  } else if (!ResolveInputQuantityList(name, kUnitsCommandWord, quantities)) {
    return ReportNoInputQuantity("079", name);
  }
  for (Symbol* quantity : quantities) {
    const std::string displayName = GetSymbolName(*quantity);
    StoreQuantityUnitsText(*quantity, displayName.c_str(), units, InputAssignMode::kAsk);
  }
  return true;
}

}  // namespace

uint8_t ExecuteInputCommand(char* arguments) {
  std::vector<char*> items;
  if (!SplitItems(arguments, kInput, items)) return kNoneDone;
  unsigned done = 0;
  for (char* item : items) {
    if (!ExecuteInputItem(item)) break;
    ++done;
  }
  return ResultOfList(done, static_cast<unsigned>(items.size()));
}

uint8_t ExecuteClearInputCommand(char* arguments) {
  std::vector<char*> items;
  if (!SplitItems(arguments, kClearInput, items)) return kNoneDone;
  unsigned done = 0;
  for (char* item : items) {
    if (!ExecuteClearInputItem(item)) break;
    ++done;
  }
  return ResultOfList(done, static_cast<unsigned>(items.size()));
}

uint8_t ExecuteUnitsCommand(char* arguments) {
  InputState& state = GetInputState();
  if (state.unitsStyle == UnitsStyle::kWithInputValues) return PrintMessage("457", {kInput, kOutput});
  std::vector<char*> items;
  if (!SplitItems(arguments, kUnitsCommandWord, items)) return kNoneDone;
  unsigned done = 0;
  for (char* item : items) {
    if (!ExecuteUnitsItem(item)) break;
    ++done;
  }
  if (done > 0) {
    if (!state.unitsStyleNoticeShown) {
      state.unitsStyleNoticeShown = true;
      PrintMessage("457", {kInput, kOutput});
    }
    state.unitsStyle = UnitsStyle::kUnitsAssignments;
  }
  return ResultOfList(done, static_cast<unsigned>(items.size()));
}

uint8_t ExecuteInputListing() {
  ListInputAssignments();
  return kListed;
}

uint8_t ExecuteUnitsListing() { return ListUnitsAssignments() ? kListed : kNoneDone; }
