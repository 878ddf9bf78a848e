#pragma once
// Stand-ins for the mechanics that later parts of the program build, each giving the answer
// that is right while the piece is missing: the AutoExpress of angular quantities
// (the value unchanged), the one-time notices of forces and inertia (not given), and the
// computing of positions, velocities, accelerations and inertia from what is known
// (reported as not available yet).
#include "interpreter/names/object_lookup.h"
#include "mechanics/object_records.h"

// AutoExpress of an angular velocity ('P') or acceleration ('R') into a body's principal frame.
ExprNode* AutoExpressAngularQuantity(ExprNode* value, char kind, const char* quantityName);
// The warning when a body turns about an axis of zero inertia (once per body).
void WarnRotationAboutZeroInertiaAxis(FrameObject& body, const ExprNode* inertia, const ExprNode* angularVelocity);
// The one-time notice for a force on a point that is fixed in nothing that moves known.
void NoticeForceOnPoint(PointObject& point);
// The position, velocity, acceleration or inertia quantity ('O', 'Q', 'S', 'Y') of the kind
// for the two objects computed from what is known (path composition, kinematics, inertia
// about a point); null after a message.
ExprNode* ComputeKinematicQuantity(char kind, ObjectRef first, ObjectRef second);
