// Numeric evaluation: where each Symbol's number comes from, the caches and their clearing,
// and the dependency classes.
#include "symbolic/numeric/numeric_evaluation.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <cstdio>
#include <random>
#include <string>

#include "interpreter/symbols/symbol.h"
#include "numeric_fixture.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

using NumericEvaluationTest = NumericTest;

double Eval(const ExprNode* e, const Symbol* vars = nullptr, const double* values = nullptr,
            const Symbol* special = nullptr, double specialValue = 0.0) {
  return EvaluateExpressionNumerically(e, vars, values, special, specialValue, true);
}

TEST_F(NumericEvaluationTest, NumbersComeFromBindingsDefinitionsAndInputValues) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  ASSERT_EQ(Line("Constants k, L, w"), 1);
  ASSERT_EQ(Line("Input k = 3, L = 50 cm, w = 90 deg"), 1);
  ASSERT_EQ(Line("g = 2*k + x"), 1);
  ASSERT_EQ(Line("h = g^2 + L"), 1);
  log->Clear();
  const double xy[] = {2.0, -1.5};
  Symbol* vars = List({"x", "y"});
  EXPECT_DOUBLE_EQ(Eval(Expr("x^2 + 3*x*y"), vars, xy), 4.0 - 9.0);
  EXPECT_DOUBLE_EQ(Eval(Expr("k*L")), 1.5);  // 50 cm is 0.5 m in the unit system
  EXPECT_DOUBLE_EQ(Eval(Expr("sin(w)")), 1.0);
  EXPECT_DOUBLE_EQ(Eval(Expr("h"), vars, xy), 64.5);  // g = 8 from the definition
  // The special symbol stands for its own value.
  EXPECT_DOUBLE_EQ(Eval(Expr("y + 1"), nullptr, nullptr, Find("y"), 4.0), 5.0);
  // Nothing is left cached once the evaluation is over.
  EXPECT_EQ(Find("g")->numericValue, kNoValueMarker);
  EXPECT_EQ(Find("h")->numericValue, kNoValueMarker);
  EXPECT_EQ(Find("g")->numericState, 0);
  EXPECT_EQ(Numbers(), "");
}

TEST_F(NumericEvaluationTest, ValuesThatVaryAreClearedBetweenPointsAndFixedOnesKept) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Line("Constants k"), 1);
  ASSERT_EQ(Line("Input k = 3"), 1);
  ASSERT_EQ(Line("f = x^2"), 1);
  ASSERT_EQ(Line("c = 2*k"), 1);
  Symbol* vars = List({"x"});
  ExprNode* e = Expr("f + c");
  NumericRunScope run;
  double x = 3.0;
  EXPECT_DOUBLE_EQ(Eval(e, vars, &x), 15.0);
  EXPECT_EQ(Find("f")->numericState, 2);
  EXPECT_EQ(Find("c")->numericState, 1);
  ClearVaryingNumericValues();
  EXPECT_EQ(Find("f")->numericValue, kNoValueMarker);
  EXPECT_EQ(Find("c")->numericValue, 6.0);
  x = 4.0;
  EXPECT_DOUBLE_EQ(Eval(e, vars, &x), 22.0);
}

TEST_F(NumericEvaluationTest, AnActiveIntegrationVariableStandsForItsValue) {
  ASSERT_EQ(Line("Variables s"), 1);
  ASSERT_EQ(Line("q = 3*s"), 1);
  double value = 0.25;
  bool read = false;
  NumericEvaluationState& state = GetNumericEvaluationState();
  bool own = false;
  state.integrations.push_back({Find("s"), &value, &read, &own});
  EXPECT_DOUBLE_EQ(Eval(Expr("q + s")), 1.0);
  state.integrations.pop_back();
  EXPECT_TRUE(read);
}

