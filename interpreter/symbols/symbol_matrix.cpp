/*
 * Builds and inspects matrix Symbols, mostly used as lists. A matrix is a Symbol of kind '^' whose
 * cells array holds rows times cols expression heads. A listed Symbol is read from a cell's first
 * node when that node's kind lies in the symbol-node range. Per-command matrices take their
 * storage from the temporary arena, and session ones from the persistent arena. SetMatrixStorage
 * installs every array. The duplicate check, the symbol check and the shape report print numbered
 * messages.
 */
#include "interpreter/symbols/symbol_matrix.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_copy.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_nodes.h"

namespace {
// Gives "?" when snprintf fails or would truncate; 24 bytes hold any 64-bit count, which has at
// most 20 digits.
std::string FormatCount(uint64_t n) {
  char text[24];
  const int length = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
  return length > 0 && static_cast<size_t>(length) < sizeof text ? text : "?";
}
}  // namespace

// The count is taken in 64 bits, so rows times cols cannot wrap before the byte size is formed.
// The cells are cleared only when storage was returned.
Symbol* NewMatrix(uint32_t rows, uint32_t cols) {
  Symbol* matrix = NewSymbolRecord();
  const uint64_t count = uint64_t{rows} * cols;
  auto* cells = static_cast<ExprNode**>(AllocateTemporaryBytes(count * sizeof(ExprNode*)));
  if (cells) std::memset(cells, 0, count * sizeof(ExprNode*));
  SetMatrixStorage(*matrix, cells, rows, cols);
  return matrix;
}

void SetMatrixStorage(Symbol& matrix, ExprNode** cells, uint32_t rows, uint32_t cols) {
  matrix.kind = kKindMatrix;
  matrix.rows = rows;
  matrix.cols = cols;
  matrix.value.cells = cells;
}

ExprNode** AllocateMatrixStorageFromObjectArena(uint64_t cellCount) {
  return static_cast<ExprNode**>(AllocatePersistentBytes(cellCount * sizeof(ExprNode*)));
}

Symbol* MakeColumnMatrix(ExprNode** cells, uint32_t n) {
  Symbol* matrix = NewSymbolRecord();
  SetMatrixStorage(*matrix, cells, n, 1);
  return matrix;
}

// Example: a 0 x n matrix is empty, and so is a 1 x 1 matrix whose cell is null or a zero
// expression; a 1 x 1 reference to x is not.
bool IsEmptyList(const Symbol& m) {
  const uint64_t n = CountMatrixCells(m);
  return n == 0 || (n == 1 && (!m.value.cells || IsZeroExpression(m.value.cells[0])));
}

bool IsEmptyMatrixMarkerMatrix(const Symbol& m) {
  if (m.kind != kKindMatrix || CountMatrixCells(m) != 1 || !m.value.cells) return false;
  const Symbol* s = GetSingleReferencedSymbol(m.value.cells[0]);
  return s && s->kind == kKindEmptyMatrix;
}

// i is not checked against the size here. Only the first node is tested, so a multi-node cell
// whose head is a symbol node still yields that Symbol, unlike GetSingleReferencedSymbol.
Symbol* GetMatrixCellSymbol(const Symbol& list, uint64_t i) {
  const ExprNode* cell = list.value.cells ? list.value.cells[i] : nullptr;
  if (!cell || cell->kind < kNodeSymbolFirst || cell->kind > kNodeSymbolLast) return nullptr;
  return cell->GetSymbol();
}

std::vector<Symbol*> ListedSymbols(const Symbol* list) {
  std::vector<Symbol*> out;
  if (!list || list->kind != kKindMatrix || IsEmptyList(*list)) return out;
  for (uint64_t i = 0; i < CountMatrixCells(*list); ++i) {
    if (Symbol* s = GetMatrixCellSymbol(*list, i)) out.push_back(s);
  }
  return out;
}

