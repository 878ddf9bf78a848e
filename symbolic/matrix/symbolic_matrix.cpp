// Making, growing, copying and redefining matrix Symbols, and the small element operations.
#include "symbolic/matrix/symbolic_matrix.h"

#include <algorithm>
#include <cstring>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/console/console_output.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/memory/segmented_array.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_expression.h"
#include "symbolic/numeric/numeric_matrix.h"

namespace {

// A zero cell, whether null, the zero node or a numeric 0, comes back as the shared zero node
// instead of a copy. Any other cell comes back as the head of a per-command copy, the first part
// of what CopyExpression returns.
ExprNode* CopyCell(const ExprNode* cell) {
  if (IsZeroCell(cell)) return GetZeroNode();
  return CopyExpression(cell, nullptr).first;
}

// Like CopyCell, but the copy is persistent. SetMatrixElement and RedefineMatrixValue store
// elements this way into matrices that outlast the command.
ExprNode* PersistentCell(const ExprNode* cell) {
  if (IsZeroCell(cell)) return GetZeroNode();
  return MakePersistentExpression(cell);
}

}  // namespace

// Null counts as zero, so storage fresh from AllocateMatrixStorageFromHeap, which is cleared to
// null, reads as a matrix of zeros.
bool IsZeroCell(const ExprNode* cell) { return !cell || IsZeroSentinel(cell) || IsZeroExpression(cell); }

// Whether value is zero is decided once, before the loops. MakeZeroMatrix passes null, which
// IsZeroCell treats as zero, so every cell there is the zero node.
Symbol* MakeIdentityOrZeroMatrix(uint32_t rows, uint32_t cols, const ExprNode* value, bool diagonalOnly) {
  Symbol* m = NewMatrix(rows, cols);
  const bool zero = IsZeroCell(value);
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) {
      ExprNode*& cell = m->value.cells[uint64_t{i} * cols + j];
      // Each kept place gets its own CopyCell result, never value itself, so no two cells share
      // nodes with value or with each other.
      cell = zero || (diagonalOnly && i != j) ? GetZeroNode() : CopyCell(value);
    }
  }
  return m;
}

Symbol* MakeZeroMatrix(uint32_t rows, uint32_t cols) { return MakeIdentityOrZeroMatrix(rows, cols, nullptr, true); }

Symbol* MakeDiagonalMatrixOf(uint32_t rows, uint32_t cols, const ExprNode* value) {
  return MakeIdentityOrZeroMatrix(rows, cols, value, true);
}

Symbol* MakeIdentityMatrixOf(uint32_t rows, uint32_t cols) {
  // The number node 1 is only the pattern: each diagonal cell holds a copy of it.
  return MakeIdentityOrZeroMatrix(rows, cols, NewNumberNode(1.0), true);
}

// A missing or shorter imaginary vector reads as 0. For example, real 3 with imaginary 0 gives the
// number 3. Real 0 with imaginary 2 gives 2 times the imaginary unit alone, and both 0 give the
// zero node.
Symbol* MakeColumnFromDoubleVectors(const DoubleVector& real, const DoubleVector* imaginary) {
  Symbol* m = NewMatrix(real.size, 1);
  for (uint32_t i = 0; i < real.size; ++i) {
    const double im = imaginary && i < imaginary->size ? imaginary->data[i] : 0.0;
    ExprNode* cell = real[i] == 0.0 ? nullptr : NewNumberNode(real[i]);
    if (im != 0.0) {
      ExprNode* imaginaryPart = MultiplyExpressions(NewNumberNode(im), NewImaginaryUnitOfNumbersNode());
      cell = cell ? AddExpressions(cell, imaginaryPart, '+', false) : imaginaryPart;
    }
    m->value.cells[i] = cell ? cell : GetZeroNode();
  }
  return m;
}

