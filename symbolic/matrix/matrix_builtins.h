#pragma once
// The matrix built-in functions: eigenvalues and eigenvectors, singular values, norm, trace,
// Gram matrices, columns from argument texts, element indices and index ranges, and the
// equation lists that Solve and Code read. (Identity, zero and diagonal matrices are made
// by symbolic_matrix.h; determinants and inverses by matrix_determinant.h.)
#include <cstdint>

#include "interpreter/symbols/symbol.h"

struct DoubleVector;
struct NumericMatrix;

// Every element a single number, copied into v (resized); false at the first non-number.
bool CopyNumbersToDoubleVector(const Symbol& m, DoubleVector& v);
// The numbers into an n x m numeric matrix (storage reused); false at a non-number.
bool SymbolToNumericMatrix(const Symbol& m, NumericMatrix& out);
// SymbolToNumericMatrix after refusing a matrix with a non-number (message 232).
bool CopyToNumericMatrixChecked(const Symbol& m, NumericMatrix& out);

// The eigenvalues of a square scalar matrix as an n x 1 matrix (a 2 x 2 with symbols by the
// quadratic formula). With vectors the matrix's elements become the eigenvectors, one per
// column. Null after 231 (caller), 234 (caller) or 233.
Symbol* ComputeMatrixEigenvalues(Symbol& m, bool wantVectors, const char* caller);
// The function and statement forms: the matrix text evaluated, the eigenvalues returned
// and, with names, assigned (eigenvectors one per row when both names are given, 885,
// else one per column, 886). Null after a message.
Symbol* GetEigenvalues(const char* name, const char* matrixText, const char* valuesName, const char* vectorsName);
// The singular values (ascending). With both names the left and right singular vectors are
// assigned so that left * diag(values) * right^T is the matrix: the vectors of the smaller
// Gram matrix are taken and the others formed from them (u = M v / s).
Symbol* GetSingularValues(const char* name, const char* matrixText, const char* leftName, const char* rightName);
// The norm (or its square) of a row or column of scalars; null after 585 or 586 (name).
ExprNode* GetVectorNorm(const Symbol& m, const char* name, bool squared);
// The sum of the first min(rows, columns) diagonal elements (not simplified).
ExprNode* GetTrace(const Symbol& m);
uint32_t GetMinDimension(const Symbol& m);
// M^T M when M has more rows than columns, else M M^T.
Symbol* GetGramMatrix(const Symbol& m);
Symbol* MultiplyByTransposeSmaller(const Symbol& m, const Symbol& transpose);

// The first n texts each evaluated with the expected kind into an n x 1 matrix (n <= 100).
Symbol* MakeColumnFromTexts(uint32_t n, const char* const* texts, char expectedKind);
// The same over a NUL-separated argument list.
Symbol* MakeColumnFromArgumentTexts(uint32_t n, const char* arguments, char expectedKind);

// Element indices of the text after "[" (up to and including its "]"): form 1 one index,
// 2 two, 3 or 4 one or two (4 without the range check against the matrix). Row and
// column come out counted from 1. False after 225, 383, 219 or 220.
bool ParseElementIndices(const Symbol* matrix, const char* command, const char* text, uint32_t* row,
                         uint32_t* column, int form);
// "Name[i,j]" of a matrix Symbol: a copy of that element, else null (no such reference).
ExprNode* GetMatrixElementFromText(const char* text);

inline constexpr long kUnsetRange = 2147483646;
// Up to n whole numbers written as i, i:j, i,k, i:j,k, i,k:l or i:j,k:l; unset entries keep
// kUnsetRange. The count read, or -1 after 117, 119 or 150.
int ParseWholeNumberRanges(const char* text, long* values, unsigned n, bool fillSingle);

// An equation text "lhs = rhs" (or "lhs := rhs", reported through colonEqual) evaluated as
// lhs - rhs, element by element for matrices; with flatten a two-dimensional result becomes
// one column. Null after a message.
Symbol* ParseEquationText(const char* command, const char* text, bool* colonEqual, bool flatten);
// The same with the Symbols of keep left unsubstituted while it is evaluated.
Symbol* ParseEquationsKeepingUnknowns(const char* command, const char* text, bool* colonEqual, const Symbol* keep);
// A two-dimensional matrix reshaped into rows x columns rows of one column (in place).
void FlattenToColumn(Symbol& m);
