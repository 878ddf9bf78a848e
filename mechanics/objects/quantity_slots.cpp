/*
 * Maps each quantity kind to the slot on a point or frame record that files it, and shows the
 * records to the name services through one MechanicsObjectLookup instance. The lookup forwards
 * finds to the object trees and names points, frames and systems. It also hands out basis vectors
 * and stores. After a quantity is filed, it registers the 'O', 'P', 'R' and '^' relations and
 * links the basis vectors to the rotation store.
 */
#include "mechanics/objects/quantity_slots.h"

#include <cstring>

#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/systems/system_objects.h"

namespace {

// The kinds whose filing is recorded in the relation registry.
bool IsRegisteredKind(char kind) { return kind == 'O' || kind == 'P' || kind == 'R' || kind == '^'; }

class MechanicsObjectLookup final : public ObjectLookup {
 public:
  ObjectRef FindPointOrParticle(const char* name) override { return MakeObjectRef(::FindPointOrParticle(name)); }
  ObjectRef FindBodyOrFrame(const char* name) override { return MakeObjectRef(::FindBodyOrFrame(name)); }
  // Only bodies and particles are searched, with a body shadowing a particle of the same name.
  ObjectRef FindMassiveObject(const char* name) override {
    MechanicsObjects& objects = GetMechanicsObjects();
    if (FrameObject* body = FindNamedObject(name, objects.bodies)) return MakeObjectRef(body);
    return MakeObjectRef(FindNamedObject(name, objects.particles));
  }
  const char* GetObjectName(ObjectRef object) override {
    if (PointObject* point = AsPoint(object)) return point->name;
    if (FrameObject* frame = AsFrame(object)) return frame->name;
    // A system is recognised only by its kind after the point and frame tests fail, and its record
    // is cast to SystemObject on that basis.
    if (object && object.kind == kObjectSystem) return static_cast<SystemObject*>(object.record)->name;
    return nullptr;
  }
  Symbol* GetBasisVector(ObjectRef frame, unsigned axis) override {
    FrameObject* record = AsFrame(frame);
    // An axis above 2, or an object that is not a frame or body, gives null.
    return record && axis < 3 ? &record->basis[axis] : nullptr;
  }
  Symbol** GetQuantityStore(ObjectRef owner, char kind) override { return GetQuantityStoreOf(owner, kind); }
  void OnQuantityFiled(char kind, ObjectRef first, ObjectRef second, Symbol&) override {
    if (IsRegisteredKind(kind)) RegisterRelation(GetObjectName(first), GetObjectName(second), kind);
    if (kind != '^') return;
    // The rotation store is reachable from the basis vectors once it has an entry.
    FrameObject* frame = AsFrame(first);
    if (!frame) return;
    // Each '^' filing sets all three basis vectors to the current root of the rotation store, so
    // they follow it if the root changes.
    for (Symbol& unit : frame->basis) unit.left = frame->rotations;
  }
};

MechanicsObjectLookup gLookup;

}  // namespace

// The 0 test keeps strchr from matching the terminating NUL.
bool IsPointQuantityKind(char kind) { return kind != 0 && std::strchr("OQSTU", kind) != nullptr; }

Symbol** GetQuantityStoreOf(ObjectRef owner, char kind) {
  if (PointObject* point = AsPoint(owner)) {
    switch (kind) {
      case 'O': return &point->positions;
      case 'Q': return &point->velocities;
      case 'S': return &point->accelerations;
      case 'T': return &point->ownForce;
      case 'U': return &point->forces;
      default: return nullptr;
    }
  }
  if (FrameObject* frame = AsFrame(owner)) {
    switch (kind) {
      case 'P': return &frame->angularVelocities;
      case 'R': return &frame->angularAccelerations;
      case 'V': return &frame->ownTorque;
      case 'W': return &frame->torques;
      case '^': return &frame->rotations;
      // Only a body keeps inertia dyadics; a frame gives null for 'Y'.
      case 'Y': return frame->kind == kObjectBody ? &frame->inertias : nullptr;
      default: return nullptr;
    }
  }
  // A system or an empty reference has no quantity slots.
  return nullptr;
}

ObjectLookup& GetMechanicsObjectLookup() { return gLookup; }
