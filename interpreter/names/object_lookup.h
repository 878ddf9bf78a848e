#pragma once
// What name lookup needs from the mechanics objects (points, particles, frames, bodies):
// finding them by name, a frame's basis vectors, and the quantity stores kept on them. The
// object records implement this interface (mechanics/objects/quantity_slots.h); tests may install
// another.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// An object record and its kind (1 point, 2 particle, 3 frame, 4 body, 5 System).
struct ObjectRef {
  void* record = nullptr;
  uint8_t kind = 0;
  explicit operator bool() const { return record != nullptr; }
};

class ObjectLookup {
 public:
  virtual ~ObjectLookup() = default;
  // Point tree first, then particle tree.
  virtual ObjectRef FindPointOrParticle(const char* name) = 0;
  // Body tree first, then frame tree.
  virtual ObjectRef FindBodyOrFrame(const char* name) = 0;
  // The owner of an inertia dyadic (a body or another massive object).
  virtual ObjectRef FindMassiveObject(const char* name) = 0;
  // The object's own spelling of its name (persistent text).
  virtual const char* GetObjectName(ObjectRef object) = 0;
  // A frame's or body's basis unit vector, axis 0, 1 or 2.
  virtual Symbol* GetBasisVector(ObjectRef frame, unsigned axis) = 0;
  // The store of quantities of one kind on the object: the root slot of its name tree, or
  // for 'T' and 'V' the single slot. Null when the object keeps no such quantity.
  virtual Symbol** GetQuantityStore(ObjectRef owner, char kind) = 0;
  // A quantity Symbol has just been filed with first under second's name: positions,
  // angular velocities and accelerations and rotation matrices are registered in the relation
  // registry, and a frame's first rotation matrix becomes visible from its basis vectors.
  virtual void OnQuantityFiled(char kind, ObjectRef first, ObjectRef second, Symbol& quantity) = 0;
};

// The lookup in force: the one installed, else the lookup over the mechanics object records.
ObjectLookup& GetObjectLookup();
// Installs a lookup (null puts the default back). The caller keeps ownership.
void SetObjectLookup(ObjectLookup* lookup);
