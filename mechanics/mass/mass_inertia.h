#pragma once
// Mass, charge and inertia: the mass of a particle (a body's is that of its mass centre),
// the charge of a point or particle, inertia dyadics of bodies about points from three or
// six measures, the parallel-axis rule, the checks that given inertia is physically
// possible, and the warning when a body turns about an axis of zero inertia.
#include <cstdint>

#include "interpreter/names/object_lookup.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// SetMass: declares the text's names, evaluates it as a scalar and stores it (notice 115
// when replacing with SetAutoOverwrite OFF, warning 819 for a negative number). Null after
// message 180 (text, command).
ExprNode* SetMassFromText(PointObject& particle, const char* command, const char* objectName, const char* text);
// A copy of the mass, or null after message 258 (object, "SetMass").
ExprNode* GetMassCopy(const PointObject& particle);
// The mass is present and the number zero.
bool IsMassZero(const PointObject& particle);
ExprNode* SetChargeFromText(PointObject& point, const char* command, const char* text);
// A copy of the charge, or null after message 257 (object, "SetCharge").
ExprNode* GetChargeCopy(const PointObject& point);

// B.SetInertia(P, ...): one value (3 or 9 element matrix, or a dyadic), three or six
// measures, or a frame and three or six measures. The filed dyadic, or null after a message.
ExprNode* ExecuteSetInertia(FrameObject& body, const char* command, char** args, unsigned count);
// B.SetMassInertia(m, [P], measures...): the mass of B's mass centre, then the inertia.
ExprNode* ExecuteSetMassInertia(FrameObject& body, const char* command, char** args, unsigned count);
// The dyadic from three (principal) or six measures in the named frame (B's own without
// one), filed as I_B_P>>; notice 612 for a measure not assigned anew when asked (the
// declaration). massText is the mass of SetMassInertia, or null.
ExprNode* SetInertiaDyadic(FrameObject& body, PointObject& point, const char* command, const char* frameName,
                           const char* const* measures, unsigned count, bool declaration, const char* massText);
// "Inertia B(F)_P, I1, I2, I3[, I4, I5, I6]": a result code.
uint8_t ExecuteInertiaDeclaration(const char* command, char* text);

// The stored inertia dyadic of the body about its mass centre, or null.
const ExprNode* GetCentralInertiaDyadic(const FrameObject& body);
// The inertia dyadic of a particle or body about P: stored, or the central dyadic (stored,
// or formed from another stored point) plus the parallel-axis dyadic. Null after 242, 236,
// 237, 243.
ExprNode* GetInertiaDyadicAboutPoint(PointObject& point, ObjectRef object);
// m*(|r|^2 1>> - r r) with r the position of the mass point from P; the zero dyadic for a
// zero mass or a zero distance. With report, 240 (object, P) for a missing mass and 241
// (mass point, P) for a missing position.
ExprNode* MakeParallelAxisDyadic(PointObject& point, PointObject& massPoint, const char* objectName, bool report);
// Warnings only: 812, 813, 814, 815 and notice 820 for numeric inertia in one frame.
void CheckInertiaValidity(const FrameObject& body, const ExprNode* dyadic);
// Notice 816 once per body when the angular velocity is a single term along an axis whose
// diagonal inertia is zero.
void WarnRotationAboutZeroInertiaAxis(FrameObject& body, const ExprNode* inertia, const ExprNode* angularVelocity);
