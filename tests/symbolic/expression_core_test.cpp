// Nodes, copying, compaction, scanning, the canonical order and division.
#include <gtest/gtest.h>

#include "support/message_log.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

using ExpressionCoreTest = SimplifierTest;

// Builds each text into a fresh node list and orders the two with CompareExpressions, passing null
// for both extra arguments; the assertions below read the result as -1, 0 or 1.
int Compare(SimplifierTest& t, const char* a, const char* b) {
  return CompareExpressions(t.Build(a), nullptr, t.Build(b), nullptr);
}

TEST_F(ExpressionCoreTest, CanonicalOrder) {
  EXPECT_EQ(Compare(*this, "x", "2 * x"), -1);       // shorter first
  EXPECT_EQ(Compare(*this, "y", "x"), 1);            // by name
  EXPECT_EQ(Compare(*this, "2", "k"), -1);           // numbers before constants
  EXPECT_EQ(Compare(*this, "k * k * k", "x"), -1);   // lower highest kind first, whatever the length
  EXPECT_EQ(Compare(*this, "a * b", "a + b"), 1);    // the operator decides
  EXPECT_EQ(Compare(*this, "-2 * x", "-1 * x"), -1); // numbers by value
  // Making a separate variable symbol named A shows that letter case alone never separates two
  // names.
  symbols.Make(kKindVariable, "A");
  EXPECT_EQ(Compare(*this, "a", "A"), 0);            // names ignore case
  // X gets a row count of 1, so only the row count can separate it from x, and x sorts first.
  Symbol* other = symbols.Make(kKindVariable, "X");
  other->rows = 1;
  EXPECT_EQ(Compare(*this, "x", "X"), -1);           // then the row count
  // The keyed comparison agrees with the plain one.
  ExprNode* a = Build("x * y ^ 2");
  ExprNode* b = Build("x * y ^ 3");
  // The two products differ only in the exponent of y, so the keyed comparison must reach the same
  // number as the plain one deep inside the list.
  EXPECT_EQ(CompareWithKeys(a, nullptr, ComputeExprKey(a, nullptr), b, nullptr, ComputeExprKey(b, nullptr)),
            CompareExpressions(a, nullptr, b, nullptr));
  ExprNode* c = Build("X * y ^ 2");
  // c differs from a only in X against x, and X was given one row above, so the keyed equality
  // must report them different.
  EXPECT_FALSE(SameWithKeys(a, nullptr, ComputeExprKey(a, nullptr), c, nullptr, ComputeExprKey(c, nullptr)));
  // Ordering needs no hash: the order keys give what the full keys give, pair by pair.
  const char* lists[] = {"x * y ^ 2", "x * y ^ 3", "2 * x", "x", "k * k * k", "a + b", "-1 * x", "X"};
  // Every ordered pair is tried, each list against itself included, so both directions and the
  // equal case are checked.
  for (const char* p : lists) {
    for (const char* q : lists) {
      ExprNode* u = Build(p);
      ExprNode* v = Build(q);
      EXPECT_EQ(CompareWithKeys(u, nullptr, ComputeOrderKey(u, nullptr), v, nullptr, ComputeOrderKey(v, nullptr)),
                CompareExpressions(u, nullptr, v, nullptr))
          << p << " against " << q;
    }
  }
}

