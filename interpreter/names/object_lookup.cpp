/*
 * Holds the installed lookup; without one, every call uses the mechanics object lookup.
 */
#include "interpreter/names/object_lookup.h"

#include "mechanics/objects/quantity_slots.h"

namespace {
ObjectLookup* gLookup = nullptr;
}

ObjectLookup& GetObjectLookup() { return gLookup ? *gLookup : GetMechanicsObjectLookup(); }

void SetObjectLookup(ObjectLookup* lookup) { gLookup = lookup; }
