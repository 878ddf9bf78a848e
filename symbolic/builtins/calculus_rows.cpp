// The calculus rows of the evaluator: D, IsContainsSymbol, the Dt family, coefficients,
// partial velocities, Evaluate, Taylor series, Integrate and Solve. The arguments are read
// here; the work is the expression core's.
#include <optional>
#include <string>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/degree_trig.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/calculus/taylor_series.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/numeric/numeric_integration.h"
#include "symbolic/solve/lagrange_multipliers.h"
#include "symbolic/solve/solve_statement.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

bool IsVectorType(char kind) { return kind == kTypeVector || kind == kTypeDyadic || kind == kTypeTriadic; }

// The derivative of the list (order times), or of each cell of a matrix; a cell that fails
// is named (505 or 506 with the function's name).
ExprNode* Derivative(const char* name, ExprNode* list, char kind, const Symbol* variable, FrameObject* frame,
                     unsigned order) {
  if (Symbol* m = GetMatrixSymbolOfNode(list)) {
    Symbol* result = CopyMatrix(*m);
    for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) {
      ExprNode* cell = result->value.cells[i];
      if (!cell) continue;
      cell = Derivative(name, cell, GetExpressionType(cell), variable, frame, order);
      if (!cell) {
        if (IsRowOrColumnMatrix(*result)) {
          PrintMessage("505", {name, std::to_string(i + 1).c_str()});
        } else {
          PrintMessage("506", {name, std::to_string(i / result->cols + 1).c_str(),
                               std::to_string(i % result->cols + 1).c_str()});
        }
        return nullptr;
      }
      result->value.cells[i] = cell;
    }
    return NewMatrixReferenceNode(result);
  }
  for (unsigned k = 0; k < order && list; ++k) {
    // Not the partial derivatives of the dynamics: every defined value is followed, those of
    // the speeds Constrain solved for too.
    list = ComputeDerivative(list, variable, frame, 0, false, IsVectorType(kind));
  }
  return list;
}

// An optional frame or body argument; false after the lookup's message.
bool ReadOptionalFrame(const BuiltinCall& call, unsigned i, FrameObject** frame) {
  *frame = nullptr;
  if (i >= call.count) return true;
  *frame = FindObjectOrReport(call.args[i], call.name);
  return *frame != nullptr;
}

}  // namespace

// D(expression, symbol [, frame]) and IsContainsSymbol(expression, symbol).
CallResult HandleDerivativeOrContains(BuiltinCall& call) {
  char kind = 0;
  ExprNode* list = ScanArgument(call.args[0], &kind);
  if (!list) return FailWith("179", call.name, "first");
  ExprNode* other = EvaluateArgumentRhsOff(call.args[1], nullptr);
  if (!other) return FailWith("179", call.name, "second");
  const bool contains = call.keyword == kIsContainsSymbol;
  if (contains) {
    const Symbol* a = MatrixOfNode(list);
    const Symbol* b = MatrixOfNode(other);
    if (a && b && CountMatrixCells(*a) > 1 && CountMatrixCells(*b) > 1) return FailWith("181", call.name);
  }
  Symbol* symbol = GetStoredValueSymbol(other);
  if (!symbol || other->next) return FailWith("180", call.args[1], call.name);
  FrameObject* frame = nullptr;
  if (!ReadOptionalFrame(call, 2, &frame)) return Failed();
  if (contains) return Done(NewTruthNode(ExpressionDependsOnSymbol(list, *symbol)));
  return Done(Derivative(call.name, list, kind, symbol, frame, 1));
}

// Dt, DtDt, DtDtDt (expression [, frame]).
CallResult HandleTimeDerivative(BuiltinCall& call) {
  char kind = 0;
  ExprNode* list = ScanArgument(call.args[0], &kind);
  if (!list) return Failed();
  FrameObject* frame = nullptr;
  if (!ReadOptionalFrame(call, 1, &frame)) return Failed();
  const unsigned order = call.keyword == kDtDtDt ? 3 : call.keyword == kDtDt ? 2 : 1;
  return Done(Derivative(call.name, list, kind, nullptr, frame, order));
}

