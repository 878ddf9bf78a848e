#pragma once
// Applied forces on points and particles and torques on frames and bodies: filing
// (AddForce, ResetForce, AddTorque, ResetTorque), the force laws (springs, dampers,
// inverse-square and electrostatic forces, gravity between particles, linear actuators,
// torque dampers), their potential energies, resultants, and the one-time notices.
#include "mechanics/method_call.h"
#include "mechanics/object_records.h"
#include "symbolic/expr_node.h"

// The force and torque words of the object methods; *handled as for EvaluateObjectMethod.
ExprNode* EvaluateForceMethod(const MethodReceiver& receiver, const char* method, char** arguments,
                              unsigned count, bool* handled);
// The one-time notice (765 or 766) for a nonzero force on a point that is fixed in nothing
// whose motion is known.
void NoticeForceOnPoint(PointObject& point);
