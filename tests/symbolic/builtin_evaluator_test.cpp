// The built-in function evaluator: calls typed inside expressions give their results or
// their message sequences; every row of the table is reachable by one of its names.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "scanner_fixture.h"
#include "support/expr_builder.h"
#include "support/message_log.h"
#include "support/numeric_eval.h"
#include "support/test_session.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/builtins/function_call.h"
#include "symbolic/builtins/polynomial_builtins.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class BuiltinEvaluatorTest : public ScannerTest {
 protected:
  // The call "name(arguments)" through the evaluator's entry: the result's tokens ("[c1; c2]"
  // for a matrix), or "(failed)".
  static ExprNode* Evaluate(const char* text) {
    std::string copy(text);
    const size_t open = copy.find('(');
    if (open == std::string::npos) return nullptr;
    copy[open] = '\0';
    return EvaluateFunctionCall(copy.c_str(), copy.data() + open + 1);
  }
  std::string Call(const char* text) {
    ExprNode* list = Evaluate(text);
    if (!list) return "(failed)";
    const Symbol* m = GetMatrixSymbolOfNode(list);
    if (!m) return DumpExpression(list);
    std::string out = "[";
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      if (i) out += "; ";
      out += DumpExpression(m->value.cells[i]);
    }
    return out + "]";
  }
  // The numbers of the messages printed, separated by blanks.
  static std::string Numbers(const MessageLog& log) {
    std::string out;
    for (const LoggedMessage& m : log.messages()) out += (out.empty() ? "" : " ") + m.number;
    return out;
  }
  double Number(const char* text) {
    ExprNode* list = EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull);  // sums of calls too
    EXPECT_TRUE(list && IsNumberExpression(list)) << text;
    return list && IsNumberExpression(list) ? list->Number() : NAN;
  }

  struct Case {
    const char* text;
    const char* result;    // tokens, or "(failed)"
    const char* messages;  // message numbers in order
  };
  void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      MessageLog log;
      EXPECT_EQ(Call(c.text), c.result) << c.text;
      EXPECT_EQ(Numbers(log), c.messages) << c.text;
    }
  }
};

TEST_F(BuiltinEvaluatorTest, NumberAndTextFunctions) {
  EXPECT_DOUBLE_EQ(Number("atan2(1,1)"), std::atan2(1.0, 1.0));
  EXPECT_DOUBLE_EQ(Number("min(2,2)"), 2);
  Check({
      {"atan2(1)", "(failed)", "187 077"},
      {"max(3,7)", "7", ""},
      {"Strcmp(a,b)", "-1", ""},
      {"Strcmp(b,a)", "1", ""},
      // Brackets inside quoted texts are the texts' own.
      {"Strcmp(\"a)b\",\"a)b\")", "0", ""},
      {"Strcmp(\"a(b\",\"a(\")", "1", ""},
      {"Strcmp(\"x)\",\"y\")", "-1", ""},
      {"Strcmpi(ABC,abc)", "0", ""},
      // The case-insensitive comparison answers -1, 0 or 1 too, never the raw difference.
      {"Strcmpi(zz,A)", "1", ""},
      {"Strcmpi(A,zz)", "-1", ""},
      {"GetDigits()", "7", ""},
      {"GetDigits(3)", "(failed)", "187 077"},
      {"if(x)", "(failed)", "315 077"},
      {"cosec(x)", "sin ( x ) ^ -1", ""},
  });
}

TEST_F(BuiltinEvaluatorTest, Atan2FollowsTheDegreesSetting) {
  GetSettings().degrees = kOn;
  EXPECT_DOUBLE_EQ(Number("atan2(1,1)"), 45);
  GetSettings().degrees = kOff;
}

TEST_F(BuiltinEvaluatorTest, TrigonometryWithADegreeSuffix) {
  EXPECT_NEAR(Number("sindeg(30)"), 0.5, 1e-15);
  EXPECT_NEAR(Number("cosdegrees(60)"), 0.5, 1e-15);
  {
    MessageLog log;
    EXPECT_NEAR(Number("acosdeg(0)+asindegs(1)"), 180, 1e-12);
    EXPECT_EQ(log.Count("464"), 1u);  // once per input line
  }
  EXPECT_NEAR(Number("atan2deg(1,-1)"), 135, 1e-12);
  Check({
      {"asindeg(2)", "(failed)", "180 077"},
      {"atan2deg(1)", "(failed)", "187 077"},
      {"sindeg(a)", "(failed)", "732 077"},
      // The radian is no degree unit: the name is no built-in at all.
      {"sinrad(1)", "(failed)", "190 077"},
  });
}

// The degree functions become numbers as soon as they are read, before Evaluate substitutes
// its values: the values an Evaluate call gives must still reach their arguments, and then
// give exactly what the same function of the number gives.
class DegreeFunctionsOfListedValuesTest : public BuiltinEvaluatorTest {
 protected:
  static std::string Text(double v) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.17g", v);
    EXPECT_TRUE(n > 0 && n < static_cast<int>(sizeof buffer));
    return buffer;
  }
  double NumberOf(const std::string& text) { return Number(text.c_str()); }
  // The message numbers of one call, and whether it gave a result.
  std::string MessagesOf(const std::string& text, bool* gaveResult) {
    MessageLog log;
    *gaveResult = Call(text.c_str()) != "(failed)";
    return Numbers(log);
  }
  static constexpr long double kDegree = 3.141592653589793238462643383279502884L / 180.0L;
};

