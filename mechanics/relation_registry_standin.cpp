// Stand-in for the relation registry: the four lists of registered pairs only.
#include "mechanics/relation_registry_standin.h"

#include <vector>

namespace {

// One list per filed kind; each list keeps its pairs in registration order.
struct RelationLists {
  std::vector<RelationPair> positions, rotations, angularVelocities, angularAccelerations;
};
RelationLists gRelations;

// Any letter other than 'O', '^', 'P' or 'R' gives null, which makes every function below do
// nothing or answer empty.
std::vector<RelationPair>* ListOf(char kind) {
  switch (kind) {
    case 'O': return &gRelations.positions;
    case '^': return &gRelations.rotations;
    case 'P': return &gRelations.angularVelocities;
    case 'R': return &gRelations.angularAccelerations;
    default: return nullptr;
  }
}

}  // namespace

void RegisterRelation(const char* first, const char* second, char kind) {
  std::vector<RelationPair>* list = ListOf(kind);
  if (!list || !first || !second) return;
  for (const RelationPair& p : *list) {
    // Names are compared as pointers, so equal texts at different addresses count as different
    // objects; (B, A) after (A, B) is a duplicate and adds nothing.
    if ((p.first == first && p.second == second) || (p.first == second && p.second == first)) return;
  }
  list->push_back({first, second});
}

size_t CountRelations(char kind) {
  const std::vector<RelationPair>* list = ListOf(kind);
  return list ? list->size() : 0;
}

RelationPair GetRelation(char kind, size_t i) {
  const std::vector<RelationPair>* list = ListOf(kind);
  return list && i < list->size() ? (*list)[i] : RelationPair{nullptr, nullptr};
}

// Assigning a fresh RelationLists empties all four lists at once.
void ResetRelationRegistry() { gRelations = RelationLists{}; }
