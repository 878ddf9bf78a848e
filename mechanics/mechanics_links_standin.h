#pragma once
// Stand-ins for the mechanics that later parts of the program build, each giving the answer
// that is right while the piece is missing: rotation-matrix checks (accept), AutoRhs and the
// AutoExpress of angular quantities (the value unchanged), the symmetry test of an inertia
// dyadic (none found), the one-time notices of forces and inertia (not given), and the
// computing of kinematic quantities from what is known (reported as not available yet).
#include "interpreter/names/object_lookup.h"
#include "mechanics/object_records.h"

// Rotation matrices: the checks of an assigned matrix and of one assigned element.
bool CheckAssignedRotationMatrix(const ExprNode* value, const FrameObject& a, const FrameObject& b, const char* name);
bool CheckRotationMatrixElement(const ExprNode* element, unsigned row, unsigned column, const char* name);
// AutoRhs at a level with an AutoZee class; consumes the value, null after a message.
ExprNode* ApplyAutoRhs(ExprNode* value, int level, char zeeClass);
// AutoExpress of an angular velocity ('P') or acceleration ('R') into a body's principal frame.
ExprNode* AutoExpressAngularQuantity(ExprNode* value, char kind, const char* quantityName);
// The axis n of a dyadic of the form a*1>> + b*n>n>, else null.
Symbol* GetAxisOfAxisymmetricDyadic(const ExprNode* dyadic);
// The warning when a body turns about an axis of zero inertia (once per body).
void WarnRotationAboutZeroInertiaAxis(FrameObject& body, const ExprNode* inertia, const ExprNode* angularVelocity);
// The one-time notice for a force on a point that is fixed in nothing that moves known.
void NoticeForceOnPoint(PointObject& point);
// The quantity of the kind for the two objects computed from what is known (path
// composition, kinematics, inertia about a point); null after a message.
ExprNode* ComputeKinematicQuantity(char kind, ObjectRef first, ObjectRef second);