Symbol* GetMatrixCellSymbolChecked(const Symbol& list, uint64_t i) {
  if (list.kind != kKindMatrix || i >= CountMatrixCells(list)) return nullptr;
  return GetMatrixCellSymbol(list, i);
}

// Gives i + 1 so that 0 can mean absent: a list holding the Symbol in cell 0 gives 1.
uint64_t FindSymbolIndexInMatrix(const Symbol& symbol, const Symbol& list) {
  if (list.kind != kKindMatrix) return 0;
  const uint64_t n = CountMatrixCells(list);
  const ExprNode* const* cells = list.value.cells;
  if (!cells) return 0;
  // Asked for nearly every Symbol differentiated (is it a listed speed?): the referent is
  // compared first, the kind only for a match.
  for (uint64_t i = 0; i < n; ++i) {
    const ExprNode* cell = cells[i];
    if (cell && cell->value.referent == &symbol && cell->kind >= kNodeSymbolFirst && cell->kind <= kNodeSymbolLast) {
      return i + 1;
    }
  }
  return 0;
}

// Example: [x, y, x, y] gives 2, the 0-based index of the second x, because emplace keeps each
// first index. Cells without a Symbol are ignored.
uint64_t FindDuplicateSymbol(const Symbol& list, bool report) {
  const uint64_t n = CountMatrixCells(list);
  // First occurrence of each Symbol; the first one met again decides.
  std::unordered_map<const Symbol*, uint64_t> seen;
  for (uint64_t i = 0; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(list, i);
    if (!s) continue;
    if (!seen.emplace(s, i).second) {
      if (report) {
        const std::string name = GetSymbolName(*s);
        PrintMessage("252", {name.c_str()});
      }
      return i;
    }
  }
  return kNoDuplicate;
}

// true means refusal. The first cell that is not a one-node reference stops the scan after one
// message, and a null array counts as such a cell.
bool CheckMatrixOfSymbols(const Symbol& matrix, const char* text) {
  const uint64_t n = CountMatrixCells(matrix);
  for (uint64_t i = 0; i < n; ++i) {
    if (!GetSingleReferencedSymbol(matrix.value.cells ? matrix.value.cells[i] : nullptr)) {
      PrintMessage("178", {text ? text : ""});
      return true;
    }
  }
  return false;
}

// Example: in product form, 2x3 against 2x4 gives 260 and then 261 with 3 and 4, since the rows
// agree. Element-wise, 2x3 against 3x2 gives both hints, while crossed square shapes give neither.
void ReportMatrixDimensions(const Symbol& a, const Symbol& b, bool productForm) {
  const std::string ra = FormatCount(a.rows), ca = FormatCount(a.cols);
  const std::string rb = FormatCount(b.rows), cb = FormatCount(b.cols);
  PrintMessage("260", {ra.c_str(), ca.c_str(), rb.c_str(), cb.c_str()});
  if (productForm) {
    if (a.rows == b.rows) PrintMessage("261", {ca.c_str(), cb.c_str()});
    if (b.cols == a.cols) PrintMessage("262", {ra.c_str(), rb.c_str()});
  } else if (a.rows == b.cols && a.cols == b.rows && a.rows != a.cols) {
    PrintMessage("261", {ca.c_str(), ra.c_str()});
    PrintMessage("262", {cb.c_str(), rb.c_str()});
  }
  PrintLiteralMessage("\n");
}

void FreeMatrixCell(Symbol& matrix, uint64_t i) {
  if (!matrix.value.cells || i >= CountMatrixCells(matrix)) return;
  FreeExpression(matrix.value.cells[i]);
  matrix.value.cells[i] = nullptr;
}

// Counts are zeroed with the pointer so that CountMatrixCells gives 0 and later loops over the
// cells do nothing.
void FreeMatrixElementArray(Symbol& matrix) {
  FreeMemory(matrix.value.cells);
  matrix.value.cells = nullptr;
  matrix.rows = 0;
  matrix.cols = 0;
}
