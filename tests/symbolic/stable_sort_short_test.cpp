// The short stable sort gives what std::stable_sort gives, element for element, for every
// length it sorts itself and beyond: with a proper order full of ties, and with a comparator
// that is no order at all (the simplifier's orders meet values that do not compare).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "symbolic/expr/stable_sort_short.h"

namespace {

struct Item {
  int key;
  int id;
  bool operator==(const Item&) const = default;
};

TEST(StableSortShortTest, GivesWhatTheStandardSortGives) {
  std::mt19937 random(12345);
  // A relation between ids that is neither transitive nor asymmetric in general.
  bool wild[32][32];
  for (auto& row : wild) {
    for (bool& cell : row) cell = random() % 3 == 0;
  }
  const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  const auto byWild = [&wild](const Item& a, const Item& b) { return wild[a.id][b.id]; };
  for (size_t n = 0; n <= 20; ++n) {
    for (int round = 0; round < 200; ++round) {
      std::vector<Item> items;
      for (size_t i = 0; i < n; ++i) items.push_back({static_cast<int>(random() % 4), static_cast<int>(i)});
      std::vector<Item> expected = items;
      std::vector<Item> got = items;
      std::stable_sort(expected.begin(), expected.end(), byKey);
      StableSortShort(got, byKey);
      ASSERT_EQ(got, expected) << "ordered by key, " << n << " items";
      expected = items;
      got = items;
      std::stable_sort(expected.begin(), expected.end(), byWild);
      StableSortShort(got, byWild);
      ASSERT_EQ(got, expected) << "no order, " << n << " items";
    }
  }
}

// Two runs in order merged give what the stable sort gives, ties kept in the order they came
// (equal keys in both runs, the first run's before the second's); anything with a third run
// is refused and left as it was. Random lengths, cut points and keys full of ties.
TEST(StableSortShortTest, TwoRunsMergeAsTheStandardSortSortsThem) {
  std::mt19937 random(8128);
  const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  std::vector<Item> buffer;
  int merged = 0, refused = 0;
  for (size_t n = 2; n <= 60; ++n) {
    for (int round = 0; round < 100; ++round) {
      // Two sorted runs of random keys, or (one round in four) keys in no order at all.
      const size_t cut = 1 + random() % (n - 1);
      std::vector<Item> items;
      for (size_t i = 0; i < n; ++i) items.push_back({static_cast<int>(random() % 6), static_cast<int>(i)});
      if (round % 4 != 0) {
        std::stable_sort(items.begin(), items.begin() + static_cast<long>(cut), byKey);
        std::stable_sort(items.begin() + static_cast<long>(cut), items.end(), byKey);
      }
      // Where the first run ends, as the caller finds it.
      size_t second = 0;
      for (size_t i = 1; i < n && second == 0; ++i) {
        if (byKey(items[i], items[i - 1])) second = i;
      }
      if (second == 0) continue;  // already in order
      std::vector<Item> expected = items;
      std::stable_sort(expected.begin(), expected.end(), byKey);
      std::vector<Item> got = items;
      if (MergeTwoRunsInOrder(got, second, byKey, buffer)) {
        ++merged;
        ASSERT_EQ(got, expected) << n << " items cut at " << second;
      } else {
        ++refused;
        ASSERT_EQ(got, items) << "a refused range is left as it was";
        bool third = false;
        for (size_t i = second + 1; i < n; ++i) third = third || byKey(items[i], items[i - 1]);
        ASSERT_TRUE(third) << "refused two runs, " << n << " items";
      }
    }
  }
  EXPECT_GT(merged, 3000);
  EXPECT_GT(refused, 500);
  std::vector<Item> one = {{1, 0}};
  EXPECT_FALSE(MergeTwoRunsInOrder(one, 0, byKey, buffer));
}

}  // namespace
