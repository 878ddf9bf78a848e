// Trigonometric functions with a degree suffix, evaluated at once to numbers.
#include "symbolic/builtins/degree_trig.h"

#include <cctype>
#include <string>

#include "interpreter/assignment/message_arguments.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

struct TrigName {
  const char* name;
  uint8_t code;
};

// In this order: the first name the word begins with decides (so "atan2deg" is not "atan"
// followed by "2deg", which is no unit name anyway).
constexpr TrigName kTrigNames[] = {{"cos", 34},  {"sin", 33},  {"tan", 35},  {"acos", 38},
                                   {"asin", 37}, {"atan", 39}, {"atan2", 40}};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A real number from the argument text. These functions are evaluated as soon as they are
// read, before the Evaluate call around them substitutes its values; so the values of that
// call go into the argument first, and sindeg(ka) with ka = 30 listed is sindeg(30).
bool ReadAngleArgument(const char* text, double* value) {
  const ValuesBeingSubstituted* given = GetCalculusState().valuesBeingSubstituted;
  if (!given) return ReadNumberArgument(text, value);
  ExprNode* result = EvaluateScalarText(text);
  for (; result && given && !IsNumberExpression(result); given = given->outer) {
    result = SubstituteSymbolValues(result, given->mode, given->symbols, given->values);
    if (result) result = SimplifyByKind(result, GetExpressionType(result));
  }
  if (!result) return false;
  if (!IsNumberExpression(result)) {
    PrintMessage("732", {text});
    return false;
  }
  *value = result->Number();
  return true;
}

}  // namespace

bool TextCallsTrigWithAngleUnit(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordCharacter(text[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && IsWordCharacter(text[i])) ++i;
    if (std::isdigit(static_cast<unsigned char>(text[start]))) continue;  // a number, 1e5 among them
    size_t j = i;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j < text.size() && text[j] == '(' &&
        GetTrigFunctionWithAngleUnit(std::string(text.substr(start, i - start)).c_str())) {
      return true;
    }
  }
  return false;
}

int GetTrigFunctionWithAngleUnit(const char* word) {
  if (!word) return 0;
  for (int i = 0; i < 7; ++i) {
    if (MatchNameWithAngleUnitSuffix(word, kTrigNames[i].name)) return i + 1;
  }
  return 0;
}

uint8_t GetTrigFunctionNodeCode(int index) { return index >= 1 && index <= 7 ? kTrigNames[index - 1].code : 0; }

bool EvaluateTrigWithAngleUnit(const char* name, const char* first, const char* second, unsigned count,
                               ExprNode** result) {
  *result = nullptr;
  const int index = GetTrigFunctionWithAngleUnit(name);
  if (!index) return false;
  const bool twoArguments = index == 7;
  if (count != (twoArguments ? 2u : 1u)) {
    PrintMessage("187", {name});
    return true;
  }
  double x = 0;
  double y = 0;
  if (!ReadAngleArgument(first, &x)) return true;
  if (twoArguments && !ReadAngleArgument(second, &y)) return true;
  // atan2 takes y first: the value slot holds y and the second operand x.
  double value = x;
  if (!EvaluateNumericFunction(GetTrigFunctionNodeCode(index), &value, y, true)) {
    if (twoArguments) {
      PrintMessage("181", {name});
    } else {
      PrintMessage("180", {first, name});
    }
    return true;
  }
  if (index >= 4) WarnOncePerLine("radians", "degrees", true);
  *result = NewNumberNode(value);
  return true;
}

CallResult HandleDegreeTrig(BuiltinCall& call) {
  ExprNode* result = nullptr;
  if (!EvaluateTrigWithAngleUnit(call.name, call.Arg(0), call.Arg(1), call.count, &result)) return NotMine();
  return Done(result);
}
