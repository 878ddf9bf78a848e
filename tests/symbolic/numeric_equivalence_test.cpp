// Simplification must not change values: each expression is evaluated at random points
// before and after, by an evaluator that shares no code with the simplifier.
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Fixture that builds expressions as token text, simplifies them, and checks the result against an
// unsimplified copy at random points. The counter compared is checked against a floor in several
// tests, so a run that skips every point still fails.
class NumericEquivalenceTest : public SimplifierTest {
 protected:
  // KINETRA_PROPERTY_SEED and KINETRA_PROPERTY_ROUNDS widen a local search; the defaults
  // keep the suite quick and repeatable.
  std::mt19937 random{std::getenv("KINETRA_PROPERTY_SEED")
                          ? static_cast<unsigned>(std::atoi(std::getenv("KINETRA_PROPERTY_SEED")))
                          : 20261215u};
  // This counter is never reset between the cases of one test, so a test's floor counts the points
  // of all its expressions together.
  int compared = 0;  // points actually compared: guards against a vacuous pass

  // Magnitudes lie in [0.3, 1.7), so no variable is zero, near zero or large.
  double Magnitude() { return std::uniform_real_distribution<double>(0.3, 1.7)(random); }
  // One draw of the engine picks the sign and Magnitude takes a second draw, so each call advances
  // the engine twice.
  double Signed() { return (random() % 2 ? 1.0 : -1.0) * Magnitude(); }

  // The names are drawn in the listed order, so one seed always gives the same points. p is always
  // positive and n always negative, so cases such as abs ( n * x ^ 2 ) or log ( -2 * n ) rely on a
  // known sign. Every other name may take either sign.
  std::map<std::string, double> RandomPoint() {
    std::map<std::string, double> v;
    for (const char* name : {"a", "b", "c", "d", "u", "v", "w", "x", "y", "z", "k"}) v[name] = Signed();
    v["p"] = Magnitude();
    v["n"] = -Magnitude();
    return v;
  }

  // Relative tolerance of 1e-8 against the larger magnitude, with a floor of 1 that makes it
  // absolute near zero. For 1000 and 1000.000005 the limit is about 1e-5, so they match. For 1e-12
  // and 0 the limit is 1e-8.
  static bool Close(Complex a, Complex b) {
    const double scale = std::max({1.0, std::abs(a), std::abs(b)});
    return std::abs(a - b) <= 1e-8 * scale;
  }

  // Simplifies the tokens and compares values at several random points.
  void ExpectSameValues(const std::string& tokens) {
    ExprNode* list = Build(tokens.c_str());
    ASSERT_NE(list, nullptr) << tokens;
    // Division must already be turned into powers before the copy is taken, so the reference and
    // the simplified expression start from the same form.
    ASSERT_TRUE(ConvertDivisionToPowers(list)) << tokens;
    // The copy is taken before simplifying, so the reference values come from the expression as
    // built.
    ExprNode* original = CopyExpression(list, nullptr).first;
    ExprNode* simplified = EvaluateAndSimplify(list);
    ASSERT_NE(simplified, nullptr) << tokens;
    // A normal form is a fixed point.
    ExprNode* again = EvaluateAndSimplify(CopyExpression(simplified, nullptr).first);
    // A failed second simplification prints (failed) instead of dereferencing null.
    EXPECT_EQ(again ? DumpExpression(again) : "(failed)", DumpExpression(simplified)) << tokens;
    // Four points per expression. The floors in the tests are set against this count.
    for (int k = 0; k < 4; ++k) {
      const auto point = RandomPoint();
      const Complex before = EvaluateTokens(original, point);
      // Points where the reference is infinite, NaN or larger than 1e7 in magnitude are skipped
      // and not counted.
      if (!std::isfinite(before.real()) || !std::isfinite(before.imag()) || std::abs(before) > 1e7) continue;
      // Points where the value is ill-conditioned (a huge argument of cos, say) tell nothing.
      bool wellConditioned = true;
      // Every variable is scaled by 1 + 1e-11 and by 1 - 1e-11. If either nudge moves the
      // original's value beyond Close, the point is dropped uncounted.
      for (double factor : {1 + 1e-11, 1 - 1e-11}) {
        auto nudged = point;
        for (auto& [name, value] : nudged) value *= factor;
        wellConditioned = wellConditioned && Close(before, EvaluateTokens(original, nudged));
      }
      if (!wellConditioned) continue;
      // The simplified expression is evaluated at the unnudged point, the same one that gave
      // before.
      const Complex after = EvaluateTokens(simplified, point);
      ++compared;
      EXPECT_TRUE(Close(before, after)) << tokens << "\n  gives " << DumpExpression(simplified)
                                        << "\n  before " << before << " after " << after << " at x=" << point.at("x")
                                        << " y=" << point.at("y") << " z=" << point.at("z") << " a=" << point.at("a");
    }
  }