TEST_F(ExpressionCoreTest, ScanningHelpers) {
  ExprNode* list = Build("sin ( x ) ^ 2 * y");
  // Without the exponent flag the factor ends at the closing parenthesis of the call; with it, it
  // ends at the number 2 of the power.
  EXPECT_EQ(FindFactorEnd(list, false)->kind, kNodeClose);
  EXPECT_EQ(FindFactorEnd(list, true)->Number(), 2.0);
  // The parentheses hide the plus, so the product is the lowest operator at the top level.
  EXPECT_EQ(FindLowestTopLevelOperator(Build("( a + b ) * c")), kNodeTimes);
  EXPECT_EQ(FindLowestTopLevelOperator(Build("sin ( a + b )")), kNodeNoOperator);
  // Terms are a, ( b + c ) * d and z; the plus inside the parentheses does not count, giving 3.
  EXPECT_EQ(CountTopLevelTerms(Build("a + ( b + c ) * d + z")), 3);
  EXPECT_EQ(GetNumericExponent(Build("x ^ 3")), 3.0);
  EXPECT_EQ(GetNumericExponent(Build("x")), 1.0);
  // A missing exponent gives 1, a symbolic one gives 0.
  EXPECT_EQ(GetNumericExponent(Build("x ^ y")), 0.0);
  EXPECT_EQ(GetNumericExponentThroughGroup(Build("x ^ ( 2 )")), 2.0);
  EXPECT_EQ(GetLeadingCoefficient(Build("3 * x")), 3.0);
  // A number that is raised to a power is no coefficient, so the result is 1.
  EXPECT_EQ(GetLeadingCoefficient(Build("3 ^ x")), 1.0);
  EXPECT_EQ(GetLeadingCoefficient(Build("-4")), -4.0);
  // The plus inside the parentheses is skipped, so the separator found is the one that comes
  // before d.
  EXPECT_EQ(NextTermSeparator(Build("a * ( b + c ) + d"))->next->GetSymbol()->name, std::string("d"));
}

TEST_F(ExpressionCoreTest, ExpressionTypesAndKinds) {
  EXPECT_EQ(GetExpressionType(Build("3 * a1>")), kTypeVector);
  EXPECT_EQ(GetExpressionType(Build("x * y")), kTypeScalar);
  EXPECT_EQ(GetExpressionType(NewZeroOneByOneMatrixNode()), kTypeMatrix);
  EXPECT_EQ(GetKindForAssignedExpression(Build("2 * k")), '6');
  EXPECT_EQ(GetKindForAssignedExpression(Build("k * x")), 'A');
  EXPECT_TRUE(IsKnownRealRange(Build("x * y"), nullptr));
  EXPECT_FALSE(IsKnownRealRange(Build("x * i"), nullptr));
  // From here on the complex setting is on for the rest of this test.
  GetSettings().complex = kOn;
  EXPECT_FALSE(IsKnownRealRange(Build("x * p"), nullptr));
  EXPECT_TRUE(IsKnownRealRange(Build("p * abs ( x )"), nullptr));
  double re = 0, im = 0;
  // The return value depends on the form: 3 for a number plus a multiple of i, with re and im set
  // to 2 and 3, then 2 for a parenthesized i and 0 once a variable appears.
  EXPECT_EQ(GetComplexParts(Build("2 + 3 * i"), nullptr, &re, &im), 3);
  EXPECT_EQ(re, 2.0);
  EXPECT_EQ(im, 3.0);
  EXPECT_EQ(GetComplexParts(Build("( i )"), nullptr, &re, &im), 2);
  EXPECT_EQ(GetComplexParts(Build("x + i"), nullptr, &re, &im), 0);
}

TEST_F(ExpressionCoreTest, DivisionBecomesNegativePowers) {
  MessageLog log;
  // A number divisor becomes its reciprocal (2 to 0.5), and a power with a numeric exponent has
  // that exponent negated (x ^ 2 to x ^ -2). A symbolic power is wrapped and raised to -1.
  // Division binds only to the next factor, so c stays a plain factor.
  struct Case { const char* in; const char* out; } cases[] = {
      {"a / 2", "a * 0.5"},
      {"a / ( b + c )", "a * ( b + c ) ^ -1"},
      {"a / x ^ 2", "a * x ^ -2"},
      {"a / b * c", "a * b ^ -1 * c"},
      {"a / x ^ y", "a * ( x ^ y ) ^ -1"},
  };
  for (const Case& c : cases) {
    ExprNode* list = Build(c.in);
    ASSERT_TRUE(ConvertDivisionToPowers(list));
    EXPECT_EQ(DumpExpression(list), c.out);
  }
  // The refused division prints to standard output; the capture keeps that out of the test output
  // and is thrown away, and the refusal is checked in the message log.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(ConvertDivisionToPowers(Build("a / 0")));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("169"));
  log.Clear();
}

