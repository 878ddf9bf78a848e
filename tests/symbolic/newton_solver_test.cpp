// The Newton-Raphson solver on systems with known solutions, its failures and its tolerance
// check.
#include "symbolic/numeric/newton_solver.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "numeric_fixture.h"

namespace {

using NewtonSolverTest = NumericTest;

std::vector<double> Values(const Symbol* result) {
  std::vector<double> v;
  if (!result) return v;
  for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) v.push_back(result->value.cells[i]->Number());
  return v;
}

std::string Text(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Roots far from the guess, past regions where the residual overflows: exp(x) = c from 0 for
// c from 1E-3 to 1E300 (the first full step of exp(x) - 1E300 lands far beyond 709), and
// x^3 = c from 1 for c from 1E-3 to 1E30, against ln(c) and cbrt(c). Beyond 1E9 the rounding
// of the residual at the root is above the absolute tolerance: the relative check takes it.
// (Below 1E-3 the absolute tolerance is met far from the root, which the step check refuses.)
TEST_F(NewtonSolverTest, RootsFarFromTheGuessAndBeyondOverflowingPointsAreFound) {
  ASSERT_EQ(Line("Variables x"), 1);
  std::mt19937_64 random(124);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 60; ++trial) {
    const bool exponential = trial % 2 == 0;
    const double c = exponential ? std::pow(10.0, -3.0 + 303.0 * unit(random))
                                 : std::pow(10.0, -3.0 + 33.0 * unit(random));
    const std::string residual = exponential ? "exp(x) - " + Text(c) : "x^3 - " + Text(c);
    const std::string jacobian = exponential ? "exp(x)" : "3*x^2";
    const double root = exponential ? std::log(c) : std::cbrt(c);
    log->Clear();
    Symbol* result = SolveNonlinearNumerically(*Matrix(1, 1, {jacobian.c_str()}), *Matrix(1, 1, {residual.c_str()}),
                                               *List({"x"}), *Matrix(1, 1, {exponential ? "0" : "1"}), nullptr,
                                               nullptr, true, kAcceptWithinRelativeTolerance, 1e-6);
    const std::vector<double> v = Values(result);
    ASSERT_EQ(v.size(), 1u) << residual << ": " << Numbers();
    EXPECT_NEAR(v[0], root, 1e-9 * std::fabs(root)) << residual;
    EXPECT_TRUE(log->Has("551")) << residual;
    EXPECT_FALSE(log->Has("714")) << residual;
  }
  // Residuals of 1E300 at the guess are numbers, though their squares are not.
  ASSERT_EQ(Line("Variables y"), 1);
  log->Clear();
  ConsoleInput input("n\n");
  const std::vector<double> v =
      Values(SolveNonlinearNumerically(*Matrix(2, 2, {"2*x", "1", "0", "1"}), *Matrix(2, 1, {"x^2 + y - 1", "y - 1E300"}),
                                       *List({"x", "y"}), *Matrix(2, 1, {"1", "2"}), nullptr, nullptr, true, 0, 1e-6));
  EXPECT_FALSE(log->Has("714")) << Numbers();
  EXPECT_TRUE(v.empty());  // x^2 = 1 - 1E300 has no real root
}

