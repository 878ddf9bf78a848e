#pragma once
// Stand-in until the mechanics object records land: a lookup in which no object exists.
#include "interpreter/names/object_lookup.h"

ObjectLookup& GetNoObjectsLookup();
