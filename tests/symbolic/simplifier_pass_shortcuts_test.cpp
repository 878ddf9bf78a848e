// The passes' cheap first looks at a term: a test of one node that turns a term away before
// the full test walks it must never turn away a term the full test accepts. Each shortcut is
// held against the general test over random terms of every shape it could meet, and the sums
// the number pass adds up are checked against their value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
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
    const std::string sum = RandomSumOfPool(pool, random, 4);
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

// The top-level terms of a token text.
std::vector<std::string> TopLevelTerms(const std::string& text) {
  std::vector<std::string> terms(1);
  int depth = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string token = text.substr(at, end - at);
    at = end + 1;
    if (token == "(") ++depth;
    if (token == ")") --depth;
    if (token == "+" && depth == 0) {
      terms.emplace_back();
      continue;
    }
    terms.back() += (terms.back().empty() ? "" : " ") + token;
  }
  return terms;
}

// A sum simplified is the same whatever order its terms come in. The terms of a settled sum
// dealt into two runs that each keep their order come to the sum pass as two runs in order,
// merged instead of sorted; the same terms shuffled go through the full sort. Random sums of
// monomials with like terms among them.
TEST_F(SimplifierShortcutTest, SumsSettleAlikeInEveryOrderOfTheirTerms) {
  const std::vector<std::string> pool = {"a",         "b * c",   "2 * x",     "-3 * y",    "x * y",     "k",
                                         "a ^ 2",     "-1 * b",  "0.5 * u",   "u * v * w", "z",         "4",
                                         "c * a ^ 2", "-2 * k",  "x ^ -1",    "sin ( x )", "( a + b ) * c"};
  std::mt19937 random(1729);
  int dealt = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::string sum;
    const int count = 2 + static_cast<int>(random() % 30);
    for (int t = 0; t < count; ++t) sum += (sum.empty() ? "" : " + ") + pool[random() % pool.size()];
    const std::string whole = Passes(sum);
    ASSERT_NE(whole, "(failed)") << sum;
    std::vector<std::string> terms = TopLevelTerms(whole);
    std::vector<std::string> shuffled = terms;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    auto join = [](const std::vector<std::string>& parts) {
      std::string joined;
      for (const std::string& part : parts) joined += (joined.empty() ? "" : " + ") + part;
      return joined;
    };
    EXPECT_EQ(Passes(join(shuffled)), whole) << join(shuffled);
    if (terms.size() < 3) continue;
    // Dealt at random into two runs, each in the settled order, the second put first.
    std::vector<std::string> first, second;
    for (const std::string& t : terms) (random() % 2 ? first : second).push_back(t);
    if (first.empty() || second.empty()) continue;
    ++dealt;
    EXPECT_EQ(Passes(join(second) + " + " + join(first)), whole) << join(second) << " + " << join(first);
  }
  EXPECT_GT(dealt, 100);
}

