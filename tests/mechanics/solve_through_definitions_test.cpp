// The Solve family finds the unknowns inside names defined from them, one level or several
// deep, linear and not, single equations and sets, and the SolveDt forms. Every solution is
// put back into the equations written out in their primitives and evaluated independently.
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

class SolveThroughDefinitionsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoOverwrite = kOn;
    ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
    ASSERT_EQ(Declare("Variable", "x, y, m', n'"), 1);
    RunAll({"e = a*b^2", "g = e + c", "f = a*x + b", "h = g*x + f", "p = x + a*y", "q = x - b*y", "pq = p*q + c*y"});
  }
  // A line as the command loop reads it (Input lists need their blanks).
  void Line(const std::string& line) {
    std::string text = line;
    text.resize(2 * line.size() + 16, '\0');
    NormalizeCommandLine(text.data(), text.size());
    ASSERT_NE(ExecuteInputLine(text.data()), 0) << line << "\n" << console_.Text();
  }
  // The text written out in its primitives.
  ExprNode* Written(const std::string& text) { return Eval(("Explicit(" + text + ")").c_str()); }
  double At(const std::string& text, const std::map<std::string, double>& values) {
    const ExprNode* list = Written(text);
    if (!list) return std::nan("");
    const Complex z = EvaluateTokens(list, values);
    return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
  }
  // The column a function-form Solve gives, as texts.
  std::vector<std::string> Solutions(const std::string& call) {
    std::vector<std::string> out;
    const Symbol* m = MatrixOf(Eval(call.c_str()));
    if (!m) return out;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      const ExprNode* cell = m->value.cells[i];
      out.push_back(Text(IsZeroCell(cell) ? GetZeroNode() : cell));
    }
    return out;
  }
  // The numbers of a numeric solution, at full precision.
  std::vector<double> Numbers(const std::string& call) {
    std::vector<double> out;
    const Symbol* m = MatrixOf(Eval(call.c_str()));
    for (uint64_t i = 0; m && i < CountMatrixCells(*m); ++i) {
      const ExprNode* cell = m->value.cells[i];
      out.push_back(IsZeroCell(cell) ? 0.0 : IsNumberExpression(cell) ? cell->Number() : std::nan(""));
    }
    return out;
  }
};

// Symbolic solutions: each evaluated at a point of the constants, then put back.
TEST_F(SolveThroughDefinitionsTest, SymbolicSolutionsSatisfyTheEquationsWrittenOut) {
  const struct {
    const char* call;
    std::vector<std::string> equations;
    std::vector<std::string> unknowns;
  } cases[] = {
      {"Solve(e - 2, a)", {"e - 2"}, {"a"}},                     // one level, the unknown a constant
      {"Solve(g - 2, a)", {"g - 2"}, {"a"}},                     // two levels
      {"Solve(g*e - 3, c)", {"g*e - 3"}, {"c"}},                 // the unknown in one of two factors
      {"Solve(f, x)", {"f"}, {"x"}},                             // the unknown a variable
      {"Solve(h, x)", {"h"}, {"x"}},                             // through two names that hold it
      {"Solve(h = e, x)", {"h - e"}, {"x"}},
      {"Solve([p - c, q - 1], x, y)", {"p - c", "q - 1"}, {"x", "y"}},
      {"Solve([p - c, q - 1], GaussExplicit, x, y)", {"p - c", "q - 1"}, {"x", "y"}},
      {"Solve([f - 1, p + q - y], x, y)", {"f - 1", "p + q - y"}, {"x", "y"}},  // two blocks
  };
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> pick(0.4, 1.7);
  for (const auto& c : cases) {
    std::map<std::string, double> point{{"a", pick(rng)}, {"b", pick(rng)}, {"c", pick(rng)}};
    const std::vector<std::string> solutions = Solutions(c.call);
    ASSERT_EQ(solutions.size(), c.unknowns.size()) << c.call << "\n" << console_.Text();
    std::map<std::string, double> solved = point;
    for (size_t j = 0; j < solutions.size(); ++j) {
      const double v = At(solutions[j], point);
      ASSERT_TRUE(std::isfinite(v)) << c.call << ": " << c.unknowns[j] << " = " << solutions[j];
      solved[c.unknowns[j]] = v;
    }
    for (const std::string& eq : c.equations) {
      EXPECT_NEAR(At(eq, solved), 0.0, 1e-10) << c.call << " gives " << ::testing::PrintToString(solutions);
    }
  }
}