// The ODE run reads the solution of its coupled equations at every point without the whole
// evaluation: whatever the quick read gives must be what the evaluation of a reference gives,
// and it must decline wherever the evaluation would look further than the cached number.
TEST_F(NumericEvaluationTest, ACachedNumberIsReadAtOnceAsTheEvaluationOfAReferenceReadsIt) {
  ASSERT_EQ(Line("Variables x, s"), 1);
  ASSERT_EQ(Line("Constants k"), 1);
  Symbol* k = Find("k");
  Symbol* vars = List({"x"});
  const double x = 0.5;
  const NumericBindings bindings(vars, &x, nullptr, 0.0);
  ExprNode* reference = Expr("k");
  const double cases[] = {2.5,          -1e300,         0.0,       -0.0,          8.9e305,          -8.9e305,
                          9.0e305,      kNoValueMarker, kNotANumberMarker,         kEvaluationInProgressMarker,
                          kNoInputValueMarker, std::nan(""), -std::numeric_limits<double>::infinity()};
  double read = 0.0;
  k->numericValue = 2.5;
  EXPECT_FALSE(ReadCachedNumberOfUnbound(*k, &read));  // no run going on: the evaluation ends one
  NumericRunScope run;
  for (const double cached : cases) {
    k->numericValue = cached;
    if (!ReadCachedNumberOfUnbound(*k, &read)) continue;
    const double evaluated = EvaluateWithBindings(reference, bindings, false);
    EXPECT_EQ(std::memcmp(&read, &evaluated, sizeof read), 0) << cached;  // the same bits
  }
  k->numericValue = 2.5;
  EXPECT_TRUE(ReadCachedNumberOfUnbound(*k, &read));
  k->numericValue = std::nan("");
  EXPECT_FALSE(ReadCachedNumberOfUnbound(*k, &read));
  // A running integration may stand for the quantity.
  double value = 0.25;
  bool wasRead = false;
  bool own = false;
  k->numericValue = 2.5;
  GetNumericEvaluationState().integrations.push_back({Find("s"), &value, &wasRead, &own});
  EXPECT_FALSE(ReadCachedNumberOfUnbound(*k, &read));
  GetNumericEvaluationState().integrations.pop_back();
  // Only the scalar quantities are replaced by numbers.
  EXPECT_FALSE(ReadCachedNumberOfUnbound(*GetTrueSymbol(), &read));
  k->numericValue = kNoValueMarker;
}

TEST_F(NumericEvaluationTest, MissingAndNonFiniteValuesAreFailures) {
  ASSERT_EQ(Line("Variables x, q"), 1);
  ASSERT_EQ(Line("Constants p"), 1);
  double x = -1.0;
  Symbol* vars = List({"x"});
  const struct {
    const char* text;
    const char* messages;
  } cases[] = {
      {"x + q", "721"},    // no value at all
      {"t + 1", "719"},    // the independent variable
      {"p*x", "721"},      // a constant without Input value
      {"x^0.5", ""},       // complex (and the session's complex setting stays as it was)
      {"log(x + 1)", ""},  // log 0
      {"exp(x*(-1000))", ""},
  };
  for (const auto& c : cases) {
    ExprNode* e = Expr(c.text);
    log->Clear();
    EXPECT_EQ(Eval(e, vars, &x), kNotANumberMarker) << c.text;
    EXPECT_EQ(Numbers().substr(0, 3), c.messages) << c.text << ": " << Numbers();
  }
}

