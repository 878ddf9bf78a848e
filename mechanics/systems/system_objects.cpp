// System objects: the default System, declared Systems and the membership queries.
#include "mechanics/systems/system_objects.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Shared by every function here. The default System is built in place with no member list.
// declared is the root of an unbalanced binary search tree of declared Systems, ordered by
// CompareNames.
struct SystemState {
  SystemObject defaultSystem{"System", 5, nullptr, nullptr, nullptr};
  SystemObject* declared = nullptr;
};
SystemState gSystems;

// The walk goes left when the name sorts before the node's name and right otherwise. It returns
// null when it falls off a leaf.
SystemObject* FindDeclared(const char* name) {
  for (SystemObject* s = gSystems.declared; s;) {
    const int c = CompareNames(name, s->name);
    if (c == 0) return s;
    s = c < 0 ? s->left : s->right;
  }
  return nullptr;
}

// Object-reference cells keep their record in value.referent, and the cell's kind picks which
// record type it is read as. Any other kind gives an empty name.
const char* MemberName(const ExprNode* cell) {
  if (IsPointOrParticleType(cell->kind)) return static_cast<const PointObject*>(cell->value.referent)->name;
  if (IsFrameOrBodyType(cell->kind)) return static_cast<const FrameObject*>(cell->value.referent)->name;
  return "";
}

// This is an in-order walk, so the lines come out sorted by name; a System S with members A and B
// prints "S( A, B )".
void ListInOrder(const SystemObject* s) {
  if (!s) return;
  ListInOrder(s->left);
  std::string line = s->name;
  line += "( ";
  for (uint64_t i = 0; s->members && i < CountMatrixCells(*s->members); ++i) {
    if (i) line += ", ";
    line += MemberName(s->members->value.cells[i]);
  }
  line += " )\n";
  PutConsoleText(line);
  ListInOrder(s->right);
}

// The right spine is walked in a loop and each left subtree by recursion. Membership is by the
// Symbol's address, not by its contents.
bool FindMemberList(const SystemObject* s, const Symbol& list) {
  for (; s; s = s->right) {
    if (s->members == &list || FindMemberList(s->left, list)) return true;
  }
  return false;
}

// The walk starts at start itself, so an object fixed directly in frame is found at the first
// step.
bool ChainReaches(const FrameObject* start, const FrameObject* frame) {
  // The chains are declared acyclic, but a bound keeps a corrupt one from hanging the walk.
  unsigned steps = 0;
  for (const FrameObject* f = start; f && steps < 100000; f = f->fixedIn, ++steps) {
    if (f == frame) return true;
  }
  return false;
}

}  // namespace

SystemObject& GetDefaultSystem() { return gSystems.defaultSystem; }

// The default System's name is matched without regard to case; declared names are matched by
// CompareNames.
SystemObject* FindSystemByName(const char* name) {
  if (!name) return nullptr;
  if (CompareNoCase(name, gSystems.defaultSystem.name) == 0) return &gSystems.defaultSystem;
  return FindDeclared(name);
}

// A name already in use, "System" in any case included, is refused before the member list is
// looked at.
SystemObject* DeclareNamedSystem(const char* name, const char* names, unsigned count) {
  if (FindSystemByName(name)) return PrintMessage("786", {name}), nullptr;
  if (count == 0 || !names || !*names) return PrintMessage("785"), nullptr;
  // MakeSystem cuts nothing, but takes writable texts: one copy of the list.
  std::vector<std::string> copies;
  const char* item = names;
  // names holds count NUL-terminated strings laid end to end; each step moves past one string and
  // its terminator.
  for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) copies.emplace_back(item);
  std::vector<char*> pointers;
  for (std::string& c : copies) pointers.push_back(c.data());
  SystemObject* made = MakeSystem(pointers.data(), count);
  // A build that fails, or gives no member list, returns null without a further message here.
  if (!made || !made->members) return nullptr;
  const uint64_t n = CountMatrixCells(*made->members);
  // The members of made are rebuilt as a persistent column matrix named after the System, so the
  // declared System does not depend on made's own list.
  Symbol* list = NewSymbol(kKindMatrix, SaveString(name));
  // At least one cell is requested, even when n is 0.
  ExprNode** cells = AllocateMatrixStorageFromObjectArena(n ? n : 1);
  {
    // Temporary nodes made while copying are released when the guard leaves scope; the cells keep
    // only the persistent copies.
    const NodeArenaMarkGuard mark;
    for (uint64_t i = 0; i < n; ++i) {
      const ExprNode* cell = made->members->value.cells[i];
      cells[i] = MakePersistentExpression(NewObjectNode(cell->value.referent, cell->kind));
    }
  }
  SetMatrixStorage(*list, cells, static_cast<uint32_t>(n), 1);
  // The record is constructed in place in persistent memory, with kind 5 and no children, then
  // linked in as a leaf. Equal names would go right, but the check above has already refused a
  // duplicate.
  auto* system = new (AllocatePersistentBytes(sizeof(SystemObject))) SystemObject{list->name, 5, list, nullptr, nullptr};
  SystemObject** slot = &gSystems.declared;
  while (*slot) slot = CompareNames(system->name, (*slot)->name) < 0 ? &(*slot)->left : &(*slot)->right;
  *slot = system;
  return system;
}

bool IsSystemMemberList(const Symbol& list) { return FindMemberList(gSystems.declared, list); }

void ListSystemsInTree() { ListInOrder(gSystems.declared); }

bool HaveDeclaredSystems() { return gSystems.declared != nullptr; }

void ResetSystemObjects() { gSystems.declared = nullptr; }

// The fallbacks run in order: the System's own name, then the first member's name, then the
// default System's name for a nameless System with no members.
const char* GetSystemDisplayName(const SystemObject& system) {
  if (system.name) return system.name;
  if (system.members && CountMatrixCells(*system.members) > 0) return MemberName(system.members->value.cells[0]);
  return gSystems.defaultSystem.name;
}

// A frame counts as fixed in itself, and only a frame or body can hold anything. For a point P
// fixed in body B, with B fixed in N, the walk from P->fixedIn visits B and then N, so the result
// is true.
bool IsObjectFixedInFrame(const void* object, uint8_t kind, const FrameObject* frame) {
  if (!object || !frame) return false;
  if (object == frame) return true;
  if (!IsFrameOrBodyType(frame->kind)) return false;
  if (IsPointOrParticleType(kind)) return ChainReaches(static_cast<const PointObject*>(object)->fixedIn, frame);
  if (IsFrameOrBodyType(kind)) return ChainReaches(static_cast<const FrameObject*>(object)->fixedIn, frame);
  return false;
}

// Returns false while no Newtonian frame is set.
bool IsFixedInNewtonianFrame(const void* object, uint8_t kind) {
  const FrameObject* n = GetNewtonianFrame();
  return n && IsObjectFixedInFrame(object, kind, n);
}
