// Arithmetic on expressions: splicing without simplifying, number folding and snapping.
#include <gtest/gtest.h>

#include "support/message_log.h"

#include <cmath>

#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"

namespace {

using ArithmeticTest = SimplifierTest;

std::string Dump(const ExprNode* list) { return list ? DumpExpression(list) : "(failed)"; }

TEST_F(ArithmeticTest, Addition) {
  EXPECT_EQ(Dump(AddExpressions(Build("3 + x"), Build("2 + y"), '+', false)), "5 + x + y");
  EXPECT_EQ(Dump(AddExpressions(Build("x + 3"), Build("y + 2"), '+', false)), "x + 3 + y + 2");
  EXPECT_EQ(Dump(AddExpressions(Build("x"), Build("2 * y"), '-', false)), "x + -2 * y");
  EXPECT_EQ(Dump(AddExpressions(Build("x"), Build("0"), '+', false)), "x");
  EXPECT_EQ(Dump(AddExpressions(Build("0"), Build("y"), '-', false)), "-1 * y");
  EXPECT_EQ(Dump(AddExpressions(Build("0.1"), Build("0.2"), '+', false)), "0.3");
  testing::internal::CaptureStdout();
  EXPECT_EQ(AddExpressions(Build("x"), Build("a1>"), '+', true), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot add expressions of different types"),
            std::string::npos);
}

// A running sum that knows its end grows as AddExpressions would make it, and hands back the
// sum's true last node on every path (the next addition writes after it).
TEST_F(ArithmeticTest, AddingToASumWithAKnownEnd) {
  struct Case {
    const char* sum;
    const char* added;
    const char* expected;
  } cases[] = {
      {"x + y", "z", "x + y + z"},          {"x", "0", "x"},
      {"0", "y + z", "y + z"},              {"2", "3", "5"},
      {"3 + x", "2 + y", "5 + x + y"},      {"3 + x", "2", "5 + x"},
      {"3 + x", "-3 + y", "x + y"},         {"x * ( a + b )", "( c + d ) * y", "x * ( a + b ) + ( c + d ) * y"},
  };
  for (const Case& c : cases) {
    for (bool known : {false, true}) {
      ExprNode* sum = Build(c.sum);
      const ExprRange result = AddToSum({sum, known ? FindLastNode(sum) : nullptr}, Build(c.added));
      ASSERT_NE(result.first, nullptr) << c.sum;
      EXPECT_EQ(Dump(result.first), c.expected) << c.sum << " + " << c.added;
      EXPECT_EQ(result.last, FindLastNode(result.first)) << c.sum << " + " << c.added;
      EXPECT_EQ(Dump(AddExpressions(Build(c.sum), Build(c.added), '+', false)), c.expected);
    }
  }
  // The zero sentinel as the sum, and a chain of additions that never walks the sum.
  const ExprRange fromZero = AddToSum({GetZeroNode(), nullptr}, Build("x"));
  EXPECT_EQ(Dump(fromZero.first), "x");
  EXPECT_EQ(fromZero.last, FindLastNode(fromZero.first));
  ExprRange running{Build("1"), nullptr};
  for (const char* term : {"a", "2 + b", "c * d", "0", "-3"}) running = AddToSum(running, Build(term));
  EXPECT_EQ(Dump(running.first), "a + b + c * d");  // the constants cancelled at the last step
  EXPECT_EQ(running.last, FindLastNode(running.first));
  EXPECT_EQ(AddToSum({nullptr, nullptr}, Build("x")).first, nullptr);
}

TEST_F(ArithmeticTest, SnappingOfCancellingSums) {
  bool snapped = false;
  EXPECT_EQ(AddNumbersSnapToZero(0.1 + 0.2, -0.3, &snapped), 0.0);
  EXPECT_TRUE(snapped);
  EXPECT_EQ(AddNumbersSnapToZero(1e-20, 1e-20, &snapped), 2e-20);  // not a cancellation
  GetSettings().autoSimplifyV4 = kOff;
  EXPECT_NE(AddNumbersSnapToZero(0.1 + 0.2, -0.3, &snapped), 0.0);
}

TEST_F(ArithmeticTest, Multiplication) {
  MessageLog log;
  EXPECT_EQ(Dump(MultiplyExpressions(Build("2"), Build("3 * x"))), "6 * x");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("a1> + a2>"), Build("c"))), "c * a1> + c * a2>");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("x + y"), Build("z"))), "( x + y ) * z");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("x"), Build("3 * y"))), "3 * x * y");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("2 * x"), Build("3 * y"))), "6 * x * y");
  EXPECT_EQ(Dump(MultiplyExpressions(Build("x"), Build("a + b"))), "x * ( a + b )");
  EXPECT_EQ(Dump(MultiplyInfixExpressionByNumber(Build("x + 2 * y + 3"), 0.5)), "0.5 * x + y + 1.5");
  EXPECT_EQ(Dump(MultiplyInfixExpressionByNumber(Build("3 * a1>"), 0)), "0>");
  EXPECT_EQ(Dump(DivideExpressions(Build("x"), Build("4"))), "0.25 * x");
  EXPECT_EQ(Dump(DivideExpressions(Build("x"), Build("y + z"))), "x * ( y + z ) ^ -1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(DivideExpressions(Build("x"), Build("0")), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("169"));
  log.Clear();
}