TEST_F(DegreeFunctionsOfListedValuesTest, RandomAnglesGiveTheFunctionOfTheNumber) {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> angle(-720.0, 720.0);
  std::uniform_real_distribution<double> ratio(-1.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    const double a = angle(random);
    const double b = angle(random);
    const std::string at = "x=" + Text(a);
    const std::string both = at + ",y=" + Text(b);
    for (const char* word : {"Evaluate", "EvaluateToNumber"}) {
      const std::string w = word;
      // The same number as the function of the number typed in, bit for bit.
      EXPECT_EQ(NumberOf(w + "(sindeg(x)," + at + ")"), NumberOf("sindeg(" + Text(a) + ")")) << a;
      EXPECT_EQ(NumberOf(w + "(cosdeg(x)," + at + ")"), NumberOf("cosdeg(" + Text(a) + ")")) << a;
      // And the right number: the angle in double carries a relative rounding of the
      // conversion, so the tolerance grows with the slope of the function.
      const long double ra = a * kDegree;
      const long double rb = b * kDegree;
      const long double slack = 8e-16L * (1.0L + std::fabs(a) * kDegree);
      EXPECT_NEAR(NumberOf(w + "(sindeg(x)," + at + ")"), std::sin(ra), slack) << a;
      EXPECT_NEAR(NumberOf(w + "(cosdeg(x)," + at + ")"), std::cos(ra), slack) << a;
      const long double t = std::tan(ra);
      EXPECT_NEAR(NumberOf(w + "(tandeg(x)," + at + ")"), t, slack * (1.0L + t * t)) << a;
      // Arguments that are expressions of several listed names, inside a larger expression.
      const long double c = std::cos(rb);
      const long double expected = std::sin(ra) * c + std::cos(ra - rb);
      const long double slack2 = 8e-16L * (3.0L + (std::fabs(a) + std::fabs(b) + std::fabs(a - b)) * kDegree);
      EXPECT_NEAR(NumberOf(w + "(sindeg(x)*cosdeg(y)+cosdeg(x-y)," + both + ")"), expected, slack2)
          << a << " " << b;
      // The inverse functions, whose results are in degrees.
      const double r = ratio(random);
      const std::string value = "x=" + Text(r);
      EXPECT_NEAR(NumberOf(w + "(asindeg(x)," + value + ")"), std::asin(static_cast<long double>(r)) / kDegree,
                  1e-12)
          << r;
      EXPECT_NEAR(NumberOf(w + "(acosdeg(x)," + value + ")"), std::acos(static_cast<long double>(r)) / kDegree,
                  1e-12)
          << r;
      EXPECT_NEAR(NumberOf(w + "(atan2deg(x,y)," + value + ",y=" + Text(b) + ")"),
                  std::atan2(static_cast<long double>(r), static_cast<long double>(b)) / kDegree, 1e-12)
          << r << " " << b;
    }
  }
}

TEST_F(DegreeFunctionsOfListedValuesTest, MultiplesOfRightAnglesAndOfHalfRightAngles) {
  const long double half = std::sqrt(0.5L);
  for (int n = -16; n <= 16; ++n) {
    const double degrees = 45.0 * n;
    const std::string at = "x=" + Text(degrees);
    for (const char* word : {"Evaluate", "EvaluateToNumber"}) {
      const std::string w = word;
      const double s = NumberOf(w + "(sindeg(x)," + at + ")");
      const double c = NumberOf(w + "(cosdeg(x)," + at + ")");
      EXPECT_EQ(s, NumberOf("sindeg(" + Text(degrees) + ")")) << degrees;
      EXPECT_EQ(c, NumberOf("cosdeg(" + Text(degrees) + ")")) << degrees;
      const int m = ((n % 8) + 8) % 8;  // the eighth of a turn
      if (n % 2 == 0) {
        // Right angles: exactly 0, 1 or -1.
        const double sines[] = {0, 1, 0, -1};
        EXPECT_EQ(s, sines[m / 2]) << degrees;
        EXPECT_EQ(c, sines[(m / 2 + 1) % 4]) << degrees;
      } else {
        // Half right angles are converted to radians, with the rounding that brings.
        const long double slack = 8e-16L * (1.0L + std::fabs(degrees) * kDegree);
        EXPECT_NEAR(std::fabs(s), half, slack) << degrees;
        EXPECT_NEAR(std::fabs(c), half, slack) << degrees;
        EXPECT_EQ(s > 0, m == 1 || m == 3) << degrees;
        EXPECT_EQ(c > 0, m == 1 || m == 7) << degrees;
      }
      const std::string tangent = w + "(tandeg(x)," + at + ")";
      if (n % 4 == 2 || n % 4 == -2) {
        // A pole: refused as the function of the number is, and the call with it.
        bool direct = true;
        bool listed = true;
        const std::string ofNumber = MessagesOf("tandeg(" + Text(degrees) + ")", &direct);
        EXPECT_FALSE(direct) << degrees;
        EXPECT_EQ(MessagesOf(tangent, &listed), ofNumber + " 181") << degrees;
        EXPECT_FALSE(listed) << degrees;
      } else {
        const double tangents[] = {0, 1, 0, -1};  // at 0, 45, (90), 135 modulo 180
        EXPECT_EQ(NumberOf(tangent), tangents[m % 4]) << degrees;
      }
    }
  }
}

