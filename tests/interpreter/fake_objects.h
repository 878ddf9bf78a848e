/*
 * Registers itself as the session's object lookup for as long as it lives, so symbol lookup
 * resolves object names against the records added here. Each Add appends a record with a saved
 * copy of its name, a kind code and three unit-vector Symbols whose rows field holds the axis
 * index. Quantity stores appear on first access, and every filed quantity is appended to filings
 * for tests to inspect.
 */
#pragma once
// A stand-in for the mechanics object records: named points, particles, frames and bodies
// with basis vectors and quantity stores, for testing name lookup.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol_table.h"

class FakeObjects final : public ObjectLookup {
 public:
  struct Object {
    const char* name = nullptr;
    uint8_t kind = 0;
    Symbol basis[3];
    std::map<char, Symbol*> stores;
  };
  struct Filing {
    char kind;
    std::string first;
    std::string second;
  };

  FakeObjects() { SetObjectLookup(this); }
  ~FakeObjects() override { SetObjectLookup(nullptr); }

  Object& Add(const char* name, uint8_t kind) {
    // A deque keeps earlier records at fixed addresses as more are added, which matters because
    // ObjectRefs and basis Symbols pointing into them are handed out.
    Object& o = objects_.emplace_back();
    o.name = SaveString(name);
    o.kind = kind;
    for (unsigned axis = 0; axis < 3; ++axis) {
      ConstructSymbol(o.basis[axis], kKindUnitVector);
      o.basis[axis].rows = axis;
      o.basis[axis].name = o.name;
    }
    return o;
  }
  Object& Point(const char* name) { return Add(name, 1); }
  Object& Particle(const char* name) { return Add(name, 2); }
  Object& Frame(const char* name) { return Add(name, 3); }
  Object& Body(const char* name) { return Add(name, 4); }

  ObjectRef FindPointOrParticle(const char* name) override { return Find(name, 1, 2); }
  ObjectRef FindBodyOrFrame(const char* name) override { return Find(name, 4, 3); }
  ObjectRef FindMassiveObject(const char* name) override { return Find(name, 4, 2); }
  const char* GetObjectName(ObjectRef object) override { return static_cast<Object*>(object.record)->name; }
  Symbol* GetBasisVector(ObjectRef frame, unsigned axis) override {
    return &static_cast<Object*>(frame.record)->basis[axis];
  }
  Symbol** GetQuantityStore(ObjectRef owner, char kind) override {
    // The map's operator[] makes an empty slot on first use, so the caller can write the new
    // Symbol straight into it.
    return &static_cast<Object*>(owner.record)->stores[kind];
  }
  void OnQuantityFiled(char kind, ObjectRef first, ObjectRef second, Symbol&) override {
    filings.push_back({kind, GetObjectName(first), second ? GetObjectName(second) : ""});
  }

  std::vector<Filing> filings;

 private:
  // Searches every record for the preferred kind before trying the other kind, so a body named
  // like a frame wins in FindBodyOrFrame; names compare through CompareNames, and no match gives
  // an empty ObjectRef.
  ObjectRef Find(const char* name, uint8_t preferred, uint8_t other) {
    for (uint8_t kind : {preferred, other}) {
      for (Object& o : objects_) {
        if (o.kind == kind && CompareNames(o.name, name) == 0) return {&o, o.kind};
      }
    }
    return {};
  }
  std::deque<Object> objects_;
};
