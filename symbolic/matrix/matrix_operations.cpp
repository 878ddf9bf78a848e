// Symbolic matrix arithmetic.
#include "symbolic/matrix/matrix_operations.h"

#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// Zero cells give GetZeroNode's result instead of a copy; every other cell is deep-copied, so
// products and sums built from it share no nodes with the operand matrices.
ExprNode* CopyCell(const ExprNode* cell) { return IsZeroCell(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first; }

std::string Count(uint64_t n) { return std::to_string(n); }

// The matrix a block cell stands for, or null for a plain element (1 x 1).
const Symbol* BlockOf(const ExprNode* cell) {
  // Only a lone node that names a matrix counts as a block; a zero cell or a multi-node expression
  // is a plain element.
  if (IsZeroCell(cell) || cell->next) return nullptr;
  return GetMatrixSymbolOfNode(cell);
}

// A plain element counts as one row and one column, so block sizes can be summed the same way for
// every cell.
uint32_t BlockRows(const ExprNode* cell) {
  const Symbol* b = BlockOf(cell);
  return b ? b->rows : 1;
}

uint32_t BlockCols(const ExprNode* cell) {
  const Symbol* b = BlockOf(cell);
  return b ? b->cols : 1;
}

}  // namespace

// Appending starts after the target's rows when it is a column with cells, otherwise after its
// columns, or at 0 when it has no cells. For example, a 3 x 1 target and a 2-cell source write at
// rows 3 and 4 (0-based). The first failing SetMatrixElement stops the loop, and the cells already
// written stay.
bool AppendMatrixElements(Symbol& target, const Symbol& source) {
  const uint64_t n = CountMatrixCells(source);
  const bool column = IsColumnMatrix(target) && target.value.cells;
  const uint32_t start = column ? target.rows : (target.value.cells ? target.cols : 0);
  for (uint64_t k = 0; k < n; ++k) {
    const uint32_t at = start + static_cast<uint32_t>(k);
    const ExprNode* cell = source.value.cells[k];
    if (!(column ? SetMatrixElement(target, cell, at, 0, nullptr) : SetMatrixElement(target, cell, 0, at, nullptr))) {
      return false;
    }
  }
  return true;
}

// The result is -1 when EvaluateMatrixElements returns 0, 1 as soon as one cell is a block, and 0
// otherwise.
int HasMatrixElements(Symbol& literal) {
  if (EvaluateMatrixElements(literal) == 0) return -1;
  for (uint64_t i = 0; i < CountMatrixCells(literal); ++i) {
    if (BlockOf(literal.value.cells[i])) return 1;
  }
  return 0;
}

