#pragma once
// The orientation checks of a 3x3 matrix given as a rotation matrix.
#include "interpreter/symbols/symbol.h"

// Warns (message 584) when the matrix is plainly not orthonormal; never refuses it. False
// only when the check itself cannot be made (after a message).
bool CheckRotationMatrixOrthonormal(const Symbol& matrix, const char* text);
