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
constexpr uint8_t kListed = 254;
constexpr char kUnitsCommandWord[] = "UNITS";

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

// One "name = value [units]" item of Input, read and checked; nothing is stored yet.
struct InputItemPlan {
  InputSlot slot;
  bool ownSlot = false;
  std::vector<Symbol*> quantities;  // a list of quantities when the name has no slot of its own
  ParsedInputValue parsed;
  InputAssignMode mode = InputAssignMode::kAsk;
  std::string typed;
  bool taken = false;  // read and checked

  bool Gives(const Symbol* s) const {
    if (!s) return false;
    if (ownSlot) return slot.symbol == s;
    for (const Symbol* q : quantities) {
      if (q == s) return true;
    }
    return false;
  }
};

// Reads one item; false after a message.
bool PlanInputItem(char* item, InputItemPlan& plan) {
  item = Trim(item);
  plan.typed = item;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  if (!equals || (compound && compound != ':')) return RefuseWithMessage("083", {plan.typed.c_str()});
  *equals = '\0';
  if (compound) equals[-1] = '\0';
  char* name = Trim(item);
  char* value = Trim(equals + 1);
  if (!*name || !*value) return RefuseWithMessage("083", {plan.typed.c_str()});
  plan.mode = compound == ':' ? InputAssignMode::kNote : InputAssignMode::kAsk;
  plan.ownSlot = FindInputSlot(nullptr, name, plan.slot);
  if (!plan.ownSlot && !ResolveInputQuantityList(name, kInput, plan.quantities)) {
    return ReportNoInputQuantity("082", name);
  }
  if (!plan.ownSlot) plan.slot.name = name;
  // The sign of tStep is checked against the span this whole line leaves.
  if (!ParseInputValueText(plan.slot.name.c_str(), plan.slot.symbol, value, plan.parsed, false)) return false;
  for (Symbol* quantity : plan.quantities) {
    if (!CheckQuantityNumber(*quantity, plan.parsed.number, plan.parsed.valueText.c_str(), false)) return false;
  }
  return true;
}

// The last item of the line that gives the quantity, or null.
const InputItemPlan* LastPlanGiving(const std::vector<InputItemPlan>& plans, const Symbol* s) {
  const InputItemPlan* found = nullptr;
  for (const InputItemPlan& plan : plans) {
    if (plan.taken && plan.Gives(s)) found = &plan;
  }
  return found;
}

// tStep given in the line must lead from tInitial to tFinal as the line leaves them; an item
// that gives it otherwise is refused.
void CheckStepSignsOfLine(std::vector<InputItemPlan>& plans) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (!b.tStep) return;
  const InputItemPlan* initial = LastPlanGiving(plans, b.tInitial);
  const InputItemPlan* ending = LastPlanGiving(plans, b.tFinal);
  double initialValue = 0.0;
  double finalValue = 0.0;
  if (initial) initialValue = ConvertInputNumber(initial->parsed.number, initial->parsed.units);
  if (ending) finalValue = ConvertInputNumber(ending->parsed.number, ending->parsed.units);
  const double span = GetIntegrationSpan(initial ? &initialValue : nullptr, ending ? &finalValue : nullptr);
  for (InputItemPlan& plan : plans) {
    if (!plan.taken || !plan.Gives(b.tStep)) continue;
    plan.taken = CheckStepAgainstSpan(*b.tStep, plan.parsed.number, plan.parsed.valueText.c_str(), span);
  }
}

void StoreInputItem(const InputItemPlan& plan) {
  const ParsedInputValue& parsed = plan.parsed;
  if (plan.ownSlot) {
    AssignInputValue(plan.slot.symbol, plan.slot.symbol ? nullptr : plan.slot.name.c_str(), parsed.valueText.c_str(),
                     parsed.units, plan.mode);
  } else {
    for (Symbol* quantity : plan.quantities) {
      AssignInputValue(quantity, nullptr, parsed.valueText.c_str(), parsed.units, plan.mode);
    }
  }
  if (parsed.units) GetInputState().unitsStyle = UnitsStyle::kWithInputValues;
}

