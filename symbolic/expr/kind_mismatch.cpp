/*
 * Names expression kinds and reports a kind mismatch as a numbered message. The first message
 * argument is context, or other when context is null.
 */
#include "symbolic/expr/kind_mismatch.h"

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

// Any kind letter not listed here, scalar included, is named Scalar.
const char* GetTypeName(char kind) {
  switch (kind) {
    case kTypeVector: return "Vector";
    case kTypeDyadic: return "Dyadic";
    case kTypeTriadic: return "Triadic";
    case kTypeMatrix: return "Matrix";
    default: return "Scalar";
  }
}

namespace {

// The name of what an expected kind accepts: one type name, or the list of them for the
// letters that accept several kinds.
const char* GetExpectedKindName(char wanted) {
  switch (wanted) {
    case '\\': return "Vector, Dyadic or Triadic";
    case ']': return "Scalar, Vector, Dyadic or Triadic";
    case '_': return "Matrix or Dyadic";
    case '`': return "Vector, Dyadic, Triadic or Matrix";
    case 'Y': return GetTypeName(kTypeDyadic);
    // Every letter from N through X is named Vector; any other letter goes to GetTypeName.
    default: return wanted >= 'N' && wanted <= 'X' ? GetTypeName(kTypeVector) : GetTypeName(wanted);
  }
}

}  // namespace

void ReportExpressionKindMismatch(const ExprNode* list, char wanted, const char* context, const char* other) {
  if (!context && !other) return;
  const char kind = GetExpressionKind(list);
  const ExprNode* cell = GetOneByOneMatrixElement(list);
  // A 1x1 matrix whose single cell has a matching kind gets message 380 or 381 instead, which
  // names only the context text.
  if (cell && CheckExpressionKind(GetExpressionKind(cell), wanted)) {
    if (context) {
      PrintMessage("380", {context});
    } else {
      PrintMessage("381", {other});
    }
    return;
  }
  // The type named is the kind of the whole list, not the kind of its cell.
  PrintMessage(context ? "520" : "521", {context ? context : other, GetTypeName(kind), GetExpectedKindName(wanted)});
}
