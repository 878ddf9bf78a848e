#pragma once
// Where each given quantity is filed on the object records, and the name lookup's view of the
// records (the ObjectLookup that FindSymbol and the automatic quantity names use).
//
// Slots by kind letter (the first object owns the slot, the second names the key):
//   'O' position of the second point from the first    point or particle -> position store
//   'Q' velocity in the second (a frame or body)        point or particle -> velocity store
//   'S' acceleration in the second                      point or particle -> acceleration store
//   'T' force without a reaction point                  point or particle -> own force
//   'U' force from the second point                     point or particle -> force store
//   'P' 'R' angular velocity and acceleration           frame or body     -> their stores
//   'V' torque without a reaction body                  frame or body     -> own torque
//   'W' torque from the second body                     frame or body     -> torque store
//   'Y' inertia dyadic about the second point           body              -> inertia store
//   '^' rotation matrix to the second frame             frame or body     -> rotation store
#include "interpreter/names/object_lookup.h"
#include "mechanics/objects/object_records.h"

// The slot of the kind on the object: the root of its store, or the single slot of 'T' and
// 'V'; null when the object keeps no quantity of that kind.
Symbol** GetQuantityStoreOf(ObjectRef owner, char kind);
// The first object is a point or particle: the kinds 'O', 'Q', 'S', 'T', 'U'.
bool IsPointQuantityKind(char kind);

// The lookup over the object records; it is the default lookup of the name services.
ObjectLookup& GetMechanicsObjectLookup();

inline ObjectRef MakeObjectRef(PointObject* point) { return point ? ObjectRef{point, point->kind} : ObjectRef{}; }
inline ObjectRef MakeObjectRef(FrameObject* frame) { return frame ? ObjectRef{frame, frame->kind} : ObjectRef{}; }
inline PointObject* AsPoint(ObjectRef ref) {
  return IsPointOrParticleType(ref.kind) ? static_cast<PointObject*>(ref.record) : nullptr;
}
inline FrameObject* AsFrame(ObjectRef ref) {
  return IsFrameOrBodyType(ref.kind) ? static_cast<FrameObject*>(ref.record) : nullptr;
}
