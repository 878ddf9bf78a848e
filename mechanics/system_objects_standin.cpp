// Stand-in for System objects: declared Systems as named member lists.
#include "mechanics/system_objects_standin.h"

#include <cstring>
#include <new>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/object_trees.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// The default System has no member list, standing for every object; declared Systems form a
// name-ordered tree rooted at declared.
struct SystemState {
  SystemObject defaultSystem{"System", 5, nullptr, nullptr, nullptr};
  SystemObject* declared = nullptr;
};
SystemState gSystems;

// Descends the tree by comparing names; null when no declared System matches.
SystemObject* FindDeclared(const char* name) {
  for (SystemObject* s = gSystems.declared; s;) {
    const int c = CompareNames(name, s->name);
    if (c == 0) return s;
    s = c < 0 ? s->left : s->right;
  }
  return nullptr;
}

struct Member {
  void* record;
  uint8_t kind;
};

// Lookup order is body or frame, then point or particle, then declared System. A System's member
// cells are copied in, so the new list is flat; a name matching none of these gives message 175.
bool AppendMember(const char* name, std::vector<Member>& members) {
  if (FrameObject* frame = FindBodyOrFrame(name)) {
    members.push_back({frame, frame->kind});
  } else if (PointObject* point = FindPointOrParticle(name)) {
    members.push_back({point, point->kind});
  } else if (SystemObject* system = FindDeclared(name)) {
    for (uint64_t i = 0; i < CountMatrixCells(*system->members); ++i) {
      const ExprNode* cell = system->members->value.cells[i];
      members.push_back({cell->value.referent, cell->kind});
    }
  } else {
    PrintMessage("175", {name});
    return false;
  }
  return true;
}

}  // namespace

SystemObject& GetDefaultSystem() { return gSystems.defaultSystem; }

SystemObject* FindSystemByName(const char* name) {
  if (!name) return nullptr;
  if (CompareNoCase(name, gSystems.defaultSystem.name) == 0) return &gSystems.defaultSystem;
  return FindDeclared(name);
}

SystemObject* DeclareNamedSystem(const char* name, const char* names, unsigned count) {
  // A taken name is refused before the members are checked, and an empty list before any lookup.
  if (FindSystemByName(name)) return PrintMessage("786", {name}), nullptr;
  if (count == 0 || !names || !*names) return PrintMessage("785"), nullptr;
  std::vector<Member> members;
  const char* item = names;
  // Names are packed NUL-separated, so each step moves past the terminator to the next name.
  for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) {
    if (!AppendMember(item, members)) return nullptr;
  }
  Symbol* list = NewSymbol(kKindMatrix, SaveString(name));
  ExprNode** cells = AllocateMatrixStorageFromObjectArena(members.size());
  {
    // Node-arena scratch is released when the guard ends; only the persistent copies stay in the
    // cells.
    const NodeArenaMarkGuard mark;
    for (size_t i = 0; i < members.size(); ++i) {
      cells[i] = MakePersistentExpression(NewObjectNode(members[i].record, members[i].kind));
    }
  }
  SetMatrixStorage(*list, cells, static_cast<uint32_t>(members.size()), 1);
  // Built in persistent bytes and sharing the list's saved name, so it lasts as long as the
  // persistent arena.
  auto* system = new (AllocatePersistentBytes(sizeof(SystemObject))) SystemObject{list->name, 5, list, nullptr, nullptr};
  SystemObject** slot = &gSystems.declared;
  while (*slot) slot = CompareNoCase(system->name, (*slot)->name) < 0 ? &(*slot)->left : &(*slot)->right;
  *slot = system;
  return system;
}

bool IsSystemMemberList(const Symbol& list) {
  // Walks the whole tree with an explicit stack, comparing the list by address.
  std::vector<const SystemObject*> pending{gSystems.declared};
  while (!pending.empty()) {
    const SystemObject* s = pending.back();
    pending.pop_back();
    if (!s) continue;
    if (s->members == &list) return true;
    pending.push_back(s->left);
    pending.push_back(s->right);
  }
  return false;
}

// Only the tree root is dropped; the records themselves are not freed here.
void ResetSystemObjects() { gSystems.declared = nullptr; }
