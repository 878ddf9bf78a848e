#pragma once
// AutoExpress of angular velocities and accelerations in the Newtonian frame into the frame
// of the body's central inertia dyadic, where Euler's equations are simplest.
#include "symbolic/expr_node.h"

// Under SetAutoExpress ON, the value of w_B_N> ('P') or alf_B_N> ('R') of a body B with a
// central inertia dyadic, expressed in that dyadic's frame (notice 290 when that frame may
// make it longer). Consumes the value; null after message 291 or 289.
ExprNode* AutoExpressAngularQuantity(ExprNode* value, char kind, const char* quantityName);
