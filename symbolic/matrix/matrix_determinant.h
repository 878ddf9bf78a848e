#pragma once
// Minors, cofactors, determinants and inverses of symbolic matrices, and the symbolic
// Gaussian elimination they share with the Solve family.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// Solve and inverse method codes: 3 Gauss implicit, 4 Gauss explicit, 5 minors implicit,
// 6 minors explicit, 7 SVD, 8 (inverse only) a zero diagonal matrix comes back unchanged,
// 9 numeric with a relative error.
// Codes 0, 1 and 2 become 6; a large symbolic matrix (given) prints the notices 896 / 897.
int ChooseSolveMethod(int method, const Symbol* matrix);

// Expansion by minors along the first two rows; the zero node for a zero determinant,
// null when a simplification fails. The matrix is read.
ExprNode* MatrixDeterminant(const Symbol& m);
// The determinant of the matrix without row i and column j (from 0), taken as
// GetDeterminant takes it; 1 for a matrix with one row or one column.
ExprNode* GetMinor(const Symbol& m, uint32_t i, uint32_t j);
ExprNode* GetCofactor(const Symbol& m, uint32_t i, uint32_t j);
// A matrix of numbers numerically (whatever the method); otherwise by elimination on a copy
// for codes 3 and 4, and for any other code by minors while the expansion has at most 5040
// products (a full 7 x 7 matrix), else by elimination (the note 376 when codes 5 and 6 asked
// for minors). Null after 217 for a matrix that is not square.
ExprNode* GetDeterminant(const Symbol& m, int method);

// The inverse as a new matrix (the argument is never changed): a diagonal matrix by
// reciprocals (330 all zero, 338 naming a zero element), else numerically, from cofactors
// (216 for a zero determinant, the warning 003 when it is numerically 0) or by
// elimination, chosen by the method as for the determinant.
Symbol* InvertMatrix(const Symbol& m, int method);

enum class MatrixPath { kNumeric, kMinors, kElimination };
// How the inverse, the determinant and the Solve family's blocks are formed for this method
// and matrix: numerically for a matrix of numbers; else by elimination for the Gauss codes,
// and by minors while the expansion stays small (with the note 376 when codes 5 and 6 are
// overruled by the size).
MatrixPath ChooseMatrixPath(int method, const Symbol& m);
Symbol* InvertByCofactors(const Symbol& m);
Symbol* InvertByGaussianElimination(const Symbol& m, int method);

// Elimination on m (changed in place) with right sides b (a matrix of one or more columns,
// changed in place and returned as the solutions), or without b the determinant left in
// m(0, 0) and m returned. With unknowns (a list matrix), solutions that are not simple
// stay as the unknown's name in the back substitution (the implicit form). Null after
// message 216 for a singular set.
Symbol* GaussianElimination(Symbol& m, Symbol* b, char zeeHint, const Symbol* unknowns);
// A single node, or a number times a single node, and (SetAutoZee ON) no z variable.
bool IsSimpleSolution(const ExprNode* solution);