// The items a line refuses, as typed and joined for the note that nothing was set.
std::string JoinTypedItems(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

// The items of a line that a check refused, named in one note when the line has others.
template <typename Plan>
bool ReportRefusedItems(const char* command, const std::vector<Plan>& plans, const char* note = "993") {
  std::vector<std::string> refused;
  for (const Plan& plan : plans) {
    if (!plan.taken) refused.push_back(plan.typed);
  }
  if (refused.empty()) return false;
  if (plans.size() > 1) {
    const std::string joined = JoinTypedItems(refused);
    PrintMessage(note, {command, joined.c_str()});
  }
  return true;
}

// A ClearInput item: the quantity or list of quantities it names.
struct ClearItemPlan {
  InputSlot slot;
  bool ownSlot = false;
  std::vector<Symbol*> quantities;
  std::string typed;
  bool taken = false;
};

bool PlanClearInputItem(char* item, ClearItemPlan& plan) {
  char* name = Trim(item);
  plan.typed = name;
  plan.ownSlot = FindInputSlot(nullptr, name, plan.slot);
  if (plan.ownSlot) return true;
  if (!ResolveInputQuantityList(name, kClearInput, plan.quantities)) return ReportNoInputQuantity("082", name);
  return true;
}

void ClearInputOf(Symbol& quantity) {
  AssignInputValue(&quantity, nullptr, nullptr, nullptr, InputAssignMode::kSilent);
  SetSymbolUnitsText(quantity, nullptr);
}

void ClearInputItem(const ClearItemPlan& plan) {
  if (plan.ownSlot) {
    if (plan.slot.symbol) {
      ClearInputOf(*plan.slot.symbol);
    } else {
      plan.slot.Store(nullptr);
    }
    return;
  }
  for (Symbol* quantity : plan.quantities) ClearInputOf(*quantity);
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

// One "name = units" item of UNITS: the units and the quantities they go to.
struct UnitsItemPlan {
  const char* units = nullptr;
  std::vector<Symbol*> quantities;
  std::string typed;
  bool taken = false;
};

bool PlanUnitsItem(char* item, UnitsItemPlan& plan) {
  item = Trim(item);
  plan.typed = item;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  if (!equals) return RefuseWithMessage("278", {"=", plan.typed.c_str()});
  *equals = '\0';
  if (compound) equals[-1] = '\0';
  char* name = Trim(item);
  char* units = Trim(equals + 1);
  if (!*units) return RefuseWithMessage("087", {plan.typed.c_str()});
  if (Symbol* quantity = FindInputQuantity(name)) {
    plan.quantities.push_back(quantity);
  } else if (!ResolveInputQuantityList(name, kUnitsCommandWord, plan.quantities)) {
    return ReportNoInputQuantity("079", name);
  }
  plan.units = units;
  return true;
}

void StoreUnitsItem(const UnitsItemPlan& plan) {
  if (HasDegreesInsideCompoundUnits(plan.units)) PrintMessage("454", {plan.units});
  for (Symbol* quantity : plan.quantities) {
    const std::string displayName = GetSymbolName(*quantity);
    StoreQuantityUnitsText(*quantity, displayName.c_str(), plan.units, InputAssignMode::kAsk);
  }
}

}  // namespace

// A line is taken whole or not at all: every item is read and checked first, and one that
// cannot be taken leaves every quantity as it was, so that a run never starts from a model
// set in part (a command file goes on after the error). Every refused item is named.
uint8_t ExecuteInputCommand(char* arguments) {
  std::vector<char*> items;
  if (!SplitItems(arguments, kInput, items)) return kNoneDone;
  std::vector<InputItemPlan> plans(items.size());
  for (size_t i = 0; i < items.size(); ++i) plans[i].taken = PlanInputItem(items[i], plans[i]);
  CheckStepSignsOfLine(plans);
  if (ReportRefusedItems(kInput, plans)) return kNoneDone;
  const BuiltinSymbols& b = GetBuiltinSymbols();
  bool spanChanged = false;
  bool stepGiven = false;
  for (const InputItemPlan& plan : plans) {
    StoreInputItem(plan);
    spanChanged = spanChanged || plan.Gives(b.tInitial) || plan.Gives(b.tFinal);
    stepGiven = stepGiven || plan.Gives(b.tStep);
  }
  // The warning speaks of the line as a whole: a tStep it gave has been checked above.
  if (spanChanged && !stepGiven) WarnStepSignDisagrees();
  return kAllDone;
}

uint8_t ExecuteClearInputCommand(char* arguments) {
  std::vector<char*> items;
  if (!SplitItems(arguments, kClearInput, items)) return kNoneDone;
  std::vector<ClearItemPlan> plans(items.size());
  for (size_t i = 0; i < items.size(); ++i) plans[i].taken = PlanClearInputItem(items[i], plans[i]);
  // Clearing is what the line would have done: the note says nothing was cleared.
  if (ReportRefusedItems(kClearInput, plans, "979")) return kNoneDone;
  for (const ClearItemPlan& plan : plans) ClearInputItem(plan);
  return kAllDone;
}

uint8_t ExecuteUnitsCommand(char* arguments) {
  InputState& state = GetInputState();
  if (state.unitsStyle == UnitsStyle::kWithInputValues) return PrintMessage("457", {kInput, kOutput});
  std::vector<char*> items;
  if (!SplitItems(arguments, kUnitsCommandWord, items)) return kNoneDone;
  std::vector<UnitsItemPlan> plans(items.size());
  for (size_t i = 0; i < items.size(); ++i) plans[i].taken = PlanUnitsItem(items[i], plans[i]);
  if (ReportRefusedItems(kUnitsCommandWord, plans)) return kNoneDone;
  for (const UnitsItemPlan& plan : plans) StoreUnitsItem(plan);
  if (!state.unitsStyleNoticeShown) {
    state.unitsStyleNoticeShown = true;
    PrintMessage("457", {kInput, kOutput});
  }
  state.unitsStyle = UnitsStyle::kUnitsAssignments;
  return kAllDone;
}

uint8_t ExecuteInputListing() {
  ListInputAssignments();
  return kListed;
}

uint8_t ExecuteUnitsListing() { return ListUnitsAssignments() ? kListed : kNoneDone; }
