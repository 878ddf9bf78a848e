// Systems built for one call from a list of names.
#include "mechanics/systems/make_system.h"

#include <cstddef>
#include <new>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

struct Member {
  void* record;
  uint8_t kind;
};

const char* NameOfMember(const Member& m) {
  if (IsPointOrParticleType(m.kind)) return static_cast<const PointObject*>(m.record)->name;
  return static_cast<const FrameObject*>(m.record)->name;
}

// True when `inner` is `outer` or belongs to it (fixed in it or in a frame below it). A
// particle fixed in a frame or body carries a mass of its own, which the frame's or body's
// terms do not hold: only a body's own mass centre is covered by the body.
bool BelongsTo(const Member& inner, const Member& outer) {
  if (inner.record == outer.record) return true;
  if (!IsFrameOrBodyType(outer.kind)) return false;
  if (inner.kind == kObjectParticle) return static_cast<const PointObject*>(inner.record)->massCentreOf == outer.record;
  return IsObjectFixedInFrame(inner.record, inner.kind, static_cast<const FrameObject*>(outer.record));
}

void ReportRemoved(const Member& contained, const Member& container) {
  PrintMessage(contained.record == container.record ? "787" : "788",
               {NameOfMember(contained), NameOfMember(container)});
}

// Pairwise removal: the earlier member j against every later member k. After an erase the
// element that moved into the erased place is compared before going on.
void RemoveContainedMembers(std::vector<Member>& members) {
  for (size_t j = 0; j < members.size(); ++j) {
    size_t k = j + 1;
    while (k < members.size()) {
      if (BelongsTo(members[k], members[j])) {
        ReportRemoved(members[k], members[j]);
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(k));
      } else if (BelongsTo(members[j], members[k])) {
        ReportRemoved(members[j], members[k]);
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(j));
        // j now holds the next member; it is compared afresh with the ones after it.
        k = j + 1;
      } else {
        ++k;
      }
    }
  }
}

}  // namespace

SystemObject* MakeSystem(char** names, unsigned count) {
  if (count == 0 || !names || !names[0] || !*names[0]) return &GetDefaultSystem();
  std::vector<Member> members;
  for (unsigned i = 0; i < count; ++i) {
    const char* name = names[i];
    if (FrameObject* body = FindNamedObject(name, GetMechanicsObjects().bodies)) {
      members.push_back({body, body->kind});
    } else if (FrameObject* frame = FindNamedObject(name, GetMechanicsObjects().frames)) {
      members.push_back({frame, frame->kind});
    } else if (PointObject* point = FindNamedObject(name, GetMechanicsObjects().points)) {
      members.push_back({point, point->kind});
    } else if (PointObject* particle = FindNamedObject(name, GetMechanicsObjects().particles)) {
      members.push_back({particle, particle->kind});
    } else if (SystemObject* system = FindSystemByName(name)) {
      // The default System stands for everything: a list holding it is everything.
      if (!system->members) return &GetDefaultSystem();
      for (uint64_t c = 0; c < CountMatrixCells(*system->members); ++c) {
        const ExprNode* cell = system->members->value.cells[c];
        members.push_back({cell->value.referent, cell->kind});
      }
    } else {
      PrintMessage("175", {name});
      return nullptr;
    }
  }
  RemoveContainedMembers(members);
  Symbol* list = NewMatrix(static_cast<uint32_t>(members.size()), 1);
  for (size_t i = 0; i < members.size(); ++i) list->value.cells[i] = NewObjectNode(members[i].record, members[i].kind);
  return new (AllocateTemporaryBytes(sizeof(SystemObject))) SystemObject{nullptr, 0, list, nullptr, nullptr};
}