// GetPartialVelocity(expression [, speeds]): the partial velocities as a matrix.
CallResult HandlePartialVelocity(BuiltinCall& call) {
  ExprNode* list = EvaluateArgument(call.args[0], 0, nullptr);
  if (!list) return FailWith("180", call.args[0], call.name);
  return Done(GetPartialVelocityMatrix(list, call.name, call.Arg(1)));
}

// Coef (older dialect), GetCoefShallow, GetCoefficient (expression, symbols): the linear
// coefficients (shallow) or the simplified partial derivatives; a list of expressions and
// of symbols gives the matrix of every pair, one row per expression.
CallResult HandleCoefficients(BuiltinCall& call) {
  const bool legacy = call.keyword == kCoef;
  ExprNode* value = legacy ? GetStoredValueOrParse(call.args[0], nullptr) : EvaluateArgument(call.args[0], 0, nullptr);
  if (!value) return FailWith("180", call.args[0], call.name);
  const Symbol* symbols = nullptr;
  if (call.count == 2) {
    ExprNode* other = EvaluateArgumentRhsOff(call.args[1], nullptr);
    if (!other) return FailWith("180", call.args[1], call.name);
    if (const Symbol* list = MatrixOfNode(other)) {
      symbols = list;
    } else if (Symbol* s = GetStoredValueSymbol(other); s && !other->next) {
      symbols = MakeOneByOneSymbolMatrix(*s);
    }
  } else {
    symbols = ReadSymbolListArguments(call, 1, false);
  }
  if (!symbols) return FailWith("181", call.name);
  const bool linearOnly = legacy || call.keyword == kGetCoefShallow;
  const Symbol* expressions = MatrixOfNode(value);
  const uint64_t rows = expressions ? CountMatrixCells(*expressions) : 1;
  const uint64_t cols = CountMatrixCells(*symbols);
  Symbol* result = NewMatrix(static_cast<uint32_t>(rows), static_cast<uint32_t>(cols));
  for (uint64_t i = 0; i < rows; ++i) {
    const ExprNode* e = expressions ? expressions->value.cells[i] : value;
    for (uint64_t j = 0; j < cols; ++j) {
      const Symbol* s = GetMatrixCellSymbol(*symbols, j);
      if (!s) return FailWith("181", call.name);
      ExprNode* c = e ? GetCoefficientForm(e, *s, linearOnly, call.name, nullptr) : GetZeroNode();
      if (!c) return FailWith("181", call.name);
      result->value.cells[i * cols + j] = c;
    }
  }
  if (rows == 1 && cols == 1) return Done(result->value.cells[0]);
  return Done(NewMatrixReferenceNode(result));
}

