#pragma once
// Symbolic matrices: making, growing, copying and redefining matrix Symbols, and the small
// element operations. A matrix Symbol (kind '^') holds rows x cols cell expressions,
// row-major; a cell is an expression head, null in a fresh matrix, or the shared zero node.
// The core list operations (NewMatrix, MakeColumnMatrix, FindSymbolIndexInMatrix, ...) are
// in interpreter/symbols/symbol_matrix.h.
#include <cstdint>
#include <vector>

#include "interpreter/symbols/symbol_matrix.h"

struct DoubleVector;

// Null, the zero node or an expression that is the number 0.
bool IsZeroCell(const ExprNode* cell);
inline ExprNode* GetMatrixElement(const Symbol& m, uint32_t i, uint32_t j) {
  return m.value.cells[uint64_t{i} * m.cols + j];
}
inline void SetElementPointer(Symbol& m, uint64_t index, ExprNode* cell) { m.value.cells[index] = cell; }

// Creation.
Symbol* MakeZeroMatrix(uint32_t rows, uint32_t cols);
// Every element the zero node when value is the zero node; otherwise copies of value on
// the diagonal and, with diagonalOnly, the zero node elsewhere (else copies everywhere).
Symbol* MakeIdentityOrZeroMatrix(uint32_t rows, uint32_t cols, const ExprNode* value, bool diagonalOnly);
Symbol* MakeDiagonalMatrixOf(uint32_t rows, uint32_t cols, const ExprNode* value);
Symbol* MakeIdentityMatrixOf(uint32_t rows, uint32_t cols);
// n x 1 numbers (0 exactly gives the zero node); a non-zero imaginary part adds its number
// times the imaginary unit.
Symbol* MakeColumnFromDoubleVectors(const DoubleVector& real, const DoubleVector* imaginary);
// Cell storage on the heap (counting allocator), cleared to null.
ExprNode** AllocateMatrixStorageFromHeap(uint64_t cellCount);
// A row or column matrix keeps its orientation and gets n elements (storage untouched).
void ResizeAsVector(Symbol& m, uint32_t n);
// For matrices with heap storage or none: false when m already has those rows and columns;
// else m grows (new places the zero node) or a row/column matrix whose storage holds
// rows x cols cells is reshaped in place.
bool GrowMatrixToInclude(Symbol& m, uint32_t rows, uint32_t cols);
// The bytes of the new storage GrowMatrixToInclude would take for rows x cols (0 when it
// takes none), and the shape it would give m.
uint64_t GrowthStorageBytes(const Symbol& m, uint32_t rows, uint32_t cols, uint32_t* newRows, uint32_t* newCols);
// Stores a persistent copy of element at (row, col) (from 0), growing m; with a name, a
// non-zero element already there must be confirmed first. False when refused.
bool SetMatrixElement(Symbol& m, const ExprNode* element, uint32_t row, uint32_t col, const char* name);
// A per-command matrix of the same shape with copies of every element (zero cells stay the
// zero node). An empty matrix gives an empty copy.
Symbol* CopyMatrix(const Symbol& m);
// The target takes every element of the source as a persistent copy, its old elements
// freed, after the redefinition heading when a name is given and the target held elements.
bool RedefineMatrixValue(Symbol& target, const Symbol& source, const char* name);
// The target grown to the source's shape and every element stored as SetMatrixElement does.
bool CopyMatrixValues(Symbol& target, const Symbol& source);

// Small element operations.
void CombineElement(Symbol& m, uint64_t index, ExprNode* expression, char op);
void ClearIfZero(Symbol& m, uint64_t index);
void FillWithZero(Symbol& m);
void ClearZeroElements(Symbol& m);
uint64_t CountZeroMatrixCells(const Symbol& m);
// Shifts the later elements down and shrinks a row or column matrix by one.
void RemoveMatrixElement(Symbol& m, uint64_t index);
inline void DeleteMatrixElement(Symbol& m, uint64_t index) { RemoveMatrixElement(m, index); }
// Drops the listed rows and columns (0-based, any order), compacting in place.
void DeleteRowsAndColumns(Symbol& m, const std::vector<uint32_t>& rows, const std::vector<uint32_t>& cols);
// A new matrix of the chosen rows and columns (null: all) in that order; cells shared.
Symbol* SelectRowsAndColumns(const Symbol& m, const std::vector<uint32_t>* rows, const std::vector<uint32_t>* cols);
// A new matrix of copies of rows first..last and columns first..last (inclusive, from 0).
Symbol* ExtractSubmatrix(const Symbol& m, uint32_t firstRow, uint32_t lastRow, uint32_t firstCol, uint32_t lastCol);
// The copy without one row and one column; null for a matrix with one row or one column.
Symbol* MakeMinorMatrix(const Symbol& m, uint32_t row, uint32_t col);
inline Symbol* CopyWithoutRowAndColumn(const Symbol& m, uint32_t row, uint32_t col) {
  return MakeMinorMatrix(m, row, col);
}
// For a list of Symbols: moves each value out into a column (the Symbols then have none);
// RestoreSymbolValues swaps them back, leaving what the Symbols held meanwhile in the column.
Symbol* TakeSymbolValues(const Symbol& list);
void RestoreSymbolValues(const Symbol& list, Symbol& taken);

// Element-wise processing; false at the first element that fails (earlier ones changed).
bool SimplifyMatrixElements(Symbol& m, char zeeHint, bool force);
bool ApplyAutoZeeOrSimplifyToMatrix(Symbol& m, char zeeHint);
// Cells that are matrix references: 2 nothing changed, 1 some changed, 0 failure.
int EvaluateMatrixElements(Symbol& m);
// The 1 x 1 matrix holding the "[]" marker for an empty matrix, else the matrix itself.
Symbol* MakeEmptyMatrixMarker(Symbol& m);
