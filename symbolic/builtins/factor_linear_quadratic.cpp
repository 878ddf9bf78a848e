// FactorLinear and FactorQuadratic: the arguments are read here, the factoring is the
// expression core's operation of the code.
#include "symbolic/builtins/factor_linear_quadratic.h"

#include "interpreter/commands/command_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/calculus/builtin_operations.h"

namespace {

bool IsForm(const char* name, const char* word) {
  return MatchKeyword(name, word) || MatchNameWithPrefix(name, word, "Get", 3);
}

// The factoring operation of the code on the expression and the symbols (a column of
// references).
ExprNode* ApplyFactoring(const char* name, int code, ExprNode* expression, Symbol* symbols) {
  return ApplyBuiltinOperation(expression, name, static_cast<BuiltinOperation>(code), nullptr, symbols, nullptr, 0,
                               0);
}

}  // namespace

const char* RecogniseFactorLinearQuadraticName(const char* name) {
  if (const char* k = RecogniseFactorLinear(name)) return k;
  if (const char* k = RecogniseFactorQuadratic(name)) return k;
  if (!MatchKeyword(name, kArrange)) return nullptr;
  if (IsLegacyDialect()) return kArrange;
  ReportReplacedKeyword(name, kArrangeReplacement);
  return nullptr;
}

int GetFactorOperationCode(const char* name) {
  if (IsForm(name, "FactorLinearShallow")) return 108;
  if (IsForm(name, kFactorLinear) || IsForm(name, "FactorLinearDeep")) return 109;
  if (IsForm(name, "FactorQuadraticShallow")) return 110;
  if (IsForm(name, kFactorQuadratic) || IsForm(name, "FactorQuadraticDeep")) return 111;
  return 0;
}

bool EvaluateFactorLinearQuadratic(const char* name, char** arguments, unsigned count, ExprNode** result) {
  *result = nullptr;
  const char* canonical = RecogniseFactorLinearQuadraticName(name);
  if (!canonical) return false;
  const bool arrange = canonical == kArrange;
  if (count < (arrange ? 3u : 2u)) {
    PrintMessage("187", {name});
    return true;
  }
  int code = GetFactorOperationCode(name);
  if (arrange) {
    double which = 0;
    if (!ReadNumberArgument(arguments[1], &which) || (which != 1 && which != 2)) {
      PrintMessage("180", {arguments[1], name});
      return true;
    }
    code = which == 1 ? 108 : 110;
  }
  ExprNode* expression = GetStoredValueOrParse(arguments[0], nullptr);
  if (!expression) {
    PrintMessage("181", {name});
    return true;
  }
  BuiltinCall call;
  call.name = name;
  call.args = arguments;
  call.count = count;
  Symbol* symbols = ReadSymbolListArguments(call, arrange ? 2 : 1, true);
  if (!symbols) {
    PrintMessage("181", {name});
    return true;
  }
  *result = ApplyFactoring(name, code, expression, symbols);
  if (!*result) PrintMessage("181", {name});
  return true;
}

const char* RecogniseFactorFamilyCall(const char* name) {
  return MatchKeyword(name, kArrange) ? kArrange : RecogniseFactorLinearQuadraticName(name);
}

CallResult HandleFactorLinearQuadratic(BuiltinCall& call) {
  // Outside the older dialect the old word is refused, with its replacement and with an
  // error that says the call is not carried out: it is no function file either.
  if (call.keyword == kArrange && !IsLegacyDialect()) {
    PrintMessage("030", {call.name, kArrangeReplacement});
    return RefuseWith("603", call.name);
  }
  ExprNode* result = nullptr;
  if (!EvaluateFactorLinearQuadratic(call.name, call.args, call.count, &result)) return NotMine();
  return Done(result);
}
