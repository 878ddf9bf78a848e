// Faults of the engine's first design that are mended here; each test names the fault.
#include <gtest/gtest.h>

#include "support/message_log.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"

namespace {

using MendedFaultsTest = SimplifierTest;

std::string Dump(const ExprNode* list) { return list ? DumpExpression(list) : "(failed)"; }

void ExpectSentinelIntact() {
  EXPECT_EQ(GetZeroNode()->kind, kNodeNumber);
  EXPECT_EQ(GetZeroNode()->Number(), 0.0);
  EXPECT_EQ(GetZeroNode()->next, nullptr);
}

TEST_F(MendedFaultsTest, TheZeroSentinelIsNeverWritten) {
  EXPECT_EQ(Dump(MultiplyInfixExpressionByNumber(GetZeroNode(), 5)), "0");
  ExpectSentinelIntact();
  EXPECT_EQ(Dump(AddNumberToExpression(GetZeroNode(), 3)), "3");
  ExpectSentinelIntact();
  EXPECT_EQ(Dump(AddExpressions(GetZeroNode(), GetZeroNode(), '-', false)), "0");
  EXPECT_EQ(Dump(AddExpressions(Build("x + 1"), GetZeroNode(), '+', false)), "x + 1");
  ExpectSentinelIntact();
  EXPECT_EQ(Dump(MultiplyExpressions(GetZeroNode(), GetZeroNode())), "0");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("x"), GetZeroNode())), "0");
  ExpectSentinelIntact();
  EXPECT_EQ(Dump(RaiseToPower(GetZeroNode(), Build("2"))), "0");
  ExpectSentinelIntact();
  EXPECT_EQ(Dump(EvaluateAndSimplify(GetZeroNode())), "0");
  ExprNode* sum = AddExpressions(Build("y"), GetZeroNode(), '+', false);
  sum = AddExpressions(GetZeroNode(), sum, '+', false);
  EXPECT_EQ(Dump(sum), "y");
  ExpectSentinelIntact();
  EXPECT_EQ(ResetArenaAndCopyValue(GetZeroNode(), GetNodeArenaMark()), GetZeroNode());
}

TEST_F(MendedFaultsTest, AFailedOperandFailsTheOperation) {
  EXPECT_EQ(AddExpressions(nullptr, Build("x"), '+', false), nullptr);
  EXPECT_EQ(AddExpressions(Build("x"), nullptr, '-', false), nullptr);
  EXPECT_EQ(MultiplyExpressions(Build("x"), nullptr), nullptr);
  EXPECT_EQ(RaiseToPower(nullptr, Build("2")), nullptr);
  EXPECT_EQ(DivideExpressions(Build("x"), nullptr), nullptr);
  EXPECT_EQ(ConcatenateExpressions(nullptr, Build("x")), nullptr);  // given, but failed
  // An absent factor, by contrast, reads as 1.
  EXPECT_EQ(Dump(ConcatenateExpressions(std::nullopt, Build("x"))), "x");
  EXPECT_EQ(Dump(MakeQuotient(std::nullopt, Build("y"))), "y ^ -1");
  EXPECT_EQ(MakeQuotient(nullptr, Build("y")), nullptr);
}

TEST_F(MendedFaultsTest, OnlyANumberFollowedByTimesIsACoefficient) {
  EXPECT_EQ(SimplifyTwice("3 * ( 2 ^ x * y )"), "3 * y * 2 ^ x");
  EXPECT_EQ(SimplifyTwice("1 ^ x * y"), "y * 1 ^ x");
  EXPECT_EQ(SimplifyTwice("2 ^ x * 2 ^ y"), "2 ^ ( x + y )");
}

