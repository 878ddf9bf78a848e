// The unit-vector terms of a list are read where the list stands: the list, and the values of
// the named vectors it refers to, come out of the split and of the collection of its terms
// as they went in, and no term holds a node of them.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/vector_terms.h"

namespace {

class VectorTermsSplitTest : public SimplifierTest {
 protected:
  void SetUp() override {
    SimplifierTest::SetUp();
    named = symbols.Make(kKindVector, "vv>");
    named->value.expr = MakePersistentExpression(Build("a * a1> + ( b + 2 ) * a2>"));
  }
  void TearDown() override {
    FreeExpression(named->value.expr);
    named->value.expr = nullptr;
    SimplifierTest::TearDown();
  }

  std::string Scalar(std::mt19937& rng) {
    static const char* pieces[] = {"a", "b", "k", "2", "sin ( x )", "( a + b )", "x ^ 2", "-1"};
    std::string text = pieces[rng() % 8];
    if (rng() % 2) text += std::string(" * ") + pieces[rng() % 8];
    return text;
  }
  // Measure numbers times unit vectors, groups of such terms and the named vector.
  std::string VectorList(std::mt19937& rng, int depth) {
    static const char* units[] = {"a1>", "a2>", "vv>"};
    std::string text;
    const int terms = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t) text += " + ";
      const unsigned shape = depth > 0 ? rng() % 4 : rng() % 2;
      switch (shape) {
        case 0: text += Scalar(rng) + " * " + units[rng() % 3]; break;
        case 1: text += units[rng() % 3]; break;
        case 2: text += Scalar(rng) + " * ( " + VectorList(rng, depth - 1) + " )"; break;
        default: text += "( " + VectorList(rng, depth - 1) + " ) * " + Scalar(rng); break;
      }
    }
    return text;
  }

  static std::set<const ExprNode*> NodesOf(const ExprNode* list) {
    std::set<const ExprNode*> nodes;
    for (const ExprNode* p = list; p; p = p->next) nodes.insert(p);
    return nodes;
  }

  Symbol* named = nullptr;
};

TEST_F(VectorTermsSplitTest, TheListAndNamedValuesStayAsTheyWereAndShareNoNodeWithTheTerms) {
  const std::string value = DumpExpression(named->value.expr);
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    std::mt19937 rng(seed);
    const std::string text = VectorList(rng, 2);
    ExprNode* list = Build(text.c_str());
    ASSERT_NE(list, nullptr) << text;
    const std::string before = DumpExpression(list);
    std::set<const ExprNode*> held = NodesOf(list);
    const std::set<const ExprNode*> stored = NodesOf(named->value.expr);
    held.insert(stored.begin(), stored.end());

    std::vector<VectorTerm> terms, fromCopy;
    ASSERT_TRUE(SplitVectorTerms(list, terms)) << text;
    ASSERT_TRUE(SplitVectorTerms(CopyExpression(list, nullptr).first, fromCopy)) << text;
    ASSERT_EQ(terms.size(), fromCopy.size()) << text;
    for (size_t i = 0; i < terms.size(); ++i) {
      const VectorTerm& t = terms[i];
      for (const ExprNode* p = t.coefficient; p; p = p->next) {
        ASSERT_EQ(held.count(p), 0u) << text << ": term " << i << " holds a node of the list";
      }
      EXPECT_EQ(t.coefficient ? DumpExpression(t.coefficient) : "", 
                fromCopy[i].coefficient ? DumpExpression(fromCopy[i].coefficient) : "") << text;
      ASSERT_EQ(t.count, fromCopy[i].count) << text;
      for (uint8_t k = 0; k < t.count; ++k) EXPECT_EQ(t.units[k], fromCopy[i].units[k]) << text;
    }
    // Collecting consumes the terms' coefficients, not the list.
    ASSERT_NE(BuildCollectedVector(terms, 1, false), nullptr) << text;
    EXPECT_EQ(DumpExpression(list), before) << text;
    EXPECT_EQ(DumpExpression(named->value.expr), value) << text;
  }
}

}  // namespace
