#pragma once
// Elements and sub-matrices of a matrix value: M[2], M[1,3], M[1:2,3], M[2,:].
#include "interpreter/symbols/symbol.h"

// The elements of `matrix` (written as `name`) chosen by the index texts (one, or two for
// rows and columns; more are refused). A single element is its expression; anything larger
// a matrix node. Null after a message.
ExprNode* SelectMatrixElements(const Symbol& matrix, const char* name, char** indexTexts, unsigned count);
