#pragma once
// The AutoExpress step of the built-in of that name: while SetAutoZee is ON, a vector (or
// dyadic, triadic) is re-expressed in one frame when SetAutoExpress is ON and it can be, and
// then replaced by intermediate variables.
#include "symbolic/expr_node.h"

struct FrameObject;

// The frame is the one given, else the sole frame of frameVector (when that is given).
// Nothing changes (a copy of the value is returned) unless SetAutoZee is ON; the value is
// expressed and collected only when SetAutoExpress is ON, a frame is known and every unit
// vector of the value is related to it by rotation matrices; AutoZee follows when zee is
// set. Reads its operands; null after a message.
ExprNode* AutoExpressAndZeeVector(const ExprNode* value, FrameObject* frame, const ExprNode* frameVector, bool zee);
