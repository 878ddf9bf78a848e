#include "interpreter/declarations/declaration_values.h"

#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The Input value of a quantity, with its units.
bool StoreInputValue(Symbol& symbol, const char* valueText, const char* unitsText) {
  return AssignInputValue(&symbol, nullptr, valueText, unitsText, InputAssignMode::kNote);
}

}  // namespace

bool AssignDeclarationValue(Symbol& symbol, const char* valueText, const char* unitsText, const char* keyword) {
  if (!valueText || !*valueText) return PrintMessage("180", {"", keyword}), false;
  const bool number = TextToDouble(valueText) != kNotANumberMarker;
  if (unitsText || (number && IsConstantKind(symbol.kind))) return StoreInputValue(symbol, valueText, unitsText);
  if (CheckCommandSyntax(valueText) == kSyntaxError) return PrintMessage("180", {valueText, keyword}), false;
  const NodeArenaMarkGuard mark;
  std::string text(valueText);
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(text.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!value) return PrintMessage("180", {valueText, keyword}), false;
  return AssignSymbolValueQuietly(symbol, value) != nullptr;
}