TEST_F(ExpressionCoreTest, PersistentBlocksAndTheZeroSentinel) {
  // Making a lone zero persistent hands back the shared zero sentinel instead of a new block.
  ExprNode* zero = MakePersistentExpression(Build("0"));
  EXPECT_EQ(zero, GetZeroNode());
  FreeExpression(zero);  // must not free the sentinel
  EXPECT_EQ(GetZeroNode()->Number(), 0.0);
  // The five nodes x, +, 2, * and y are copied into one array, so the plus is its second element.
  ExprNode* block = MakePersistentExpression(Build("x + 2 * y"));
  EXPECT_EQ(DumpExpression(block), "x + 2 * y");
  EXPECT_EQ(block[1].kind, kNodePlus);  // one contiguous array in list order
  FreeExpression(block);
}

TEST_F(ExpressionCoreTest, CompactionKeepsOnlyTheResult) {
  const uint64_t mark = GetNodeArenaMark();
  // These 5000 nodes stand above the mark and must all be reclaimed by the compaction.
  for (int k = 0; k < 5000; ++k) NewNumberNode(k);  // scratch of an operation
  ExprNode* result = Build("x * ( y + 1 )");
  result = CompactExpression(result, mark);
  EXPECT_EQ(DumpExpression(result), "x * ( y + 1 )");
  // x * ( y + 1 ) is seven nodes: x, *, (, y, +, 1 and ), so the arena ends exactly 7 past the
  // mark.
  EXPECT_EQ(GetNodeArenaMark(), mark + 7);
  // A matrix: each cell compacted, sentinel cells kept as the sentinel.
  Symbol* matrix = NewMatrix(1, 2);
  const uint64_t mark2 = GetNodeArenaMark();
  for (int k = 0; k < 100; ++k) NewNumberNode(k);
  matrix->value.cells[0] = Build("a + b");
  matrix->value.cells[1] = GetZeroNode();
  ExprNode* reference = CompactExpression(NewSymbolNode(matrix), mark2);
  EXPECT_EQ(reference->GetSymbol(), matrix);
  EXPECT_EQ(DumpExpression(matrix->value.cells[0]), "a + b");
  EXPECT_EQ(matrix->value.cells[1], GetZeroNode());
  // The reference node plus a, + and b make 4 nodes; the zero cell stays the sentinel and costs no
  // node.
  EXPECT_EQ(GetNodeArenaMark(), mark2 + 4);
}

TEST_F(ExpressionCoreTest, Splices) {
  ExprNode* list = Build("a + b");
  // A compound replacement is wrapped in parentheses; the returned node is the end of the inserted
  // part, whose next is the original plus.
  ExprNode* end = ReplaceNodeBy(list, Build("x * y"));
  EXPECT_EQ(DumpExpression(list), "( x * y ) + b");
  EXPECT_EQ(end->next->kind, kNodePlus);
  ExprNode* single = Build("a + b");
  // A call is one factor, so it is spliced in without parentheses.
  ReplaceNodeBy(single, Build("sin ( x )"));
  EXPECT_EQ(DumpExpression(single), "sin ( x ) + b");
  ExprNode* wrapped = ParenthesizeIfCompound(Build("a + b"), true).first;
  EXPECT_EQ(DumpExpression(wrapped), "( a + b )");
  EXPECT_EQ(DumpExpression(ParenthesizeIfCompound(Build("sin ( x ) ^ 2"), true).first), "sin ( x ) ^ 2");
  EXPECT_EQ(DumpExpression(StripOuterParentheses(Build("( ( a + b ) )"))), "a + b");
  // The first opening parenthesis closes before the end, so the outer parentheses are not one
  // group and nothing is stripped.
  EXPECT_EQ(DumpExpression(StripOuterParentheses(Build("( a ) * ( b )"))), "( a ) * ( b )");
  EXPECT_EQ(WrapInParentheses(GetZeroNode(), nullptr).first, nullptr);
  // The three top-level terms become a column of 3 rows, one term per cell.
  ExprNode* column = SplitTermsIntoMatrix(Build("a + b * c + 3"));
  Symbol* m = column->GetSymbol();
  ASSERT_EQ(m->rows, 3u);
  EXPECT_EQ(DumpExpression(m->value.cells[1]), "b * c");
}

}  // namespace
