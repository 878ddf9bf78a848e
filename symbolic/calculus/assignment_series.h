#pragma once
// The step an assigned value takes before it is stored: under SetAutoTaylorSeries the value
// is replaced by its Taylor series in the stored variables (scalars, vectors and each cell of
// a matrix); otherwise it is stored as it is.
#include "interpreter/symbols/symbol.h"

// The value of a scalar Symbol, expanded while the automatic Taylor series is active (z
// variables keep the value they stand for). Consumes the value; null after a message.
ExprNode* ApplyAutoZeeStepForAssignment(Symbol& target, ExprNode* value);
// A matrix value (a matrix reference): while the automatic Taylor series is active, a
// reference to a per-command copy whose cells are expanded; else the value itself. Null
// after a message when a cell cannot be expanded.
ExprNode* ApplyMatrixTaylorSeries(ExprNode* matrixValue);
