// Stand-in until the mechanics object records land: no object exists, so automatic quantity
// names and basis-vector names find nothing.
#include "interpreter/names/object_lookup_standin.h"

namespace {

class NoObjectsLookup final : public ObjectLookup {
 public:
  ObjectRef FindPointOrParticle(const char*) override { return {}; }
  ObjectRef FindBodyOrFrame(const char*) override { return {}; }
  ObjectRef FindMassiveObject(const char*) override { return {}; }
  const char* GetObjectName(ObjectRef) override { return nullptr; }
  Symbol* GetBasisVector(ObjectRef, unsigned) override { return nullptr; }
  Symbol** GetQuantityStore(ObjectRef, char) override { return nullptr; }
  void OnQuantityFiled(char, ObjectRef, ObjectRef, Symbol&) override {}
};

NoObjectsLookup gNoObjects;

}  // namespace

ObjectLookup& GetNoObjectsLookup() { return gNoObjects; }