TEST_F(DegreeFunctionsOfListedValuesTest, WhereTheValuesReachAndWhereNot) {
  Check({
      // Only the listed names have values; a name left without one is no number.
      {"Evaluate(sindeg(x),y=30)", "(failed)", "732 077 181"},
      {"Evaluate(sindeg(x),x=y)", "(failed)", "732 077 181"},
      {"EvaluateToNumber(sindeg(x))", "(failed)", "732 077 181"},
      {"Evaluate(sindeg(x)*y,x=30)", "0.5 * y", ""},
      {"Evaluate(asindeg(x),x=2)", "(failed)", "180 077 181"},
      // The list is read first for these functions; its faults are its own.
      {"Evaluate(sindeg(x),x=30,x=40)", "(failed)", "252 181"},
      {"Evaluate([sindeg(x);cosdeg(x)],x=60)", "[0.866025403784439; 0.5]", ""},
      // Through functions of values, and an inner Evaluate's values first, then the outer's.
      {"Evaluate(pow(sindeg(x),2)+SquareRoot(cosdeg(y)),x=30,y=60)", "0.957106781186548", ""},
      {"Evaluate(Evaluate(sindeg(x+y),y=0),x=30)", "0.5", ""},
      {"Evaluate(Evaluate(sindeg(x),x=y),x=30)", "(failed)", "732 077 181 181"},
      // Not into a derivative or an integral: the function of the number is no derivative,
      // and the integration variable is no listed value.
      {"Evaluate(D(sindeg(x),x),x=30)", "(failed)", "732 077 179 077 181"},
      {"Evaluate(Integrate(sindeg(x),x=0:90),x=30)", "(failed)", "732 077 156 077 181"},
  });
  // Once the call is over its values are gone.
  Check({{"sindeg(x)", "(failed)", "732 077"}});
}

// The determinant and the inverse take Solve's method words; the implicit forms mean nothing
// for them, so they are taken without the note that changes them.
TEST_F(BuiltinEvaluatorTest, DeterminantAndInverseTakeSolvesMethodWords) {
  for (const char* word : {"Explicit", "Implicit", "GetExplicit", "GetImplicit", "Minor", "Minors", "MinorImplicit",
                           "MinorsExplicit", "Gauss", "GaussImplicit", "GaussExplicit", "relError=1E-8"}) {
    const std::string determinant = std::string("GetDeterminant(") + word + ",[1,2;3,4])";
    const std::string inverse = std::string("GetInverse(") + word + ",[1,2;3,4])";
    Check({
        {determinant.c_str(), "-2", ""},
        {inverse.c_str(), "[-2; 1; 1.5; -0.5]", ""},
    });
  }
  Check({
      {"GetDeterminant(SVD,[1,2;3,4])", "-2", "389"},
      {"GetInverse(GetSVD,[1,2;3,4])", "[-2; 1; 1.5; -0.5]", "389"},
      {"GetInverse([1,2;3,4],Implicit)", "(failed)", "647 077"},
      {"GetInverse(Explicitly,[1,2;3,4])", "(failed)", "180 077"},
      // Matrices of different shapes are not compared.
      {"IsSimplifyEqual([1,2],[1,2,3])", "false", "485"},
  });
}

TEST_F(BuiltinEvaluatorTest, BasisVectorsAndSharedFailures) {
  Check({
      {"GetBasisVector(N,2)", "ny>", ""},
      {"GetBasisVector(N,4)", "(failed)", "180 077"},
      {"GetBasisVector(N)", "(failed)", "187"},
      // A misspelt name is unknown, not "not available in this version".
      {"GetBasisVectr(N,1)", "(failed)", "190 077"},
      {"GetDeterminant([1,2;3,4])", "-2", ""},
      {"GetDeterminant(Gauss,[1,2;3,4])", "-2", ""},
      // A refusal is followed by 077 like every other refusal of a branch; a method word
      // written after the matrix is named as such, not the matrix as a bad word.
      {"GetDeterminant([1,2;3,4],Gauss)", "(failed)", "647 077"},
      {"GetDeterminant(Gaus,[1,2;3,4])", "(failed)", "180 077"},
      {"GetDeterminant(Minors,x)", "(failed)", "180 077"},
      // SVD says on every use that it is a recent addition.
      {"SVD([3,0;0,4])", "[3; 4]", "389"},
      {"GetSVD([3,0;0,4],a)", "(failed)", "389 187 077"},
      // Without SetAutoZee ON, AutoExpress gives its argument back.
      {"AutoExpress(x,N)", "x", ""},
  });
}

TEST_F(BuiltinEvaluatorTest, PolynomialsAndTheirRoots) {
  Check({
      {"GetQuadraticRoots([1,-5,6])", "[2; 3]", ""},
      {"GetQuadraticPositiveRoot([1,-5,6])", "3", ""},
      {"SolveQuadraticNegativeRoot([1,-5,6])", "2", ""},
      {"GetCubicRoots([1,2,3])", "(failed)", "826 077"},
      {"GetPolynomial(x^2-5*x+6,x,2)", "[1; -5; 6]", ""},
      {"GetQuadraticPolynomial([1,-5,6],x)", "6 + x ^ 2 + -5 * x", ""},
      {"GetQuadraticRoots(x^2=5*x-6,x)", "[2; 3]", ""},
      {"GetQuadraticRoots(x^2-1,2)", "(failed)", "180 077"},
      {"GetQuadraticPolynomial([1,2,3])", "(failed)", "187 077"},
      {"GetQuadraticRoots([1,2;3,4])", "(failed)", "305 077"},
      {"GetPolynomial(x^2,x,0)", "(failed)", "068 180 077"},
      // A leading coefficient 0 lowers the degree (with a note); nothing left to solve is
      // reported as that, also where enough coefficients were given (only a list too short
      // is a list too short).
      {"GetQuadraticRoots([0,2,4])", "-2", "825"},
      {"GetQuadraticRoots([0,0,4])", "(failed)", "926 077"},
      {"GetLinearRoot([0,1])", "(failed)", "926 077"},
      {"GetPolynomialRoots([0,0,0])", "(failed)", "926 077"},
      {"GetLinearRoot(0*x+1,x)", "(failed)", "925 077"},
      {"GetPolynomialRoots([5])", "(failed)", "823 077"},
      {"GetQuadraticRoots([0,0,x^2+1],x)", "(failed)", "187 077"},
      // Terms are never dropped: higher or non-polynomial terms are reported.
      {"GetQuadraticRoots(x^3+x,x)", "(failed)", "984 077"},
      {"GetQuadraticRoots(sin(x)+x,x)", "(failed)", "985 077"},
      {"GetQuadraticRoots(x^0.5+x,x)", "(failed)", "985 077"},
  });
}

