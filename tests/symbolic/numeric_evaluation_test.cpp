// Numeric evaluation: where each Symbol's number comes from, the caches and their clearing,
// and the dependency classes.
#include "symbolic/numeric/numeric_evaluation.h"

#include <cmath>

#include "interpreter/symbols/symbol.h"
#include "numeric_fixture.h"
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
      {"x^0.5", ""},       // complex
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

// Only a real pole fails: no number is exactly at a right angle, so the tangent there (and
// what is divided by it) is a number, as a compiled program finds it; sine and cosine are
// exactly 0 at their zeros, so dividing by them there fails, as log(0) does. The numbers are
// the library's for the same doubles.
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
    ASSERT_TRUE(folded && !folded->next && folded->kind == kNodeNumber) << call;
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

}  // namespace