// Two ranges the keys and the walk call the same walk alike side by side: so a pair the
// side-by-side walk finds a difference in is turned away before either key is made, and that
// walk tells ranges apart exactly as the full comparison does. Factors of every make (names
// equal but for case, numbers, -0, NaN, powers, groups alike at first and different later,
// functions, a reference that lost its Symbol) against each other.
TEST_F(SimplifierShortcutTest, RangesTheSideBySideWalkTellsApartAreNotTheSame) {
  symbols.Make(kKindVariable, "A");
  const std::vector<std::string> pool = {
      "a",         "A",           "b",           "2",           "-0",        "0",
      "a ^ 2",     "A ^ 2",       "( a + b )",   "( A + b )",   "( a + b ) ^ 2", "sin ( a )",
      "sin ( A )", "k",           "x ^ y",       "cos ( a )",   "( b + a )", "i",
      "true",      "a1>",         "( a + b + c )", "( a + b + 2 * c )", "( a + b + 2 * c + d )", "a * b"};
  std::vector<std::pair<ExprNode*, ExprNode*>> ranges;
  for (const std::string& text : pool) {
    ExprNode* list = Build(text.c_str());
    ExprNode* last = list;
    while (last->next) last = last->next;
    ranges.push_back({list, last});
  }
  ExprNode* nan = NewNumberNode(NAN);
  ranges.push_back({nan, nan});
  ExprNode* lost = Build("y");
  lost->value.referent = nullptr;
  ranges.push_back({lost, lost});
  int same = 0;
  for (const auto& [f1, l1] : ranges) {
    for (const auto& [f2, l2] : ranges) {
      const bool differs = WalkFindsDifference(f1, l1, f2, l2);
      EXPECT_EQ(differs, CompareExpressions(f1, l1, f2, l2) != 0) << DumpExpression(f1) << " against " << DumpExpression(f2);
      if (SameWithKeys(f1, l1, ComputeExprKey(f1, l1), f2, l2, ComputeExprKey(f2, l2))) {
        ++same;
        EXPECT_FALSE(differs) << DumpExpression(f1) << " against " << DumpExpression(f2);
      }
    }
  }
  EXPECT_GT(same, static_cast<int>(ranges.size()));  // names equal but for case are the same
  // Ranges within longer lists (the nodes after them are not read).
  ExprNode* sum = Build("a + b + a + c");
  EXPECT_FALSE(WalkFindsDifference(sum, sum, sum->next->next->next->next, sum->next->next->next->next));
  EXPECT_TRUE(WalkFindsDifference(sum, sum->next->next, sum->next->next->next->next, nullptr));
}

// Factors common to every term come out, whatever else the terms hold (groups beside them,
// names equal but for case, powers to take the smallest of).
TEST_F(SimplifierShortcutTest, CommonFactorsComeOutBesideGroups) {
  symbols.Make(kKindVariable, "A");
  EXPECT_EQ(Passes("a * ( x + y ) + A * b"), "A * ( b + x + y )");
  EXPECT_EQ(Passes("a ^ 2 * ( x + y ) + a * b * ( x + y )"), "a * ( a + b ) * ( x + y )");
  EXPECT_EQ(Passes("k * ( u + v ) + k * w"), "k * ( u + v + w )");
}

// A product is the same whatever order its scalar factors come in, vectors kept in their
// written order behind them: random products of names, powers, groups and powers of groups
// (equal bases among them, merged; one or several longer bases, looked at only when there
// are two) with unit vectors, against the same factors shuffled.
TEST_F(SimplifierShortcutTest, ProductsSettleAlikeInEveryOrderOfTheirScalarFactors) {
  const std::vector<std::string> scalars = {"a",           "b",     "x ^ 2",   "x",         "( a + b )",
                                            "( a + b ) ^ 2", "k",   "2",       "( u + v )", "( u + v ) ^ -1",
                                            "sin ( x )",   "y ^ -1"};
  const std::vector<std::string> vectors = {"a1>", "a2>"};
  std::mt19937 random(5040);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<std::string> factors;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int f = 0; f < count; ++f) factors.push_back(scalars[random() % scalars.size()]);
    std::vector<std::string> tail;
    if (random() % 2) tail.push_back(vectors[random() % vectors.size()]);
    auto join = [&tail](const std::vector<std::string>& parts) {
      std::string product;
      for (const std::string& part : parts) product += (product.empty() ? "" : " * ") + part;
      for (const std::string& part : tail) product += " * " + part;
      return product;
    };
    const std::string once = Passes(join(factors));
    ASSERT_NE(once, "(failed)") << join(factors);
    std::vector<std::string> shuffled = factors;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    EXPECT_EQ(Passes(join(shuffled)), once) << join(shuffled) << " against " << join(factors);
    EXPECT_EQ(Passes(once), once) << "not settled: " << join(factors);
  }
  EXPECT_EQ(Passes("( a + b ) * x * ( a + b )"), "x * ( a + b ) ^ 2");
}

