#pragma once
// The angular velocity of a frame A in a frame B from what follows B in SetAngularVelocity,
// SetAngularVelocityAcceleration and the Rotate commands: nothing (composed), a vector, Euler
// parameters, Rodrigues parameters or a BODY/SPACE sequence of three angles.
#include "symbolic/expr_node.h"

struct FrameObject;

// args: the n texts after B. With fromRotationMatrix (the ...FromRotationMatrix words) n must
// be 0 and w comes from the rotation matrices between A and B. Otherwise n = 0 composes w, n = 1
// evaluates a vector, and "EulerParameter", e0..e3 / "Rodrigues", r1..r3 / "BODYijk" or
// "SPACEijk", q1, q2, q3 form w from the parameters (in A's basis); the sequence form calls the
// function file AngularVelocityFromBodySpaceIJK(A, sequence, q1, q2, q3). The result passes
// through AutoZee as a velocity. Null after a message (187, 193 or 180 for a malformed word).
ExprNode* AngularVelocityFromOrientationParameters(FrameObject& a, FrameObject& b, const char* command,
                                                   char* const* args, int n, bool fromRotationMatrix);
