/*
 * Creates frames and bodies as named objects in the mechanics model. CreateFrameOrBody first
 * refuses names whose basis vectors, origin point or mass-centre point would clash with existing
 * names. It then finds or creates those points, allocates the frame in persistent memory and links
 * it into the tree of frames or of bodies. The origin and mass centre are tied back to the frame.
 * A frame given a parent is fixed in it, with zero relative angular velocity and acceleration. The
 * first frame and the first body made from console input each get a one-time notice.
 */
#include "mechanics/objects/frame_creation.h"

#include <new>
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

template <typename Record>
void LinkAtLeaf(Record*& root, Record& record) {
  // The tree is unbalanced and sorted by name without regard to case. A name equal to an existing
  // one goes to its right subtree.
  Record** slot = &root;
  while (*slot) slot = CompareNoCase(record.name, (*slot)->name) < 0 ? &(*slot)->left : &(*slot)->right;
  *slot = &record;
}

bool NamesAnyObject(const char* name) { return FindBodyOrFrame(name) || FindPointOrParticle(name); }

// When the mass-centre symbol is "o", in any case, a body's mass centre and its origin are one
// point.
bool IsOriginSymbol(const char* cmSymbol) { return CompareNoCase(cmSymbol, "o") == 0; }

// The frame's angular velocity or acceleration relative to its parent starts as the zero
// vector: a frame fixed in another does not turn in it.
void SetZeroRelativeRotation(char kind, const FrameObject& frame, const FrameObject& parent) {
  Symbol* quantity = GetQuantityOwnerSlot(kind, frame.name, parent.name, false);
  // When there is no quantity slot, nothing is set.
  if (!quantity) return;
  const NodeArenaMarkGuard mark;
  // The previous expression is freed before the persistent zero vector replaces it.
  FreeExpression(quantity->value.expr);
  quantity->value.expr = MakePersistentExpression(NewZeroVectorNode());
  quantity->valueClass = 0;
}

}  // namespace

void InitFrameObject(FrameObject& frame, const char* name, uint8_t kind, PointObject* origin,
                     PointObject* massCentre) {
  // Placement new resets every field first, so the memory from AllocatePersistentBytes needs no
  // prior clearing.
  new (&frame) FrameObject{};
  frame.name = name;
  frame.kind = kind;
  frame.origin = origin;
  frame.massCentre = massCentre;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    ConstructSymbol(frame.basis[axis], kKindUnitVector);
    // Each basis unit vector keeps its axis index (0, 1 or 2) in rows and shares the frame's saved
    // name string.
    frame.basis[axis].rows = axis;
    frame.basis[axis].name = frame.name;
  }
}

FrameObject* CreateFrameOrBody(const char* name, uint8_t kind, FrameObject* parent) {
  // A body cannot be created fixed in a parent; message 280 is printed instead.
  if (kind == kObjectBody && parent) return PrintMessage("280", {name, parent->name}), nullptr;
  const Settings& settings = GetSettings();
  for (int axis = 0; axis < 3; ++axis) {
    const std::string vector = std::string(name) + settings.basisSubscripts[axis];
    if (FindSymbolInTree(GetTreeRoot(kVectorTree), vector.c_str())) {
      return PrintMessage("116", {vector.c_str(), name}), nullptr;
    }
  }
  // Example: frame B gives origin Bo. As a body with mass-centre symbol cm, it also gives the
  // particle Bcm.
  const std::string originName = std::string(name) + "o";
  if (NamesAnyObject(originName.c_str())) return PrintMessage("125", {name, originName.c_str()}), nullptr;
  const bool body = kind == kObjectBody;
  const bool centreIsOrigin = body && IsOriginSymbol(settings.cmSymbol);
  const std::string centreName = std::string(name) + settings.cmSymbol;
  if (body && !centreIsOrigin && NamesAnyObject(centreName.c_str())) {
    return PrintMessage("125", {name, centreName.c_str()}), nullptr;
  }

  PointObject* massCentre = nullptr;
  PointObject* origin = nullptr;
  if (body) {
    massCentre = FindOrCreatePoint(centreIsOrigin ? originName.c_str() : centreName.c_str(), false, kObjectParticle);
    // With a shared point, it is created as a particle, so it can carry the body's mass.
    origin = centreIsOrigin ? massCentre : FindOrCreatePoint(originName.c_str(), false, kObjectPoint);
  } else {
    origin = FindOrCreatePoint(originName.c_str(), false, kObjectPoint);
  }
  auto* frame = static_cast<FrameObject*>(AllocatePersistentBytes(sizeof(FrameObject)));
  InitFrameObject(*frame, SaveString(name), kind, origin, massCentre);
  MechanicsObjects& objects = GetMechanicsObjects();
  LinkAtLeaf(body ? objects.bodies : objects.frames, *frame);

  if (massCentre) {
    massCentre->fixedIn = frame;
    massCentre->massCentreOf = frame;
  }
  origin->fixedIn = frame;
  origin->originOf = frame;
  if (parent) {
    frame->fixedIn = parent;
    // The 'P' (angular velocity) and 'R' (angular acceleration) quantities of the frame in its
    // parent start at zero.
    SetZeroRelativeRotation('P', *frame, *parent);
    SetZeroRelativeRotation('R', *frame, *parent);
  }
  // The notice is given once per kind, and only for console input.
  if (GetLoopState().inputMode == InputMode::kConsole) {
    bool& given = body ? objects.firstBodyNoticeGiven : objects.firstFrameNoticeGiven;
    if (!given) {
      given = true;
      PrintMessage(body ? "416" : "415", {frame->name});
    }
  }
  return frame;
}