Symbol* FlattenBlockMatrix(Symbol& literal, const uint32_t* rowCounts) {
  const int blocks = HasMatrixElements(literal);
  if (blocks < 0) return nullptr;
  if (blocks == 0) return &literal;
  // This is the number of elements written in a row: rowCounts[row], or every column when
  // rowCounts is null.
  auto countIn = [&](uint32_t row) { return rowCounts ? rowCounts[row] : literal.cols; };

  uint32_t totalRows = 0;
  uint32_t firstTotal = 0;
  // The first pass only checks shapes. Every cell of a block row must have the height of that
  // row's first cell, and the widths must add up to the first block row's total. For example,
  // [A(2x2), B(2x1)] followed by [C(1x3)] gives totals of 3 and 3 and a 3 x 3 result.
  for (uint32_t bi = 0; bi < literal.rows; ++bi) {
    const uint32_t expected = BlockRows(GetMatrixElement(literal, bi, 0));
    uint32_t total = 0;
    for (uint32_t bj = 0; bj < countIn(bi); ++bj) {
      const ExprNode* cell = GetMatrixElement(literal, bi, bj);
      const uint32_t r = BlockRows(cell);
      if (r != expected) {
        const std::string row = Count(bi + 1), col = Count(bj + 1);
        PrintMessage("504", {row.c_str(), col.c_str()});
        const std::string resultRow = Count(totalRows + 1), resultCol = Count(total + 1);
        const std::string rows = Count(r), want = Count(expected);
        PrintMessage("206", {resultRow.c_str(), resultCol.c_str(), rows.c_str(), want.c_str()});
        // Message 874 is added only when the offending block's column count equals the height the
        // row wanted.
        if (BlockOf(cell) && BlockCols(cell) == expected) {
          const std::string c = Count(BlockCols(cell));
          PrintMessage("874", {rows.c_str(), c.c_str()});
        }
        return nullptr;
      }
      total += BlockCols(cell);
    }
    if (bi == 0) {
      firstTotal = total;
    } else if (total != firstTotal) {
      const std::string start = Count(totalRows + 1), have = Count(total), want = Count(firstTotal);
      PrintMessage("205", {start.c_str(), have.c_str(), want.c_str()});
      return nullptr;
    }
    totalRows += expected;
  }

  // In the second pass each block's cell (i, j) lands at (rowBase + i, colBase + j) in row-major
  // order. Cells are stored as they are, not copied, and a missing inner cell becomes the zero
  // node.
  Symbol* result = NewMatrix(totalRows, firstTotal);
  result->name = literal.name;
  uint32_t rowBase = 0;
  for (uint32_t bi = 0; bi < literal.rows; ++bi) {
    uint32_t colBase = 0;
    for (uint32_t bj = 0; bj < countIn(bi); ++bj) {
      ExprNode* cell = GetMatrixElement(literal, bi, bj);
      if (const Symbol* block = BlockOf(cell)) {
        for (uint32_t i = 0; i < block->rows; ++i) {
          for (uint32_t j = 0; j < block->cols; ++j) {
            ExprNode* inner = GetMatrixElement(*block, i, j);
            result->value.cells[uint64_t{rowBase + i} * firstTotal + colBase + j] = inner ? inner : GetZeroNode();
          }
        }
      } else {
        result->value.cells[uint64_t{rowBase} * firstTotal + colBase] = cell ? cell : GetZeroNode();
      }
      colBase += BlockCols(cell);
    }
    // The row base advances by the height of the row's first cell, which the first pass showed
    // every cell in that row shares.
    rowBase += BlockRows(GetMatrixElement(literal, bi, 0));
  }
  return result;
}

// The result is written into first. A zero cell of second leaves first's cell unchanged. A cell
// that comes back null stops the loop with earlier cells already combined.
Symbol* CombineMatricesElementwise(Symbol& first, const Symbol& second, char op) {
  if (first.rows != second.rows || first.cols != second.cols) {
    PrintMessage("202");
    ReportMatrixDimensions(first, second, false);
    return nullptr;
  }
  for (uint64_t i = 0; i < CountMatrixCells(first); ++i) {
    const ExprNode* other = second.value.cells[i];
    if (IsZeroCell(other)) continue;
    CombineElement(first, i, CopyExpression(other, nullptr).first, op);
    if (!first.value.cells[i]) return nullptr;
  }
  return &first;
}

// Each result cell sums the copied products over j, skipping any pair with a zero factor. A cell
// with no products left becomes the zero node; for example, 2 x 3 times 3 x 2 gives 2 x 2, each
// cell from at most 3 products.
Symbol* MultiplyMatrices(const Symbol& a, const Symbol& b) {
  if (a.cols != b.rows) {
    PrintMessage("203");
    ReportMatrixDimensions(a, b, true);
    return nullptr;
  }
  Symbol* result = NewMatrix(a.rows, b.cols);
  for (uint32_t i = 0; i < a.rows; ++i) {
    for (uint32_t k = 0; k < b.cols; ++k) {
      ExprNode* sum = nullptr;
      for (uint32_t j = 0; j < a.cols; ++j) {
        const ExprNode* x = GetMatrixElement(a, i, j);
        const ExprNode* y = GetMatrixElement(b, j, k);
        if (IsZeroCell(x) || IsZeroCell(y)) continue;
        ExprNode* product = MultiplyExpressions(CopyCell(x), CopyCell(y));
        sum = sum ? AddExpressions(sum, product, '+', false) : product;
        if (!sum) return nullptr;
      }
      result->value.cells[uint64_t{i} * b.cols + k] = sum ? sum : GetZeroNode();
    }
  }
  return result;
}

