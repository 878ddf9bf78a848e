// The simplifier's shortcuts for lists that give a step nothing to do: a census of the list
// (no power outside the groups, no name AutoZee made raised to a power, no group or function
// among a term's factors) lets a step go by, and single nodes are ordered without walking
// them as ranges. Each shortcut must give what the full step gives; checked builds also run
// every skipped step on a copy and stop at any difference.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

class SimplifierCensusTest : public SimplifierTest {
 protected:
  void SetUp() override {
    SimplifierTest::SetUp();
    // z1 = cos(x) and z2 = sin(x) as AutoZee makes them; z3 is an ordinary name.
    MakeZee("z1", "cos ( x )");
    MakeZee("z2", "sin ( x )");
    symbols.Make(kKindVariable, "z3");
  }
  void MakeZee(const char* name, const char* value) {
    Symbol* z = symbols.Make(kKindVariable, name);
    z->value.expr = Build(value);
    z->zeeMadeValue = 1;
  }
  // Simplified as AutoZee's coefficients are, without writing the names' values out.
  std::string Passes(const char* tokens) {
    ExprNode* list = Build(tokens);
    if (!list || !ConvertDivisionToPowers(list)) return "(failed)";
    ExprNode* result = SimplifyExpression(list);
    return result ? DumpExpression(result) : "(failed)";
  }
};

// Every pair of single nodes of the kinds the factors of a term hold is ordered as the
// general comparison of the two one-node ranges orders it.
TEST_F(SimplifierCensusTest, SingleNodesCompareAsTheirOneNodeRanges) {
  symbols.Make(kKindVariable, "A");  // equal to a, names ignoring case
  symbols.Make(kKindVariable, "X")->rows = 1;
  std::vector<ExprNode*> nodes;
  for (const char* t : {"2", "-3", "0.5", "0", "-0", "a", "A", "b", "x", "X", "k", "p", "n", "i", "true",
                        "false", "a1>", "a2>", "z1", "z2", "z3"}) {
    nodes.push_back(Build(t));
  }
  nodes.push_back(NewNumberNode(NAN));
  ExprNode* lost = Build("y");
  lost->value.referent = nullptr;  // a reference that lost its Symbol
  nodes.push_back(lost);
  for (ExprNode* a : nodes) {
    for (ExprNode* b : nodes) {
      EXPECT_EQ(CompareSingleNodes(a, b), CompareExpressions(a, a, b, b))
          << DumpExpression(a) << " against " << DumpExpression(b);
    }
  }
}

// Where the census lets a step go by and where it does not, the identities still apply.
TEST_F(SimplifierCensusTest, TheStepsACensusPassesByHaveNothingToDo) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      // z1^2 + z2^2 = 1 at the top level, in a group of a product and under a function.
      {"k * z1 ^ 2 + k * z2 ^ 2", "k"},
      {"( z1 ^ 2 + z2 ^ 2 ) * y + u", "u + y"},
      {"sin ( z2 ^ 2 + z1 ^ 2 )", "0.841470984807897"},
      {"z3 ^ 2 + z2 ^ 2", "z2 ^ 2 + z3 ^ 2"},
      // A common denominator at the top level, and one inside a group only.
      {"a * x ^ -1 + b * y ^ -1 + c * x ^ -1", "b * y ^ -1 + ( a + c ) * x ^ -1"},
      {"( a * x ^ -1 + b * y ^ -1 + c * x ^ -1 ) * w + u", "u + w * ( b * y ^ -1 + ( a + c ) * x ^ -1 )"},
      {"a * x ^ -1 + b * x ^ -1", "( a + b ) * x ^ -1"},
      {"a * b + c * d", "a * b + c * d"},
      // Numbers kept as written for their range, inside a group and a function.
      {"( 1E+200 ^ 2 ) * 1E-300 * x", "1e+100 * x"},
      {"exp ( -1000 ) * 1E+300 * x", "5.07595889754946e-135 * x"},
      {"2 * x * 3 * y", "6 * x * y"},
  };
  for (const auto& c : cases) EXPECT_EQ(Passes(c.input), c.expected) << "input: " << c.input;
}

// Random sums of small groups and products, of the shapes the censuses look at: in checked
// builds every skipped step is run on a copy as well; in every build the result is settled.
TEST_F(SimplifierCensusTest, RandomSumsOfGroupsSettleWhateverTheCensusSkips) {
  const std::vector<std::string> pool = {"a",       "b * c",      "z1 ^ 2",     "z2 ^ 2 * k", "x ^ -1",
                                         "2",       "( u + v )",  "( z1 ^ 2 + z2 ^ 2 )",       "sin ( x )",
                                         "y ^ 2",   "z3",         "( a * x ^ -1 + w )",        "0.5 * d"};
  std::mt19937 random(3141);
  for (int trial = 0; trial < 80; ++trial) {
    const std::string sum = RandomSumOfPool(pool, random, 6);
    const std::string once = Passes(sum.c_str());
    ASSERT_NE(once, "(failed)") << sum;
    EXPECT_EQ(Passes(once.c_str()), once) << "not settled: " << sum;
  }
}

// Random products of factors of every make the term rewrites look for (sines and cosines,
// powers of names and of groups, exp, abs) and of none: in checked builds every rewrite that
// a term's census passes by is run on a copy of its factors; in every build the product
// settles, and a product without those makes is only ordered.
TEST_F(SimplifierCensusTest, RandomProductsSettleWhateverTheTermCensusSkips) {
  const std::vector<std::string> pool = {"x",         "y ^ -1",        "( a + b ) ^ 2", "( x * y ) ^ -2",
                                         "sin ( u )", "cos ( u ) ^ -1", "tan ( u )",    "exp ( x )",
                                         "exp ( 2 + y )", "abs ( a )",  "abs ( b ) ^ 2", "2",
                                         "k",         "( u + v )",     "x ^ 2",         "z3"};
  std::mt19937 random(2718);
  for (int trial = 0; trial < 120; ++trial) {
    std::string product;
    const int factors = 1 + static_cast<int>(random() % 5);
    for (int f = 0; f < factors; ++f) {
      if (f > 0) product += " * ";
      product += pool[random() % pool.size()];
    }
    const std::string once = Passes(product.c_str());
    ASSERT_NE(once, "(failed)") << product;
    EXPECT_EQ(Passes(once.c_str()), once) << "not settled: " << product;
  }
  EXPECT_EQ(Passes("z3 * k * 2 * x"), "2 * k * x * z3");
  EXPECT_EQ(Passes("( u + v ) * x * k"), "k * x * ( u + v )");
}

TEST_F(SimplifierCensusTest, ACheckedSkipThatHadWorkStopsTheProgram) {
  ExprNode* list = Build("x + x");
  // A step that finds nothing passes the check and leaves the list and the flag alone.
  GetSimplifierState().changed = 1;
  CheckSkippedStep("nothing", list, [](ExprNode*&) { return true; });
  EXPECT_EQ(GetSimplifierState().changed, 1);
  EXPECT_EQ(DumpExpression(list), "x + x");
  EXPECT_DEATH(CheckSkippedStep("a merge", list,
                                [](ExprNode*&) {
                                  MarkChanged();
                                  return true;
                                }),
               "Simplifier skip check failed: a merge had work in");
  EXPECT_DEATH(CheckSkippedStep("a rewrite", list,
                                [](ExprNode*& l) {
                                  l->next->kind = kNodeTimes;
                                  return true;
                                }),
               "Simplifier skip check failed: a rewrite");
}

}  // namespace
