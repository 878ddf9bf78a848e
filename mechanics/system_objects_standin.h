#pragma once
// Stand-in for System objects until they land: a declared System is a named list of
// members and nothing more. Members are looked up as a body, a frame, a point, a particle
// or a declared System (whose members are taken over); the pairwise removal of members that
// belong to other members is not done yet, and no System operation runs over the lists.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

struct SystemObject {
  const char* name;      // persistent text; null for a System made for one call
  uint8_t kind;          // 5
  Symbol* members;       // persistent column matrix of object-reference nodes; null: everything
  SystemObject* left;    // tree of declared Systems
  SystemObject* right;
};

// The default System, named "System", standing for every object of the session.
SystemObject& GetDefaultSystem();
// The default System for its name (any case), else a declared System, else null.
SystemObject* FindSystemByName(const char* name);
// Declares a System from count NUL-separated member names; null after message 786 (the name
// is taken), 785 (no members) or 175 (a member that is no object).
SystemObject* DeclareNamedSystem(const char* name, const char* names, unsigned count);
// The member list of a declared System (its cells live in the persistent arena).
bool IsSystemMemberList(const Symbol& list);
// Forgets the declared Systems (their records go with the persistent arena).
void ResetSystemObjects();
