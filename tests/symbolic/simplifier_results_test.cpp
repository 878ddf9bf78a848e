// The memory of whole simplifications: a list met again at the start of a sweep is handed the
// result its first simplification gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "simplifier_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

namespace {

using SimplifierResultsTest = SimplifierTest;

void ForgetEverything() {
  SimplifierState& state = GetSimplifierState();
  state.results.Clear();
  state.memo.Clear();
  state.memo.ClearLasting();
}

// A random sum of products whose factors are names, numbers, powers, functions and groups of
// such sums, written out with its terms and factors in an order of the caller's choosing.
struct Sum;
struct Factor {
  std::string atom;          // empty: a group
  std::vector<Sum> group;    // one sum when a group
  std::string power;         // " ^ 2" or empty
};
struct Term {
  std::vector<Factor> factors;
};
struct Sum {
  std::vector<Term> terms;
};

Sum RandomSum(std::mt19937& random, int depth) {
  static const std::vector<std::string> atoms = {"a", "b", "c", "x", "y", "k", "2", "0.5", "-1", "sin ( x )",
                                                 "cos ( x )", "u", "v", "3"};
  Sum s;
  const int terms = 1 + static_cast<int>(random() % 4);
  for (int t = 0; t < terms; ++t) {
    Term term;
    const int factors = 1 + static_cast<int>(random() % 3);
    for (int f = 0; f < factors; ++f) {
      Factor factor;
      if (depth > 0 && random() % 3 == 0) {
        factor.group.push_back(RandomSum(random, depth - 1));
      } else {
        factor.atom = atoms[random() % atoms.size()];
      }
      if (random() % 5 == 0) factor.power = " ^ 2";
      term.factors.push_back(factor);
    }
    s.terms.push_back(term);
  }
  return s;
}

std::string Write(const Sum& s, std::mt19937* shuffle);

std::string Write(const Factor& f, std::mt19937* shuffle) {
  const std::string base = f.atom.empty() ? "( " + Write(f.group.front(), shuffle) + " )" : f.atom;
  return f.power.empty() ? base : (f.atom.find(' ') != std::string::npos ? "( " + base + " )" : base) + f.power;
}

std::string Write(const Sum& s, std::mt19937* shuffle) {
  std::vector<std::string> terms;
  for (const Term& t : s.terms) {
    std::vector<std::string> factors;
    for (const Factor& f : t.factors) factors.push_back(Write(f, shuffle));
    if (shuffle) std::shuffle(factors.begin(), factors.end(), *shuffle);
    std::string text;
    for (const std::string& f : factors) text += (text.empty() ? "" : " * ") + f;
    terms.push_back(text);
  }
  if (shuffle) std::shuffle(terms.begin(), terms.end(), *shuffle);
  std::string text;
  for (const std::string& t : terms) text += (text.empty() ? "" : " + ") + t;
  return text;
}

// Sums written with their terms and factors in several orders meet each other's lists after a
// sweep or two, and are handed the remembered results: each must be what a simplifier with
// nothing remembered gives for it.
TEST_F(SimplifierResultsTest, CommutedSumsSimplifyAsAFreshSimplifierDoes) {
  std::mt19937 random(4242);
  for (int trial = 0; trial < 60; ++trial) {
    const Sum sum = RandomSum(random, 2);
    std::vector<std::string> orders{Write(sum, nullptr)};
    for (int k = 0; k < 3; ++k) orders.push_back(Write(sum, &random));
    std::vector<std::string> remembered;
    for (const std::string& text : orders) remembered.push_back(Simplify(text.c_str()));
    for (size_t k = 0; k < orders.size(); ++k) {
      ForgetEverything();
      EXPECT_EQ(Simplify(orders[k].c_str()), remembered[k]) << orders[k];
    }
  }
}

TEST_F(SimplifierResultsTest, AResultIsRememberedForTheCommandAndHandedOutWithinTheLimits) {
  SimplifierState& state = GetSimplifierState();
  const char* nested = "( ( ( ( a + b ) * c + d ) * x + u ) * y + v ) * w";
  const std::string result = Simplify(nested);
  ASSERT_NE(result, "(failed)");
  SimplifierResults::Known known;
  ExprNode* found = state.results.Find(state.memo.DigestOf(Build(nested), state), &known);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(DumpExpression(found), result);
  EXPECT_GE(known.sweeps, 2u);
  EXPECT_GE(known.nested, 3u);
  // Where its nesting would pass the depth limit, the list is simplified again, which reports
  // the depth, as a simplifier that remembers nothing does.
  state.depthLimit = 2;
  EXPECT_EQ(Simplify(nested), "(failed)");
  state.depthLimit = 300;
  EXPECT_EQ(Simplify(nested), result);
  // Another command remembers nothing of this one.
  ResetCommandScratch();
  EXPECT_EQ(state.results.Find(state.memo.DigestOf(Build(nested), state), &known), nullptr);
  EXPECT_EQ(Simplify(nested), result);
}

TEST_F(SimplifierResultsTest, ASimplificationThatAskedForAMessageIsNotRemembered) {
  SimplifierState& state = GetSimplifierState();
  // The arc sine of a number beyond 1 has no real value: the simplification notes it.
  const char* outside = "x * asin ( 2 ) + x * y + y * x";
  const uint64_t before = GetMessageState().printRequests;
  const std::string result = Simplify(outside);
  ASSERT_NE(result, "(failed)");
  EXPECT_GT(GetMessageState().printRequests, before);
  SimplifierResults::Known known;
  EXPECT_EQ(state.results.Find(state.memo.DigestOf(Build(outside), state), &known), nullptr);
  const char* quiet = "x * y + y * x";
  Simplify(quiet);
  EXPECT_NE(state.results.Find(state.memo.DigestOf(Build(quiet), state), &known), nullptr);
}

TEST_F(SimplifierResultsTest, CheckedBuildsStopAtARememberedResultThatDiffers) {
#ifndef KINETRA_CHECKED_MEMO
  GTEST_SKIP() << "remembered results are simplified again in the tests' build only";
#endif
  SimplifierState& state = GetSimplifierState();
  const ListDigest digest = state.memo.DigestOf(Build("a * ( x + x )"), state);
  const uint32_t sweeps = 2;
  state.results.Add(&digest, &sweeps, 1, Build("y"), 0);
  EXPECT_DEATH(Simplify("a * ( x + x )"), "Simplifier memory check failed: a remembered result differs");
}

}  // namespace