TEST_F(BuiltinEvaluatorTest, QuadraticRootsAreFreeOfCancellation) {
  // x^2 + 1e8 x + 1: the small root -1e-8 loses every digit in the textbook formula.
  ExprNode* list = Evaluate("GetQuadraticRoots([1,1e8,1])");
  const Symbol* roots = GetMatrixSymbolOfNode(list);
  ASSERT_NE(roots, nullptr);
  const double small = roots->value.cells[1]->Number();
  const double large = roots->value.cells[0]->Number();
  EXPECT_NEAR(small, -1.0000000000000000e-8, 1e-22);
  EXPECT_NEAR(large * small, 1.0, 1e-15);  // the product of the roots is c/a
  // With a negative middle coefficient the order stays: the minus-sign root first.
  list = Evaluate("GetQuadraticRoots([2,-1e8,2])");
  roots = GetMatrixSymbolOfNode(list);
  ASSERT_NE(roots, nullptr);
  EXPECT_NEAR(roots->value.cells[0]->Number(), 2e-8, 1e-22);
  EXPECT_NEAR(roots->value.cells[1]->Number(), 5e7, 1e-7);
}

// The roots of a quadratic do not change when its coefficients are scaled: not even where b*b
// or 4*a*c would leave the range of the numbers (1e200 over, 1e-200 under). Roots chosen
// first, coefficients made from them.
TEST_F(BuiltinEvaluatorTest, QuadraticRootsOfScaledCoefficients) {
  struct Roots {
    double r1, r2;  // real roots, r1 <= r2; or re +- im i when im != 0
    double im;
  };
  const Roots roots[] = {{1, 2, 0}, {-3, 0.25, 0}, {-1e-8, 5, 0}, {4, 4, 0}, {0.5, 0.5, 1.5}, {0, 0, 1}};
  const double scales[] = {1, 1e200, -1e200, 1e160, 1e-160, 1e-200, 1e300, 1e-300, 0x1p1000, 3.7e-250};
  for (const Roots& r : roots) {
    // (x - r1)(x - r2), or (x - re)^2 + im^2.
    const double b = r.im != 0 ? -2 * r.r1 : -(r.r1 + r.r2);
    const double c = r.im != 0 ? r.r1 * r.r1 + r.im * r.im : r.r1 * r.r2;
    for (const double k : scales) {
      char text[160];
      std::snprintf(text, sizeof text, "GetQuadraticRoots([%.17g,%.17g,%.17g])", k, b * k, c * k);
      for (const char* name : {"GetQuadraticRoots", "GetPolynomialRoots"}) {
        std::string call = text;
        call.replace(0, std::strlen("GetQuadraticRoots"), name);
        const Symbol* m = GetMatrixSymbolOfNode(Evaluate(call.c_str()));
        ASSERT_NE(m, nullptr) << call;
        ASSERT_EQ(CountMatrixCells(*m), 2u) << call;
        // Real roots as numbers, complex ones re - im i first; in increasing order.
        for (uint64_t i = 0; i < 2; ++i) {
          const ExprNode* cell = m->value.cells[i];
          const Complex got = IsZeroCell(cell) ? Complex(0, 0) : EvaluateTokens(cell, {});
          const Complex want = r.im != 0 ? Complex(r.r1, i == 0 ? -r.im : r.im) : Complex(i == 0 ? r.r1 : r.r2, 0);
          if (r.im == 0) {
            EXPECT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << call << " " << DumpExpression(cell);
          }
          EXPECT_NEAR(std::abs(got - want), 0, 1e-14 * std::max(1.0, std::abs(want))) << call << " root " << i << ": "
                                                                                     << DumpExpression(cell);
        }
      }
    }
  }
}

TEST_F(BuiltinEvaluatorTest, HigherDegreesSolveTheirPolynomials) {
  // (x-1)(x-2)(x-3)(x+4), from its coefficients and from the polynomial itself.
  for (const char* text : {"GetQuarticRoots([1,-2,-13,38,-24])", "GetPolynomialRoots(x^4-2*x^3-13*x^2+38*x-24,x,4)"}) {
    const Symbol* roots = GetMatrixSymbolOfNode(Evaluate(text));
    ASSERT_NE(roots, nullptr) << text;
    ASSERT_EQ(CountMatrixCells(*roots), 4u) << text;
    double sum = 0;
    for (uint64_t i = 0; i < 4; ++i) {
      const double r = roots->value.cells[i]->Number();
      EXPECT_NEAR((r - 1) * (r - 2) * (r - 3) * (r + 4), 0, 1e-9) << text << " root " << r;
      sum += r;
    }
    EXPECT_NEAR(sum, 2, 1e-12) << text;  // minus the second coefficient
  }
}

