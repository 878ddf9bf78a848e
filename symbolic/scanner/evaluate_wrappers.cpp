// The wrappers of EvaluateExpressionText that fix its arguments for common uses. Each scans
// a copy of its text.
#include <cstring>
#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/rotations/rotation_matrix_check.h"
#include "mechanics/vectors/vector_in_frame.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Every wrapper comes through here: the text is copied, reports are full, and simplification is on
// unless turned off.
ExprNode* Evaluate(const char* text, char expected, char* kindOut = nullptr, bool simplify = true) {
  char kind = 0;
  ExprNode* result = EvaluateExpressionCopy(text, simplify, &kind, expected, ReportMode::kFull);
  if (kindOut) *kindOut = kind;
  return result;
}

// With require: every cell of a matrix, or the value itself, must be scalar (582 otherwise).
bool CheckScalarRequirement(const char* context, const ExprNode* value, char kind) {
  // A matrix node with no matrix symbol passes, and empty cells are skipped. With a null context
  // the check still fails but prints nothing.
  if (kind == kTypeMatrix) {
    const Symbol* matrix = GetMatrixSymbolOfNode(value);
    if (!matrix) return true;
    for (uint64_t i = 0; i < CountMatrixCells(*matrix); ++i) {
      const ExprNode* cell = matrix->value.cells[i];
      if (cell && GetExpressionKind(cell) != kTypeScalar) {
        if (context) PrintMessage("582", {context});
        return false;
      }
    }
    return true;
  }
  if (kind == kTypeScalar) return true;
  if (context) PrintMessage("582", {context});
  return false;
}

}  // namespace

// The expected kind is kTypeMatrix, so a text of another kind fails in EvaluateScannable with its
// own report.
Symbol* EvaluateMatrixText(const char* text) { return GetMatrixSymbolOfNode(Evaluate(text, kTypeMatrix)); }

Symbol* ParseScalarMatrix(const char* text) {
  Symbol* matrix = EvaluateMatrixText(text);
  if (!matrix) return nullptr;
  // Empty cells pass; the first cell that is not scalar is reported against the whole text, and
  // the matrix is not returned.
  for (uint64_t i = 0; i < CountMatrixCells(*matrix); ++i) {
    const ExprNode* cell = matrix->value.cells[i];
    if (cell && GetExpressionKind(cell) != kTypeScalar) {
      ReportExpressionKindMismatch(cell, kTypeScalar, text, nullptr);
      return nullptr;
    }
  }
  return matrix;
}

Symbol* ParseRotationMatrixText(const char* text) {
  Symbol* matrix = EvaluateMatrixText(text);
  if (!matrix) return nullptr;
  // The size is checked before orthonormality, and each check prints its own report, 578 here.
  if (matrix->rows != 3 || matrix->cols != 3) {
    PrintMessage("578", {text});
    return nullptr;
  }
  if (!CheckRotationMatrixOrthonormal(*matrix, text)) return nullptr;
  return matrix;
}

bool EvaluateRealNumber(const char* text, double* value) {
  const ExprNode* result = Evaluate(text, kTypeScalar);
  if (!result) return false;
  // A scalar that is not a single number, such as a text holding an unknown symbol, gives 732, and
  // value is written only on success.
  if (!IsNumberExpression(result)) {
    PrintMessage("732", {text});
    return false;
  }
  *value = result->Number();
  return true;
}

ExprNode* ParseScalarExpression(const char* context, const char* text, char* kindOut, bool require) {
  char kind = 0;
  // Any kind is accepted by the evaluation itself, so the scalar requirement is checked here and
  // only when require is set. kindOut is set even when that check then fails.
  ExprNode* result = Evaluate(text, 0, &kind);
  if (kindOut) *kindOut = kind;
  if (!result) return nullptr;
  if (require && !CheckScalarRequirement(context, result, kind)) return nullptr;
  return result;
}

ExprNode* ParseScalarAsMatrix(const char* context, const char* text, char* kindOut, bool require) {
  char kind = 0;
  ExprNode* result = ParseScalarExpression(context, text, &kind, require);
  // A result of any other kind is wrapped as the single cell of a new 1x1 matrix.
  if (result && kind != kTypeMatrix) {
    Symbol* matrix = NewMatrix(1, 1);
    matrix->value.cells[0] = result;
    result = NewMatrixReferenceNode(matrix);
    kind = kTypeMatrix;
  }
  // kindOut is cleared on failure, although ParseScalarExpression may already have set a kind.
  if (kindOut) *kindOut = result ? kind : 0;
  return result;
}

ExprNode* ParseVectorInFrame(const char* text, FrameObject* f, FrameObject* r) {
  ExprNode* vector = Evaluate(text, kTypeVector);
  if (!vector) return nullptr;
  return ExpressVectorForFrame(vector, text, f, r);
}

// autoRhs is kOff only for this evaluation, which is also unsimplified.
ExprNode* EvaluateTextWithAutoRhsOff(const char* text) {
  const ScopedValue<const char*> rhs(GetSettings().autoRhs, kOff);
  return Evaluate(text, 0, nullptr, false);
}

ExprNode* EvaluateTextOfKind(const char* text, char kind) { return Evaluate(text, kind); }
ExprNode* EvaluateScalarText(const char* text) { return Evaluate(text, kTypeScalar); }
ExprNode* EvaluateVectorText(const char* text) { return Evaluate(text, kTypeVector); }
ExprNode* EvaluateTextAnyKind(const char* text, char* kindOut) { return Evaluate(text, 0, kindOut); }
ExprNode* EvaluateAnyText(const char* text) { return Evaluate(text, 0); }
ExprNode* EvaluateTextUnsimplified(const char* text) { return Evaluate(text, 0, nullptr, false); }

// The span is evaluated by writing a terminator at end and restoring the saved character
// afterwards; a null end evaluates the whole text. Both automatic epsilons are 0 during the
// evaluation and come back afterwards.
ExprNode* EvaluateTextSpan(char* text, char* end) {
  Settings& settings = GetSettings();
  const ScopedValue<double> absolute(settings.autoEpsilonAbsolute, 0.0);
  const ScopedValue<double> relative(settings.autoEpsilonRelative, 0.0);
  const char saved = end ? *end : '\0';
  if (end) *end = '\0';
  ExprNode* result = Evaluate(text, kTypeScalar);
  if (end) *end = saved;
  return result;
}
