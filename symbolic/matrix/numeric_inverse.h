#pragma once
// Inverses, determinants and linear solutions of matrices of plain numbers, at any order
// and any scale: elimination with partial pivoting on the matrix scaled exactly by powers
// of two in its rows and columns, worked in extended precision, and the results scaled
// back. The cost grows with the cube of the order, where expansion by cofactors grows with
// its factorial; and no intermediate product leaves the range of the numbers, where the
// products of a cofactor expansion of a matrix of large or small numbers overflow or vanish.
// Singular means singular relative to the matrix's own scale: a pivot that is rounding left
// over from an exact zero, never a product that underflowed.
#include "interpreter/symbols/symbol.h"

struct ExprNode;

// Every cell the zero node or one real number.
bool IsNumericMatrix(const Symbol& m);

// The inverse of a square numeric matrix as a new matrix (the argument is read). Null after
// message 216 when the matrix is singular, or 606 (373) when an element is beyond the
// largest (below the smallest) number; the warning 003 when the inverse is so
// ill-conditioned that its digits are not reliable.
Symbol* InvertNumericMatrix(const Symbol& m);

// The determinant of a square numeric matrix: the zero node when it is singular, null after
// message 606 (373) when it is beyond the largest (below the smallest) number.
ExprNode* NumericMatrixDeterminant(const Symbol& m);

// The solution of a x = b for a square numeric a and a numeric b of a's rows (one or more
// columns) as a new matrix of b's shape. Null after 216 when a is singular, or 374 (375)
// naming the unknown of the row (unknowns, a list matrix, or none) when a solution is beyond
// the largest (below the smallest) number; the warning 003 as for the inverse.
Symbol* SolveNumericSystem(const Symbol& a, const Symbol& b, const Symbol* unknowns);
