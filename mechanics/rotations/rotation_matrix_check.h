#pragma once
// The orthonormality check of a numeric 3x3 matrix given as a rotation matrix.
#include "interpreter/symbols/symbol.h"

// Warns (message 584, the matrix shown with 15 digits) when every element is a number and a
// row product differs from the identity by more than 3.7252903e-9; never refuses the matrix.
// False only when the matrix is not 3x3 (message 578 with the text).
bool CheckRotationMatrixOrthonormal(const Symbol& matrix, const char* text);
