// Stand-in until the built-in function evaluator lands: every call is reported.
#include "symbolic/builtins/function_call.h"

#include "interpreter/messages/print_message.h"

ExprNode* EvaluateFunctionCall(const char* name, char*) {
  PrintMessage("965", {name});
  return nullptr;
}