// Degrees 3 to 6 at any scale, against the roots the coefficients were made from (in long
// double here): every coefficient times 10^k from 1e-300 to 1e300 (the roots do not change),
// and roots of very different sizes in one polynomial, where the eigenvalues of the
// companion matrix lose the small roots next to a large one. In increasing order of the real
// part, then of the imaginary part.
TEST_F(BuiltinEvaluatorTest, HigherDegreeRootsAtAnyScale) {
  using Root = std::complex<long double>;
  const std::vector<std::vector<Root>> sets = {
      {1, 2, 3},
      {-1, 0.5, 4, 7},
      {Root(1, -2), Root(1, 2), 3},
      {Root(0, -2), Root(0, -1), Root(0, 1), Root(0, 2)},
      {-1e300L, 1, 2},
      {1e-300L, 1, 2},
      {-3e150L, 1e-150L, 2, 5},
      {1e-100L, 1, 1e100L},
      {-5, 1e-20L, Root(1, -1), Root(1, 1), 1e20L},
      {Root(-1, -0.5), Root(-1, 0.5), -2e-200L, 0.25, 3e5L, 7e250L},
  };
  const double multipliers[] = {1e-300, 1e-150, 1e-20, 1, 1e20, 1e150, 1e300};
  for (const std::vector<Root>& want : sets) {
    // The coefficients of the product of (x - r), highest power first.
    std::vector<Root> c{1};
    for (const Root& r : want) {
      c.push_back(0);
      for (size_t k = c.size() - 1; k > 0; --k) c[k] -= r * c[k - 1];
    }
    for (double m : multipliers) {
      std::string text = "GetPolynomialRoots([";
      bool representable = true;
      for (size_t k = 0; k < c.size(); ++k) {
        const long double v = c[k].real() * m;
        const double d = static_cast<double>(v);
        representable = representable && (v == 0 || (std::fabs(d) >= DBL_MIN && std::fabs(d) <= DBL_MAX));
        char number[40];
        std::snprintf(number, sizeof number, "%s%.17g", k ? "," : "", d);
        text += number;
      }
      text += "])";
      if (!representable) continue;
      const Symbol* roots = GetMatrixSymbolOfNode(Evaluate(text.c_str()));
      ASSERT_NE(roots, nullptr) << text;
      ASSERT_EQ(CountMatrixCells(*roots), want.size()) << text;
      for (size_t i = 0; i < want.size(); ++i) {
        const ExprNode* cell = roots->value.cells[i];
        const Complex got = IsZeroCell(cell) ? Complex(0, 0) : EvaluateTokens(cell, {});
        const Complex expected(static_cast<double>(want[i].real()), static_cast<double>(want[i].imag()));
        if (want[i].imag() == 0) {
          EXPECT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << text << " root " << i;
        }
        EXPECT_LE(std::abs(got - expected), 1e-12 * std::abs(expected)) << text << " root " << i << ": "
                                                                         << DumpExpression(cell);
      }
    }
  }
  // A zero constant term is a root exactly 0; a root that no number holds is refused.
  ExprNode* list = Evaluate("GetPolynomialRoots([1,-6,11,-6,0])");
  const Symbol* roots = GetMatrixSymbolOfNode(list);
  ASSERT_NE(roots, nullptr);
  ASSERT_EQ(CountMatrixCells(*roots), 4u);
  EXPECT_TRUE(IsZeroCell(roots->value.cells[0]) || IsZeroNumberNode(roots->value.cells[0]))
      << DumpExpression(roots->value.cells[0]);
  MessageLog log;
  EXPECT_EQ(Call("GetPolynomialRoots([1e-300,1e300,1,1])"), "(failed)");
  EXPECT_EQ(log.ArgumentsOf("367"), std::vector<std::string>{"A root of  GetPolynomialRoots"});
  // Symbolic coefficients with a zero constant term: the root 0 and the quadratic's two.
  roots = GetMatrixSymbolOfNode(Evaluate("GetPolynomialRoots([a,b,c,0])"));
  ASSERT_NE(roots, nullptr);
  ASSERT_EQ(CountMatrixCells(*roots), 3u);
  EXPECT_TRUE(IsZeroCell(roots->value.cells[0]));
}

TEST_F(BuiltinEvaluatorTest, SymbolicQuadraticRootsSolveTheEquation) {
  const std::string roots = Call("GetQuadraticRoots(a*x^2+b*x+c,x)");
  EXPECT_NE(roots.find("b ^ 2"), std::string::npos) << roots;
  // Each root substituted back gives 0 (checked at numbers a=2, b=-7, c=3: roots 0.5 and 3).
  for (const char* root : {"GetQuadraticNegativeRoot([2,-7,3])", "GetQuadraticPositiveRoot([2,-7,3])"}) {
    const double r = Number(root);
    EXPECT_NEAR(2 * r * r - 7 * r + 3, 0, 1e-14) << root;
  }
}

TEST_F(BuiltinEvaluatorTest, DerivativesAndCoefficients) {
  Check({
      {"D(x^3,x)", "3 * x ^ 2", ""},
      {"D(x^3,x+y)", "(failed)", "180 077"},
      {"D(x+,x)", "(failed)", "179 077"},
      {"IsContainsSymbol(a*x,x)", "true", ""},
      {"IsContainsSymbol(a*y,x)", "false", ""},
      {"IsContainsSymbol([x,y],[x,y])", "(failed)", "181 077"},
      {"GetCoefficient(a*x+b,x)", "a", ""},
      {"GetCoefficient([a*x+b*y;c*x],[x,y])", "[a; b; c; 0]", ""},
      {"GetCoefficient(a*x+b*y,x,y)", "[a; b]", ""},
      {"GetCoefficient(a*x)", "(failed)", "187 077"},
      {"Dt(x)", "x'", ""},
      {"Evaluate(x^2+y,x=3)", "9 + y", ""},
      {"Evaluate(x^2)", "(failed)", "187"},
      {"GetTaylorSeries(sin(x),3,x)", "-0.166666666666667 * x ^ 3", ""},
      {"Linearize(cos(x),x=0)", "1", ""},
      {"Solve([x+y-3,x-y-1],x,y)", "[2; 1]", ""},
  });
}

