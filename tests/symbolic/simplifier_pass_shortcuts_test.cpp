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

}  // namespace
