// The relation path search on random graphs with closed loops and unjoined parts: the path
// found is the one a plain iterative-deepening search over the pairs (written here, in list
// order, direct link to the goal first) finds, and names that no chain joins have none.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "mechanics/relations/relation_registry.h"

namespace {

// Iterative-deepening reference search. A path entry of k+1 means pair k is walked first to
// second, and -(k+1) means second to first. The offset of one keeps pair 0 signed. `used` marks
// pairs already on the path so that no pair is walked twice.
struct Reference {
  const std::vector<RelationPair>& pairs;
  const char* goal;
  size_t limit = 0;
  std::vector<long> path;
  std::vector<bool> used;

  // Direct links from x to the goal are tried first, in list order and in either direction, and
  // return at once. Only then is each unused pair touching x entered and searched from its other
  // end. A failed branch clears its mark and path entry before the next pair is tried.
  bool Search(const char* x, size_t depth) {
    for (size_t k = 0; k < pairs.size(); ++k) {
      if (used[k]) continue;
      if (pairs[k].first == x && pairs[k].second == goal) return path.push_back(long(k) + 1), true;
      if (pairs[k].second == x && pairs[k].first == goal) return path.push_back(-long(k) - 1), true;
    }
    // Caps the path at `limit` links: with limit 1 the check fails at depth 0, so only a direct
    // link is found; with limit 2 one step is taken and then a direct link.
    if (depth + 1 >= limit) return false;
    for (size_t k = 0; k < pairs.size(); ++k) {
      if (used[k] || (pairs[k].first != x && pairs[k].second != x)) continue;
      const bool forward = pairs[k].first == x;
      used[k] = true;
      path.push_back(forward ? long(k) + 1 : -long(k) - 1);
      if (Search(forward ? pairs[k].second : pairs[k].first, depth + 1)) return true;
      used[k] = false;
      path.pop_back();
    }
    return false;
  }
  std::vector<long> Find(const char* from) {
    // Each limit restarts from an empty path. The first limit that succeeds gives a shortest path,
    // and no path can use more links than there are pairs. An empty result means no chain joins
    // the names, which is also the case with an empty list.
    for (limit = 1; limit <= pairs.size(); ++limit) {
      path.clear();
      used.assign(pairs.size(), false);
      if (Search(from, 0)) return path;
    }
    return {};
  }
};

TEST(RelationPathTest, ShortestPathAsTheDeepeningSearchFindsItAndNoneBetweenUnjoinedParts) {
  std::mt19937 rng(103);
  for (int graph = 0; graph < 60; ++graph) {
    ResetRelationRegistry();
    std::deque<std::string> storage;
    std::vector<const char*> names;
    // Graphs of 3 to 8 names.
    const int n = 3 + graph % 6;
    for (int i = 0; i < n; ++i) {
      storage.push_back("O" + std::to_string(i));
      names.push_back(storage.back().c_str());
    }
    // Two parts: names below the cut and above it are never joined.
    const int cut = graph % 3 == 0 ? n : n / 2 + 1;
    std::uniform_int_distribution<int> pick(0, n - 1);
    // Of the 2n random tries, self-links and links across the cut are skipped, so a graph may get
    // fewer pairs; repeated pairs are still passed to the registry.
    for (int e = 0; e < 2 * n; ++e) {
      const int i = pick(rng), j = pick(rng);
      if (i == j || (i < cut) != (j < cut)) continue;
      RegisterRelation(names[i], names[j], 'O');
    }
    // The list is read once, after all registrations, so the reference search sees the same pairs
    // in the same order.
    const std::vector<RelationPair> pairs = *GetRelationList('O');
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (i == j) continue;
        Reference reference{pairs, names[j], 0, {}, {}};
        const std::vector<long> expected = reference.Find(names[i]);
        const std::vector<RelationLink> got = FindRelationPath(names[i], names[j], 'O', false);
        // Equal sizes also cover the case with no path, where both are empty.
        ASSERT_EQ(got.size(), expected.size()) << "graph " << graph << " from " << i << " to " << j;
        if ((i < cut) != (j < cut)) {
          EXPECT_TRUE(got.empty());
        }
        const char* at = names[i];
        for (size_t k = 0; k < got.size(); ++k) {
          const long entry = expected[k];
          // The entry's absolute value minus one is the pair's index, and its sign gives the
          // direction.
          const RelationPair& p = pairs[size_t(entry > 0 ? entry : -entry) - 1];
          EXPECT_EQ(got[k].pair.first, p.first);
          EXPECT_EQ(got[k].pair.second, p.second);
          EXPECT_EQ(got[k].forward, entry > 0);
          // Each link must start where the previous one ended.
          EXPECT_EQ(got[k].from, at);
          at = got[k].to;
        }
        if (!got.empty()) {
          EXPECT_EQ(at, names[j]);
        }
      }
    }
  }
  ResetRelationRegistry();
}

}  // namespace
