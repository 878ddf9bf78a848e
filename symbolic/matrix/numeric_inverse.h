#pragma once
// Inverses and determinants of matrices of plain numbers by elimination with partial
// pivoting, worked in extended precision: the cost grows with the cube of the order, where
// expansion by cofactors grows with its factorial.
#include "interpreter/symbols/symbol.h"

struct ExprNode;

// Every cell the zero node or one real number.
bool IsNumericMatrix(const Symbol& m);

// The inverse of a square numeric matrix as a new matrix (the argument is read). Null after
// message 216 when the matrix is singular to working precision, or 606 when an element is
// beyond the largest number; the warning 003 when the inverse is so ill-conditioned that
// its digits are not reliable.
Symbol* InvertNumericMatrix(const Symbol& m);

// The determinant of a square numeric matrix: the zero node when it is singular to working
// precision, null after message 606 when it is beyond the largest number.
ExprNode* NumericMatrixDeterminant(const Symbol& m);
