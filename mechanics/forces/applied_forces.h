#pragma once
// Applied forces on points and particles and torques on frames and bodies: filing
// (AddForce, ResetForce, AddTorque, ResetTorque), the force laws (springs, dampers,
// inverse-square and electrostatic forces, gravity between particles, linear actuators,
// torque dampers), their potential energies, resultants, and the one-time notices.
#include <functional>

#include "mechanics/method_call.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// The force and torque words of the object methods; *handled as for EvaluateObjectMethod.
ExprNode* EvaluateForceMethod(const MethodReceiver& receiver, const char* method, char** arguments,
                              unsigned count, bool* handled);
// The one-time notice (765 or 766) for a nonzero force on a point that is fixed in nothing
// whose motion is known.
void NoticeForceOnPoint(PointObject& point);

// Files the force on P (from Q, or without a reaction point): added to what is filed, or
// replacing it. Warning 775 when P and Q are fixed in one frame. The post-processed new
// force, or null after a message.
ExprNode* StoreAppliedForce(PointObject& p, PointObject* q, ExprNode* force, bool add);
ExprNode* StoreAppliedTorque(FrameObject& b, FrameObject* c, ExprNode* torque, bool add);
// The force text evaluated as a vector, the parallel test (notice 530), then filed.
ExprNode* ExecuteAddForce(PointObject& p, PointObject* q, const char* command, const char* text, bool add);
// The torque text evaluated as a vector, notice 894/895 once for a torque without reaction
// body, then filed.
ExprNode* ExecuteAddTorque(FrameObject& b, FrameObject* c, const char* command, const char* text, bool add);

// Force laws (texts are the arguments as typed). The spring's force on P from Q, or with
// energy its potential energy k/(1+n)*(|r|-L)^(1+n) (k*log(|r|-L) for n = -1).
ExprNode* MakeSpringForce(PointObject& p, PointObject& q, const char* k, const char* length, const char* n,
                          bool energy);
// -c*(Dt(|r|^2)/2)^n * r/|r|^(n+1).
ExprNode* MakeDamperForce(PointObject& p, PointObject& q, const char* c, const char* n);
// x*r/|r|^3 with r the position of P from Q ("0>" for x = 0; 438 for a zero position).
ExprNode* MakeInverseSquareForce(PointObject& p, PointObject& q, const ExprNode* x);
// The strength k*qP*qQ, and the energy k*qP*qQ/|r|.
ExprNode* MakeElectrostaticForce(PointObject& p, PointObject& q, const char* k);
ExprNode* GetElectrostaticPotentialEnergy(PointObject& p, PointObject& q, const char* k);
// F times the unit vector of the position of P from Q.
ExprNode* AddLinearActuatorForce(PointObject& p, PointObject& q, const char* magnitude);
// -c*|w|^(n-1)*w with w the angular velocity of B in C.
ExprNode* MakeTorqueDamper(FrameObject& b, FrameObject& c, const char* coefficient, const char* n);
// Force_P_Q> - Force_Q_P> and Torque_B_C> - Torque_C_B>.
ExprNode* GetResultantForceBetween(PointObject& p, PointObject& q);
ExprNode* GetResultantTorqueBetween(FrameObject& b, FrameObject& c);

// Each filed force of the object (a point or particle: its own force and the forces from
// other points; a frame or body: its torques), with the velocity through which it does work
// in the reference frame n: for a force without reaction point P's velocity in n, with one
// the difference of the two points' velocities; for torques the angular velocities. Zero
// forces are skipped. apply returns false to stop; false after message 335 or a failed apply.
using AppliedLoadVisitor = std::function<bool(ExprNode* velocity, ExprNode* load)>;
bool ForEachAppliedLoad(ObjectRef object, FrameObject& n, const AppliedLoadVisitor& apply);
