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
// The determinant of the matrix without row i and column j (from 0); 1 for a matrix with
// one row or one column.
ExprNode* GetMinor(const Symbol& m, uint32_t i, uint32_t j);
ExprNode* GetCofactor(const Symbol& m, uint32_t i, uint32_t j);
// By minors (codes 5, 6), by elimination on a copy (codes 3, 4), and for any other code by
// minors while the expansion has at most 5040 products (a full 7 x 7 matrix), else by
// elimination; a matrix of plain numbers is eliminated in extended precision. Null after
// 217 for a matrix that is not square.
ExprNode* GetDeterminant(const Symbol& m, int method);

// The inverse as a new matrix (the argument is never changed): a diagonal matrix by
// reciprocals (330 all zero, 338 naming a zero element), else from cofactors (216 for a
// zero determinant, the warning 003 when it is numerically 0) or by elimination, chosen by
// the method as for the determinant.
Symbol* InvertMatrix(const Symbol& m, int method);
// Whether the inverse and the determinant eliminate rather than expand for this method and
// matrix (the choice the Solve family shares for its blocks).
bool UseElimination(int method, const Symbol& m);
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
