#include "interpreter/assignment/assignment_checks.h"

#include <cmath>
#include <string>

#include "interpreter/assignment/message_arguments.h"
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

char AsTargetKind(char kind) { return kind == 'F' || kind == 'K' ? 'M' : kind; }

// The message for a value kind the target cannot take, or null for the whole-name message.
const char* KindMismatchMessage(char target, char value) {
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

// A number the built-in time constants stand for in the step check: the assigned number, else
// the Input value converted into the unit system, else the default.
double TimeConstantValue(const Symbol* s, double fallback) {
  if (!s) return fallback;
  const ExprNode* value = GetSymbolValue(*s);
  if (value && IsNumberExpression(value)) return GetNumberNodeValue(value);
  // An Input value counts in the unit system (tInitial = 1 min is 60 seconds).
  const double x = GetInputNumericValue(const_cast<Symbol*>(s), nullptr, nullptr, InputTextMode::kDefault, nullptr,
                                        nullptr, true, false);
  return x == kNoInputValueMarker ? fallback : x;
}

}  // namespace

bool CheckAssignableName(const char* name) {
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
  const std::string own = GetSymbolName(*t);
  PrintMessage("345", {own.c_str()});
  if (own != name) PrintMessage("626", {name, own.c_str()});
  return true;
}

bool ReportKindMismatch(char targetKind, char valueKind, const char* name) {
  const char target = AsTargetKind(targetKind);
  const char kind = AsTargetKind(valueKind);
  if (target == kind) return false;
  if (const char* number = KindMismatchMessage(target, kind)) {
    std::string shortName(name ? name : "");
    if (const size_t mark = shortName.find('>'); mark != std::string::npos) shortName.resize(mark);
    PrintMessage(number, {shortName.c_str()});
  } else {
    PrintMessage("522", {name});
  }
  return true;
}

void WarnUnitMismatch(const char* name, const char* declaredUnits, const UnitExponents& valueUnits) {
  if (!declaredUnits || !*declaredUnits) return;
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents declared{};
  if (ParseUnitExpression(system, declaredUnits, declared) == 0.0) return;
  if (SameDimensions(declared, valueUnits, 1e-7)) return;
  const std::string declaredText = FormatUnits(declared, &system);
  const std::string valueText = FormatUnits(valueUnits, &system);
  PrintMessage("460", {name, declaredText.c_str(), valueText.c_str()});
}

bool CheckAssignedNumber(const Symbol& symbol, const char* name, double value) {
  const BuiltinSymbols& builtins = GetBuiltinSymbols();
  const std::string text = FormatMessageNumber(value);
  const char* number = text.c_str();
  const bool notANumber = std::isnan(value) || value == kNotANumberMarker;
  if (&symbol == builtins.absError) {
    if (notANumber || value < 0) return PrintMessage("268", {number, name}), false;
    if (value == 0) return PrintMessage("269", {number, name}), false;
    if (value <= 1e-18) PrintMessage("263", {number, name});
  } else if (&symbol == builtins.relError) {
    if (notANumber || value < 0) return PrintMessage("268", {number, name}), false;
    if (value > 0.1) PrintMessage("271", {number, name});
  } else if (&symbol == builtins.tStep) {
    if (value == 0) return PrintMessage("269", {number, name}), false;
    // A step against the direction from tInitial to tFinal would never reach tFinal.
    const double span = TimeConstantValue(builtins.tFinal, 10.0) - TimeConstantValue(builtins.tInitial, 0.0);
    if (span * value < 0) {
      const std::string spanText = FormatMessageNumber(span);
      return PrintMessage("962", {number, name, spanText.c_str()}), false;
    }
  }
  if (symbol.signAttribute == 1 && value < 0) PrintMessage("276", {number, name});
  if (symbol.signAttribute == 2 && value > 0) PrintMessage("277", {number, name});
  return true;
}
