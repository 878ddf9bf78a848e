// The passes' cheap first looks at a term: a test of one node that turns a term away before
// the full test walks it must never turn away a term the full test accepts. Each shortcut is
// held against the general test over random terms of every shape it could meet, and the sums
// the number pass adds up are checked against their value.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

class SimplifierShortcutTest : public SimplifierTest {
 protected:
  std::string Passes(const std::string& tokens) {
    ExprNode* list = Build(tokens.c_str());
    if (!list || !ConvertDivisionToPowers(list)) return "(failed)";
    ExprNode* result = SimplifyExpression(list);
    return result ? DumpExpression(result) : "(failed)";
  }
};

// Random sums of terms built from the pieces an imaginary coefficient is made of (i, numbers,
// names, groups holding i, powers of i) in every order: every term the general test reads an
// imaginary coefficient from passes the last-node test, and the terms the last-node test
// turns away are exactly those that do not end with i.
TEST_F(SimplifierShortcutTest, ATermTheLastNodeTurnsAwayHasNoImaginaryCoefficient) {
  const std::vector<std::string> pool = {"i",         "2",           "-3.5",      "x",   "( 1 + i )",
                                         "( 2 * i )", "i ^ 2",       "0",         "k",   "( x + i )",
                                         "true",      "sin ( i )",   "-1",        "i ^ x"};
  std::mt19937 random(4711);
  int accepted = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::string sum;
    const int terms = 1 + static_cast<int>(random() % 4);
    for (int t = 0; t < terms; ++t) {
      if (t > 0) sum += " + ";
      const int factors = 1 + static_cast<int>(random() % 3);
      for (int f = 0; f < factors; ++f) {
        if (f > 0) sum += " * ";
        sum += pool[random() % pool.size()];
      }
    }
    ExprNode* list = Build(sum.c_str());
    ASSERT_NE(list, nullptr) << sum;
    std::vector<TermSpan> split;
    SplitTopLevelTerms(list, split);
    for (const TermSpan& t : split) {
      double b = 0.0;
      const bool general = GetImaginaryCoefficient(t.first, t.last, &b);
      if (general) {
        ++accepted;
        EXPECT_TRUE(MayBeImaginaryTerm(t)) << "term of " << sum;
      }
      EXPECT_EQ(MayBeImaginaryTerm(t), IsImaginaryUnitNode(t.last)) << "term of " << sum;
    }
  }
  EXPECT_GT(accepted, 20);  // the class holds many terms with an imaginary coefficient
}

// The imaginary terms of a sum are added into the first of them, the others left as they
// are: random coefficients against their sum computed here.
TEST_F(SimplifierShortcutTest, ImaginaryTermsAddUpToTheirSum) {
  std::mt19937 random(1618);
  for (int trial = 0; trial < 60; ++trial) {
    const int count = 2 + static_cast<int>(random() % 4);
    std::string sum = "x";
    int total = 0;
    for (int k = 0; k < count; ++k) {
      const int c = 1 + static_cast<int>(random() % 9);
      total += c;
      sum += " + " + std::to_string(c) + " * i";
    }
    // The sum of the coefficients, beside x (on either side: the order of the two terms is
    // the canonical order's business).
    const std::string term = std::to_string(total) + " * i";
    const std::string result = Passes(sum);
    EXPECT_TRUE(result == "x + " + term || result == term + " + x") << sum << " gave " << result;
  }
  EXPECT_EQ(Passes("i + x + i"), "2 * i + x");
  EXPECT_EQ(Passes("2 * i + 3 + -2 * i"), "3");
}

// Random products of single names and numbers, with repeats and in any order, against the
// normal form built here: the numbers multiplied into one leading coefficient, the names in
// alphabetical order with a repeated name raised to its count (the powers, longer, after the
// single names). Terms whose names come
// strictly in order skip the merge and the sort; the others go through both (checked builds
// run the skipped steps on a copy as well).
TEST_F(SimplifierShortcutTest, ProductsOfSingleNodesAgreeWithTheirNormalForm) {
  const std::vector<std::string> names = {"a", "b", "c", "u", "x", "y", "z"};
  const std::vector<int> numbers = {2, 3, -1, 5};
  std::mt19937 random(2024);
  for (int trial = 0; trial < 300; ++trial) {
    std::string product;
    int coefficient = 1;
    int counts[7] = {};
    const int factors = 1 + static_cast<int>(random() % 6);
    for (int f = 0; f < factors; ++f) {
      if (f > 0) product += " * ";
      if (random() % 4 == 0) {
        const int n = numbers[random() % numbers.size()];
        coefficient *= n;
        product += std::to_string(n);
      } else {
        const size_t k = random() % names.size();
        ++counts[k];
        product += names[k];
      }
    }
    std::string expected;
    auto append = [&expected](const std::string& factor) {
      if (!expected.empty()) expected += " * ";
      expected += factor;
    };
    bool anyName = false;
    for (int count : counts) anyName = anyName || count > 0;
    if (coefficient != 1 || !anyName) append(std::to_string(coefficient));
    // The shorter factors first: the single names, then the powers, each by name.
    for (size_t k = 0; k < names.size(); ++k) {
      if (counts[k] == 1) append(names[k]);
    }
    for (size_t k = 0; k < names.size(); ++k) {
      if (counts[k] > 1) append(names[k] + " ^ " + std::to_string(counts[k]));
    }
    EXPECT_EQ(Passes(product), expected) << product;
  }
}

// Neighbours that compare equal are not strictly in order: names equal but for case merge,
// as do a name and itself beside it, also with a unit vector after them.
TEST_F(SimplifierShortcutTest, EqualNeighboursStillMerge) {
  symbols.Make(kKindVariable, "A");
  EXPECT_EQ(Passes("a * A"), "a ^ 2");
  EXPECT_EQ(Passes("b * a * A"), "b * a ^ 2");
  EXPECT_EQ(Passes("a * a * a1>"), "a ^ 2 * a1>");
  EXPECT_EQ(Passes("a * b * a1>"), "a * b * a1>");
}

}  // namespace
