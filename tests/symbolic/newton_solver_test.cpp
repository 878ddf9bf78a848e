// The Newton-Raphson solver on systems with known solutions, its failures and its tolerance
// check.
#include "symbolic/numeric/newton_solver.h"

#include <cmath>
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
    // x^2 + 1E-9 is never below 1E-9: the tolerance is out of reach, the relative one not.
    return SolveNonlinearNumerically(*Matrix(1, 1, {"2*x"}), *Matrix(1, 1, {"x^2 + 1E-9"}), *List({"x"}),
                                     *Matrix(1, 1, {"3"}), nullptr, nullptr, true, mode, 1e-6);
  };
  log->Clear();
  Symbol* accepted = solve(kAcceptWithinRelativeTolerance);
  ASSERT_NE(accepted, nullptr) << Numbers();
  const double x = accepted->value.cells[0]->Number();
  EXPECT_NEAR(x, 0.0, 1e-3);
  ASSERT_TRUE(log->Has("869")) << Numbers();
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