// A request for zero cells still takes room for one pointer, so an empty matrix has storage that
// is not null.
ExprNode** AllocateMatrixStorageFromHeap(uint64_t cellCount) {
  return static_cast<ExprNode**>(AllocateMemory(std::max<uint64_t>(cellCount, 1) * sizeof(ExprNode*), true));
}

// Only a row matrix with more than one column changes its column count. A 1 x 1 matrix or a column
// changes rows, so 1 x 1 resized to 4 becomes 4 x 1.
void ResizeAsVector(Symbol& m, uint32_t n) {
  if (m.rows == 1 && m.cols != 1) {
    m.cols = n;
  } else {
    m.rows = n;
  }
}

namespace {

// The shape GrowMatrixToInclude gives m, and whether it takes new storage for it.
bool GrownShape(const Symbol& m, uint32_t rows, uint32_t cols, uint32_t* newRows, uint32_t* newCols) {
  // held is 0 for a Symbol that is not a matrix or has no storage. The grown shape is then just
  // rows x cols.
  const uint64_t held = m.kind == kKindMatrix && m.value.cells ? CountMatrixCells(m) : 0;
  const bool vectorShapes = (m.rows == 1 || m.cols == 1) && (rows == 1 || cols == 1);
  // A vector reshape keeps its storage: a 1 x 3 matrix asked to include 3 x 1 holds exactly 3
  // cells, so it becomes 3 x 1 with no new storage.
  if (vectorShapes && held > 0 && held == uint64_t{rows} * cols) {
    *newRows = rows;
    *newCols = cols;
    return false;
  }
  *newRows = std::max(held ? m.rows : 0u, rows);
  *newCols = std::max(held ? m.cols : 0u, cols);
  return true;
}

}  // namespace

uint64_t GrowthStorageBytes(const Symbol& m, uint32_t rows, uint32_t cols, uint32_t* newRows, uint32_t* newCols) {
  *newRows = m.rows;
  *newCols = m.cols;
  // Keeps the same tests and order as GrowMatrixToInclude, so the bytes reported match what that
  // call would allocate, including the one-cell minimum.
  if (m.kind == kKindMatrix && m.value.cells && m.rows >= rows && m.cols >= cols) return 0;
  if (!GrownShape(m, rows, cols, newRows, newCols)) return 0;
  return std::max<uint64_t>(uint64_t{*newRows} * *newCols, 1) * sizeof(ExprNode*);
}

bool GrowMatrixToInclude(Symbol& m, uint32_t rows, uint32_t cols) {
  // This is the only false return. Both a reshape and a regrowth report true.
  if (m.kind == kKindMatrix && m.value.cells && m.rows >= rows && m.cols >= cols) return false;
  const uint64_t held = m.kind == kKindMatrix && m.value.cells ? CountMatrixCells(m) : 0;
  uint32_t newRows = 0, newCols = 0;
  if (!GrownShape(m, rows, cols, &newRows, &newCols)) {
    m.rows = rows;
    m.cols = cols;
    return true;
  }
  // Old cells move by pointer to the same row and column, read with the old m.cols stride. New
  // places, and old cells that were null, get the zero node.
  ExprNode** cells = AllocateMatrixStorageFromHeap(uint64_t{newRows} * newCols);
  for (uint32_t i = 0; i < newRows; ++i) {
    for (uint32_t j = 0; j < newCols; ++j) {
      const bool old = held && i < m.rows && j < m.cols;
      ExprNode* cell = old ? m.value.cells[uint64_t{i} * m.cols + j] : nullptr;
      cells[uint64_t{i} * newCols + j] = cell ? cell : GetZeroNode();
    }
  }
  // The old array is freed only after every pointer has been moved out of it. The cells themselves
  // are not freed, since they now live in the new array.
  FreeIfNotNull(m.value.cells);
  SetMatrixStorage(m, cells, newRows, newCols);
  return true;
}