// A single row or column keeps the same cell order in row-major layout, so only the counts are
// swapped.
void TransposeMatrix(Symbol& m) {
  if (m.rows == 1 || m.cols == 1) {
    std::swap(m.rows, m.cols);
    return;
  }
  if (m.rows == m.cols) {
    for (uint32_t i = 0; i < m.rows; ++i) {
      for (uint32_t j = i + 1; j < m.cols; ++j) {
        std::swap(m.value.cells[uint64_t{i} * m.cols + j], m.value.cells[uint64_t{j} * m.cols + i]);
      }
    }
    return;
  }
  // A non-square matrix needs the old pointer array copied first, because cell (i, j) moves to
  // j*rows + i. For example, in 2 x 3, cell (1, 0) at index 3 moves to index 1.
  const std::vector<ExprNode*> old(m.value.cells, m.value.cells + CountMatrixCells(m));
  const uint32_t rows = m.rows, cols = m.cols;
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) m.value.cells[uint64_t{j} * rows + i] = old[uint64_t{i} * cols + j];
  }
  m.rows = cols;
  m.cols = rows;
}

// Cell i + j accumulates the product of p[i] and q[j], giving m + n - 1 cells. For example, (1, 2)
// times (1, 3) gives 1, 5 and 6. The result is a column only when both inputs are columns of more
// than one element; an empty input gives null.
Symbol* MultiplyCoefficientLists(const Symbol& p, const Symbol& q) {
  const uint64_t m = CountMatrixCells(p), n = CountMatrixCells(q);
  if (m == 0 || n == 0) return nullptr;
  const uint32_t count = static_cast<uint32_t>(m + n - 1);
  const bool column = p.cols == 1 && q.cols == 1 && m > 1 && n > 1;
  Symbol* result = column ? NewMatrix(count, 1) : NewMatrix(1, count);
  for (uint64_t i = 0; i < m; ++i) {
    for (uint64_t j = 0; j < n; ++j) {
      const ExprNode* x = p.value.cells[i];
      const ExprNode* y = q.value.cells[j];
      if (IsZeroCell(x) || IsZeroCell(y)) continue;
      CombineElement(*result, i + j, MultiplyExpressions(CopyCell(x), CopyCell(y)), '+');
    }
  }
  ClearZeroElements(*result);
  return result;
}

unsigned GetThreePowerOfCount(uint64_t count) {
  // Exactly these counts: a rounded logarithm would also take 1 (0 unit vectors) or 81.
  switch (count) {
    case 3: return 1;
    case 9: return 2;
    case 27: return 3;
    default: return 0;
  }
}

// The digits of o in base 3, padded to `order` digits, pick the basis vectors. For example, with 9
// cells, o = 5 gives digits 1 and 2, so the term is cell 5 times basis[1] times basis[2]. Zero
// cells are skipped, and an all-zero matrix gives the zero node.
ExprNode* MatrixToVectorInFrame(const Symbol& m, Symbol* const basis[3], const char* caller) {
  const uint64_t count = CountMatrixCells(m);
  const unsigned order = GetThreePowerOfCount(count);
  if (order == 0) {
    PrintMessage("247", {caller});
    return nullptr;
  }
  if (ReportNonScalarMatrix(m, caller, caller)) return nullptr;
  ExprNode* sum = nullptr;
  for (uint64_t o = 0; o < count; ++o) {
    const ExprNode* cell = m.value.cells[o];
    if (IsZeroCell(cell)) continue;
    ExprNode* term = CopyCell(cell);
    unsigned digits[3] = {0, 0, 0};
    uint64_t rest = o;
    for (unsigned d = order; d-- > 0;) {
      digits[d] = static_cast<unsigned>(rest % 3);
      rest /= 3;
    }
    for (unsigned d = 0; d < order; ++d) term = MultiplyExpressions(term, NewSymbolNode(basis[digits[d]]));
    sum = sum ? AddExpressions(sum, term, '+', false) : term;
    if (!sum) return nullptr;
  }
  return sum ? sum : GetZeroNode();
}
