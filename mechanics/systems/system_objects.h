#pragma once
// System objects: named sets of bodies and particles (and, for forces and motion, frames and
// points) over which system-wide sums are taken. The default System, named "System", has no
// member list and stands for every object of the session; declared Systems keep a
// persistent list; Systems built for one call keep a per-command list.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

struct FrameObject;
struct PointObject;

struct SystemObject {
  const char* name;      // persistent text; null for a System made for one call
  uint8_t kind;          // 5 for the default and declared Systems, 0 for one made for one call
  Symbol* members;       // column matrix of object-reference nodes; null: everything
  SystemObject* left;    // tree of declared Systems
  SystemObject* right;
};

// The default System, named "System", standing for every object of the session.
SystemObject& GetDefaultSystem();
inline bool IsDefaultSystem(const SystemObject* system) { return system == &GetDefaultSystem(); }
// The default System for its name (any case), else a declared System, else null.
SystemObject* FindSystemByName(const char* name);
// Declares a System from count NUL-separated member names; null after message 786 (the name
// is taken), 785 (no members) or 175 (a member that is no object).
SystemObject* DeclareNamedSystem(const char* name, const char* names, unsigned count);
// The member list of a declared System (its cells live in the persistent arena).
bool IsSystemMemberList(const Symbol& list);
// Every declared System as "name( A, B )", in name order.
void ListSystemsInTree();
// Whether any System has been declared.
bool HaveDeclaredSystems();
// Forgets the declared Systems (their records go with the persistent arena).
void ResetSystemObjects();
// The name printed for a System: its own, "System" for the default one, the name of the
// first member for one built for a call.
const char* GetSystemDisplayName(const SystemObject& system);

// Membership: the object (a record of the given ObjectKind) is the frame, or is fixed in it
// or in a frame whose chain of parent frames reaches it.
bool IsObjectFixedInFrame(const void* object, uint8_t kind, const FrameObject* frame);
bool IsFixedInNewtonianFrame(const void* object, uint8_t kind);
