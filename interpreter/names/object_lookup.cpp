#include "interpreter/names/object_lookup.h"

#include "interpreter/names/object_lookup_standin.h"

namespace {
ObjectLookup* gLookup = nullptr;
}

ObjectLookup& GetObjectLookup() { return gLookup ? *gLookup : GetNoObjectsLookup(); }

void SetObjectLookup(ObjectLookup* lookup) { gLookup = lookup; }
