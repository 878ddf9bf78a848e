// The built-in function evaluator: the rows of the table are offered the name in order; the
// first that takes it checks the argument count and runs its handler.
#include "symbolic/builtins/function_call.h"

#include <cstring>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_table.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"

CallResult FailWith(const char* number, const char* a, const char* b) {
  PrintMessage(number, {a, b});
  return Failed();
}

CallResult RefuseWith(const char* number, const char* a, const char* b) {
  PrintMessage(number, {a, b});
  return Refused();
}

CallResult RefuseWith4(const char* number, const char* a, const char* b, const char* c, const char* d) {
  PrintMessage(number, {a, b, c, d});
  return Refused();
}

CallResult ReportNotAvailable(BuiltinCall& call) { return RefuseWith("965", call.name); }

ExprNode* FinishCallResult(const char* name, ExprNode* result) {
  if (!result) {
    PrintMessage("077", {name});
    return nullptr;
  }
  if (IsZeroSentinel(result)) return NewNumberNode(0);
  return result;
}

ExprNode* EvaluateBuiltinFunction(const char* name, char** arguments, unsigned count) {
  BuiltinCall call;
  call.name = name;
  call.args = arguments;
  call.count = count;
  const auto rows = GetBuiltinRows();
  for (const BuiltinRow* row = FindBuiltinRow(call); row; row = FindBuiltinRow(call, row - rows.data() + 1)) {
    if (count < row->minArgs || (row->maxArgs != kAnyCount && count > row->maxArgs)) {
      PrintMessage("187", {name});
      if (row->refuseCountAtOnce) return nullptr;
      return FinishCallResult(name, nullptr);
    }
    const CallResult result = row->handler(call);
    switch (result.status) {
      case CallStatus::kNotMine:
        continue;
      case CallStatus::kRefused:
        return nullptr;
      case CallStatus::kFailed:
        return FinishCallResult(name, nullptr);
      case CallStatus::kDone:
        if (call.tookOneByOneCell && result.node && GetExpressionType(result.node) == kTypeScalar) {
          Symbol* matrix = NewMatrix(1, 1);
          matrix->value.cells[0] = result.node;
          return NewSymbolNode(matrix);
        }
        return FinishCallResult(name, result.node);
    }
  }
  return FinishCallResult(name, nullptr);
}

ExprNode* EvaluateFunctionCall(const char* name, char* argumentText) {
  unsigned count = 0;
  if (!SplitArguments(argumentText, &count, ')', true, true)) return nullptr;
  std::vector<char*> arguments;
  arguments.reserve(count);
  char* item = argumentText;
  for (unsigned i = 0; i < count; ++i) {
    arguments.push_back(item);
    item += std::strlen(item) + 1;
  }
  return EvaluateBuiltinFunction(name, arguments.data(), count);
}
