#include "symbolic/calculus/partial_record_index.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Stand-ins for records and Symbols: only their addresses are used as keys.
struct Dummy {
  char byte;
};

// Every pair added is found with what was stored in it, through many growths, beside pairs
// never added (the same chain with another variable, another chain with the same variable,
// a null variable).
TEST(PartialRecordIndex, FindsEveryAddedPairAndNothingElseThroughGrowth) {
  std::vector<Dummy> chains(300), variables(40);
  auto chain = [&](size_t i) { return reinterpret_cast<const PartialDerivativeRecord*>(&chains[i]); };
  auto variable = [&](size_t i) { return reinterpret_cast<const Symbol*>(&variables[i]); };
  auto record = [&](size_t i) { return reinterpret_cast<PartialDerivativeRecord*>(&chains[i]); };

  PartialRecordIndex index;
  std::map<std::pair<size_t, size_t>, PartialDerivativeRecord*> expected;
  for (size_t c = 0; c < chains.size(); c += 2) {
    for (size_t v = 0; v < variables.size(); v += 1 + c % 3) {
      PartialRecordPair& p = index.FindOrAdd(chain(c), variable(v));
      EXPECT_EQ(p.first, nullptr);
      p.first = record((c + v) % chains.size());
      expected[{c, v}] = p.first;
    }
  }
  EXPECT_EQ(index.size(), expected.size());
  for (size_t c = 0; c < chains.size(); ++c) {
    for (size_t v = 0; v < variables.size(); ++v) {
      const PartialRecordPair* p = index.Find(chain(c), variable(v));
      const auto it = expected.find({c, v});
      if (it == expected.end()) {
        EXPECT_EQ(p, nullptr) << c << " " << v;
      } else {
        ASSERT_NE(p, nullptr) << c << " " << v;
        EXPECT_EQ(p->first, it->second);
      }
    }
    EXPECT_EQ(index.Find(chain(c), nullptr), nullptr);
  }
  // Adding again gives the stored pair back, not a new one.
  index.FindOrAdd(chain(0), variable(0)).second = record(1);
  EXPECT_EQ(index.size(), expected.size());
  EXPECT_EQ(index.Find(chain(0), variable(0))->second, record(1));
  // A null variable is a key of its own.
  index.FindOrAdd(chain(1), nullptr).first = record(2);
  EXPECT_EQ(index.Find(chain(1), nullptr)->first, record(2));
  EXPECT_EQ(index.Find(chain(1), variable(0)), nullptr);

  // Cleared, the index keeps its table but holds nothing: no pair of before is found, and a
  // pair added again starts empty (chain 0 and variable 0 held two records).
  index.Clear();
  EXPECT_EQ(index.size(), 0u);
  for (const auto& [key, stored] : expected) EXPECT_EQ(index.Find(chain(key.first), variable(key.second)), nullptr);
  EXPECT_EQ(index.Find(chain(1), nullptr), nullptr);
  PartialRecordPair& again = index.FindOrAdd(chain(0), variable(0));
  EXPECT_EQ(again.first, nullptr);
  EXPECT_EQ(again.second, nullptr);
  again.first = record(3);
  EXPECT_EQ(index.Find(chain(0), variable(0))->first, record(3));
  EXPECT_EQ(index.size(), 1u);
  // Cleared with one pair in it, the table is made small again; filled again, it grows.
  index.Clear();
  EXPECT_EQ(index.Find(chain(0), variable(0)), nullptr);
  for (const auto& [key, stored] : expected) index.FindOrAdd(chain(key.first), variable(key.second)).first = stored;
  EXPECT_EQ(index.size(), expected.size());
  for (const auto& [key, stored] : expected) {
    const PartialRecordPair* p = index.Find(chain(key.first), variable(key.second));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->first, stored);
    EXPECT_EQ(p->second, nullptr);
  }
}

}  // namespace
