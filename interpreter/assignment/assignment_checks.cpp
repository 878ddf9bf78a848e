/*
 * The checks an assignment makes before it stores anything: names that may never take a value, the
 * independent variable, the integration constants, value kinds that disagree with the target,
 * declared units that disagree with the value, and a number against the Symbol's sign attribute.
 * Each check prints its own messages. The refusing checks answer true after a message and false
 * when they have nothing to say. WarnUnitMismatch and CheckAssignedNumber only warn. No state is
 * kept between calls.
 */
#include "interpreter/assignment/assignment_checks.h"

#include <cmath>
#include <string>

#include "interpreter/assignment/message_arguments.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Scalar name kinds 'F' and 'K' both become 'M', so ('K', 'M') compares equal and reports nothing.
// Every other kind passes unchanged.
char AsTargetKind(char kind) { return kind == 'F' || kind == 'K' ? 'M' : kind; }

// The message for a value kind the target cannot take, or null for the whole-name message.
const char* KindMismatchMessage(char target, char value) {
  // Only pairs among 'M', 'X' and 'Z' have their own message. Null sends ReportKindMismatch to
  // message 522 with the uncut name.
  switch (target) {
    case 'M':
      if (value == 'X') return "513";
      if (value == 'Z') return "514";
      return nullptr;
    case 'X':
      if (value == 'Z') return "515";
      if (value == 'M') return "516";
      return nullptr;
    case 'Z':
      if (value == 'M') return "517";
      if (value == 'X') return "518";
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

bool CheckAssignableName(const char* name) {
  // The comma expression prints first and then answers true. The imaginary-unit test runs before
  // the fixed names.
  if (IsImaginaryUnitName(name)) return PrintMessage("344", {name}), true;
  if (CompareNoCase(name, "pi") == 0) return PrintMessage("341", {name}), true;
  if (CompareNoCase(name, "true") == 0 || CompareNoCase(name, "false") == 0) {
    return PrintMessage("340", {name}), true;
  }
  return false;
}

bool RefuseIndependentVariableValue(const char* name) {
  const Symbol* t = FindIndependentVariableByName(name);
  if (!t) return false;
  // Message 626 compares the typed text exactly, so a case difference alone (T against t) adds it
  // after 345.
  const std::string own = GetSymbolName(*t);
  PrintMessage("345", {own.c_str()});
  if (own != name) PrintMessage("626", {name, own.c_str()});
  return true;
}

bool RefuseIntegrationConstantValue(const char* name, const char* valueText) {
  const Symbol* s = FindSymbol(name, false, false);
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // Membership is decided by pointer identity with the five built-in Symbols, so another Symbol
  // with a similar name passes through.
  if (!s || (s != b.tInitial && s != b.tFinal && s != b.tStep && s != b.absError && s != b.relError)) return false;
  // The runs and the generated programs read these from Input only: an assigned value would be
  // shown as made and then not used.
  const std::string own = GetSymbolName(*s);
  const std::string defaultText = GetIntegrationNoticeDefaultText(*s);
  const char* units = GetSystemUnitNameByIndex(GetActiveUnitSystem(), 2);
  // The two error tolerances are shown with "NoUnits" instead of a unit of the active system. A
  // null unit name prints as empty text.
  if (s == b.absError || s == b.relError) units = "NoUnits";
  // A null or empty value text is replaced by the word "value" so the message never has a blank
  // slot.
  PrintMessage("346", {own.c_str(), defaultText.c_str(), units ? units : "", valueText && *valueText ? valueText : "value"});
  return true;
}

bool ReportKindMismatch(char targetKind, char valueKind, const char* name) {
  const char target = AsTargetKind(targetKind);
  const char kind = AsTargetKind(valueKind);
  if (target == kind) return false;
  if (const char* number = KindMismatchMessage(target, kind)) {
    std::string shortName(name ? name : "");
    // Only the specific messages get the cut name. For example "a>b" is printed as "a", while
    // message 522 keeps the whole text.
    if (const size_t mark = shortName.find('>'); mark != std::string::npos) shortName.resize(mark);
    PrintMessage(number, {shortName.c_str()});
  } else {
    PrintMessage("522", {name});
  }
  return true;
}

void WarnUnitMismatch(const char* name, const char* declaredUnits, const UnitExponents& valueUnits) {
  // Without declared units there is nothing to compare, so no warning is given.
  if (!declaredUnits || !*declaredUnits) return;
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents declared{};
  // A zero return from the unit parser ends the check silently, so unreadable declared units never
  // produce message 460.
  if (ParseUnitExpression(system, declaredUnits, declared) == 0.0) return;
  if (SameDimensions(declared, valueUnits, 1e-7)) return;
  const std::string declaredText = FormatUnits(declared, &system);
  const std::string valueText = FormatUnits(valueUnits, &system);
  PrintMessage("460", {name, declaredText.c_str(), valueText.c_str()});
}

bool CheckAssignedNumber(const Symbol& symbol, const char* name, double value) {
  // The integration constants take no assigned values (RefuseIntegrationConstantValue); their
  // numbers are checked where Input takes them.
  const std::string text = FormatMessageNumber(value);
  const char* number = text.c_str();
  // Zero passes both sign tests. The answer is true in every case, because these messages are
  // warnings and do not refuse the store.
  if (symbol.signAttribute == 1 && value < 0) PrintMessage("276", {number, name});
  if (symbol.signAttribute == 2 && value > 0) PrintMessage("277", {number, name});
  return true;
}