// In a numeric run only a real pole fails: no double is exactly at a right angle in radians,
// so the tangent there (and what is divided by it) is a number, as a compiled program finds
// it; sine and cosine are exactly 0 at their zeros, so dividing by them there fails, as
// log(0) does. The numbers are the library's for the same doubles. EvaluateToNumber, which
// shows an expression, keeps the tangent at a right angle unevaluated: it is a pole there.
TEST_F(NumericEvaluationTest, OnlyARealPoleHasNoNumber) {
  ASSERT_EQ(Line("Constants q, p, w"), 1);
  ASSERT_EQ(Line("Input q = 90 deg, p = 180 deg, w = 2"), 1);
  const double tanHalfPi = std::tan(1.5707963267948966);
  const struct {
    const char* text;
    double value;
  } numbers[] = {
      {"tan(q)", tanHalfPi},
      {"w/tan(q)", 2 / tanHalfPi},
      {"cot(q)", 1 / tanHalfPi},
      {"tan(q + p)", std::tan(1.5707963267948966 + 3.141592653589793)},
      {"tan(-3*q)", std::tan(-3 * 1.5707963267948966)},
      {"log(1e-310)", std::log(1e-310)},
      {"log10(1e-310)", std::log10(1e-310)},
  };
  for (const auto& c : numbers) {
    EXPECT_EQ(Eval(Expr(c.text)), c.value) << c.text;
    // EvaluateToNumber comes to the same number.
    const std::string call = std::string("EvaluateToNumber(") + c.text + ")";
    const ExprNode* folded = Expr(call.c_str());
    ASSERT_TRUE(folded) << call;
    const std::string text(c.text);
    if (text.find("tan") != std::string::npos || text.find("cot") != std::string::npos) {
      EXPECT_FALSE(!folded->next && folded->kind == kNodeNumber) << call;
      continue;
    }
    ASSERT_TRUE(!folded->next && folded->kind == kNodeNumber) << call;
    EXPECT_EQ(folded->Number(), c.value) << call;
  }
  for (const char* pole : {"sec(q)", "w/cos(q)", "csc(p)", "cot(p)", "1/sin(0)", "cot(0)", "log(0)", "log(p - p)"}) {
    log->Clear();
    ExprNode* e = EvaluateExpressionCopy(pole, true, nullptr, 0, ReportMode::kSilent);
    EXPECT_TRUE(!e || Eval(e) == kNotANumberMarker) << pole;
  }
}

TEST_F(NumericEvaluationTest, ARecursiveDefinitionIsReportedNotFollowed) {
  ASSERT_EQ(Line("Variables a, b"), 1);
  SetValue("a", "b + 1");
  SetValue("b", "2*a");
  EXPECT_EQ(Eval(Expr("a")), kNotANumberMarker);
  // The circle through b is named (693); a value that refers to itself alone is 093.
  EXPECT_TRUE(log->Has("693"));
  EXPECT_EQ(Find("a")->numericValue, kNoValueMarker);
  EXPECT_EQ(Find("b")->numericValue, kNoValueMarker);
  log->Clear();
  EXPECT_EQ(ClassifyDependency(Expr("a"), nullptr, nullptr), 0);
  EXPECT_TRUE(log->Has("693"));
}

TEST_F(NumericEvaluationTest, DependencyClasses) {
  ASSERT_EQ(Line("Variables x, y, q"), 1);
  ASSERT_EQ(Line("Constants k"), 1);
  ASSERT_EQ(Line("Input k = 3"), 1);
  ASSERT_EQ(Line("f = x*k"), 1);
  ASSERT_EQ(Line("c = k^2"), 1);
  Symbol* vars = List({"x"});
  EXPECT_EQ(ClassifyDependency(Expr("f + 1"), vars, nullptr), 2);
  EXPECT_EQ(ClassifyDependency(Expr("c + 1"), vars, nullptr), 1);
  EXPECT_EQ(ClassifyDependency(Expr("c*y"), vars, Find("y")), 2);
  EXPECT_EQ(ClassifyDependency(Expr("q*c"), vars, nullptr), 0);
  EXPECT_TRUE(log->Has("721"));
  EXPECT_TRUE(ClassifyMatrixDependency(*Matrix(1, 2, {"f", "c"}), vars));
  EXPECT_FALSE(ClassifyMatrixDependency(*Matrix(1, 2, {"f", "q"}), vars));
}

TEST_F(NumericEvaluationTest, MatrixCellsInRowMajorOrder) {
  ASSERT_EQ(Line("Variables x"), 1);
  double x = 2.0;
  Symbol* vars = List({"x"});
  Symbol* m = Matrix(2, 2, {"1", "x", "x^2", "0"});
  double out[4] = {};
  ASSERT_TRUE(EvaluateMatrixNumerically(*m, vars, &x, nullptr, 0.0, out, true, true));
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 2.0);
  EXPECT_EQ(out[2], 4.0);
  EXPECT_EQ(out[3], 0.0);
}