// A residual that gets small far out, or a point that no step improves on, is no root:
// the solver says so instead of converging, and no check against the first residual takes
// it either.
TEST_F(NewtonSolverTest, FunctionsWithoutRootsAreNotSolved) {
  ASSERT_EQ(Line("Variables x"), 1);
  const struct {
    const char* jacobian;
    const char* residual;
    const char* guess;
    const char* message;
  } cases[] = {
      {"-1/x^2", "1/x", "1", "557"},                 // small far out, the step as large as x
      {"exp(-x)*(1-x)", "x*exp(-x)", "5", "557"},    // the only root 0 lies behind the guess
      {"-exp(-x)", "exp(-x)", "40", "557"},          // already small at the guess
      {"-2*x*exp(-x^2)", "exp(-x^2)", "2", "557"},
      {"2*(x-1)", "(x-1)^2 + 1E-3", "3", "731"},      // a minimum of the residual above 0
      {"2*x", "x^2 + 1E-12", "0.5", "557"},           // a minimum below the tolerance
  };
  for (const double relError : {1e-6, 0.5}) {
    for (const auto& c : cases) {
      log->Clear();
      Symbol* result = SolveNonlinearNumerically(*Matrix(1, 1, {c.jacobian}), *Matrix(1, 1, {c.residual}),
                                                 *List({"x"}), *Matrix(1, 1, {c.guess}), nullptr, nullptr, true,
                                                 kAcceptWithinRelativeTolerance, relError);
      EXPECT_EQ(result, nullptr) << c.residual << " " << relError;
      EXPECT_TRUE(log->Has(c.message)) << c.residual << ": " << Numbers();
      EXPECT_TRUE(log->Has("552")) << c.residual;
      EXPECT_FALSE(log->Has("551")) << c.residual << " " << relError << ": " << Numbers();
    }
  }
  // Roots of every multiplicity up to 4 and a root at 0 are still roots.
  const struct {
    const char* jacobian;
    const char* residual;
    const char* guess;
    double root;
    double within;
  } roots[] = {
      {"cos(x)", "sin(x)", "1", 0.0, 1e-12},        {"2*(x-1)", "(x-1)^2", "3", 1.0, 1e-7},
      {"3*(x-1)^2", "(x-1)^3", "3", 1.0, 1e-4},     {"4*(x-1)^3", "(x-1)^4", "3", 1.0, 1e-3},
      {"-exp(-x)", "exp(-x) - 1E-5", "1", std::log(1e5), 1e-9},
  };
  for (const auto& r : roots) {
    log->Clear();
    const std::vector<double> v =
        Values(SolveNonlinearNumerically(*Matrix(1, 1, {r.jacobian}), *Matrix(1, 1, {r.residual}), *List({"x"}),
                                         *Matrix(1, 1, {r.guess}), nullptr, nullptr, true, 0, 1e-6));
    ASSERT_EQ(v.size(), 1u) << r.residual << ": " << Numbers();
    EXPECT_NEAR(v[0], r.root, r.within) << r.residual;
  }
}

TEST_F(NewtonSolverTest, ALinearSystemConvergesInOneFullStep) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  Symbol* result = SolveNonlinearNumerically(*Matrix(2, 2, {"1", "1", "1", "-1"}),
                                             *Matrix(2, 1, {"x + y - 3", "x - y - 1"}), *List({"x", "y"}),
                                             *Matrix(2, 1, {"0", "0"}), nullptr, nullptr, true, 0, 1e-6);
  const std::vector<double> v = Values(result);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0], 2.0, 1e-12);
  EXPECT_NEAR(v[1], 1.0, 1e-12);
  EXPECT_FALSE(log->Has("550"));  // the note is for nonlinear systems
  EXPECT_EQ(log->ArgumentsOf("551").at(0), "2");  // the step, then the check at the solution
}

TEST_F(NewtonSolverTest, ANonlinearSystemMeetsItsClosedForm) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  // x^2 + y^2 = 4 and x*y = 1: x + y = sqrt(6), x - y = sqrt(2).
  for (int run = 0; run < 2; ++run) {
    log->Clear();
    Symbol* result = SolveNonlinearNumerically(*Matrix(2, 2, {"2*x", "2*y", "y", "x"}),
                                               *Matrix(2, 1, {"x^2 + y^2 - 4", "x*y - 1"}), *List({"x", "y"}),
                                               *Matrix(2, 1, {"2", "0.3"}), nullptr, nullptr, true, 0, 1e-6);
    const std::vector<double> v = Values(result);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], (std::sqrt(6.0) + std::sqrt(2.0)) / 2.0, 1e-10);
    EXPECT_NEAR(v[1], (std::sqrt(6.0) - std::sqrt(2.0)) / 2.0, 1e-10);
    EXPECT_EQ(log->Has("550"), run == 0);  // once per session
    EXPECT_TRUE(log->Has("551"));
  }
}

