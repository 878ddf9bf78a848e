#include "interpreter/declarations/declaration_values.h"

#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The Input value of a quantity: its text behind the marker, and its units.
bool StoreInputValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword) {
  UnitExponents exponents{};
  if (unitsText && ParseUnitExpression(GetActiveUnitSystem(), unitsText, exponents) == 0.0) {
    return PrintMessage("180", {unitsText, keyword}), false;
  }
  SetSymbolInputValueText(symbol, (std::string("A") + valueText).c_str());
  SetSymbolUnitsText(symbol, unitsText);
  return true;
}

}  // namespace

bool AssignDeclarationValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword) {
  if (!valueText || !*valueText) return PrintMessage("180", {"", keyword}), false;
  const bool number = TextToDouble(valueText) != kNotANumberMarker;
  if (unitsText || (number && IsConstantKind(symbol.kind))) return StoreInputValue(symbol, valueText, unitsText, keyword);
  if (CheckCommandSyntax(valueText) == kSyntaxError) return PrintMessage("180", {valueText, keyword}), false;
  const NodeArenaMarkGuard mark;
  std::string text(valueText);
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(text.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!value) return PrintMessage("180", {valueText, keyword}), false;
  return AssignSymbolValueQuietly(symbol, value) != nullptr;
}