// Like terms cancel before values go in: B + k*ka - B + c with ka = v is k*v + c exactly for
// B of any size (1E17 + 3 - 1E17 is 0 in doubles), in Evaluate and EvaluateToNumber alike.
TEST_F(NumericEvaluationTest, LargeTermsCancelBeforeValuesGoIn) {
  ASSERT_EQ(Line("Constants ka"), 1);
  std::mt19937_64 random(121);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 40; ++trial) {
    const double big = std::pow(10.0, 10.0 + 290.0 * unit(random));
    const int k = 1 + static_cast<int>(9 * unit(random));
    const int v = 1 + static_cast<int>(99 * unit(random));
    const int c = static_cast<int>(50 * unit(random)) - 25;
    char text[200];
    for (const char* word : {"Evaluate", "EvaluateToNumber"}) {
      std::snprintf(text, sizeof text, "%s(%.17g + %d*ka - %.17g + %d, ka = %d)", word, big, k, big, c, v);
      const ExprNode* result = Expr(text);
      ASSERT_TRUE(result && !result->next && result->kind == kNodeNumber) << text << " " << Numbers();
      EXPECT_EQ(result->Number(), static_cast<double>(k * v + c)) << text;
    }
  }
  const ExprNode* twice = Expr("Evaluate(2*ka + 1E17 - 1E17 - ka, ka = 3)");
  ASSERT_TRUE(twice && twice->kind == kNodeNumber);
  EXPECT_EQ(twice->Number(), 3.0);
}

// Whole-number powers of 2, 3 and 10 from -1100 to 1100, times constants of any scale that
// bring the product back to the normal doubles: the product folds to its number, typed with
// the constant (scan), with the constant's Input value (EvaluateToNumber) and at a point of a
// numeric run. 2^n*c is ldexp(c, n) exactly; 3^n and 10^n are held to a few roundings of the
// long double reference.
TEST_F(NumericEvaluationTest, WholePowersBeyondTheDoublesFoldWithTheirTerm) {
  ASSERT_EQ(Line("SetAutoOverwrite ON"), 1);
  ASSERT_EQ(Line("Constants kw"), 1);
  std::mt19937_64 random(1100);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int bases[] = {2, 3, 10};
  int tried = 0;
  while (tried < 90) {
    const int base = bases[tried % 3];
    const int n = static_cast<int>(std::lround(-1100.0 + 2200.0 * unit(random)));
    const double decades = n * std::log10(static_cast<double>(base));
    // The constant's decade, so that the product lies within 1E-250..1E250.
    const double low = std::fmax(-300.0, -250.0 - decades);
    const double high = std::fmin(300.0, 250.0 - decades);
    if (low > high || std::fabs(decades) < 310.0) continue;  // only powers beyond the doubles
    ++tried;
    const double c = (unit(random) < 0.5 ? -1.0 : 1.0) * (1.0 + unit(random)) * std::pow(10.0, low + (high - low) * unit(random));
    const long double reference = base == 2 ? std::ldexp(static_cast<long double>(c), n)
                                            : c * std::pow(static_cast<long double>(base), static_cast<long double>(n));
    const double exact = static_cast<double>(reference);
    const double tolerance = base == 2 ? 0.0 : 4e-16 * std::fabs(exact);
    char text[160];
    std::snprintf(text, sizeof text, "%d^(%d)*%.17g", base, n, c);
    const ExprNode* typed = Expr(text);
    ASSERT_TRUE(typed && !typed->next && typed->kind == kNodeNumber) << text << " " << Numbers();
    EXPECT_NEAR(typed->Number(), exact, tolerance) << text;
    std::snprintf(text, sizeof text, "Input kw = %.17g", c);
    ASSERT_EQ(Line(text), 1) << text;
    std::snprintf(text, sizeof text, "EvaluateToNumber(kw/%d^(%d))", base, -n);
    const ExprNode* valued = Expr(text);
    ASSERT_TRUE(valued && !valued->next && valued->kind == kNodeNumber) << text << " " << Numbers();
    EXPECT_NEAR(valued->Number(), exact, tolerance) << text;
    std::snprintf(text, sizeof text, "kw*%d^(%d)", base, n);
    EXPECT_NEAR(Eval(Expr(text)), exact, tolerance) << text;
  }
}

