#pragma once
// Matrix Symbols as the program's list type: a matrix Symbol (kind '^') holds rows x cols
// cell expressions, row-major. Lists of Symbols are one-column matrices whose cells are
// one-node expressions referring to the listed Symbol. This is the small core that the
// symbol table and the argument lists need; the symbolic-matrix operations build on it.
#include <cstdint>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_predicates.h"

// A per-command matrix Symbol with cleared cells (temporary arena; valid until the next
// command).
Symbol* NewMatrix(uint32_t rows, uint32_t cols);
// Sets kind '^', the counts and the cell array, nothing else.
void SetMatrixStorage(Symbol& matrix, ExprNode** cells, uint32_t rows, uint32_t cols);
// Cell storage kept for the session (not cleared).
ExprNode** AllocateMatrixStorageFromObjectArena(uint64_t cellCount);
// n x 1 over the given cells (not copied).
Symbol* MakeColumnMatrix(ExprNode** cells, uint32_t n);

inline uint64_t CountMatrixCells(const Symbol& m) { return uint64_t{m.rows} * m.cols; }
inline bool IsColumnMatrix(const Symbol& m) { return m.kind == kKindMatrix && m.cols == 1; }
// No cells, or a single zero cell (the form of an emptied list).
bool IsEmptyList(const Symbol& m);
// Its only cell is a single reference to the "[]" placeholder.
bool IsEmptyMatrixMarkerMatrix(const Symbol& m);

// The Symbol that cell i refers to (first node), or null.
Symbol* GetMatrixCellSymbol(const Symbol& list, uint64_t i);
Symbol* GetMatrixCellSymbolChecked(const Symbol& list, uint64_t i);
// The Symbols a list's cells refer to, in order (none for null, an empty list or no matrix).
std::vector<Symbol*> ListedSymbols(const Symbol* list);
// 1-based position of the first cell referring to the Symbol, 0 when absent.
uint64_t FindSymbolIndexInMatrix(const Symbol& symbol, const Symbol& list);
inline constexpr uint64_t kNoDuplicate = UINT64_MAX;
// The position of the second occurrence of the first Symbol listed twice; with report,
// message 252 names it. kNoDuplicate when every Symbol is listed once.
uint64_t FindDuplicateSymbol(const Symbol& list, bool report);
// Refuses (true, message 178 with the text) when a cell is not a single Symbol reference.
bool CheckMatrixOfSymbols(const Symbol& matrix, const char* text);
// Message 260 with both shapes, then the transposition hints 261 and 262: for the
// element-wise form when the shapes are crossed, for the product form when rows or
// columns agree; a newline ends the report.
void ReportMatrixDimensions(const Symbol& a, const Symbol& b, bool productForm);

// Frees cell i's persistent expression (never the shared zero node) and clears the cell.
void FreeMatrixCell(Symbol& matrix, uint64_t i);
// For heap cell arrays only: frees the array and sets rows and cols to 0.
void FreeMatrixElementArray(Symbol& matrix);
