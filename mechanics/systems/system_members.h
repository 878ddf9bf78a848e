#pragma once
// The walk over a System's members: one operation code per system-wide sum, the running sum
// that the member terms add to, and the generalized-force accumulator for the per-speed sums.
#include <cstdint>

#include "interpreter/names/object_lookup.h"
#include "symbolic/expr_node.h"

struct SystemObject;
struct PointObject;
struct FrameObject;

// Operation codes of the member walk.
enum SystemOp : int {
  kOpAnimate = 1,
  kOpMass = 2,
  kOpInertia = 3,
  kOpMassCentrePosition = 4,
  kOpMassCentreVelocity = 5,
  kOpMassCentreAcceleration = 6,
  kOpTranslationalMomentum = 7,
  kOpAngularMomentum = 8,
  kOpGeneralizedMomentum = 9,
  kOpEffectiveForce = 10,
  kOpMomentOfEffectiveForce = 11,
  kOpGeneralizedEffectiveForce = 12,
  kOpNegatedGeneralizedEffectiveForce = 13,
  kOpKineticEnergy = 14,
  kOpKineticEnergy0 = 15,
  kOpKineticEnergy1 = 16,
  kOpKineticEnergy2 = 17,
  kOpLagrangeStatics = 18,
  kOpKaneStatics = 19,
  kOpPower = 20,
  kOpGravity = 21,
  kOpGravityPotential = 22,
  kOpEnergyCheck = 23,
};

// What one member term needs: the op, the method name for messages, the vector argument
// (gravity), the reference point, and the arena mark below the running sum.
struct SystemOperation {
  int op;
  const char* methodName;
  const ExprNode* vector;
  PointObject* point;
  uint64_t mark;
};

// The running sum of the current System operation (valid until the next one starts).
ExprNode*& SystemRunningSum();
// sum = sum + term (consumed), compacted down to mark.
void AddToSystemRunningSum(ExprNode* term, uint64_t mark);
// The start value of the running sum, or the checks and clearing of the accumulator; false
// after a message.
bool PrepareSystemOperation(int op);
// Runs the op over the members; the result is in the running sum or the accumulator. False
// after a message.
bool ForEachSystemMember(SystemObject& system, const char* methodName, int op, const ExprNode* vector,
                         PointObject* point);
// The gravity force of every particle (no reference point) or the gravity potential energy
// relative to the point; the result node (compacted), null after a message.
ExprNode* GetSystemGravityPotentialEnergy(SystemObject& system, const char* methodName, const char* gravityText,
                                          const char* referencePointName);
// The power of one object's load (the System operation 20 over that load alone): a point's
// own force or the force from the partner point, a frame's own torque or the torque from the
// partner frame. Null after a message.
ExprNode* GetObjectLoadPower(const char* methodName, PointObject* point, FrameObject* frame, ObjectRef partner);
// The mass-weighted ops (every op but Animate and the force ops 18 to 20).
bool IsMassWeightedOp(int op);
