#pragma once
// Positions, velocities and accelerations of points: stored, composed along the relation
// registry, differentiated in a frame, or formed by the two-point theorem (points fixed on
// one frame) and the one-point theorem (a point moving on a frame, with the Coriolis term).
// Every operation reads its objects and returns a new expression in the node arena, or null
// (after a message where it says so).
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// Kind letters of point motion.
inline constexpr char kVelocityKind = 'Q';
inline constexpr char kAccelerationKind = 'S';

// The position of P from Q: the stored p_Q_P>, -p_P_Q>, or a sum along the shortest path;
// "0>" for a point from itself. With report, message 334 (Q, "Position", P) when no path.
ExprNode* GetPositionVectorBetween(PointObject& p, PointObject& q, bool report);
// The same without any message.
ExprNode* GetPositionQuiet(PointObject& p, PointObject& q);
// |r|^x of the position of P from Q (x = 0 gives 1); 334 with "distance" when no path.
ExprNode* GetDistanceToPower(PointObject& p, PointObject& q, double x);
// The unit vector of the position of P from Q (divided by the magnitude given, when given);
// 334 with "unit-position-vector".
ExprNode* GetUnitPositionVector(PointObject& p, PointObject& q, const ExprNode* magnitude);

// P is fixed in a frame whose rigid root is N's: it is at rest in N.
bool IsPointFixedInFrameRoot(const PointObject& p, FrameObject& n);
// The common frame of the fixed-in chains of P and Q (P's chain outer, Q's inner), or null.
FrameObject* GetCommonFixedFrame(const PointObject& p, const PointObject& q);
// "0>" for a point at rest in the frame's rigid root; a copy of the stored value; or null.
ExprNode* GetStoredPointMotion(PointObject& p, FrameObject& n, char kind);
// The velocity or acceleration is known to be zero (stored zero, or at rest in N).
bool IsPointMotionZero(PointObject& p, FrameObject& n, char kind);
// Stored, or derived from the related points of P's rigid frame (notice 024), or for an
// acceleration the derivative in N of the velocity (notice 011). Null when unknown (quiet).
ExprNode* GetPointMotion(PointObject& p, FrameObject& n, char kind);
// The two-point theorem for P and Q fixed on B, motion in N (Q's motion stored or derived).
ExprNode* GetTwoPointMotion(PointObject& p, FrameObject& n, PointObject& q, FrameObject& b, char kind);
// The one-point theorem for P moving on B, with O the point of B coinciding with P and Q a
// point of B.
ExprNode* GetOnePointMotion(PointObject& p, FrameObject& n, PointObject& q, FrameObject& b, PointObject& o,
                            char kind, bool fileCoincidentPosition);
// From a second point only: the two-point theorem when P and Q are fixed together,
// otherwise Q's motion plus the (second) derivative in N of the position of P from Q.
ExprNode* GetMotionFromPoint(PointObject& p, FrameObject& n, PointObject& q, char kind, const char* command);
// The theorem the given objects select (O: one-point, B: two-point, Q: from a point, none:
// GetPointMotion); with report, messages 335 and 333 (the command text) on failure. With
// store (the Set forms), a coincident point O without a position from Q takes P's and has
// it filed.
ExprNode* GetPointVelocityOrAcceleration(PointObject& p, FrameObject& n, PointObject* q, FrameObject* b,
                                         PointObject* o, char kind, const char* command, bool report,
                                         bool store = false);
// Message 335 for the motion of P in N that GetPointMotion could not form, and note 954:
// nothing filed gives it, how to give it, and the point to form it from (the first with a
// position filed between the two, else N's origin).
void ReportPointMotionMissing(const PointObject& p, const FrameObject& n, char kind);
// The motion of P relative to Q in B: their difference when both are known, otherwise
// notice 757 and the derivative of the position in B.
ExprNode* GetRelativePointMotion(PointObject& p, PointObject& q, FrameObject& b, char kind);
// |v|^x of the velocity of P in N (x = 0 gives 1).
ExprNode* GetSpeedToPower(PointObject& p, FrameObject& n, double x);
