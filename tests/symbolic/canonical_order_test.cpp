// The canonical order of factors and terms: however a product or a sum is written, it
// simplifies to one normal form, and that form is settled (simplifying it again changes
// nothing). The passes leave lists that are already in order as they are without sorting
// them, so both the lists that come in order and those that do not are tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "simplifier_fixture.h"

namespace {

using CanonicalOrderTest = SimplifierTest;

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// Random products of numbers, names (some declared positive or negative), powers, functions and
// at most one unit vector (vectors keep their written order), each simplified in several
// orders of its factors.
TEST_F(CanonicalOrderTest, EveryOrderOfAProductSimplifiesToOneSettledForm) {
  const std::vector<std::string> pool = {"2",       "-3",          "0.5",     "a",         "b",
                                         "x",       "y",           "k",       "p",         "n",
                                         "x ^ 2",   "y ^ -1",      "b ^ -2",  "z ^ 0.5",   "sin ( x )",
                                         "cos ( x )", "( a + b )", "( u + -1 * v )", "a1>", "x"};
  std::mt19937 random(7101);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<std::string> factors;
    const int count = 2 + static_cast<int>(random() % 6);
    bool vector = false;
    while (static_cast<int>(factors.size()) < count) {
      const std::string& f = pool[random() % pool.size()];
      if (f == "a1>") {
        if (vector) continue;
        vector = true;
      }
      factors.push_back(f);
    }
    const std::string first = SimplifyTwice(Join(factors, " * ").c_str());
    ASSERT_NE(first, "(failed)") << Join(factors, " * ");
    for (int order = 0; order < 6; ++order) {
      std::shuffle(factors.begin(), factors.end(), random);
      EXPECT_EQ(SimplifyTwice(Join(factors, " * ").c_str()), first) << Join(factors, " * ");
    }
  }
}

// Random sums of such products with like terms among them, in several orders of their terms.
TEST_F(CanonicalOrderTest, EveryOrderOfASumSimplifiesToOneSettledForm) {
  const std::vector<std::string> pool = {"1",         "-2",          "x",           "2 * x",
                                         "-1 * x",    "x * y",       "3 * y * x",   "a * b ^ 2",
                                         "-0.5 * b ^ 2 * a", "k * p",  "n * sin ( x )", "cos ( x ) * y",
                                         "z ^ -1",    "4 * z ^ -1",  "u * v * w",   "w * u * -1 * v"};
  std::mt19937 random(7102);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<std::string> terms;
    const int count = 2 + static_cast<int>(random() % 16);  // past the short sort's limit too
    while (static_cast<int>(terms.size()) < count) terms.push_back(pool[random() % pool.size()]);
    const std::string first = SimplifyTwice(Join(terms, " + ").c_str());
    ASSERT_NE(first, "(failed)") << Join(terms, " + ");
    for (int order = 0; order < 6; ++order) {
      std::shuffle(terms.begin(), terms.end(), random);
      EXPECT_EQ(SimplifyTwice(Join(terms, " + ").c_str()), first) << Join(terms, " + ");
    }
  }
}

}  // namespace