bool SetMatrixElement(Symbol& m, const ExprNode* element, uint32_t row, uint32_t col, const char* name) {
  // Growing comes first so that index, computed with the possibly new m.cols, lies inside the
  // storage. A refusal still leaves m grown.
  GrowMatrixToInclude(m, row + 1, col + 1);
  const uint64_t index = uint64_t{row} * m.cols + col;
  const ExprNode* old = m.value.cells[index];
  if (name && !IsZeroCell(old) && !ConfirmRedefinition(&m, name, element, 1, nullptr)) return false;
  // The copy is taken before the old cell is freed, so an element built from that cell is still
  // whole when copied.
  ExprNode* stored = PersistentCell(element);
  FreeMatrixCell(m, index);
  m.value.cells[index] = stored;
  return true;
}

Symbol* CopyMatrix(const Symbol& m) {
  Symbol* copy = NewMatrix(m.rows, m.cols);
  copy->name = m.name;
  const uint64_t n = CountMatrixCells(m);
  // A matrix with no storage copies as cells of the zero node.
  for (uint64_t i = 0; i < n; ++i) copy->value.cells[i] = CopyCell(m.value.cells ? m.value.cells[i] : nullptr);
  return copy;
}

bool RedefineMatrixValue(Symbol& target, const Symbol& source, const char* name) {
  const bool wasMatrix = target.kind == kKindMatrix && target.value.cells;
  const uint64_t oldCells = wasMatrix ? CountMatrixCells(target) : 0;
  // The zee-not Symbol holding its single zero cell counts as never set, so replacing it shows no
  // heading.
  const bool initialZeeNot = &target == GetZeeNotSymbol() && oldCells == 1 && IsZeroCell(target.value.cells[0]);
  if (name && oldCells > 0 && !initialZeeNot && GetSettings().screenDisplay == kOn) {
    PutConsoleText("\n ");
    PutConsoleText(name);
    PutConsoleText(" is being redefined as follows:\n\n");
  }
  const uint64_t count = CountMatrixCells(source);
  // The new elements are copied before the old ones go: the source may share their nodes.
  std::vector<ExprNode*> stored(count);
  for (uint64_t i = 0; i < count; ++i) stored[i] = PersistentCell(source.value.cells[i]);
  for (uint64_t i = 0; i < oldCells; ++i) FreeMatrixCell(target, i);
  // Storage is reused whenever the cell count matches, even if the shape changes. A 2 x 3 target
  // takes a 3 x 2 source into the same six cells.
  if (oldCells != count || !wasMatrix) {
    if (wasMatrix) FreeMatrixElementArray(target);
    SetMatrixStorage(target, AllocateMatrixStorageFromHeap(count), source.rows, source.cols);
  } else {
    SetMatrixStorage(target, target.value.cells, source.rows, source.cols);
  }
  for (uint64_t i = 0; i < count; ++i) target.value.cells[i] = stored[i];
  return true;
}

bool CopyMatrixValues(Symbol& target, const Symbol& source) {
  // Growing once up front means the growth inside each SetMatrixElement call finds room already.
  // The null name asks for no confirmation.
  GrowMatrixToInclude(target, source.rows, source.cols);
  for (uint32_t i = 0; i < source.rows; ++i) {
    for (uint32_t j = 0; j < source.cols; ++j) {
      if (!SetMatrixElement(target, GetMatrixElement(source, i, j), i, j, nullptr)) return false;
    }
  }
  return true;
}

// A zero cell takes expression itself, not a copy, negated by -1 for '-'. Otherwise the cell
// becomes old op expression.
void CombineElement(Symbol& m, uint64_t index, ExprNode* expression, char op) {
  ExprNode* cell = m.value.cells[index];
  if (IsZeroCell(cell)) {
    m.value.cells[index] = op == '-' ? MultiplyInfixExpressionByNumber(expression, -1.0) : expression;
    return;
  }
  m.value.cells[index] = AddExpressions(cell, expression, op, false);
}