TEST_F(BuiltinEvaluatorTest, SetDtSetNoDtAndDigits) {
  Check({
      {"SetDt(a,b)", "(failed)", "187 077"},
      {"SetNoDt(x)", "(failed)", "180 077"},
      {"SetNoDt(x>=1)", "(failed)", "180 077"},
      {"RoundDigits(0.123456789,3)", "0.123", ""},
      {"RoundDigits(0.123456789,20)", "0.123456789", "776"},
      // Every number is rounded, pi and the numbers of the simplified expression too.
      {"RoundDigits(pi*x,3)", "3.14 * x", ""},
      {"RoundDigits(pi/2*x,3)", "1.57 * x", ""},
      {"RoundDigits(exp(1)*x,3)", "2.72 * x", ""},
      {"RoundDigits(sqrt(2)*x,3)", "1.41 * x", ""},
      // A count of 0 is no count (068), then the digits reader's 180; 65535 and more are too
      // large (070) before it.
      {"RoundDigits(x,0)", "(failed)", "068 180 077"},
      {"RoundDigits(x,65535)", "(failed)", "070 180 077"},
      {"RoundDigits(x+,3)", "(failed)", "179 077"},
  });
}

// RoundDigits rounds the coefficient of every constant the simplifier folds or names, at
// every count of digits, to the value rounded here from the constant's long double value.
TEST_F(BuiltinEvaluatorTest, RoundDigitsRoundsNamedAndFoldedConstantsAlike) {
  const struct {
    const char* text;
    long double value;
  } constants[] = {
      {"pi", 3.14159265358979323846L},          {"pi/2", 1.57079632679489661923L},
      {"2*pi", 6.28318530717958647692L},        {"exp(1)", 2.71828182845904523536L},
      {"sqrt(2)", 1.41421356237309504880L},     {"pi^2", 9.86960440108935861883L},
      {"log(10)", 2.30258509299404568402L},     {"-pi/3", -1.04719755119659774615L},
  };
  for (const auto& c : constants) {
    for (int digits = 1; digits <= 8; ++digits) {
      const std::string text = std::string("RoundDigits(") + c.text + "*x," + std::to_string(digits) + ")";
      char rounded[40];
      std::snprintf(rounded, sizeof rounded, "%.*Le", digits - 1, c.value);
      const double want = std::strtod(rounded, nullptr);
      const ExprNode* r = Evaluate(text.c_str());
      ASSERT_NE(r, nullptr) << text;
      // The coefficient is the value at x = 1 (the result is read back from text, unsimplified).
      const double got = EvaluateTokens(r, {{"x", 1.0}}).real();
      EXPECT_NEAR(got, want, 1e-15 * std::fabs(want)) << text << " gives " << DumpExpression(r);
    }
  }
}

// With both settings on, the values Explicit puts in are zeed or expanded again: a note says
// so first.
TEST_F(BuiltinEvaluatorTest, ExplicitNotesAutoZeeWithTaylorSeries) {
  MessageLog log;
  EXPECT_EQ(Call("Explicit(x)"), "x");
  EXPECT_FALSE(log.Has("476"));
  GetSettings().autoTaylorSeries = kOn;
  GetSettings().autoZee = kOn;
  Evaluate("Explicit(x)");
  GetSettings().autoTaylorSeries = kOff;
  GetSettings().autoZee = kOff;
  EXPECT_EQ(log.ArgumentsOf("476"), std::vector<std::string>{"Explicit"});
}

TEST_F(BuiltinEvaluatorTest, AutoExpressReportsWhyItRefuses) {
  Check({
      {"AutoExpress(x)", "(failed)", "187"},
      {"AutoExpress(x+,N)", "(failed)", "179"},
  });
}

TEST_F(BuiltinEvaluatorTest, TheVectorQuestionTakesItsAnswerFromInputButNeverInQuietEvaluation) {
  // In a command file the answers come from standard input all the same.
  GetLoopState().inputMode = InputMode::kCommandFile;
  {
    const ConsoleInput input("n\ny\n");
    Check({{"GetMagnitude(x)", "(failed)", "880 077"}, {"GetMagnitude([6,8])", "10", "880"}});
  }
  GetLoopState().inputMode = InputMode::kConsole;
  {
    const ConsoleInput input("y\n");
    Check({{"GetMagnitude(x)", "abs ( x )", "880"}});
  }
  {
    const ConsoleInput input("y\ny\n");
    Check({{"GetMagnitude([3,4])", "5", "880"}, {"Squared([1,2;3,4])", "[7; 10; 15; 22]", "880"}});
  }
  {
    const ConsoleInput input("N\n");
    Check({{"GetMagnitudeSquared(x)", "(failed)", "880 077"}});
  }
  {
    const QuietMessagesScope quiet;
    const ConsoleInput input("y\n");
    EXPECT_EQ(Call("GetMagnitude(x)"), "(failed)");
  }
}

TEST_F(BuiltinEvaluatorTest, TstarTextsPassTheSyntaxCheck) {
  for (bool legacy : {false, true}) {
    const std::string text = MakeTstarText("B", "N", "Bcm", legacy);
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
    EXPECT_EQ(CheckCommandSyntax(text.c_str()), kSyntaxStatement) << text;
  }
  EXPECT_EQ(MakeTstarText("B", "N", "Bcm", false), "-AutoZeeA(B.GetMomentOfEffectiveForce(Bcm,N))");
}

