// The built-in function evaluator: the rows of the table are offered the name in order; the
// first that takes it checks the argument count and runs its handler.
#include "symbolic/builtins/function_call.h"

#include <cstring>
#include <optional>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/calculus/calculus_state.h"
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

namespace {

// Whether the values an Evaluate call gives reach the functions read inside this row's
// arguments. They do where the row computes a function of its arguments' values, so that the
// values may as well go in first, and in a nested Evaluate, whose own values come first.
// Elsewhere the row may bind a name (Integrate, Solve, a series) or work on the expression
// itself (a derivative of sindeg(x) is no derivative of its number): there a function in
// degrees of a name stays no number.
bool PassesValuesBeingSubstituted(const BuiltinRow& row) {
  for (RowHandler handler : {HandleDegreeTrig, HandleAtan2, HandleMinMax, HandleSquareRoot, HandlePow, HandleSquared,
                             HandleReciprocalTrig, HandleEvaluate}) {
    if (row.handler == handler) return true;
  }
  return false;
}

}  // namespace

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
    std::optional<ScopedValue<const ValuesBeingSubstituted*>> withoutValues;
    if (GetCalculusState().valuesBeingSubstituted && !PassesValuesBeingSubstituted(*row)) {
      withoutValues.emplace(GetCalculusState().valuesBeingSubstituted, nullptr);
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
