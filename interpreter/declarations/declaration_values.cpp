#include "interpreter/declarations/declaration_values.h"

#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The Input value of a quantity, with its units.
bool StoreInputValue(Symbol& symbol, const char* valueText, const char* unitsText) {
  // A number that contradicts the sign mark declared with it is told as Input tells it.
  if (const double number = TextToDouble(valueText); number != kNotANumberMarker) {
    if (!CheckQuantityNumber(symbol, number, valueText)) return false;
  }
  return AssignInputValue(&symbol, nullptr, valueText, unitsText, InputAssignMode::kNote);
}

bool IsInputValue(bool constant, const char* valueText, const char* unitsText) {
  return unitsText || (constant && TextToDouble(valueText) != kNotANumberMarker);
}

// The value as a scalar expression (in the node arena above the caller's mark); null after
// message 180.
ExprNode* EvaluateDeclarationValue(const char* valueText, const char* keyword) {
  if (CheckCommandSyntax(valueText) == kSyntaxError) return PrintMessage("180", {valueText, keyword}), nullptr;
  std::string text(valueText);
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(text.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!value) PrintMessage("180", {valueText, keyword});
  return value;
}

}  // namespace

bool AssignDeclarationValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword) {
  if (!valueText || !*valueText) return PrintMessage("180", {"", keyword}), false;
  if (IsInputValue(IsConstantKind(symbol.kind), valueText, unitsText)) return StoreInputValue(symbol, valueText, unitsText);
  const NodeArenaMarkGuard mark;
  ExprNode* value = EvaluateDeclarationValue(valueText, keyword);
  return value && AssignSymbolValueQuietly(symbol, value) != nullptr;
}

bool CheckDeclarationValue(bool constant, const char* valueText, const char* unitsText, const char* keyword,
                           bool namesDeclaredLater) {
  if (!valueText) return true;
  if (!*valueText) return PrintMessage("180", {"", keyword}), false;
  if (IsInputValue(constant, valueText, unitsText)) return true;
  if (namesDeclaredLater) {
    if (CheckCommandSyntax(valueText) == kSyntaxError) return PrintMessage("180", {valueText, keyword}), false;
    return true;
  }
  // Quietly first: the notes of a good value come once, when it is declared; a bad one is
  // evaluated again to say what is wrong with it.
  {
    const NodeArenaMarkGuard mark;
    const QuietMessagesScope quiet;
    if (EvaluateDeclarationValue(valueText, keyword)) return true;
  }
  const NodeArenaMarkGuard mark;
  EvaluateDeclarationValue(valueText, keyword);
  return false;
}