TEST_F(NewtonSolverTest, DefinitionsOfTheUnknownsAreEvaluatedAfreshAtEveryPoint) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Line("f = x^3 - 2"), 1);
  ASSERT_EQ(Line("df = 3*x^2"), 1);
  Symbol* result = SolveNonlinearNumerically(*Matrix(1, 1, {"df"}), *Matrix(1, 1, {"f"}), *List({"x"}),
                                             *Matrix(1, 1, {"1"}), nullptr, nullptr, false, 0, 1e-6);
  const std::vector<double> v = Values(result);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0], std::cbrt(2.0), 1e-10);
  EXPECT_EQ(Find("f")->numericValue, kNoValueMarker);
}

TEST_F(NewtonSolverTest, FailuresReportAndListTheLastValues) {
  ASSERT_EQ(Line("Variables x, q"), 1);
  const struct {
    const char* jacobian;
    const char* residual;
    const char* guess;
    const char* expected;  // first message that must appear
  } cases[] = {
      {"2*x", "x^2 - 1", "0", "715"},      // singular Jacobian at the guess
      {"2*x", "x^2 + 1", "0.5", "552"},    // no real solution
      {"1/x", "log(x)", "-1", "714"},      // residual without a number
      {"2*x", "x^2 - q", "1", "711"},      // q has no value
  };
  for (const auto& c : cases) {
    log->Clear();
    console->Take();
    Symbol* result = SolveNonlinearNumerically(*Matrix(1, 1, {c.jacobian}), *Matrix(1, 1, {c.residual}),
                                               *List({"x"}), *Matrix(1, 1, {c.guess}), nullptr, nullptr, true, 0,
                                               1e-6);
    EXPECT_EQ(result, nullptr) << c.residual;
    EXPECT_TRUE(log->Has(c.expected)) << c.residual << ": " << Numbers();
    EXPECT_FALSE(log->Has("551")) << c.residual;
    if (std::string(c.expected) != "711") {
      EXPECT_TRUE(log->Has("552")) << c.residual;
      EXPECT_TRUE(log->Has("755")) << c.residual;
      EXPECT_NE(console->Text().find("\nx                        = "), std::string::npos) << console->Text();
    }
  }
}

TEST_F(NewtonSolverTest, AnUnreachableToleranceFallsBackToTheRelativeCheck) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Line("Input absError = 1E-300"), 1);
  const auto solve = [&](int mode) {
    // A root of multiplicity 9 is approached slowly: the iteration limit comes long before
    // 1E-300, while the residual is far below the first one and the steps have become small.
    return SolveNonlinearNumerically(*Matrix(1, 1, {"9*(x-1)^8"}), *Matrix(1, 1, {"(x-1)^9"}), *List({"x"}),
                                     *Matrix(1, 1, {"3"}), nullptr, nullptr, true, mode, 1e-6);
  };
  log->Clear();
  Symbol* accepted = solve(kAcceptWithinRelativeTolerance);
  ASSERT_NE(accepted, nullptr) << Numbers();
  const double x = accepted->value.cells[0]->Number();
  EXPECT_NEAR(x, 1.0, 1e-4);
  ASSERT_TRUE(log->Has("869")) << Numbers();
  EXPECT_FALSE(log->Has("731")) << Numbers();
  {
    EXPECT_FALSE(log->Has("871"));
    // Asked otherwise; the answer here is No.
    ConsoleInput input("n\n");
    log->Clear();
    EXPECT_EQ(solve(0), nullptr);
    EXPECT_TRUE(log->Has("871"));
    EXPECT_TRUE(log->Has("552"));
  }
}

}  // namespace
