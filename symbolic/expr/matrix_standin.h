#pragma once
// Stand-in until symbolic matrices land: per-command matrix Symbols whose cells are
// expressions, enough for the engine to make, copy and compact matrix values.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// A matrix Symbol for the current command (record and cell table from the temporary
// arena), every cell null.
Symbol* NewTemporaryMatrixSymbol(uint32_t rows, uint32_t cols);
// A per-command matrix with copies of every cell (sentinel cells stay the sentinel).
Symbol* CopyMatrixSymbol(const Symbol& matrix);
// Each cell simplified in place; false when a cell fails.
bool CleanUpMatrixCells(Symbol& matrix);