// Replaces null and expressions equal to 0 with the shared zero node, so later checks see one
// form.
void ClearIfZero(Symbol& m, uint64_t index) {
  if (IsZeroCell(m.value.cells[index])) m.value.cells[index] = GetZeroNode();
}

void FillWithZero(Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) m.value.cells[i] = GetZeroNode();
}

void ClearZeroElements(Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) ClearIfZero(m, i);
}

uint64_t CountZeroMatrixCells(const Symbol& m) {
  uint64_t n = 0;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) n += IsZeroCell(m.value.cells[i]) ? 1 : 0;
  return n;
}

void RemoveMatrixElement(Symbol& m, uint64_t index) {
  const uint64_t n = CountMatrixCells(m);
  // An index past the end changes nothing. For example, removing index 1 from a 1 x 4 matrix
  // leaves cells 0, 2, 3 as a 1 x 3 matrix in the same storage.
  if (index >= n) return;
  for (uint64_t i = index; i + 1 < n; ++i) m.value.cells[i] = m.value.cells[i + 1];
  ResizeAsVector(m, static_cast<uint32_t>(n - 1));
}

void DeleteRowsAndColumns(Symbol& m, const std::vector<uint32_t>& rows, const std::vector<uint32_t>& cols) {
  // Marking flags makes out-of-range and repeated indices harmless and lets them come in any
  // order.
  std::vector<bool> dropRow(m.rows, false), dropCol(m.cols, false);
  for (uint32_t r : rows) {
    if (r < m.rows) dropRow[r] = true;
  }
  for (uint32_t c : cols) {
    if (c < m.cols) dropCol[c] = true;
  }
  uint64_t out = 0;
  uint32_t keptRows = 0;
  uint32_t keptCols = static_cast<uint32_t>(std::count(dropCol.begin(), dropCol.end(), false));
  for (uint32_t i = 0; i < m.rows; ++i) {
    if (dropRow[i]) continue;
    ++keptRows;
    for (uint32_t j = 0; j < m.cols; ++j) {
      // The write index out never passes the read index, so compacting within the same array never
      // overwrites a cell still to be read.
      if (!dropCol[j]) m.value.cells[out++] = m.value.cells[uint64_t{i} * m.cols + j];
    }
  }
  m.rows = keptRows;
  m.cols = keptCols;
}

Symbol* SelectRowsAndColumns(const Symbol& m, const std::vector<uint32_t>* rows, const std::vector<uint32_t>* cols) {
  const uint32_t r = rows ? static_cast<uint32_t>(rows->size()) : m.rows;
  const uint32_t c = cols ? static_cast<uint32_t>(cols->size()) : m.cols;
  Symbol* result = NewMatrix(r, c);
  for (uint32_t i = 0; i < r; ++i) {
    for (uint32_t j = 0; j < c; ++j) {
      // Cells are shared with m, not copied, and null ones become the zero node. The indices are
      // used as given.
      ExprNode* cell = GetMatrixElement(m, rows ? (*rows)[i] : i, cols ? (*cols)[j] : j);
      result->value.cells[uint64_t{i} * c + j] = cell ? cell : GetZeroNode();
    }
  }
  return result;
}

Symbol* ExtractSubmatrix(const Symbol& m, uint32_t firstRow, uint32_t lastRow, uint32_t firstCol, uint32_t lastCol) {
  // Bounds are inclusive: rows 1..2 give r = 2. lastRow below firstRow would wrap the unsigned
  // count.
  const uint32_t r = lastRow - firstRow + 1;
  const uint32_t c = lastCol - firstCol + 1;
  Symbol* result = NewMatrix(r, c);
  for (uint32_t i = 0; i < r; ++i) {
    for (uint32_t j = 0; j < c; ++j) {
      result->value.cells[uint64_t{i} * c + j] = CopyCell(GetMatrixElement(m, firstRow + i, firstCol + j));
    }
  }
  return result;
}