TEST_F(BuiltinEvaluatorTest, MatricesOfCountsAndDiagonals) {
  Check({
      {"GetZeroMatrix(2,1)", "[0; 0]", ""},
      {"GetIdentityMatrix(2)", "[1; 0; 0; 1]", ""},
      {"GetIdentityMatrix(0)", "(failed)", "068 180"},
      {"GetDiagonalMatrix(2,x)", "[x; 0; 0; x]", ""},
      {"GetDiagonalMatrix([1,2;3,4])", "[1; 4]", ""},
      {"GetDiagonalMatrix(x)", "(failed)", "180"},
      {"GetRows([1,2;3,4;5,6])", "3", ""},
      {"GetColumns(x)", "(failed)", "180"},
      {"GetRows([1,2;3,4;5,6],3,1:2)", "[5; 6; 1; 2; 3; 4]", ""},
      {"GetColumns([1,2;3,4],3)", "(failed)", "180"},
      {"GetTranspose([1,2;3,4])", "[1; 3; 2; 4]", ""},
      {"GetTrace([1,2;3,4])", "5", ""},
      {"GetNormSquared([3,4])", "25", ""},
      {"GetInverse([1,2;2,4])", "(failed)", "216 077"},
      {"GetInverse([1,2])", "(failed)", "226 077"},
      {"GetCofactor([1,2;3,4],1,2)", "-3", ""},
      {"GetMinor([1,2;3,4],3,1)", "(failed)", "181 077"},
      // (x + 2)(x^2 + 3x - 1) = x^3 + 5x^2 + 5x - 2 as coefficient lists.
      {"Convolve([1,2],[1,3,-1])", "[1; 5; 5; -2]", ""},
      {"Convolve(x+1,x-1)", "x ^ 2 + -1", ""},
      {"Convolve([1,2],x)", "(failed)", "181 077"},
  });
}

TEST_F(BuiltinEvaluatorTest, LegacyWordsOutsideTheLegacyDialect) {
  Check({
      {"Mass(N)", "(failed)", "030 077"},
      // Inertia takes the arguments of GetInertiaDyadic: it is noted and carried out (N is no point).
      {"Inertia(N)", "(failed)", "030 210 077"},
      // KE is tolerated: it is evaluated after the notice, and with no Newtonian frame it fails.
      {"KE()", "(failed)", "029 077"},
  });
}

TEST_F(BuiltinEvaluatorTest, FunctionFiles) {
  const TemporaryWorkingFolder folder;
  folder.Write("twice.r", "%doublesitsargument\nEcho(doubling)\n2*#1#\n");
  folder.Write("broken.r", "2*+\n");
  folder.Write("ping.r", "pong(#1#)+1\n");
  folder.Write("pong.r", "ping(#1#)+1\n");
  std::filesystem::create_directory(folder.path() + "/dir.r");
  {
    const ConsoleCapture console;
    MessageLog log;
    EXPECT_EQ(Call("twice(x)"), "2 * x");
    EXPECT_EQ(Numbers(log), "");
  }
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  {
    // Two files that call each other stop at the nesting limit; every level fails in turn.
    MessageLog log;
    EXPECT_EQ(Call("ping(x)"), "(failed)");
    EXPECT_EQ(log.Count("970"), 1u);
    EXPECT_EQ(log.messages().front().number, "970");
    EXPECT_EQ(log.Count("077"), 1u);  // from the outermost call only
    EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  }
  Check({
      {"broken(1)", "(failed)", "148 077"},
      {"nosuch(1)", "(failed)", "190 077"},
      {"dir(1)", "(failed)", "932 077"},  // a folder of the name: said so, nothing read
      // A word of the language called as a function is said to be no function (686).
      {"Plot(1)", "(failed)", "686 077"},
      {"Derivative(x^2,x)", "(failed)", "686 077"},
  });
  {
    // Inside a command file the folder is one more failed command: the file goes on.
    const ConsoleCapture console;
    MessageLog log;
    GetLoopState().inputMode = InputMode::kCommandFile;
    EXPECT_EQ(Call("dir(1)"), "(failed)");
    EXPECT_EQ(GetLoopState().inputMode, InputMode::kCommandFile);
    GetLoopState().inputMode = InputMode::kConsole;
    EXPECT_EQ(log.ArgumentsOf("932"), (std::vector<std::string>{"dir.r", "function file"}));
  }
}

TEST_F(BuiltinEvaluatorTest, NoRowFailsOnOddArguments) {
  // Every row with no, one, two and four arguments of odd texts gives a result or a
  // message, never a crash (the sanitizer build checks the memory).
  const char* const names[] = {
      "GetAngleBetweenVectors", "FactorQuadraticShallow", "atan2", "tandeg", "AutoExpress", "Express",
      "ZeeConstants", "ZeeA", "AutoZee", "GetBasisVector", "GetCoefficient", "Convolve", "Cross", "D",
      "IsContainsSymbol", "DtDt", "SetNoDt", "Quaternion", "GetEulerParameterMatrix44", "GetDeterminant",
      "GetDigits", "GetInverse", "SkewMatrix", "Vector", "Dyadic", "GetEigen", "Expand", "GetElement",
      "Epsilon", "RoundDigits", "Evaluate", "ExcludeV", "Exclude", "Explicit", "GetGeneralizedSpeed",
      "Variables", "GetNoZee", "GetSFunctionInput", "Factor", "FrStar", "if", "Imaginary",
      "IndependentVariable", "Input", "Integrate", "KE", "max", "Momentum", "GetMinor", "numerator",
      "MotionVariable", "GetPartialVelocity", "GetVelocityRemainder", "GetPolynomial", "GetQuinticRoots",
      "randomInt", "StringReplace", "QueryReplace", "Represent", "GetRhs", "GetRotationMatrix",
      "GetRigidTransform44", "GetColumns", "sqrt", "pow", "GetMagnitude", "GetUnitVector", "Squared",
      "Optimize", "Solve", "GetTaylorSeries", "GetNorm", "GetTrace", "GetTranspose", "GetZeroMatrix",
      "GetDiagonalMatrix", "TSTAR", "ConvertUnits", "cotan", "IsSimplifyEqual", "Mass", "NiCheck", "CM",
      "GetKaneDynamics", "Strcmp", "SVD", "undefinedName"};
  const char* const argumentTexts[] = {"", "x", "x,[1,2;3,4]", "[1,2],0,-1,x="};
  const QuietMessagesScope quiet;
  for (const char* name : names) {
    for (const char* text : argumentTexts) {
      std::string call = std::string(name) + "(" + text + ")";
      Evaluate(call.c_str());
    }
  }
  SUCCEED();
}

