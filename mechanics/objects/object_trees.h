#pragma once
// The four object trees (points, particles, frames, bodies), the lookups over them and the
// small queries every mechanics operation needs. The trees are unbalanced binary search
// trees ordered by the name comparison of the symbol table; a new record is linked at the
// leaf where its search ends.
#include <cstdint>

#include "mechanics/objects/object_records.h"

struct MechanicsObjects {
  PointObject* points = nullptr;
  PointObject* particles = nullptr;
  FrameObject* frames = nullptr;
  FrameObject* bodies = nullptr;
  FrameObject* newtonianFrame = nullptr;
  // Notices 415 and 416: the first frame and the first body declared at the console.
  bool firstFrameNoticeGiven = false;
  bool firstBodyNoticeGiven = false;
  // Notice 894/895: a torque without a reaction body acts relative to the Newtonian frame.
  bool ownTorqueNoticeGiven = false;
  // Set while a motion command files the position of the point of a body where a moving
  // point is: that point stays fixed in the body although its position there moves.
  bool filingCoincidingPosition = false;
};

MechanicsObjects& GetMechanicsObjects();
// Forgets every object (their records live in the persistent arena and go with it) and
// re-arms the once-only notices.
void ResetMechanicsObjects();

// A zeroed record with a saved copy of the name, in no tree.
PointObject* NewPointObject(const char* name, uint8_t kind);
// The record in the point tree (kind 1) or the particle tree (any other kind); created and
// linked when missing unless findOnly.
PointObject* FindOrCreatePoint(const char* name, bool findOnly, uint8_t kind);
// Point tree first, then particle tree.
PointObject* FindPointOrParticle(const char* name);
// Body tree first, then frame tree.
FrameObject* FindBodyOrFrame(const char* name);
PointObject* FindNamedObject(const char* name, PointObject* root);
FrameObject* FindNamedObject(const char* name, FrameObject* root);

// A frame or body; when absent message 797 (name, command) or 118 (name), and when a point
// of that name is fixed in a frame, message 796 (name, that frame).
FrameObject* FindObjectOrReport(const char* name, const char* command);
// A point or particle; when absent message 210 (name, command) or 122 (name), then, when a
// body of that name exists, 211 (its origin, its mass centre, the body) or for a frame 209
// (its origin, the frame).
PointObject* FindPointOrReport(const char* name, const char* command);
// A body; message 132 (name, command) or 133 (name) when there is none.
FrameObject* FindBodyByName(const char* name, const char* command);
FrameObject* FindFrameOfBasisVector(const Symbol& unitVector);
PointObject* FindPointNamedBySymbol(const Symbol& symbol);

// Records the frame the point is fixed in; message 113 (point name) when one is already
// recorded (the same frame again is accepted).
bool SetPointFixedInFrame(PointObject& point, FrameObject& frame);
// Follows the fixed-in links to the last frame.
FrameObject* GetRigidRootFrame(FrameObject& frame);

uint64_t CountBodies();
uint64_t CountNamedObjects(const PointObject* root);
uint64_t CountNamedObjects(const FrameObject* root);
bool AnyBodyExists();
// The text, "(" frame name ")" when a frame is given, then two blanks.
void PrintObjectLabel(const char* text, const FrameObject* frame);
