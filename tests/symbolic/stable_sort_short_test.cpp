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

}  // namespace
