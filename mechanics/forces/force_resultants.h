#pragma once
// Resultants of the applied loads on the members of a System: the sum of the forces on its
// points, the sum of the torques on its frames, and the moment of the forces about a point.
// A force between two members is internal and cancels from the force sum; a force between
// a member and an object outside the System counts with the sign of its side.
#include <cstdint>

#include "symbolic/expr_node.h"

struct SystemObject;
struct PointObject;
struct FrameObject;

// The object (an ObjectKind record) belongs to the System: for the default System every
// object that is not fixed in the Newtonian frame; for another System a member or an object
// fixed in a member frame or body.
bool IsObjectInSystem(const SystemObject& system, const void* object, uint8_t kind);
// Sum of the forces on the member points (only those without a reaction point when asked).
// AutoZee'd; null after a message.
ExprNode* SumForceResultant(const SystemObject& system, bool inherentlyExternalOnly);
// The same for the torques on member frames and bodies.
ExprNode* SumTorqueResultant(const SystemObject& system, bool inherentlyExternalOnly);
// The moment about the point of every force on a member point, plus the torque resultant.
ExprNode* SumMomentResultant(const SystemObject& system, PointObject& about);
// The Newtonian frame for a method of the default System (message 529 with the method and
// the word when none is declared); null for any other System.
FrameObject* GetMassMethodFrame(const SystemObject& system, const char* method, const char* word);
