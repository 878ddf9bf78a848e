// The matrix rows of the evaluator: determinants, inverses, minors and cofactors,
// eigenvalues, singular values, norms, traces and transposes. The arguments are read here;
// the work is the symbolic matrices' own. A dyadic is worked on through its components in the
// frame it is written in.
#include <string>

#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "mechanics/mass/dyadic_inverse.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// The method word of GetDeterminant and GetInverse, one of Solve's (Gauss, Minors, their
// Implicit and Explicit forms, Explicit, Implicit, SVD, relError = value); 0 for any other
// word. An implicit form means nothing for a determinant or an inverse, so it is taken as
// it is, without the note that changes it to its explicit form.
int MethodOfWord(const char* name, const char* word) {
  const char* item = word;
  unsigned left = 1;
  SolveMethodOptions options;
  return ParseSolveMethodOption(name, &item, &left, true, &options);
}

// The matrix argument (the last) and the method (the first of two); false after 180, or 647
// for a method word written last. Without a method word the method is 0: the form is chosen
// by the matrix.
bool ReadMethodAndMatrix(const BuiltinCall& call, char expected, Symbol** matrix, int* method, char* kind,
                         ExprNode** valueOut) {
  *method = 0;
  const char* matrixText = call.args[call.count - 1];
  if (call.count == 2) {
    *method = MethodOfWord(call.name, call.args[0]);
    bool wordLast = false;
    if (!*method) {
      const QuietMessagesScope quiet;
      wordLast = MethodOfWord(call.name, matrixText) != 0;
    }
    if (wordLast) {
      // The word written after the matrix: the message shows the call as it is meant, rather
      // than call the matrix a bad method word.
      PrintMessage("647", {call.name, matrixText, call.args[0]});
      return false;
    }
    if (!*method) {
      PrintMessage("180", {call.args[0], call.name});
      return false;
    }
  }
  ExprNode* value = EvaluateArgument(matrixText, expected, kind);
  *matrix = MatrixOfNode(value);
  if (valueOut) *valueOut = value;
  if (!*matrix && (*kind != kTypeDyadic || !value)) {
    PrintMessage("180", {matrixText, call.name});
    return false;
  }
  return true;
}

bool ReadIndex(const BuiltinCall& call, unsigned i, uint32_t limit, uint32_t* index) {
  const unsigned long n = ReadCountArgument(call.args[i]);
  if (n == 0 || n > limit) return false;
  *index = static_cast<uint32_t>(n - 1);
  return true;
}

Symbol* ReadMatrix(const BuiltinCall& call, unsigned i, char expected, char* kind, ExprNode** valueOut = nullptr) {
  char k = 0;
  ExprNode* value = EvaluateArgument(call.args[i], expected, &k);
  Symbol* m = MatrixOfNode(value);
  if (kind) *kind = k;
  if (valueOut) *valueOut = value;
  return m;
}

// The 3x3 components of a dyadic and its frame (null for the zero and unit dyadics, which
// are written in none); null after the message of the components.
Symbol* DyadicComponents(const ExprNode* dyadic, FrameObject** frame, bool* isUnit) {
  bool isZero = false;
  return GetMatrixSymbolOfNode(GetDyadicMatrixAndFrame(dyadic, &isZero, isUnit, frame));
}

}  // namespace

CallResult HandleGetDeterminant(BuiltinCall& call) {
  Symbol* m = nullptr;
  int method = 0;
  char kind = 0;
  ExprNode* value = nullptr;
  // A bad method word or an argument that is no matrix is a refusal like any other: 077 follows.
  if (!ReadMethodAndMatrix(call, 0, &m, &method, &kind, &value)) return Failed();
  if (!m) {
    // The determinant does not depend on the frame the components are taken in.
    FrameObject* frame = nullptr;
    bool isUnit = false;
    m = DyadicComponents(value, &frame, &isUnit);
    if (!m) return Failed();
  }
  return Done(GetDeterminant(*m, method));
}

CallResult HandleGetInverse(BuiltinCall& call) {
  Symbol* m = nullptr;
  int method = 0;
  char kind = 0;
  ExprNode* value = nullptr;
  if (!ReadMethodAndMatrix(call, '_', &m, &method, &kind, &value)) return Failed();
  if (!m) return Done(InvertDyadic(value, method));
  const char* text = call.args[call.count - 1];
  bool scalars = true;
  {
    const QuietMessagesScope quiet;
    scalars = !CheckScalarElements(*m, false);
  }
  if (!IsSquareMatrix(*m) || !scalars) return FailWith("226", text, call.name);
  Symbol* inverse = InvertMatrix(*m, method);
  return Done(inverse ? NewMatrixReferenceNode(inverse) : nullptr);
}

CallResult HandleCofactorMinor(BuiltinCall& call) {
  Symbol* m = ReadMatrix(call, 0, 0, nullptr);
  if (!m) return FailWith("180", call.args[0], call.name);
  uint32_t row = 0;
  uint32_t col = 0;
  if (!ReadIndex(call, 1, m->rows, &row) || !ReadIndex(call, 2, m->cols, &col)) return FailWith("181", call.name);
  return Done(call.keyword == kGetCofactor ? GetCofactor(*m, row, col) : GetMinor(*m, row, col));
}

CallResult HandleGetEigen(BuiltinCall& call) {
  Symbol* values = GetEigenvalues(call.name, call.args[0], nullptr, call.Arg(1));
  return Done(values ? NewMatrixReferenceNode(values) : nullptr);
}

CallResult HandleSvd(BuiltinCall& call) {
  if (call.count == 2) return FailWith("187", call.name);
  Symbol* values = GetSingularValues(call.name, call.args[0], call.Arg(1), call.Arg(2));
  return Done(values ? NewMatrixReferenceNode(values) : nullptr);
}

CallResult HandleGetNorm(BuiltinCall& call) {
  Symbol* m = ReadMatrix(call, 0, 0, nullptr);
  if (!m) return FailWith("180", call.args[0], call.name);
  // The messages name the matrix the user gave.
  ExprNode* norm = GetVectorNorm(*m, call.args[0], call.keyword == kGetNormSquared);
  return Done(norm ? SimplifyExpression(norm) : nullptr);
}

CallResult HandleGetTrace(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = nullptr;
  Symbol* m = ReadMatrix(call, 0, '_', &kind, &value);
  // The trace, like the determinant, does not depend on the frame of the components.
  if (!m && kind == kTypeDyadic && value) return Done(GetTraceOfDyadic(value));
  if (!m) return FailWith("180", call.args[0], call.name);
  ExprNode* trace = GetTrace(*m);
  return Done(trace ? SimplifyExpression(trace) : nullptr);
}

CallResult HandleGetTranspose(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = nullptr;
  Symbol* m = ReadMatrix(call, 0, '_', &kind, &value);
  if (!m && kind == kTypeDyadic && value) return Done(TransposeDyadic(value));
  if (!m) return FailWith("180", call.args[0], call.name);
  Symbol* transpose = CopyMatrix(*m);
  TransposeMatrix(*transpose);
  return Done(NewMatrixReferenceNode(transpose));
}
