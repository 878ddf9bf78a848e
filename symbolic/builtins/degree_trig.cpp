// Trigonometric functions with a degree suffix, evaluated at once to numbers.
#include "symbolic/builtins/degree_trig.h"

#include "interpreter/assignment/message_arguments.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/numeric_fold.h"

namespace {

struct TrigName {
  const char* name;
  uint8_t code;
};

// In this order: the first name the word begins with decides (so "atan2deg" is not "atan"
// followed by "2deg", which is no unit name anyway).
constexpr TrigName kTrigNames[] = {{"cos", 34},  {"sin", 33},  {"tan", 35},  {"acos", 38},
                                   {"asin", 37}, {"atan", 39}, {"atan2", 40}};

}  // namespace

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
  if (!ReadNumberArgument(first, &x)) return true;
  if (twoArguments && !ReadNumberArgument(second, &y)) return true;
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