// Evaluate (name = value items), EvaluateAtInput and EvaluateToNumber: symbol values
// substituted in the mode of the word, the listed values first. A name listed without a
// value by the two numeric words stays as it is.
CallResult HandleEvaluate(BuiltinCall& call) {
  const bool listed = call.keyword == kEvaluate;
  if (call.count < (listed ? 2u : 1u)) return RefuseWith("187", call.name);
  SubstitutionMode mode = SubstitutionMode::kListed;
  if (call.keyword == kEvaluateAtInput) mode = SubstitutionMode::kNumericOrDefined;
  if (call.keyword == kEvaluateToNumber) mode = SubstitutionMode::kNumericOrComplex;
  Symbol* symbols = nullptr;
  AssignmentLists lists;
  auto readList = [&]() {
    if (call.count < 2) return true;
    AssignmentListRequest request;
    request.wantValues = true;
    request.valuesRequired = listed;
    request.unitsInValues = true;  // x = 10 cm, as Solve and Input take it
    // Two values for one name: which one was meant is not known, so the call is refused.
    request.duplicates = DuplicateNames::kRefused;
    symbols = ParseAssignmentList(call.name, call.args[1], call.count - 1, request, &lists);
    if (!symbols) return false;
    if (!listed) {
      for (uint64_t i = 0; i < CountMatrixCells(*lists.values); ++i) {
        if (!lists.valueGiven[i]) lists.values->value.cells[i] = nullptr;
      }
    }
    return true;
  };
  const bool stored = GetStoredValueName(call.args[0]) != nullptr;
  // The trigonometric functions in degrees become numbers while the expression is read, so
  // they are given the values before it is read: the list comes first for them.
  const bool valuesFirst = !stored && TextCallsTrigWithAngleUnit(call.args[0]);
  if (valuesFirst && !readList()) return RefuseWith("181", call.name);
  char kind = 0;
  ExprNode* value = nullptr;
  {
    std::optional<ValuesBeingSubstitutedScope> scope;
    if (valuesFirst) scope.emplace(mode, symbols, symbols ? lists.values : nullptr);
    value = GetStoredValueOrParse(call.args[0], &kind);
  }
  if (!value) return RefuseWith("181", call.name);
  // Like terms cancel before values go in: 1E17 + ka - 1E17 is ka whatever ka is, while the
  // sum of the numbers 1E17 + 3 - 1E17 is 0 in doubles. (A stored value is simplified already.)
  if (!stored) {
    value = SimplifyByKind(value, kind);
    if (!value) return RefuseWith("181", call.name);
  }
  if (!valuesFirst && !readList()) return RefuseWith("181", call.name);
  // Under SetAutoZee ON the changed values keep their intermediate variables, as D() does.
  ExprNode* result = SubstituteSymbolValues(value, mode, symbols, lists.values, ChangedValues::kNamedUnderAutoZee);
  if (!result) return Failed();
  return Done(SimplifyByKind(result, GetExpressionType(result)));
}

// GetTaylorSeries(expression, orders, variables) and Linearize (expression, variables).
CallResult HandleTaylorSeries(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = ScanArgument(call.args[0], &kind);
  if (!value) return FailWith("181", call.name);
  value = SimplifyByKind(value, kind);
  if (!value) return FailWith("181", call.name);
  const char* order = call.keyword == kLinearize0 ? "0" : call.keyword == kLinearize1 ? "1" : "0:1";
  unsigned first = 1;
  if (call.keyword == kGetTaylorSeries) {
    order = call.args[1];
    first = 2;
  }
  if (call.count <= first) return FailWith("187", call.name);
  TaylorSeriesArguments arguments;
  if (!ParseTaylorSeriesArguments(call.name, order, call.args[first], call.count - first, value, arguments)) {
    return FailWith("181", call.name);
  }
  ExprNode* series = TaylorSeries(value, arguments);
  return series ? Done(series) : FailWith("181", call.name);
}

// Optimize(objective, [constraints,] variables...): the stationarity equations.
CallResult HandleOptimize(BuiltinCall& call) {
  return Done(CreateLagrangeMultipliers(call.name, call.args[0], call.args + 1, call.count - 1));
}

// The expression with each Symbol replaced by its stored value, one level deep.
CallResult HandleGetRhs(BuiltinCall& call) {
  Settings& settings = GetSettings();
  ScopedValue<const char*> rhsOff(settings.autoRhs, kOff);
  char kind = 0;
  ExprNode* value = EvaluateArgumentRhsOff(call.args[0], &kind);
  if (!value) return Failed();
  if (!value->next) {
    const Symbol* s = GetNodeSymbol(value);
    if (s && s->kind != kTypeMatrix && !GetSymbolValue(*s)) {
      const std::string name = GetSymbolName(*s);
      PrintMessage("302", {name.c_str(), call.name});
    }
  }
  return Done(SubstituteSymbolValues(value, SubstitutionMode::kOneLevel, nullptr, nullptr));
}

CallResult HandleIntegrate(BuiltinCall& call) { return Done(IntegrateExpression(call.name, call.args[0], call.args[1])); }

// Solve, SolveSetInput, SolveSetInputDt in function form: the Solve front end; the set-input
// forms make the solutions Input values.
CallResult HandleSolve(BuiltinCall& call) {
  if (call.count == 0) return FailWith("187", call.name);
  ExprNode* result = nullptr;
  if (!ParseSolveCommandName(call.name, call.args[0], call.count, false, &result)) return FailWith("077", call.name);
  return result ? Done(result) : Refused();
}
