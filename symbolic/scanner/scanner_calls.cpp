// The forms of the scan that hand their text on: element references and method calls.
#include <cstring>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/method_call.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_selection.h"
#include "symbolic/scanner/expression_text.h"

ExprNode* EvaluateElementReference(const char* name, char** indexTexts, unsigned count) {
  Symbol* matrix = nullptr;
  {
    char kind = 0;
    ExprNode* value = EvaluateExpressionCopy(name, true, &kind, kTypeMatrix, ReportMode::kSilent);
    matrix = GetMatrixSymbolOfNode(value);
  }
  if (!matrix) {
    if (FindSymbol(name, false, true)) {
      PrintMessage("213", {name});
    } else {
      // Let the evaluation say what the name is not.
      char kind = 0;
      EvaluateExpressionCopy(name, true, &kind, kTypeMatrix, ReportMode::kFull);
    }
    return nullptr;
  }
  // Every index given goes on: a third one is refused there, not dropped.
  return SelectMatrixElements(*matrix, name, indexTexts, count);
}

ExprNode* ParseMethodCallInExpression(const char* objectName, SystemObject* system, char* dot, char** end) {
  char method[kIdentifierBufferSize];
  char* after = ReadIdentifier(dot + 1, method, sizeof method);
  if (!after) return nullptr;
  if (*after != '(' || method[0] == '\0') {
    PrintMessage("745", {dot + 1});
    return nullptr;
  }
  char* close = FindClosingBracket(after, '(');
  if (!close) return nullptr;
  unsigned count = 0;
  std::vector<char*> arguments;
  char* item = after + 1;
  if (!SplitArguments(item, &count, ')', true, true)) return nullptr;
  for (unsigned i = 0; i < count; ++i) {
    arguments.push_back(item);
    item += std::strlen(item) + 1;
  }
  ExprNode* result = EvaluateMethodCall(objectName, system, method, arguments.data(), count);
  *close = ')';
  if (!result) return nullptr;
  *end = close + 1;
  return result;
}
