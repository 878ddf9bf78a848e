#pragma once
// The statements that file the position, velocity and acceleration of a point (or of a
// frame's origin): SetPosition with motion, SetVelocity and its relatives, Translate,
// TranslateAcrossJoint. Each returns the value of the call, or null after a message; what
// was filed before a failing step stays.
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// P.SetPositionVelocity([N], Q, r, [B], [O]) and its relatives: files p_Q_P>, then v_P_N>
// (306 on failure) and, with acceleration, a_P_N> (307). The position is the result.
ExprNode* SetPointPosition(PointObject& p, const char* command, char** args, unsigned count, bool acceleration);
// P.SetVelocity(N, ...), SetAcceleration, SetVelocityAcceleration, GetVelocity and
// GetAcceleration: after N a vector (Set forms) or a point Q, a frame B, a point O.
ExprNode* SetPointVelocityAcceleration(PointObject& p, const char* command, char** args, unsigned count);
// P.TranslateAcrossJoint(Q, r): P's position, velocity and acceleration in the Newtonian
// frame, then those of the origin (and a body's mass centre) of P's rigid frame from P.
ExprNode* TranslateAcrossJoint(PointObject& p, const char* command, char** args);
// F.SetVelocityAccelerationForGetGeometry(N, Q): the velocity and acceleration in N of F's
// origin (and of a body's mass centre) from Q, filed; the origin's velocity is the result.
ExprNode* SetFrameMotionFromPoint(FrameObject& f, FrameObject& n, PointObject& q);
