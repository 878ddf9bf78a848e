#pragma once
// The partial derivative of a frame's unit vector with respect to a scalar, taken in another
// frame: the unit vector written in that frame's basis (which is fixed there), each
// component differentiated, and the result written back in the unit vector's own frame.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

// Null when the unit vector cannot be written in the frame (no rotation path joins them); no
// message then, the caller reports. Other failures print their own messages.
ExprNode* UnitVectorPartialInFrame(const Symbol& unitVector, FrameObject& frame, const Symbol& variable);