// A factor holding a vector is never taken out of a sum, though every term has it (nor is
// anything out of a sum that holds vectors); in a scalar sum the common factors come out,
// groups among them.
TEST_F(SimplifierShortcutTest, FactorsHoldingVectorsStayInTheirTerms) {
  EXPECT_EQ(Passes("x * a1> + y * a1>"), "x * a1> + y * a1>");
  EXPECT_EQ(Passes("k * x * a1> + k * y * a1>"), "k * x * a1> + k * y * a1>");
  EXPECT_EQ(Passes("k * ( x + a1> ) + k * ( x + a1> ) * y"), "k * ( x + a1> ) + k * y * ( x + a1> )");
  EXPECT_EQ(Passes("k * x * ( u + v ) + k * y * ( u + v )"), "k * ( u + v ) * ( x + y )");
}

// The walk for the lowest operator reads the terms' leading coefficients as splitting the
// list into terms does: random lists of terms with written and unwritten numbers, lone
// numbers, powers of numbers, groups, quotients and a times token that ends the list.
TEST_F(SimplifierShortcutTest, TheOperatorWalkReadsTheCoefficientsTheSplitReads) {
  const std::vector<std::string> pool = {"2 * x",   "x",          "-3",        "0.5 * ( a + b )", "4 ^ x",
                                         "-1 * y",  "( a + b )",  "1e-06 * a", "7",               "2 / x",
                                         "-0 * b",  "sin ( 2 )",  "3 * 2",     "-2.5 * x ^ 2",    "( 2 ) * y"};
  std::mt19937 random(31337);
  for (int trial = 0; trial < 500; ++trial) {
    std::string sum;
    const int terms = 1 + static_cast<int>(random() % 6);
    for (int t = 0; t < terms; ++t) sum += (sum.empty() ? "" : " + ") + pool[random() % pool.size()];
    if (trial % 7 == 0) sum += " *";
    ExprNode* list = Build(sum.c_str());
    ASSERT_NE(list, nullptr) << sum;
    ExprNode* lastA = nullptr;
    ExprNode* lastB = nullptr;
    TopLevelCoefficients read;
    EXPECT_EQ(FindLowestTopLevelOperatorAndCoefficients(list, &lastA, &read), FindLowestTopLevelOperator(list, &lastB))
        << sum;
    EXPECT_EQ(lastA, lastB) << sum;
    ASSERT_TRUE(read.complete) << sum;
    std::vector<TermSpan> split;
    SplitTopLevelTerms(list, split);
    TopLevelCoefficients expected;
    for (const TermSpan& t : split) {
      const double c = TermCoefficient(t, nullptr);
      expected.anyPositive = expected.anyPositive || c > 0;
      if (std::fabs(c) < expected.smallestMagnitude) {
        expected.smallestMagnitude = std::fabs(c);
        expected.smallest = c;
      }
    }
    EXPECT_EQ(read.anyPositive, expected.anyPositive) << sum;
    EXPECT_EQ(read.smallestMagnitude, expected.smallestMagnitude) << sum;
    EXPECT_EQ(read.smallest, expected.smallest) << sum;
    EXPECT_EQ(std::signbit(read.smallest), std::signbit(expected.smallest)) << sum;
  }
  // An unclosed group: the walk does not claim to know the terms.
  ExprNode* open = Build("2 * x + 3 * y");
  open->next->next->kind = kNodeOpen;  // 2 * ( + 3 * y, never closed
  open->next->next->value.partner = nullptr;
  TopLevelCoefficients read;
  FindLowestTopLevelOperatorAndCoefficients(open, nullptr, &read);
  EXPECT_FALSE(read.complete);
}

// Numbers taken out of a sum in a product, and the sums they stay in.
TEST_F(SimplifierShortcutTest, ACommonCoefficientLeavesASumInAProduct) {
  EXPECT_EQ(Passes("x * ( 2 * a + 4 * b )"), "2 * x * ( a + 2 * b )");
  EXPECT_EQ(Passes("x * ( -2 * a + -4 * b )"), "-2 * x * ( a + 2 * b )");
  EXPECT_EQ(Passes("x * ( a + 4 * b )"), "x * ( a + 4 * b )");
  EXPECT_EQ(Passes("x * ( -1 * a + 4 * b )"), "-1 * x * ( a + -4 * b )");
  EXPECT_EQ(Passes("x * ( 1e-06 * a + 4 * b )"), "x * ( 1e-06 * a + 4 * b )");
}

}  // namespace
