// Stand-in until the object method evaluator lands: every method call is reported.
#include "mechanics/method_call.h"

#include "interpreter/messages/print_message.h"

ExprNode* EvaluateMethodCall(const char*, SystemObject*, const char* method, char**, unsigned) {
  PrintMessage("965", {method});
  return nullptr;
}