  // Picks a uniform index by modulo. The list must not be empty, since the modulo would then
  // divide by zero.
  std::string Pick(std::initializer_list<const char*> words) {
    auto it = words.begin();
    std::advance(it, random() % words.size());
    return *it;
  }

  std::string Atom(int depth) {
    // One of eleven branches: 0 gives a number, 1 gives p or n, 9 and 10 give trigonometric forms,
    // 2 to 4 nest a sum only while depth > 0, and 5 to 8 give a variable. At depth 0, cases 2, 3
    // and 4 fall through to the variable branch, which ends the recursion. For example, a draw of
    // 2 at depth 0 gives one of x, y, z, a, b.
    switch (random() % 11) {
      case 9:
        return Pick({"sin", "cos", "tan"}) + std::string(" ( ") + Pick({"x", "y", "x + y", "2 * x", "x + 0.5"}) +
               " ) ^ " + Pick({"2", "3", "4", "-2", "1"});
      case 10: return Pick({"sin ( x )", "cos ( x )", "sin ( y )", "cos ( y )", "tan ( x )"});
      case 0: return Pick({"2", "3", "-1", "0.5", "-2"});
      case 1: return Pick({"p", "n"});
      case 2:
        if (depth > 0) return "( " + Sum(depth - 1) + " )";
        [[fallthrough]];
      case 3:
        if (depth > 0) {
          return Pick({"sin", "cos", "exp", "abs", "atan", "sinh"}) + std::string(" ( ") + Sum(depth - 1) + " )";
        }
        [[fallthrough]];
      case 4:
        // For a real sum this is its absolute value, written as a power of a square.
        if (depth > 0) return "( ( " + Sum(depth - 1) + " ) ^ 2 ) ^ 0.5";
        [[fallthrough]];
      default: return Pick({"x", "y", "z", "a", "b"});
    }
  }
  std::string Factor(int depth) {
    std::string f = Atom(depth);
    // A negative exponent is typed in parentheses; the parentheses go only in a later sweep.
    if (random() % 3 == 0) f += " ^ " + Pick({"2", "3", "-1", "-2", "( -1 )", "( -2 )", "( 3 )"});
    return f;
  }
  std::string Term(int depth) {
    std::string t = Factor(depth);
    // random() % 3 adds zero to two more factors, so a term has one to three.
    for (int k = static_cast<int>(random() % 3); k > 0; --k) t += " * " + Factor(depth);
    return t;
  }
  // A sum with numeric coefficients raised to a power that is not (yet) one number, as
  // standing after another factor: the coefficient taken out must be raised as well.
  std::string GroupPower(int depth) {
    // The group holds a leading coefficient term, one or two more such terms and a constant. For
    // example: ( 2 * x + -3 * y + 4 ) ^ ( -1 ).
    std::string group = "( " + Pick({"2", "4", "-2", "0.5", "3", "-6"}) + " * " + Term(depth);
    for (int k = 1 + static_cast<int>(random() % 2); k > 0; --k) {
      group += " + " + Pick({"2", "4", "-2", "0.5", "6", "-3"}) + " * " + Term(depth);
    }
    group += " + " + Pick({"4", "-8", "2", "1"}) + " )";
    return group + " ^ " +
           Pick({"( -1 )", "( -2 )", "( 1 / 2 )", "( 0.5 )", "( -1 / 2 )", "c", "p", "( -1 * c )", "( c + 1 )"});
  }
  std::string Sum(int depth) {
    std::string s = Term(depth);
    // One to three terms. With Sum(2), a sum nests at most two levels deep through Atom.
    for (int k = static_cast<int>(random() % 3); k > 0; --k) s += " + " + Term(depth);
    return s;
  }
};