TEST_F(ArithmeticTest, Powers) {
  MessageLog log;
  EXPECT_EQ(Dump(RaiseToPower(Build("x"), Build("0"))), "1");
  EXPECT_EQ(Dump(RaiseToPower(Build("x"), Build("false"))), "1");
  EXPECT_EQ(Dump(RaiseToPower(Build("true"), Build("x"))), "true");
  EXPECT_EQ(Dump(RaiseToPower(Build("a + b"), Build("2"))), "( a + b ) ^ 2");
  EXPECT_EQ(Dump(RaiseToPower(Build("sin ( x )"), Build("2"))), "sin ( x ) ^ 2");
  EXPECT_EQ(Dump(RaiseToPower(Build("4"), Build("0.5"))), "2");
  EXPECT_EQ(Dump(RaiseToPower(Build("-8"), Build("0.3333333333333333"))), "-8 ^ 0.333333333333333");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RaiseToPower(Build("0"), Build("0")), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("167"));
  log.Clear();
}

TEST_F(ArithmeticTest, NumericFolding) {
  struct Case { uint8_t code; double x; bool degrees; double expected; } cases[] = {
      {kFnSin, 30, true, 0.5},     {kFnSin, -390, true, -0.5}, {kFnCos, 60, true, 0.5},
      {kFnSin, kSixthPi, false, 0.5}, {kFnCos, kHalfPi, false, 0.0}, {kFnTan, 45, true, 1.0},
      {kFnTan, -135, true, 1.0},   {kFnRound, -2.5, false, -3}, {kFnRound, 2.5, false, 3},
      {kFnInt, -2.7, false, -2},   {kFnFactorial, 5, false, 120}, {kFnAsin, 1, true, 90},
  };
  for (const Case& c : cases) {
    double v = c.x;
    ASSERT_TRUE(EvaluateNumericFunction(c.code, &v, 0.0, c.degrees)) << int(c.code) << " " << c.x;
    EXPECT_EQ(v, c.expected) << int(c.code) << " " << c.x;
  }
  // A right angle is a pole of the tangent: no number. A numeric run takes the tangent of
  // the rounded angle, as a compiled program computes it.
  double v = 90;
  EXPECT_FALSE(EvaluateNumericFunction(kFnTan, &v, 0.0, true));
  {
    const ScopedValue<bool> asComputed(GetSimplifierState().foldAsComputed, true);
    EXPECT_TRUE(EvaluateNumericFunction(kFnTan, &v, 0.0, true));
    EXPECT_EQ(v, std::tan(90 * kDegreesToRadians));
  }
  v = 710;
  EXPECT_FALSE(EvaluateNumericFunction(kFnExp, &v, 0.0, false));
  v = 171;
  EXPECT_FALSE(EvaluateNumericFunction(kFnFactorial, &v, 0.0, false));
  v = 0;
  EXPECT_FALSE(EvaluateNumericFunction(kFnAtan2, &v, 0.0, false));
  v = 1;
  EXPECT_TRUE(EvaluateNumericFunction(kFnAtan2, &v, 1.0, true));
  EXPECT_EQ(v, 45.0);
}

