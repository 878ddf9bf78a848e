// Stand-in until symbolic matrices land.
#include "symbolic/expr/matrix_standin.h"

#include "interpreter/memory/memory_pools.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

// The record and its cell table both come from the temporary arena; nothing here frees them one by
// one.
Symbol* NewTemporaryMatrixSymbol(uint32_t rows, uint32_t cols) {
  auto* matrix = static_cast<Symbol*>(AllocateTemporaryBytes(sizeof(Symbol)));
  ResetSymbol(*matrix);
  matrix->kind = kKindMatrix;
  matrix->rows = rows;
  matrix->cols = cols;
  // The product is taken in 64 bits so that two large 32-bit counts cannot wrap: 70000 by 70000 is
  // 4900000000 cells.
  const uint64_t cells = uint64_t{rows} * cols;
  matrix->value.cells = static_cast<ExprNode**>(AllocateTemporaryBytes(cells * sizeof(ExprNode*)));
  // Unset cells start null, and CleanUpMatrixCells passes over null cells.
  for (uint64_t i = 0; i < cells; ++i) matrix->value.cells[i] = nullptr;
  return matrix;
}

Symbol* CopyMatrixSymbol(const Symbol& matrix) {
  Symbol* copy = NewTemporaryMatrixSymbol(matrix.rows, matrix.cols);
  copy->name = matrix.name;
  const uint64_t cells = uint64_t{matrix.rows} * matrix.cols;
  for (uint64_t i = 0; i < cells; ++i) {
    // A source without a cell table gives null cells in the copy.
    ExprNode* cell = matrix.value.cells ? matrix.value.cells[i] : nullptr;
    // The zero sentinel node is shared with the source, not copied.
    copy->value.cells[i] = IsZeroSentinel(cell) ? cell : CopyExpression(cell, nullptr).first;
  }
  return copy;
}

bool CleanUpMatrixCells(Symbol& matrix) {
  const uint64_t cells = uint64_t{matrix.rows} * matrix.cols;
  for (uint64_t i = 0; i < cells; ++i) {
    ExprNode* cell = matrix.value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    // A failing cell stops the loop: earlier cells are already replaced, later ones are left as
    // they were.
    cell = EvaluateAndSimplify(cell);
    if (!cell) return false;
    matrix.value.cells[i] = cell;
  }
  return true;
}
