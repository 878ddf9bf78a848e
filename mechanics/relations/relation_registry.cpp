#include "mechanics/relations/relation_registry.h"

namespace {

struct RelationLists {
  std::vector<RelationPair> positions, rotations, angularVelocities, angularAccelerations;
};
RelationLists gRelations;

std::vector<RelationPair>* ListOf(char kind) {
  switch (kind) {
    case 'O': return &gRelations.positions;
    case '^': return &gRelations.rotations;
    case 'P': return &gRelations.angularVelocities;
    case 'R': return &gRelations.angularAccelerations;
    default: return nullptr;
  }
}

bool Mentions(const std::vector<RelationPair>& pairs, const char* name) {
  for (const RelationPair& p : pairs) {
    if (p.first == name || p.second == name) return true;
  }
  return false;
}

// The depth-limited search of one deepening round. path holds signed link numbers: +(k+1)
// for pair k traversed forwards, -(k+1) backwards.
class PathSearch {
 public:
  PathSearch(const std::vector<RelationPair>& pairs, const char* goal) : pairs_(pairs), goal_(goal) {}

  bool Run(const char* from, size_t limit) {
    path_.clear();
    used_.assign(pairs_.size(), false);
    limit_ = limit;
    return Search(from, 0);
  }
  const std::vector<long>& Path() const { return path_; }

 private:
  bool Search(const char* x, size_t depth) {
    for (size_t k = 0; k < pairs_.size(); ++k) {
      if (used_[k]) continue;
      if (pairs_[k].first == x && pairs_[k].second == goal_) return Take(k, true), true;
      if (pairs_[k].second == x && pairs_[k].first == goal_) return Take(k, false), true;
    }
    if (depth + 1 >= limit_) return false;
    for (size_t k = 0; k < pairs_.size(); ++k) {
      if (used_[k]) continue;
      const char* next = nullptr;
      bool forward = true;
      if (pairs_[k].first == x) {
        next = pairs_[k].second;
      } else if (pairs_[k].second == x) {
        next = pairs_[k].first;
        forward = false;
      } else {
        continue;
      }
      Take(k, forward);
      if (Search(next, depth + 1)) return true;
      used_[k] = false;
      path_.pop_back();
    }
    return false;
  }
  void Take(size_t k, bool forward) {
    used_[k] = true;
    path_.push_back(forward ? static_cast<long>(k + 1) : -static_cast<long>(k + 1));
  }

  const std::vector<RelationPair>& pairs_;
  const char* goal_;
  size_t limit_ = 0;
  std::vector<long> path_;
  std::vector<bool> used_;
};

}  // namespace

void RegisterRelation(const char* first, const char* second, char kind) {
  std::vector<RelationPair>* list = ListOf(kind);
  if (!list || !first || !second) return;
  for (const RelationPair& p : *list) {
    if ((p.first == first && p.second == second) || (p.first == second && p.second == first)) return;
  }
  list->push_back({first, second, kind});
}

size_t CountRelations(char kind) {
  const std::vector<RelationPair>* list = ListOf(kind);
  return list ? list->size() : 0;
}

RelationPair GetRelation(char kind, size_t i) {
  const std::vector<RelationPair>* list = ListOf(kind);
  return list && i < list->size() ? (*list)[i] : RelationPair{nullptr, nullptr, 0};
}

const std::vector<RelationPair>* GetRelationList(char kind) { return ListOf(kind); }

void ResetRelationRegistry() { gRelations = RelationLists{}; }

std::vector<RelationLink> FindRelationPath(const char* from, const char* to, char kind, bool rotationFallback) {
  std::vector<RelationLink> links;
  const std::vector<RelationPair>* list = ListOf(kind);
  if (!list || !from || !to || from == to) return links;
  // The candidates are copied once into a flat array.
  std::vector<RelationPair> pairs(*list);
  if (rotationFallback) pairs.insert(pairs.end(), gRelations.rotations.begin(), gRelations.rotations.end());
  if (!Mentions(pairs, from) || !Mentions(pairs, to)) return links;
  PathSearch search(pairs, to);
  for (size_t limit = 1; limit <= pairs.size(); ++limit) {
    if (!search.Run(from, limit)) continue;
    const char* at = from;
    for (long entry : search.Path()) {
      const bool forward = entry > 0;
      const RelationPair& p = pairs[static_cast<size_t>(forward ? entry : -entry) - 1];
      const char* next = forward ? p.second : p.first;
      links.push_back({p, forward, at, next});
      at = next;
    }
    break;
  }
  return links;
}

bool HasRelationPath(const char* from, const char* to, char kind) {
  return !FindRelationPath(from, to, kind, false).empty();
}

size_t FindRelationPathLength(const char* from, const char* to, char kind) {
  return FindRelationPath(from, to, kind, false).size();
}
