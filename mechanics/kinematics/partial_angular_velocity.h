#pragma once
// Partial angular velocities: the derivatives of the angular velocity of a frame in another
// with respect to the generalized speeds, the vectors that Kane's method dots with torques.
#include "symbolic/expr_node.h"

struct FrameObject;

// The row of partial angular velocities of A in B with respect to every generalized speed,
// or to those named in speedsText (a comma list). name is the function or method name for
// the messages: 335 when the angular velocity of A in B is unknown, and those of the partial
// velocity matrix. A matrix reference node, or null after a message.
ExprNode* GetPartialAngularVelocityMatrix(FrameObject& a, FrameObject& b, const char* name, const char* speedsText);