TEST_F(BuiltinEvaluatorTest, EveryRowIsReachable) {
  // One name per row that reaches it (with the arguments the row looks at).
  const struct {
    unsigned row;
    const char* name;
    std::vector<const char*> args;
  } samples[] = {
      {1, "GetAngleBetweenVectors", {}}, {2, "FactorQuadraticShallow", {}}, {3, "atan2", {}},
      {4, "tandeg", {}},                 {5, "AutoExpress", {}},            {6, "GetExpress", {}},
      {7, "Zee", {"x", "Constants"}},    {8, "ZeeA", {}},                   {9, "AutoZ", {}},
      {10, "BasisVector", {}},           {11, "GetCoef", {}},               {12, "Convolve", {}},
      {13, "CrossProduct", {}},          {14, "IsContainSymbol", {}},       {15, "DtDt", {}},
      {16, "SetNoDt", {}},               {17, "Quaternions", {}},           {18, "GetEulerParameterMatrix44", {}},
      {19, "GetDet", {}},                {20, "GetDigit", {}},              {21, "GetInverse", {}},
      {22, "SkewMatrix", {}},            {23, "GetVector", {}},             {24, "Dyadic", {}},
      {25, "GetEigenvalues", {}},        {26, "ExpandDeep", {}},            {27, "Elements", {}},
      {28, "GetEpsilon", {}},            {29, "RoundDigits", {}},           {30, "EvaluateToNumber", {}},
      {31, "IncludeV", {}},              {32, "Exclude", {}},               {33, "GetExplicit", {}},
      {34, "ResetGeneralizedCoordinates", {}}, {35, "GetVariables", {}},    {36, "ResetNoZee", {}},
      {37, "GetNoZeeSymbol", {}},        {38, "ResetSFunctionInput", {}},   {39, "GetSFunctionInputs", {}},
      {40, "GetFactor", {}},             {41, "FrStar", {}},                {42, "if", {}},
      {43, "GetImaginaryName", {}},      {44, "GetIndependentVariable", {}}, {45, "SetImaginaryNumber", {}},
      {46, "SetIndependentVariable", {}}, {47, "Inertia", {}},              {48, "InputWithConversion", {}},
      {49, "GetIntegral", {}},           {50, "KE", {}},                    {51, "max", {}},
      {52, "Momentum", {}},              {53, "GetMinor", {}},              {54, "denom", {}},
      {55, "MotionVariables", {}},       {56, "GetPartialVelocities", {}},  {57, "GetVelocityRemainder", {}},
      {58, "SolveQuinticEquation", {}},  {59, "RandomInteger", {}},         {60, "QueryReplace", {}},
      {61, "Represent", {}},             {62, "RightHandSide", {}},         {63, "GetRotationMatrixNegativeY", {}},
      {64, "GetRigidTransform34", {}},   {65, "GetCols", {}},               {66, "sqrt", {}},
      {67, "pow", {}},                   {68, "MagSq", {}},                 {69, "GetUnitVec", {}},
      {70, "SQR", {}},                   {71, "GetOptimize", {}},           {72, "SolveSetInputDtSymbolic", {}},
      {73, "Linearize1", {}},            {74, "GetNormSqr", {}},            {75, "Trace", {}},
      {76, "Transpose", {}},             {77, "ZeroMatrix", {}},            {78, "GetDiagonalMatrix", {}},
      {80, "TSTAR", {}},                 {81, "GetConversionFactors", {}},  {82, "csc", {}},
      {83, "IsSimplifyTrue", {}},        {84, "Mass", {}},                  {85, "NiCheck", {"SigmaR"}},
      {87, "GetKaneDynamics", {}},       {88, "Strcmpi", {}},               {89, "GetSVD", {}},
      {90, "anythingElse", {}},
  };
  GetSettings().legacyDefaults = true;  // the legacy-only rows take their words
  std::vector<bool> reached(91, false);
  for (const auto& s : samples) {
    std::vector<std::string> texts(s.args.begin(), s.args.end());
    std::vector<char*> args;
    for (std::string& t : texts) args.push_back(t.data());
    BuiltinCall call;
    call.name = s.name;
    call.args = args.data();
    call.count = static_cast<unsigned>(args.size());
    const QuietMessagesScope quiet;
    const BuiltinRow* row = FindBuiltinRow(call);
    ASSERT_NE(row, nullptr) << s.name;
    EXPECT_EQ(row->number, s.row) << s.name;
    reached[row->number] = true;
  }
  {  // CM is taken in the legacy dialect only; row 79 after row 78 declines one argument.
    BuiltinCall call;
    call.name = "CM";
    const QuietMessagesScope quiet;
    ASSERT_NE(FindBuiltinRow(call), nullptr);
    EXPECT_EQ(call.row->number, 86u);
    reached[86] = true;
    call.name = "GetDiagonalMatrix";
    EXPECT_EQ(FindBuiltinRow(call, 78)->number, 79u);
    reached[79] = true;
  }
  GetSettings().legacyDefaults = false;
  unsigned previous = 0;
  for (const BuiltinRow& row : GetBuiltinRows()) {
    EXPECT_EQ(row.number, previous + 1) << "rows in order, none missing";
    EXPECT_NE(row.handler, nullptr) << row.number;
    EXPECT_TRUE(reached[row.number]) << "row " << row.number << " (" << row.label << ") not reached";
    previous = row.number;
  }
  EXPECT_EQ(previous, 90u);
}

}  // namespace
