#pragma once
// Stand-ins for what assignment needs from parts that come later: the AutoZee and Taylor
// step of a stored value, the automatic Taylor series of a matrix and storing a named matrix
// element by element.
#include "interpreter/symbols/symbol.h"

// The AutoZee or Taylor-series step a scalar value takes before it is stored in a Symbol;
// consumes the value, null after a message. The stand-in passes the value through.
ExprNode* ApplyAutoZeeStepForAssignment(Symbol& target, ExprNode* value);
// Whether the automatic Taylor series accepts a matrix value (false after a message). The
// stand-in accepts every value: no Taylor series can be set up yet.
bool AcceptMatrixTaylorSeries(ExprNode* matrixValue);
// The matrix target takes every element of the source as a persistent copy (its old
// elements freed), after the redefinition heading when a name is given and the target
// held elements. False after a message.
bool RedefineMatrixValue(Symbol& target, const Symbol& source, const char* name);
