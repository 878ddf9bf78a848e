#pragma once
// Stand-ins for what assignment needs from parts that come later: the AutoZee and Taylor
// step of a stored value and the automatic Taylor series of a matrix.
#include "interpreter/symbols/symbol.h"

// The AutoZee or Taylor-series step a scalar value takes before it is stored in a Symbol;
// consumes the value, null after a message. The stand-in passes the value through.
ExprNode* ApplyAutoZeeStepForAssignment(Symbol& target, ExprNode* value);
// Whether the automatic Taylor series accepts a matrix value (false after a message). The
// stand-in accepts every value: no Taylor series can be set up yet.
bool AcceptMatrixTaylorSeries(ExprNode* matrixValue);
