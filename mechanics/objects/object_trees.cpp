/*
 * Keeps the session's four object trees and the Newtonian frame in one file-level MechanicsObjects
 * value, and offers lookups, creation, counting and the not-found reports over them. Search and
 * insertion both use the case-insensitive CompareNoCase order. The name-case setting only adds a
 * byte-for-byte check at a match. A name equal but for case moves right in both search and
 * insertion, so with the setting ON two such names can both be linked and found apart. Records
 * come from persistent bytes and are never unlinked; a reset only drops the roots.
 */
#include "mechanics/objects/object_trees.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"

namespace {

// The only instance; ResetMechanicsObjects replaces it wholesale.
MechanicsObjects gObjects;

// Trees are always navigated in the case-insensitive order they were built in; while the
// name-case setting is ON a match must also agree byte for byte.
template <typename Record>
Record* SearchTree(Record* root, const char* name) {
  // A null name never matches anything.
  if (!name) return nullptr;
  const bool exact = GetSettings().nameCaseSensitive == kOn;
  for (Record* node = root; node;) {
    const int c = CompareNoCase(name, node->name);
    if (c == 0 && (!exact || std::strcmp(name, node->name) == 0)) return node;
    node = c < 0 ? node->left : node->right;
  }
  return nullptr;
}

// Returns the address of the null link where the search for the name ends. An equal name goes
// right, as SearchTree does after a case-only mismatch, so the record linked there is found again.
template <typename Record>
Record** FindLeafSlot(Record*& root, const char* name) {
  Record** slot = &root;
  while (*slot) slot = CompareNoCase(name, (*slot)->name) < 0 ? &(*slot)->left : &(*slot)->right;
  return slot;
}

// Null children are pushed and skipped on popping, which keeps the loop simple; an empty tree
// counts 0.
template <typename Record>
uint64_t CountTree(const Record* root) {
  // Iterative: names declared in sorted order make the tree a list.
  uint64_t count = 0;
  std::vector<const Record*> pending{root};
  while (!pending.empty()) {
    const Record* r = pending.back();
    pending.pop_back();
    if (!r) continue;
    ++count;
    pending.push_back(r->left);
    pending.push_back(r->right);
  }
  return count;
}

std::string Joined(const char* a, const char* b) { return std::string(a) + b; }

}  // namespace

MechanicsObjects& GetMechanicsObjects() { return gObjects; }

// The records themselves are not freed here; only the roots and the notice flags are reset.
void ResetMechanicsObjects() { gObjects = MechanicsObjects{}; }

// Placement new value-initialises every field to zero or null; the name is saved, so the caller's
// text need not outlive the record.
PointObject* NewPointObject(const char* name, uint8_t kind) {
  void* bytes = AllocatePersistentBytes(sizeof(PointObject));
  auto* point = new (bytes) PointObject{};
  point->name = SaveString(name);
  point->kind = kind;
  return point;
}

PointObject* FindOrCreatePoint(const char* name, bool findOnly, uint8_t kind) {
  // Any kind other than kObjectPoint selects the particle tree, and the record is then stored as a
  // particle.
  PointObject*& root = kind == kObjectPoint ? gObjects.points : gObjects.particles;
  if (PointObject* found = SearchTree(root, name)) return found;
  // findOnly or a null name stops before creating anything.
  if (findOnly || !name) return nullptr;
  PointObject* point = NewPointObject(name, kind == kObjectPoint ? kObjectPoint : kObjectParticle);
  *FindLeafSlot(root, point->name) = point;
  return point;
}

// A point shadows a particle of the same name.
PointObject* FindPointOrParticle(const char* name) {
  if (PointObject* point = SearchTree(gObjects.points, name)) return point;
  return SearchTree(gObjects.particles, name);
}

// A body shadows a frame of the same name.
FrameObject* FindBodyOrFrame(const char* name) {
  if (FrameObject* body = SearchTree(gObjects.bodies, name)) return body;
  return SearchTree(gObjects.frames, name);
}

PointObject* FindNamedObject(const char* name, PointObject* root) { return SearchTree(root, name); }
FrameObject* FindNamedObject(const char* name, FrameObject* root) { return SearchTree(root, name); }

FrameObject* FindObjectOrReport(const char* name, const char* command) {
  if (FrameObject* frame = FindBodyOrFrame(name)) return frame;
  if (command) {
    PrintMessage("797", {name, command});
  } else {
    PrintMessage("118", {name});
  }
  // A hint follows when the name is instead a point fixed in some frame.
  if (const PointObject* point = FindPointOrParticle(name); point && point->fixedIn) {
    PrintMessage("796", {name, point->fixedIn->name});
  }
  return nullptr;
}

PointObject* FindPointOrReport(const char* name, const char* command) {
  if (PointObject* point = FindPointOrParticle(name)) return point;
  if (command) {
    PrintMessage("210", {name, command});
  } else {
    PrintMessage("122", {name});
  }
  // A hint follows when the name is instead a frame or body; a missing origin or mass centre
  // prints as empty text.
  if (const FrameObject* frame = FindBodyOrFrame(name)) {
    const char* origin = frame->origin ? frame->origin->name : "";
    if (frame->kind == kObjectBody) {
      const char* centre = frame->massCentre ? frame->massCentre->name : "";
      PrintMessage("211", {origin, centre, frame->name});
    } else {
      PrintMessage("209", {origin, frame->name});
    }
  }
  return nullptr;
}

FrameObject* FindBodyByName(const char* name, const char* command) {
  if (FrameObject* body = SearchTree(gObjects.bodies, name)) return body;
  // The comma expressions print the message and then yield null.
  if (command) return PrintMessage("132", {name, command}), nullptr;
  return PrintMessage("133", {name}), nullptr;
}

// Basis vectors carry their frame's name, so the frame is found by the vector's name (body tree
// first).
FrameObject* FindFrameOfBasisVector(const Symbol& unitVector) { return FindBodyOrFrame(unitVector.name); }

PointObject* FindPointNamedBySymbol(const Symbol& symbol) { return FindPointOrParticle(symbol.name); }

bool SetPointFixedInFrame(PointObject& point, FrameObject& frame) {
  // A point already fixed in another frame is refused and left unchanged; fixing it again in the
  // same frame succeeds.
  if (point.fixedIn && point.fixedIn != &frame) return PrintMessage("113", {point.name}), false;
  point.fixedIn = &frame;
  return true;
}

FrameObject* GetRigidRootFrame(FrameObject& frame) {
  FrameObject* root = &frame;
  // Declarations only ever fix a new frame in an existing one, so the chain cannot close;
  // the step limit keeps a damaged chain from looping.
  for (uint64_t steps = 0; root->fixedIn && root->fixedIn != root && steps < (uint64_t{1} << 32); ++steps) {
    root = root->fixedIn;
  }
  return root;
}

uint64_t CountBodies() { return CountTree(gObjects.bodies); }
uint64_t CountNamedObjects(const PointObject* root) { return CountTree(root); }
uint64_t CountNamedObjects(const FrameObject* root) { return CountTree(root); }

// True exactly when the body tree has a root.
bool AnyBodyExists() { return gObjects.bodies != nullptr; }

// For example, text "W" and frame N give "W(N)  "; null text counts as empty.
void PrintObjectLabel(const char* text, const FrameObject* frame) {
  std::string label = text ? text : "";
  if (frame) label += Joined("(", frame->name) + ")";
  label += "  ";
  PutConsoleText(label);
}