TEST_F(MendedFaultsTest, TheSweepsSettle) {
  // Distributing a -1 power and gathering negative powers again would cycle.
  EXPECT_EQ(SimplifyTwice("( a * b ) ^ -1"), "( a * b ) ^ -1");
  EXPECT_EQ(SimplifyTwice("a ^ -1 * b ^ -1"), "( a * b ) ^ -1");
  // Numbers are not common factors: the group pass would give them back.
  EXPECT_EQ(SimplifyTwice("2 * x + 2 * y"), "2 * x + 2 * y");
  EXPECT_EQ(SimplifyTwice("2 * x * y + 2 * x * z"), "2 * x * ( y + z )");
  // The safety net: a cap on the sweeps reports message 631 once and keeps the list; a
  // nested simplification that hits it stops the enclosing ones too.
  GetSimplifierState().sweepLimit = 1;
  MessageLog log;
  testing::internal::CaptureStdout();
  const char* tokens = "z * ( x * ( x * x + y * y * y + x ^ 2 ) + y * ( y + y ) ) + z * z";
  ExprNode* list = Build(tokens);
  ExprNode* result = EvaluateAndSimplify(CopyExpression(list, nullptr).first);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.Count("631"), 1u);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(GetSimplifierState().unsettled);
  const std::map<std::string, double> at{{"x", 0.7}, {"y", -1.3}, {"z", 1.1}};
  EXPECT_NEAR(EvaluateTokens(result, at).real(), EvaluateTokens(list, at).real(), 1e-12) << DumpExpression(result);
  // The next simplification starts afresh.
  GetSimplifierState().sweepLimit = 500;
  log.Clear();
  EXPECT_EQ(Simplify("x * x + x"), "x * ( 1 + x )");
  EXPECT_EQ(log.Count("631"), 0u);
}

TEST_F(MendedFaultsTest, DeepNestingIsRefusedNotOverflowingTheStack) {
  std::string deep;
  for (int k = 0; k < 2000; ++k) deep += "( x + ";
  deep += "y";
  for (int k = 0; k < 2000; ++k) deep += " ) * z";
  MessageLog log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Simplify(deep.c_str()), "(failed)");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.Count("971"), 1u);
  EXPECT_EQ(GetSimplifierState().depth, 0u);
  std::string fine;
  for (int k = 0; k < 40; ++k) fine += "( x + ";
  fine += "y";
  for (int k = 0; k < 40; ++k) fine += " ) * z";
  EXPECT_NE(Simplify(fine.c_str()), "(failed)");
}

TEST_F(MendedFaultsTest, InliningDetectsCyclesOfAnyLength) {
  MessageLog log;
  // The stand-in substitution rule inlines a value whose node kind is below the Symbol's.
  Symbol* q1 = symbols.Make(kKindAssignedOther, "q1");
  Symbol* q2 = symbols.Make(kKindAssignedOther, "q2");
  Symbol* q3 = symbols.Make(kKindAssignedOther, "q3");
  auto refer = [](Symbol* from, Symbol* to) {
    ExprNode* node = NewSymbolNode(to);
    node->kind = kKindAssignedNumeric;
    from->value.expr = node;
  };
  refer(q1, q2);
  refer(q2, q3);
  refer(q3, q1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Simplify("q1 + x"), "(failed)");
  testing::internal::GetCapturedStdout();
  // The circle is named, each quantity's use of the next.
  EXPECT_EQ(log.ArgumentsOf("693"), (std::vector<std::string>{"q1", "q1 uses q2, q2 uses q3, and q3 uses q1"}));
  log.Clear();
  refer(q1, q1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Simplify("2 * q1"), "(failed)");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("093"));
  log.Clear();
  // A chain that ends is inlined, and a Symbol may occur twice without being a cycle.
  refer(q1, q2);
  q3->value.expr = NewNumberNode(4);
  EXPECT_EQ(Simplify("q1 * q1 + x"), "16 + x");
}

TEST_F(MendedFaultsTest, ANegativeCoefficientUnderANonWholePowerKeepsItsSign) {
  const std::string result = SimplifyTwice("( -2 * a + -4 * b ) ^ 0.5");
  EXPECT_EQ(result, "1.4142135623731 * ( -2 * b + -1 * a ) ^ 0.5");
  const std::map<std::string, double> point{{"a", -1.0}, {"b", -0.5}};  // a + 2b < 0
  const Complex expected = std::sqrt(Complex(-2 * -1.0 - 4 * -0.5));
  const Complex got = EvaluateTokens(Build(result.c_str()), point);
  EXPECT_NEAR(got.real(), expected.real(), 1e-12);
  EXPECT_NEAR(got.imag(), 0.0, 1e-12);
}

