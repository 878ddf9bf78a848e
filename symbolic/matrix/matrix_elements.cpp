/*
 * Transforms a matrix in place element by element: auto-zee, differentiation and linear factoring,
 * plus an element-wise relation test against another matrix. Each pass walks the cells in storage
 * order, skips zero cells and writes results through StoreCell. A failing transform stops the pass
 * with false, leaving the cells already done changed. The relation test stops at the first element
 * that fails and names it.
 */
#include "symbolic/matrix/matrix_elements.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/relations.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// Any zero result is stored as the zero node, so later IsZeroCell tests skip it.
void StoreCell(Symbol& m, uint64_t i, ExprNode* value) {
  m.value.cells[i] = IsZeroCell(value) ? GetZeroNode() : value;
}

}  // namespace

bool ApplyAutoZeeToMatrix(Symbol& m, char hint, const Symbol* keep) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell)) continue;
    // The cell is transformed as a copy and replaced only on success.
    ExprNode* zeed = ApplyAutoZee(CopyExpression(cell, nullptr).first, hint, keep);
    if (!zeed) return false;
    StoreCell(m, i, zeed);
  }
  return true;
}

bool DifferentiateMatrixElements(Symbol& m, const Symbol* variable, char zeeHint) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell)) continue;
    // Without a variable, each element is differentiated with respect to time.
    ExprNode* d = variable ? Differentiate(cell, variable, nullptr, zeeHint, false, false)
                           : DifferentiateWithRespectToTime(cell);
    if (!d) return false;
    StoreCell(m, i, d);
  }
  return true;
}

bool FactorElementsLinearIn(Symbol& m, const Symbol* symbols) {
  // An absent or empty list leaves the matrix as it is.
  if (!symbols || CountMatrixCells(*symbols) == 0) return true;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell)) continue;
    ExprNode* factored = nullptr;
    {
      // An element that is not linear in the list keeps the form it has.
      QuietMessagesScope quiet;
      factored = FactorLinearInSymbols(CopyExpression(cell, nullptr).first, symbols, true);
    }
    // A failed factoring keeps the cell, so this pass always returns true.
    if (factored) StoreCell(m, i, factored);
  }
  return true;
}

bool TestMatrixRelation(const Symbol& m, const char* text, const Symbol& other, uint8_t relation,
                        double absoluteTolerance, double relativeTolerance) {
  const uint64_t n = CountMatrixCells(m);
  const bool sameShape = m.rows == other.rows && m.cols == other.cols;
  // The other matrix may instead be a row or column with the same cell count. A 2 x 3 matrix and a
  // 1 x 6 row are then compared index by index in storage order.
  const bool vectorOfCount = (other.rows == 1 || other.cols == 1) && CountMatrixCells(other) == n;
  if (!sameShape && !vectorOfCount) {
    PrintMessage("485", {text});
    return false;
  }
  for (uint64_t i = 0; i < n; ++i) {
    const ExprNode* a = IsZeroCell(m.value.cells[i]) ? GetZeroNode() : m.value.cells[i];
    const ExprNode* b = IsZeroCell(other.value.cells[i]) ? GetZeroNode() : other.value.cells[i];
    // A result of 1 means the relation holds for this pair.
    if (TestExpressionRelation(a, text, b, absoluteTolerance, relativeTolerance, relation) == 1) continue;
    const std::string at = FormatMatrixElementName(m, i);
    PrintMessage(m.rows == 1 || m.cols == 1 ? "486" : "487", {text, at.c_str()});
    return false;
  }
  return true;
}