TEST_F(NumericEquivalenceTest, RewritesKeepTheirValues) {
  const char* const cases[] = {
      // abs
      "abs ( x ^ 2 )", "abs ( x ^ 3 )", "abs ( -3 * p * x )", "abs ( n * x ^ 2 )",
      "abs ( x ) * abs ( y ) ^ 2", "abs ( -1 * p + -1 * n ^ 2 )", "abs ( abs ( x ) * y )",
      // powers
      "( x ^ 2 ) ^ 0.5", "( x ^ 2 * y ^ 4 ) ^ 0.5", "( 2 * x ) ^ 3", "( -8 * p ) ^ 0.3333333333333333",
      "( -2 * a + -4 * b ) ^ 0.5", "( 2 * a + 4 * b ) ^ 0.5", "( a * b ^ -1 ) ^ -1", "( x ^ 3 ) ^ 2",
      "x ^ 2 * ( x ^ -1 * a + b ) ^ 2", "( x * a + b ) * x ^ -1", "x ^ 3 * ( x ^ 2 * y ) ^ -2",
      "a * b ^ -2 * c ^ -1", "exp ( x ) ^ 2 * exp ( y )", "exp ( 2 + x )",
      // Pythagorean identity and the other trigonometric rewrites
      "sin ( x ) ^ 2 + cos ( x ) ^ 2", "a * sin ( u ) ^ 2 + a * cos ( u ) ^ 2",
      "a * sin ( x ) ^ 2 + b * cos ( x ) ^ 2", "x * ( a * sin ( u ) ^ 2 + b ) + x * ( a * cos ( u ) ^ 2 + c )",
      "( a * sin ( u ) ^ 2 + b ) * y + ( a * cos ( u ) ^ 2 + c ) * y", "cos ( x ) ^ 4 + sin ( x ) ^ 2 * cos ( x ) ^ 2",
      "tan ( x ) ^ 2 + 1", "tan ( x ) ^ 2 + cos ( x ) ^ -2", "3 * tan ( x ) ^ 2 + 2", "tan ( x ) ^ 4 + tan ( x ) ^ 2",
      "sin ( x ) ^ 4 + -1 * sin ( x ) ^ 2", "sin ( x ) * cos ( y ) + cos ( x ) * sin ( y )",
      "cos ( x ) * sin ( y ) + -1 * sin ( x ) * cos ( y )", "sin ( x ) * sin ( y ) + -1 * cos ( x ) * cos ( y )",
      "2 * sin ( x ) + 3 * cos ( x )", "sin ( x + 0.3 ) + 2 * cos ( x + 1 )", "sin ( x + -1.5707963267948966 )",
      "cos ( x + -3.141592653589793 ) * y", "sin ( 2 * y + -1 * x )", "sin ( x ) ^ 2 * tan ( x )",
      "cos ( x ) ^ 3 * tan ( x ) ^ 2", "log ( -2 * n )", "acos ( -0.5 * x )",
      // like terms across groups, cofactors relative to their own term
      "2 * x + 3 * ( x + y )", "x * ( y * ( a + b ) + c ) + -1 * x * y * a",
      "x * ( y * ( a + b ) + c ) + -1 * x ^ 2 * y * a", "z * ( x * ( y * a + b ) + c ) + z * x * y * a",
      // a Pythagorean pair across groups whose terms hold a second sin^2 of another angle
      "sin ( x ) * sin ( y ) * ( sin ( x ) * sin ( y ) * a + b ) + sin ( x ) * cos ( y ) * ( sin ( x ) * cos ( y ) * a + c ) "
      "+ cos ( x ) ^ 2 * a",
      // sums and factoring
      "x * y + x ^ 2", "x * ( a + b ) + y * ( a + b )", "a * x ^ -1 + b * x ^ -1 + c", "2 * ( a + b ) + -2 * a",
  };
  for (const char* c : cases) ExpectSameValues(c);
  // Each case yields at most four compared points, so on average more than three per case must
  // survive the skips.
  EXPECT_GT(compared, static_cast<int>(sizeof cases / sizeof cases[0]) * 3);
}