TEST_F(MendedFaultsTest, PowersOfZeroAndLargePowersFailOrFoldAlike) {
  MessageLog log;
  double re, im;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ComplexPower(0.0, 0.0, -1.0, &re, &im), kFoldFailed);
  EXPECT_EQ(ComplexPower(0.0, 0.0, 0.0, &re, &im), kFoldFailed);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("169"));
  EXPECT_TRUE(log.Has("167"));
  EXPECT_EQ(ComplexPower(0.0, 0.0, 2.0, &re, &im), kFolded);
  EXPECT_EQ(re, 0.0);
  // 0 to a negative power is message 169 on every path.
  for (const char* text : {"0 ^ -1", "x * 0 ^ -2", "x / 0", "0 ^ x * 0 ^ ( -1 + -1 * x )"}) {
    log.Clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Simplify(text), "(failed)") << text;
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.Has("169")) << text;
    EXPECT_FALSE(log.Has("167")) << text;
  }
  double b = -2.0;
  EXPECT_EQ(FoldNumericPower(&b, 63.0), kFolded);
  EXPECT_EQ(b, -9223372036854775808.0);
  b = -1.0000001;
  EXPECT_EQ(FoldNumericPower(&b, 2e9), kFolded);  // pow, not two billion products
  EXPECT_EQ(b, std::pow(-1.0000001, 2e9));
  b = -10.0;
  EXPECT_EQ(FoldNumericPower(&b, 401.0), kNotFolded);  // overflows: left as it is
  EXPECT_EQ(SimplifyTwice("x * -10 ^ 401"), "-10 ^ 401 * x");
}

TEST_F(MendedFaultsTest, Atan2IsNeverFoldedAsAOneArgumentFunction) {
  EXPECT_EQ(SimplifyTwice("atan2 ( 1 )"), "atan2 ( 1 )");
  EXPECT_EQ(SimplifyTwice("atan2 ( -1 )"), "atan2 ( -1 )");
}

TEST_F(MendedFaultsTest, PeriodicityFindsTheConstantWhereverItSorts) {
  EXPECT_EQ(SimplifyTwice("sin ( x + -1.5707963267948966 )"), "-1 * cos ( x )");
  EXPECT_EQ(SimplifyTwice("sin ( x + -4.71238898038469 )"), "cos ( x )");
  EXPECT_EQ(SimplifyTwice("cos ( x + -1.5707963267948966 )"), "sin ( x )");
  EXPECT_EQ(SimplifyTwice("tan ( y + -6.283185307179586 )"), "tan ( y )");
}

TEST_F(MendedFaultsTest, AbsOfAPowerInRealModeNeedsAnEvenPowerOrANonNegativeBase) {
  GetSettings().complex = kOff;
  EXPECT_EQ(SimplifyTwice("abs ( x ^ y )"), "abs ( x ) ^ y");
  EXPECT_EQ(SimplifyTwice("abs ( x ^ 0.3333333333333333 )"), "abs ( x ) ^ 0.333333333333333");
  EXPECT_EQ(SimplifyTwice("abs ( x ^ 2 )"), "x ^ 2");
  EXPECT_EQ(SimplifyTwice("abs ( p ^ y )"), "p ^ y");
}

TEST_F(MendedFaultsTest, PythagoreanPairsOfEqualNodeCountsMerge) {
  EXPECT_EQ(SimplifyTwice("x * ( a * sin ( u ) ^ 2 + b ) + x * ( a * cos ( u ) ^ 2 + c )"), "x * ( a + b + c )");
  EXPECT_EQ(SimplifyTwice("( a * sin ( u ) ^ 2 + b ) * y + ( c + a * cos ( u ) ^ 2 ) * y"), "y * ( a + b + c )");
}

