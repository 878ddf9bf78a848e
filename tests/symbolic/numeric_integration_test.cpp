// Integrate: definite integrals against their closed forms, matrices, stored definitions,
// the messages of bad ranges and failed integrations.
#include "symbolic/numeric/numeric_integration.h"

#include <cmath>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "numeric_fixture.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

using NumericIntegrationTest = NumericTest;

double Integral(const char* integrand, const char* range) {
  const ExprNode* result = IntegrateExpression("Integrate", integrand, range);
  if (!result || !IsNumberExpression(result)) return NAN;
  return result->Number();
}

TEST_F(NumericIntegrationTest, PolynomialsMeetTheirAntiderivatives) {
  ASSERT_EQ(Line("Variables x"), 1);
  const struct {
    const char* integrand;
    const char* range;
    double expected;
  } cases[] = {
      {"2*x", "x=0:1", 1.0},
      {"x^2", "x=0:1", 1.0 / 3.0},
      {"x^3-x", "x=-1:2", 2.25},
      {"x^2", "x=1:0", -1.0 / 3.0},  // reversed bounds integrate backwards
      {"5*x^4+1", "x=0:2", 34.0},
      {"x^2", "x=2:2", 0.0},         // equal bounds: no integration at all
      {"cos(x)", "x=0:pi/2", 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Integral(c.integrand, c.range), c.expected, 1e-7 * (1.0 + std::fabs(c.expected)))
        << c.integrand << " " << c.range << " " << Numbers();
  }
  EXPECT_EQ(Numbers(), "");
}

// A peak far narrower than the interval, away from any even division of it, is still found
// (the closed form: sqrt(pi) w/2 (erf((b-c)/w) + erf((c-a)/w))).
TEST_F(NumericIntegrationTest, NarrowPeaksOffEveryGridMeetTheirClosedForms) {
  ASSERT_EQ(Line("Variables x"), 1);
  const struct {
    const char* integrand;
    const char* range;
    double centre, width, a, b;
  } cases[] = {
      {"exp(-(x-512.3)^2)", "x=0:1000", 512.3, 1.0, 0.0, 1000.0},
      {"exp(-((x-377.77)/0.8)^2)", "x=0:1000", 377.77, 0.8, 0.0, 1000.0},
      {"exp(-((x+0.0123)/0.003)^2)", "x=-1:1", -0.0123, 0.003, -1.0, 1.0},
      {"exp(-((x-9.87e5)/1e3)^2)", "x=0:1e6", 9.87e5, 1e3, 0.0, 1e6},
  };
  for (const auto& c : cases) {
    const double exact = 0.5 * std::sqrt(M_PI) * c.width * (std::erf((c.b - c.centre) / c.width) +
                                                            std::erf((c.centre - c.a) / c.width));
    EXPECT_NEAR(Integral(c.integrand, c.range), exact, 1e-7 + 1e-7 * exact) << c.integrand << " " << Numbers();
  }
}

// The inner integral is evaluated at every point of the outer one, its upper bound too.
TEST_F(NumericIntegrationTest, NestedIntegralsMeetTheirClosedForms) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  ASSERT_EQ(Line("f := x^2*y"), 1);
  const struct {
    const char* integrand;
    const char* range;
    double expected;
  } cases[] = {
      {"Integrate(x*y,x=0:1)", "y=0:2", 1.0},
      {"Integrate(f,x=0:y)", "y=0:1", 1.0 / 15.0},       // a triangle: y^4/3 from 0 to 1
      {"Integrate(Integrate(x+y,x=0:1),y=0:1)", "x=0:3", 3.0},
      {"Integrate(cos(x)*sin(y),x=0:pi/2)", "y=0:pi", 2.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Integral(c.integrand, c.range), c.expected, 1e-6 * (1.0 + std::fabs(c.expected)))
        << c.integrand << " " << c.range << " " << Numbers();
  }
  EXPECT_EQ(Numbers(), "");
}

TEST_F(NumericIntegrationTest, AStoredDefinitionOfTheVariableIsEvaluatedAtEveryPoint) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Line("Constants k"), 1);
  ASSERT_EQ(Line("Input k = 3"), 1);
  ASSERT_EQ(Line("f = x^2"), 1);
  ASSERT_EQ(Line("g = k*f + k"), 1);
  EXPECT_NEAR(Integral("f", "x=0:1"), 1.0 / 3.0, 1e-8);
  EXPECT_NEAR(Integral("g", "x=0:1"), 4.0, 1e-7);
  EXPECT_EQ(Find("f")->numericValue, kNoValueMarker);
  EXPECT_EQ(Find("g")->numericState, 0);
}