TEST_F(NumericEquivalenceTest, RandomExpressionsKeepTheirValues) {
  // If the variable is not a number, atoi gives 0 rounds, and the floor of 600 then fails.
  const int rounds = std::getenv("KINETRA_PROPERTY_ROUNDS") ? std::atoi(std::getenv("KINETRA_PROPERTY_ROUNDS")) : 300;
  for (int k = 0; k < rounds; ++k) {
    const std::string tokens = Sum(2);
    ExpectSameValues(tokens);
    // Each round starts from a reset simplifier state.
    ResetSimplifierState();
  }
  // At 300 rounds of four points, more than half of all points must be compared.
  EXPECT_GT(compared, 600);
}

TEST_F(NumericEquivalenceTest, GroupPowersAfterAFactorKeepTheirValues) {
  const char* const cases[] = {
      "b * ( 2 * a + 4 ) ^ ( -1 )", "y * ( 2 * x + 2 * z ) ^ ( -1 )", "( a + 0.5 ) * ( a + 0.5 ) ^ ( -1 )",
      "a * ( 4 * ( b + c ) ) ^ ( 1 / 2 )", "b * ( 2 * a + 4 ) ^ c", "b * ( 2 * a + 4 ) ^ ( -1 * c )",
  };
  for (const char* c : cases) ExpectSameValues(c);
  for (int k = 0; k < 200; ++k) {
    // The group power always stands after a term, and half the time another factor follows it.
    ExpectSameValues(Term(1) + " * " + GroupPower(0) + (random() % 2 ? " * " + Factor(1) : std::string()));
    ResetSimplifierState();
  }
  // 200 rounds of four points plus the six fixed cases: more than 400 must be compared.
  EXPECT_GT(compared, 400);
}

// Sums like those of equations of motion: the angle-addition, harmonic and square rules
// meet many partners at once.
TEST_F(NumericEquivalenceTest, RandomTrigonometricSumsKeepTheirValues) {
  for (int k = 0; k < 60; ++k) {
    std::string sum;
    // Between 2 and 13 terms. Each is a coefficient times one of u, v, w times one to three sine
    // or cosine factors, each squared one time in three.
    const int terms = 2 + static_cast<int>(random() % 12);
    for (int t = 0; t < terms; ++t) {
      if (t) sum += " + ";
      sum += Pick({"2", "-1", "3", "-2", "0.5"}) + std::string(" * ") + Pick({"u", "v", "w"});
      const int factors = 1 + static_cast<int>(random() % 3);
      for (int f = 0; f < factors; ++f) {
        sum += " * " + Pick({"sin", "cos"}) + std::string(" ( ") + Pick({"x", "y", "z", "x + 0.5"}) + " )";
        if (random() % 3 == 0) sum += " ^ 2";
      }
    }
    ExpectSameValues(sum);
  }
}

TEST_F(NumericEquivalenceTest, RandomExpressionsKeepTheirValuesInComplexMode) {
  // The same generator runs with the complex setting on; the next test runs it with the setting
  // off.
  GetSettings().complex = kOn;
  for (int k = 0; k < 150; ++k) ExpectSameValues(Sum(2));
}

TEST_F(NumericEquivalenceTest, RandomExpressionsKeepTheirValuesInRealMode) {
  GetSettings().complex = kOff;
  for (int k = 0; k < 150; ++k) ExpectSameValues(Sum(2));
}

}  // namespace