// Not linear in the unknown: the numeric solver, from the Input values or from guesses.
TEST_F(SolveThroughDefinitionsTest, NumericSolutionsSatisfyTheEquationsWrittenOut) {
  Line("Input a = 2, b = 3, c = 0.5, x = 1, y = 1");
  RunAll({"r = x^2 + e", "s = r*y - c"});
  const std::map<std::string, double> point{{"a", 2}, {"b", 3}, {"c", 0.5}};
  const struct {
    const char* call;
    std::vector<std::string> equations;
    std::vector<std::string> unknowns;
  } cases[] = {
      {"Solve(r - 30, x)", {"r - 30"}, {"x"}},  // symbolic first, then from the Input value
      {"Solve(r - 30, x = 2)", {"r - 30"}, {"x"}},
      {"Solve([s - 40, x - y], x = 1, y = 1)", {"s - 40", "x - y"}, {"x", "y"}},
      {"Solve([pq - 1, h - 30], x = 1, y = 1)", {"pq - 1", "h - 30"}, {"x", "y"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> solutions = Solutions(c.call);
    ASSERT_EQ(solutions.size(), c.unknowns.size()) << c.call << "\n" << console_.Text();
    std::map<std::string, double> solved = point;
    const std::vector<double> numbers = Numbers(c.call);
    ASSERT_EQ(numbers.size(), c.unknowns.size()) << c.call;
    for (size_t j = 0; j < numbers.size(); ++j) solved[c.unknowns[j]] = numbers[j];
    for (const std::string& eq : c.equations) {
      EXPECT_NEAR(At(eq, solved), 0.0, 1e-8) << c.call << " gives " << ::testing::PrintToString(solutions);
    }
  }
}

// SolveDt assigns the unknown and its derivative; the derivative is the rate of the
// solution (central differences in t), and both satisfy the equation written out.
TEST_F(SolveThroughDefinitionsTest, SolveDtSolvesTheDerivativesThroughDefinitions) {
  RunAll({"z1 = m*a + b*t", "k1 = z1*c - t^2", "SolveDt(k1 - c, m)"});
  std::map<std::string, double> point{{"a", 0.7}, {"b", 1.3}, {"c", 0.9}, {"t", 0.4}};
  EXPECT_NEAR(At("k1 - c", point), 0.0, 1e-12) << Show("m");
  const double h = 1e-6;
  std::map<std::string, double> up = point, down = point;
  up["t"] += h;
  down["t"] -= h;
  EXPECT_NEAR(At("m'", point), (At("m", up) - At("m", down)) / (2 * h), 1e-6) << Show("m'");

  // From a guess, with Input values: numeric n, then n' from the derivative level.
  Line("Input a = 2, b = 3, c = 5, t = 0.3");
  RunAll({"g1 = n*n*a + b*t", "SolveDt(g1 - c, n = 1)"});
  const double n = std::sqrt((5 - 3 * 0.3) / 2);
  EXPECT_NEAR(At("n", {}), n, 1e-9) << Show("n");
  EXPECT_NEAR(At("n'", {{"a", 2}, {"b", 3}, {"n", n}}), -3 / (4 * n), 1e-9) << Show("n'");
}

}  // namespace

namespace {

// A chain of definitions that each use the one before twice doubles at every link once
// written out: Solve does not write it out but solves it numerically, from the Input value
// or a guess, where x = 0.5 gives 1.5 at every link.
TEST_F(SolveThroughDefinitionsTest, AChainTooLargeToWriteOutIsSolvedNumerically) {
  Line("Input x = 0.5000000000002");
  Line("w1 = x + 1");
  for (int i = 2; i <= 30; ++i) {
    const std::string prev = "w" + std::to_string(i - 1);
    Line("w" + std::to_string(i) + " = " + prev + "*" + prev + " - " + prev + "/2");
  }
  // The slope at the root is 2.5^29, about 3.5E+11: the start is well off in the residual.
  for (const char* call : {"Solve(w30 - 1.5, x)", "Solve(w30 - 1.5, x = 0.5000000000001)"}) {
    const std::vector<double> numbers = Numbers(call);
    ASSERT_EQ(numbers.size(), 1u) << call << "\n" << console_.Text();
    EXPECT_NEAR(numbers[0], 0.5, 1e-14) << call;
  }
  EXPECT_NE(console_.Text().find("would take more than 2000000 nodes; it is solved numerically instead."),
            std::string::npos)
      << console_.Text();
}

}  // namespace