TEST_F(NumericIntegrationTest, AMatrixIntegrandGivesAMatrixOfTheSameShape) {
  ASSERT_EQ(Line("Variables x"), 1);
  const ExprNode* result = IntegrateExpression("Integrate", "[x,x^2,1;0,2*x,exp(x)]", "x=0:1");
  ASSERT_NE(result, nullptr);
  const Symbol* m = GetMatrixSymbolOfNode(result);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->rows, 2u);
  ASSERT_EQ(m->cols, 3u);
  const double expected[] = {0.5, 1.0 / 3.0, 1.0, 0.0, 1.0, std::exp(1.0) - 1.0};
  for (unsigned i = 0; i < 6; ++i) {
    ASSERT_TRUE(IsNumberExpression(m->value.cells[i])) << i;
    EXPECT_NEAR(m->value.cells[i]->Number(), expected[i], 1e-7) << i;
  }
}

TEST_F(NumericIntegrationTest, BadRangesAndFailedIntegrationsAreReported) {
  ASSERT_EQ(Line("Variables x, q"), 1);
  const struct {
    const char* integrand;
    const char* range;
    const char* message;
  } cases[] = {
      {"x", "x0:1", "180"},    // no "="
      {"x", "x=0", "180"},     // no ":"
      {"x", "w=0:1", "978"},   // no such Symbol
      {"x", "3=0:1", "978"},   // a number is no variable
      {"x", "x=1/0:1", "975"}, // a bound that cannot be evaluated
      {"x", "x=0:q", "733"},   // a bound without a number
      {"1/x", "x=0:1", "734"}, // the integrand has no number at 0
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_EQ(IntegrateExpression("Integrate", c.integrand, c.range), nullptr) << c.range;
    EXPECT_TRUE(log->Has(c.message)) << c.integrand << " " << c.range << ": " << Numbers();
  }
  log->Clear();
  EXPECT_EQ(IntegrateExpression("Integral", "x", "x=0"), nullptr);
  EXPECT_EQ(log->ArgumentsOf("180"), (std::vector<std::string>{"x=0", "Integral"}));
}

TEST_F(NumericIntegrationTest, TimeDependentQuantitiesOverTimeAreNotedOnce) {
  ASSERT_EQ(Line("Specified s"), 1);
  ASSERT_EQ(Line("Input s = 2"), 1);
  log->Clear();
  EXPECT_NEAR(Integral("s*t", "t=0:1"), 1.0, 1e-8);
  EXPECT_EQ(log->Count("817"), 1u);
  EXPECT_EQ(log->ArgumentsOf("817"), (std::vector<std::string>{"t"}));
  EXPECT_FALSE(log->Has("818"));
  log->Clear();
  EXPECT_NEAR(Integral("t", "t=0:s"), 2.0, 1e-8);
  EXPECT_EQ(log->Count("818"), 1u);
  // An inner integral over time is integrated anew at every point of the outer one; the
  // integral still says it once (the inner one: s*t from 0 to 1 is 1, over x from 0 to 3).
  ASSERT_EQ(Line("Variables x, y"), 1);
  log->Clear();
  EXPECT_NEAR(Integral("Integrate(s*t,t=0:1)", "x=0:3"), 3.0, 1e-6);
  EXPECT_EQ(log->Count("817"), 1u);
  log->Clear();
  EXPECT_NEAR(Integral("Integrate(Integrate(s*t*x,t=0:1),x=0:1)", "y=0:2"), 1.0, 1e-6) << Numbers();
  EXPECT_EQ(log->Count("817"), 1u);
  // The next integral is another operation: it is noted again.
  log->Clear();
  EXPECT_NEAR(Integral("s*t", "t=0:1"), 1.0, 1e-8);
  EXPECT_EQ(log->Count("817"), 1u);
}

TEST_F(NumericIntegrationTest, RepeatedIntegrationsKeepNoSessionMemory) {
  ASSERT_EQ(Line("Variables x"), 1);
  ResetCommandScratch();
  const uint64_t persistent = GetMemoryPools().persistentByteArena.count;
  for (int i = 0; i < 50; ++i) {
    EXPECT_NEAR(Integral("x^2+x", "x=0:1"), 5.0 / 6.0, 1e-8);
    ResetCommandScratch();
  }
  EXPECT_EQ(GetMemoryPools().persistentByteArena.count, persistent);
}

}  // namespace