TEST_F(MendedFaultsTest, LikeTermCofactorsAreTakenRelativeToTheirOwnTerm) {
  // The inner a has cofactor x * y; counting the outer x twice would pair it with x^2 y a.
  EXPECT_EQ(SimplifyTwice("x * ( y * ( a + b ) + c ) + -1 * x * y * a"), "x * ( c + b * y )");
  const std::string other = SimplifyTwice("x * ( y * ( a + b ) + c ) + -1 * x ^ 2 * y * a");
  const std::map<std::string, double> point{{"a", 0.7}, {"b", -1.3}, {"c", 0.4}, {"x", 1.9}, {"y", -0.6}};
  const double expected = 1.9 * (-0.6 * (0.7 - 1.3) + 0.4) - 1.9 * 1.9 * -0.6 * 0.7;
  EXPECT_NEAR(EvaluateTokens(Build(other.c_str()), point).real(), expected, 1e-12) << other;
}

// Every number node of the list is finite.
bool AllNumbersFinite(const ExprNode* list) {
  for (const ExprNode* p = list; p; p = p->next) {
    if (p->kind == kNodeNumber && !std::isfinite(p->Number())) return false;
  }
  return true;
}

TEST_F(MendedFaultsTest, FoldsThatOverflowAreNotMadeAndPowersOfBooleansFold) {
  const struct {
    const char* tokens;
    const char* result;
  } cases[] = {
      // The operands stay as they were, as exp(710) does.
      {"2 ^ 1023 * 2", "2 * 8.98846567431158e+307"},
      {"exp ( 710 ) * 2", "2 * exp ( 710 )"},
      {"1e308 + 1e308 + x", "1e+308 + 1e+308 + x"},
      {"1e308 * x + 1e308 * x", "2 * 1e+308 * x"},
      {"a ^ 1e308 * a ^ 1e308", "a ^ 1e+308 * a ^ 1e+308"},
      {"1e308 * ( x + 2 )", "1e+308 * ( 2 + x )"},
      {"( x ^ 2 ) ^ 1e308", "( x ^ 2 ) ^ 1e+308"},
      {"x ^ 1e308 * ( x ^ 1e308 * a ) ^ -2", "x ^ 1e+308 * ( a * x ^ 1e+308 ) ^ -2"},
      {"( 0.5 * x + 1e308 * a ) * b", "b * ( 0.5 * x + 1e+308 * a )"},
      {"x / 1e-310", "x * 9.99999999999997e-311 ^ -1"},
      // Folds that stay finite are still made.
      {"( 2 ^ 1023 * 2 ) + -1 * ( 2 ^ 1023 * 2 )", "0"},
      {"1e308 * x + -1e308 * x", "0"},
      {"1e300 * x * 1e7", "1e+307 * x"},
      // A base 0 or false with a positive exponent folds, and so does a base true.
      {"false ^ 2", "false"},
      {"false ^ 0.5", "false"},
      {"true ^ 2", "true"},
      {"0 ^ 2 + x", "x"},
      {"0 ^ 0.5 * x + y", "y"},
  };
  for (const auto& c : cases) {
    ExprNode* list = Build(c.tokens);
    ASSERT_TRUE(ConvertDivisionToPowers(list));
    ExprNode* simplified = EvaluateAndSimplify(list);
    ASSERT_NE(simplified, nullptr) << c.tokens;
    EXPECT_TRUE(AllNumbersFinite(simplified)) << c.tokens << " gives " << Dump(simplified);
    EXPECT_EQ(SimplifyTwice(c.tokens), c.result) << c.tokens;
  }
}

}  // namespace

namespace {

// Compacting a result that lies wholly below the mark, with nothing allocated above it,
// used to copy it up onto the mark and then clear each node before reading it back.
TEST_F(MendedFaultsTest, CompactingAResultBelowTheMarkKeepsIt) {
  ExprNode* list = Build("sin ( x ) + a * b");
  const uint64_t mark = GetNodeArenaMark();
  EXPECT_EQ(Dump(CompactExpression(list, mark)), "sin ( x ) + a * b");
  ExprNode* lists[2] = {list, Build("c")};
  SetNodeArenaMark(GetNodeArenaMark());
  CompactExpressionArray(lists, 2, GetNodeArenaMark());
  EXPECT_EQ(Dump(lists[0]), "sin ( x ) + a * b");
  EXPECT_EQ(Dump(lists[1]), "c");
}

}  // namespace
