#include "mechanics/relations/relation_registry.h"

#include <deque>
#include <unordered_map>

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

// The number of links from each name to the goal (breadth first over the pairs, either
// way); names that no chain joins to the goal are missing.
std::unordered_map<const char*, size_t> DistancesToGoal(const std::vector<RelationPair>& pairs, const char* goal) {
  std::unordered_map<const char*, std::vector<const char*>> neighbours;
  for (const RelationPair& p : pairs) {
    neighbours[p.first].push_back(p.second);
    neighbours[p.second].push_back(p.first);
  }
  std::unordered_map<const char*, size_t> distance{{goal, 0}};
  std::deque<const char*> queue{goal};
  while (!queue.empty()) {
    const char* x = queue.front();
    queue.pop_front();
    const size_t next = distance[x] + 1;
    for (const char* y : neighbours[x]) {
      if (distance.emplace(y, next).second) queue.push_back(y);
    }
  }
  return distance;
}

// The depth-limited search. path holds signed link numbers: +(k+1) for pair k traversed
// forwards, -(k+1) backwards. With the distances to the goal known, a link is followed only
// when the goal can still be reached within the limit from where it leads, so the search
// never backs out of a dead end: it finds, in time linear in the path's length times the
// number of pairs, the same path as a plain deepening search, which in graphs of closed
// loops (or with no path at all) takes time exponential in their number.
class PathSearch {
 public:
  PathSearch(const std::vector<RelationPair>& pairs, const char* goal,
             const std::unordered_map<const char*, size_t>& distance)
      : pairs_(pairs), goal_(goal), distance_(distance) {}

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
      const auto reach = distance_.find(next);
      if (reach == distance_.end() || depth + 1 + reach->second > limit_) continue;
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
  const std::unordered_map<const char*, size_t>& distance_;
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
  const std::unordered_map<const char*, size_t> distance = DistancesToGoal(pairs, to);
  const auto shortest = distance.find(from);
  if (shortest == distance.end()) return links;
  PathSearch search(pairs, to, distance);
  // Every path is at least as long as the shortest; the first length tried is that one.
  for (size_t limit = shortest->second; limit <= pairs.size(); ++limit) {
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