// The sine and cosine of a multiple of 30 degrees, and the tangent of a multiple of 45, are
// exact however many turns the angle holds and however it was computed in radians (k*pi/6,
// k*(pi/6), ...): the value is the one of the twelve exact ones nearest to the library's.
// An angle that only comes near one keeps the library's value.
TEST_F(ArithmeticTest, SpecialAnglesAreExactAtAnyNumberOfTurns) {
  const double root3 = std::sqrt(3.0) / 2.0;
  const double exact[] = {0, 0.5, root3, 1, root3, 0.5, 0, -0.5, -root3, -1, -root3, -0.5};
  auto sine = [&](long k) { return exact[((k % 12) + 12) % 12]; };
  auto fold = [](uint8_t code, double x, bool degrees) {
    EXPECT_TRUE(EvaluateNumericFunction(code, &x, 0.0, degrees));
    return x;
  };
  for (long k = -400; k <= 400; ++k) {
    const double d = static_cast<double>(k);
    for (const double x : {d * kPi / 6, d * (kPi / 6), d / 6 * kPi, (d * kPi) / 6.0}) {
      ASSERT_EQ(fold(kFnSin, x, false), sine(k)) << "sin of " << k << "*pi/6 = " << x;
      ASSERT_EQ(fold(kFnCos, x, false), sine(k + 3)) << "cos of " << k << "*pi/6 = " << x;
    }
    ASSERT_EQ(fold(kFnSin, 30 * d, true), sine(k)) << 30 * k << " degrees";
    ASSERT_EQ(fold(kFnCos, 30 * d, true), sine(k + 3)) << 30 * k << " degrees";
    // Tangents at multiples of 45 degrees: 0 and +-1 exactly; odd multiples of a right angle
    // are poles (no number), where a numeric run takes the tangent of the number given, as a
    // compiled program computes it.
    const double quarter = d * kPi / 4;
    if (k % 4 == 2 || k % 4 == -2) {
      double pole = quarter;
      ASSERT_FALSE(EvaluateNumericFunction(kFnTan, &pole, 0.0, false)) << "tan of " << k << "*pi/4";
      const ScopedValue<bool> asComputed(GetSimplifierState().foldAsComputed, true);
      ASSERT_EQ(fold(kFnTan, quarter, false), std::tan(quarter)) << "tan of " << k << "*pi/4";
      continue;
    }
    const double wantTan = k % 2 == 0 ? 0.0 : ((k % 4 + 4) % 4 == 1 ? 1.0 : -1.0);
    ASSERT_EQ(fold(kFnTan, quarter, false), wantTan) << "tan of " << k << "*pi/4";
  }
  // Near a special angle but not at it, and past a million radians: the library's values.
  for (const double x : {kPi + 1e-9, 3 * kPi - 1e-12, 100 * kPi + 1e-10, 4e6 * kPi}) {
    EXPECT_EQ(fold(kFnSin, x, false), std::sin(x)) << x;
    EXPECT_EQ(fold(kFnCos, x, false), std::cos(x)) << x;
  }
  // The powers of i and of 2i go through the polar form there.
  double re = 0, im = 0;
  const double cycle[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int n = 5; n <= 40; ++n) {
    ASSERT_EQ(ComplexPower(0.0, 1.0, n, &re, &im), kFolded);
    EXPECT_EQ(re, cycle[n % 4][0]) << "i^" << n;
    EXPECT_EQ(im, cycle[n % 4][1]) << "i^" << n;
  }
  ASSERT_EQ(ComplexPower(0.0, 2.0, 6.0, &re, &im), kFolded);
  EXPECT_EQ(re, -64.0);
  EXPECT_EQ(im, 0.0);
}

TEST_F(ArithmeticTest, UnitsScaling) {
  EXPECT_EQ(Dump(ScaleByUnitsFactor(Build("x + y"), 2.0, false)), "( x + y ) * 2");
  EXPECT_EQ(Dump(ScaleByUnitsFactor(Build("-1"), 0.5, false)), "-0.5");
  EXPECT_EQ(Dump(ScaleByUnitsFactor(Build("x"), 1.0, false)), "x");
  EXPECT_EQ(ScaleByUnitsFactor(GetZeroNode(), 3.0, false), GetZeroNode());
  EXPECT_EQ(Dump(ScaleByUnitsFactor(Build("x * y"), 0.0, true)), "x * y");  // no units known yet
}

TEST_F(ArithmeticTest, SumsMultipliedOut) {
  EXPECT_EQ(Dump(MultiplySumsExpanded(Build("a + b"), Build("c + d"))), "a * c + a * d + b * c + b * d");
  EXPECT_EQ(Dump(EvaluateAndSimplify(MultiplySumsExpanded(Build("a + b"), Build("a + b")))),
            "a ^ 2 + b ^ 2 + 2 * a * b");
}

TEST_F(ArithmeticTest, Coefficients) {
  MessageLog log;
  Symbol* x = symbols.Find("x");
  EXPECT_EQ(Dump(GetCoefficientOfSymbol(Build("3 * x * y + z"), x)), "3 * y");
  EXPECT_EQ(Dump(GetCoefficientOfSymbol(Build("x + a * ( b + x * c )"), x)), "1 + c * a");
  EXPECT_EQ(GetCoefficientOfSymbol(Build("y + z"), x), GetZeroNode());
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetCoefficientOfSymbol(Build("3 * x * y + x ^ 2"), x), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("121"));
  log.Clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(Dump(GetCoefficientOfSymbol(Build("x * x"), x)), "x");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("002"));
  log.Clear();
  ExprNode* rest = nullptr;
  EXPECT_EQ(Dump(SplitCoefficientOfSymbol(Build("2 * x + y"), x, &rest)), "2");
  EXPECT_EQ(Dump(rest), "y");
}

TEST_F(ArithmeticTest, ExcludeFollowsDefinedValues) {
  Symbol* x = symbols.Find("x");
  Symbol* w = symbols.Find("w");
  w->value.expr = Build("x");  // w is defined through x
  EXPECT_EQ(Dump(ExcludeTermsWithSymbol(Build("a * w + b + x * y"), false, x)), "b");
  EXPECT_EQ(w->dependenceState, 0);  // marks cleared afterwards
  EXPECT_EQ(Dump(ExcludeTermsWithSymbol(Build("x * y"), false, x)), "0");
}

}  // namespace
