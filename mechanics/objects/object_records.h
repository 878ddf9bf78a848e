#pragma once
// The records of the mechanical objects: points and particles (PointObject), frames and
// bodies (FrameObject). They live in the persistent byte arena for the whole session and
// keep the given kinematic, force and inertia quantities filed with them: each store is a
// Symbol name tree of one kind whose entries are named by their automatic quantity names
// (all entries of one store share the prefix and the owner's name, so the tree is ordered
// by the other object's name).
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// Expression nodes that refer to an object carry its kind as their node kind.
enum ObjectKind : uint8_t {
  kObjectPoint = 1,
  kObjectParticle = 2,
  kObjectFrame = 3,
  kObjectBody = 4,
  kObjectSystem = 5,
};

inline bool IsPointOrParticleType(uint8_t kind) { return kind == kObjectPoint || kind == kObjectParticle; }
inline bool IsFrameOrBodyType(uint8_t kind) { return kind == kObjectFrame || kind == kObjectBody; }

struct FrameObject;

struct PointObject {
  const char* name;           // persistent text
  uint8_t kind;               // kObjectPoint or kObjectParticle
  PointObject* left;          // point tree or particle tree
  PointObject* right;
  ExprNode* charge;           // persistent expression, or null
  FrameObject* fixedIn;       // the frame or body the point is fixed in
  FrameObject* massCentreOf;  // the body whose mass centre this is
  FrameObject* originOf;      // the frame whose origin this is
  Symbol* ownForce;           // 'T': force without a reaction point
  Symbol* forces;             // 'U' store: force from the keyed point
  Symbol* positions;          // 'O' store: position of the keyed point from this point
  Symbol* velocities;         // 'Q' store: velocity in the keyed frame
  Symbol* accelerations;      // 'S' store: acceleration in the keyed frame
  uint8_t flag;               // the one-time force notice has been given
  ExprNode* mass;             // persistent expression, or null
};

struct FrameObject {
  const char* name;                // persistent text, shared by the basis vectors
  uint8_t kind;                    // kObjectFrame or kObjectBody
  Symbol basis[3];                 // kind 'N', axis 0, 1, 2 in rows, name = this name
  Symbol* rotations;               // '^' store: rotation matrix to the keyed frame
  FrameObject* left;               // frame tree or body tree
  FrameObject* right;
  PointObject* origin;
  Symbol* angularVelocities;       // 'P' store
  Symbol* angularAccelerations;    // 'R' store
  Symbol* ownTorque;               // 'V': torque without a reaction body
  Symbol* torques;                 // 'W' store: torque from the keyed body
  FrameObject* fixedIn;            // the frame this one was declared fixed in
  PointObject* massCentre;         // a body's mass centre; null for a frame
  Symbol* inertias;                // 'Y' store: inertia dyadic about the keyed point
  uint8_t warnedOnce;              // the zero-inertia-axis notice has been given
};
