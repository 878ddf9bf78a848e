#pragma once
// The term that one particle or one body adds to a System sum (into the running sum, or
// into the generalized-force accumulator for the per-speed sums).
#include "mechanics/systems/system_members.h"

struct PointObject;
struct FrameObject;

// A particle (or a body's mass centre taking part as a particle). False after a message.
bool AddParticleTerm(const SystemOperation& operation, PointObject& particle);
// A body's own term (rotational parts; for the ops on the mass centre, its translational
// part too). False after a message.
bool AddBodyTerm(const SystemOperation& operation, FrameObject& body);
// The forces on a point and the torques on a frame for ops 18 to 20. inSystem tells
// whether an object belongs to the System: the loads filed with one outside it count only
// through their reactions on objects inside.
bool ApplyPointForces(const SystemOperation& operation, PointObject& point, bool (*inSystem)(const void*, uint8_t));
bool ApplyFrameTorques(const SystemOperation& operation, FrameObject& frame, bool (*inSystem)(const void*, uint8_t));
// The power sum (op 20) of one object's load alone: its own force (torque), or the forces
// (torques) between it and a partner, filed on either of them, each with its reaction. The
// torques between a body and the Newtonian frame include the body's own torque, which acts
// from that frame.
bool ApplyOneObjectForce(const SystemOperation& operation, PointObject& point, PointObject* partner);
bool ApplyOneObjectTorque(const SystemOperation& operation, FrameObject& frame, FrameObject* partner);