// For example, a 3 x 3 matrix without row 0 and column 1 keeps rows 1 and 2 with columns 0 and 2,
// giving 2 x 2.
Symbol* MakeMinorMatrix(const Symbol& m, uint32_t row, uint32_t col) {
  if (m.rows < 2 || m.cols < 2) return nullptr;
  Symbol* result = NewMatrix(m.rows - 1, m.cols - 1);
  uint64_t out = 0;
  for (uint32_t i = 0; i < m.rows; ++i) {
    if (i == row) continue;
    for (uint32_t j = 0; j < m.cols; ++j) {
      if (j != col) result->value.cells[out++] = CopyCell(GetMatrixElement(m, i, j));
    }
  }
  return result;
}

Symbol* TakeSymbolValues(const Symbol& list) {
  const uint64_t n = CountMatrixCells(list);
  Symbol* taken = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t i = 0; i < n; ++i) {
    Symbol* s = GetMatrixCellSymbol(list, i);
    // Missing entries and matrix Symbols are skipped, so their cells stay null. The positions
    // still line up with the list for RestoreSymbolValues.
    if (!s || s->kind == kKindMatrix) continue;
    taken->value.cells[i] = s->value.expr;
    s->value.expr = nullptr;
  }
  return taken;
}

void RestoreSymbolValues(const Symbol& list, Symbol& taken) {
  const uint64_t n = std::min(CountMatrixCells(list), CountMatrixCells(taken));
  for (uint64_t i = 0; i < n; ++i) {
    Symbol* s = GetMatrixCellSymbol(list, i);
    if (!s || s->kind == kKindMatrix) continue;
    // A swap rather than a copy, so whatever the Symbol was given meanwhile ends up in taken for
    // the caller to deal with.
    std::swap(s->value.expr, taken.value.cells[i]);
  }
}

bool SimplifyMatrixElements(Symbol& m, char zeeHint, bool force) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    // Zero cells are normalized without being simplified. A simplified result equal to 0 is
    // normalized too.
    if (IsZeroCell(cell)) {
      m.value.cells[i] = GetZeroNode();
      continue;
    }
    cell = SimplifyByExpressionType(cell, zeeHint, force);
    if (!cell) return false;
    m.value.cells[i] = IsZeroExpression(cell) ? GetZeroNode() : cell;
  }
  return true;
}

bool ApplyAutoZeeOrSimplifyToMatrix(Symbol& m, char zeeHint) {
  // With auto-zee off, zeeHint is not used: simplification runs with hint 0 and forced.
  if (GetSettings().autoZee != kOn) return SimplifyMatrixElements(m, 0, true);
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell)) continue;
    cell = AutoZeeOrSimplify(cell, zeeHint);
    if (!cell) return false;
    m.value.cells[i] = IsZeroExpression(cell) ? GetZeroNode() : cell;
  }
  return true;
}

int EvaluateMatrixElements(Symbol& m) {
  int result = 2;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell) || GetExpressionType(cell) != kTypeMatrix) continue;
    // A cell is collapsed only when it is a chain (it has next) or is not a plain reference to a
    // matrix Symbol. result still becomes 1 for every matrix-typed cell, collapsed or not.
    if (cell->next || !GetMatrixSymbolOfNode(cell)) {
      cell = CollapseMatrixExpression(cell);
      if (!cell) return 0;
      m.value.cells[i] = cell;
    }
    result = 1;
  }
  return result;
}

Symbol* MakeEmptyMatrixMarker(Symbol& m) {
  // m is never changed. An empty m gets a separate new 1 x 1 marker matrix, and a non-empty one is
  // returned as it is.
  if (CountMatrixCells(m) > 0) return &m;
  Symbol* marker = NewMatrix(1, 1);
  marker->value.cells[0] = NewEmptyMatrixMarkerNode();
  return marker;
}
