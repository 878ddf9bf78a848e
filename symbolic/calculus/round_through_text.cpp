/*
 * Rewrites an expression by writing it to text with the console display writer, checking that
 * text's syntax and scanning it back. RewriteScalar does one scalar, simplifying a copy first when
 * digits are asked. RoundThroughText sends a scalar straight to it, or copies a matrix and
 * rewrites each cell, naming the first failing cell in a message.
 */
#include "symbolic/calculus/round_through_text.h"

#include <string>

#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// One scalar written, checked and scanned again; null when the text fails. Numbers to be
// rounded are those of the simplified value: unsimplified, pi/2 would be written as pi and 2
// and come back whole, and exp(1) would keep its function.
ExprNode* RewriteScalar(ExprNode* value, const RoundThroughTextOptions& rewrite) {
  if (rewrite.digits != 0) {
    // A copy is simplified, so the caller's list is read but not changed.
    value = SimplifyByKind(CopyExpression(value, nullptr).first, GetExpressionType(value));
    if (!value) return nullptr;
  }
  const std::string written = GetScreenSyntaxWriter().EchoWithSubstitution(
      rewrite.ask, value, rewrite.oldTexts.data(), rewrite.newTexts.data(), rewrite.oldTexts.size(), rewrite.digits);
  if (CheckCommandSyntax(written.c_str()) == kSyntaxError) return nullptr;
  return ParseExpression(CopyStringToArena(written.c_str()), nullptr, nullptr);
}

std::string IndexText(uint64_t i) {
  return GetScreenSyntaxWriter().FormatDisplayIndex(static_cast<unsigned>(i));
}

}  // namespace

ExprNode* RoundThroughText(ExprNode* value, const char* name, const RoundThroughTextOptions& rewrite) {
  Symbol* matrix = GetMatrixSymbolOfNode(value);
  if (!matrix) return RewriteScalar(value, rewrite);
  Symbol* result = CopyMatrix(*matrix);
  // A single row or column names a failing cell by one index (505); any other shape names it by
  // row and column (506).
  const bool oneLine = matrix->rows == 1 || matrix->cols == 1;
  for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) {
    ExprNode* cell = result->value.cells[i];
    // A null cell stays null and is never written out.
    ExprNode* rewritten = cell ? RewriteScalar(cell, rewrite) : nullptr;
    if (cell && !rewritten) {
      if (oneLine) {
        PrintMessage("505", {name, IndexText(i).c_str()});
      } else {
        // With 3 columns, cell 7 is reported as row index 2 and column index 1, each passed
        // through FormatDisplayIndex.
        PrintMessage("506", {name, IndexText(i / result->cols).c_str(), IndexText(i % result->cols).c_str()});
      }
      // The first failing cell ends the walk, and no matrix is returned.
      return nullptr;
    }
    result->value.cells[i] = rewritten;
  }
  return NewMatrixReferenceNode(result);
}