// Function values beyond the doubles fold with the numbers of their term in the wide number:
// A*exp(-E) (an Arrhenius factor) for E far below -709 and A that brings it back, exp(E)/A,
// and factorial(n)/factorial(n - 1), against long double references.
TEST_F(NumericEvaluationTest, FunctionValuesBeyondTheDoublesFoldWithTheirTerm) {
  std::mt19937_64 random(135);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  char text[160];
  for (int trial = 0; trial < 40; ++trial) {
    const double e = 710.0 + 700.0 * unit(random);
    const double decades = e / std::log(10.0L);
    const double a = std::pow(10.0, decades - 300.0 + 300.0 * unit(random));
    if (!(a < 1e300)) continue;
    const long double small = a * std::exp(-static_cast<long double>(e));
    std::snprintf(text, sizeof text, "EvaluateToNumber(%.17g*exp(-%.17g))", a, e);
    const ExprNode* r = Expr(text);
    ASSERT_TRUE(r && !r->next && r->kind == kNodeNumber) << text << " " << Numbers();
    EXPECT_NEAR(r->Number() / static_cast<double>(small), 1.0, 1e-13) << text;
    const long double large = std::exp(static_cast<long double>(e)) / a;
    std::snprintf(text, sizeof text, "EvaluateToNumber(exp(%.17g)/%.17g)", e, a);
    r = Expr(text);
    ASSERT_TRUE(r && !r->next && r->kind == kNodeNumber) << text << " " << Numbers();
    EXPECT_NEAR(r->Number() / static_cast<double>(large), 1.0, 1e-13) << text;
  }
  for (int n = 172; n <= 400; n += 19) {
    std::snprintf(text, sizeof text, "EvaluateToNumber(factorial(%d)/factorial(%d))", n, n - 1);
    const ExprNode* r = Expr(text);
    ASSERT_TRUE(r && !r->next && r->kind == kNodeNumber) << text << " " << Numbers();
    EXPECT_EQ(r->Number(), n) << text;
  }
  // A pole or an argument outside the domain has no value, however wide the number is.
  for (const char* none : {"EvaluateToNumber(1e-300*tan(pi/2))", "EvaluateToNumber(2*acos(1.0000001))"}) {
    const ExprNode* r = Expr(none);
    EXPECT_TRUE(!r || r->next || r->kind != kNodeNumber) << none;
  }
}

// Summed exponents lose the rounding residue of their decimals, so like terms cancel
// (x^0.7*x^0.1 - x^0.8 is 0); a sum that is no short decimal is kept as it is (1/3 + 1/3).
TEST_F(NumericEvaluationTest, SummedExponentsAreSnappedToTheirDecimals) {
  ASSERT_EQ(Line("Variables x, v"), 1);
  for (const char* zero : {"x^0.7*x^0.1 - x^0.8", "x^0.1*x^0.2 - x^0.3", "abs(v)^0.7*abs(v)^0.1*v - v*abs(v)^0.8",
                           "x^1.1*x^2.2 - x^3.3", "x^-0.1*x^-0.2 - x^-0.3", "x^0.35*x^0.35 - x^0.7"}) {
    const ExprNode* r = Expr(zero);
    ASSERT_TRUE(r) << zero;
    EXPECT_TRUE(IsZeroNumberNode(r) || (r->kind == kNodeNumber && r->Number() == 0.0 && !r->next)) << zero;
  }
  const ExprNode* third = Expr("x^(1/3)*x^(1/3)");
  ASSERT_TRUE(third && third->next && third->next->kind == kNodePower && third->next->next);
  EXPECT_EQ(third->next->next->Number(), 1.0 / 3.0 + 1.0 / 3.0);
}

}  // namespace
