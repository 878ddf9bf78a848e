// Express, Expand, Explicit, Factor and their kin written as statements: the built-in
// function of that name with one automatic simplification switched off, its result stored
// back into the first argument when that names something that holds a value.
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/scanner/expression_text.h"

namespace {

constexpr uint8_t kNotMine = 255;
constexpr size_t kLongestTarget = 100;

using Recogniser = const char* (*)(const char*);

enum class Switch { kNone, kFactor, kExpress, kZee, kTaylorSeries };

bool RecogniseSimplifyName(const char* w, Switch* which) {
  if (MatchNameWithPrefix(w, "Express", "Get", 3)) {
    *which = Switch::kExpress;
  } else if (RecogniseExpand(w) || MatchNameWithPrefix(w, "Factor", "Get", 3)) {
    *which = Switch::kFactor;
  } else if (MatchNameWithPrefix(w, "Explicit", "Get", 3)) {
    *which = Switch::kZee;
  } else if (RecogniseZee(w)) {
    *which = Switch::kTaylorSeries;
  } else if (RecogniseFactorLinear(w) || RecogniseFactorQuadratic(w)) {
    *which = Switch::kNone;
  } else if (MatchKeyword(w, "Arrange")) {
    // An older word: outside its dialect the call is refused by the evaluator (message 030).
    if (!IsLegacyDialect()) return false;
    *which = Switch::kNone;
  } else {
    return false;
  }
  return true;
}

// The first argument as typed, when it is short enough to name a target.
std::string FirstArgument(const char* arguments) {
  const char* end = FindArgumentEnd(arguments, ')', true, true);
  if (!end || static_cast<size_t>(end - arguments) >= kLongestTarget) return {};
  return std::string(arguments, end);
}

bool IsMatrixElementText(const std::string& text) {
  if (text.empty() || text.back() != ']' || text.find('[') == std::string::npos) return false;
  QuietMessagesScope quiet;
  return GetMatrixElementFromText(text.c_str()) != nullptr;
}

}  // namespace

uint8_t ExecuteSimplifyStatement(const char* name, char* arguments) {
  Switch which = Switch::kNone;
  if (!arguments || *arguments == ')' || *arguments == '\0') return kNotMine;
  if (!RecogniseSimplifyName(name, &which)) return kNotMine;

  Settings& settings = GetSettings();
  ScopedValue<const char*> factor(settings.autoFactor, which == Switch::kFactor ? kOff : settings.autoFactor);
  ScopedValue<const char*> express(settings.autoExpress, which == Switch::kExpress ? kOff : settings.autoExpress);
  ScopedValue<const char*> zee(settings.autoZee, which == Switch::kZee ? kOff : settings.autoZee);
  ScopedValue<const char*> taylor(settings.autoTaylorSeries,
                                  which == Switch::kTaylorSeries ? kOff : settings.autoTaylorSeries);

  const std::string target = FirstArgument(arguments);
  const std::string statement = std::string(name) + "(" + arguments;
  // One rule for where the result goes: a matrix element named first receives it; a stored
  // symbol named first is assigned it when it differs from the symbol's value; anything
  // else (and an unchanged symbol) is shown as " Result".
  if (IsMatrixElementText(target)) {
    std::string assignment = target + ":=" + statement;
    std::vector<char> text(assignment.c_str(), assignment.c_str() + assignment.size() + 1);
    return Assign(text.data()) ? 1 : 0;
  }
  Symbol* symbol = target.empty() ? nullptr : FindSymbol(target.c_str(), false, false);
  if (symbol && (symbol->kind == kKindMatrix || !SymbolHasValue(*symbol))) symbol = nullptr;

  std::vector<char> text(statement.c_str(), statement.c_str() + statement.size() + 1);
  char kind = 0;
  ExprNode* result = EvaluateExpressionText(text.data(), false, true, &kind, 0, ReportMode::kFull);
  if (!result) return 0;
  // A result that is just the target's own name (Zee of a value that needs no z) leaves
  // the value as it is: storing it would make the symbol its own value.
  if (symbol && GetSingleReferencedSymbol(result) != symbol &&
      CompareExpressions(result, nullptr, GetSymbolValue(*symbol), nullptr) != 0) {
    const std::string own = GetSymbolName(*symbol);
    return ShowOrAssignResult(own.c_str(), result, kind, kAssignOverwrite, false) ? 1 : 0;
  }
  return ShowOrAssignResult(nullptr, result, kind, 0, false) ? 254 : 0;
}
