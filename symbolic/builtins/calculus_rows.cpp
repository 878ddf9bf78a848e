// The derivative rows of the evaluator: D, IsContainsSymbol and the Dt family. The work is
// the differentiation of the expression core; matrices are taken cell by cell.
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/object_trees.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

bool IsVectorType(char kind) { return kind == kTypeVector || kind == kTypeDyadic || kind == kTypeTriadic; }

// The derivative of the list (order times), or of each cell of a matrix.
ExprNode* Derivative(ExprNode* list, char kind, const Symbol* variable, FrameObject* frame, unsigned order) {
  if (Symbol* m = GetMatrixSymbolOfNode(list)) {
    Symbol* result = CopyMatrix(*m);
    for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) {
      ExprNode* cell = result->value.cells[i];
      if (!cell) continue;
      cell = Derivative(cell, GetExpressionType(cell), variable, frame, order);
      if (!cell) return nullptr;
      result->value.cells[i] = cell;
    }
    return NewMatrixReferenceNode(result);
  }
  for (unsigned k = 0; k < order && list; ++k) {
    list = ComputeDerivative(list, variable, frame, 0, variable && !frame, IsVectorType(kind));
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
  return Done(Derivative(list, kind, symbol, frame, 1));
}

// Dt, DtDt, DtDtDt (expression [, frame]).
CallResult HandleTimeDerivative(BuiltinCall& call) {
  char kind = 0;
  ExprNode* list = ScanArgument(call.args[0], &kind);
  if (!list) return Failed();
  FrameObject* frame = nullptr;
  if (!ReadOptionalFrame(call, 1, &frame)) return Failed();
  const unsigned order = call.keyword == kDtDtDt ? 3 : call.keyword == kDtDt ? 2 : 1;
  return Done(Derivative(list, kind, nullptr, frame, order));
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
