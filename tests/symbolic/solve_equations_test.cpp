// The Solve family on linear sets with known solutions: default and Gauss methods, blocks,
// row scaling, duplicate and missing equations, and the count checks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "interpreter/assignment/assign.h"
#include "interpreter/input/input_command.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "scanner_fixture.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/solve_equations.h"

namespace {

std::string Numbers(const MessageLog& log) {
  std::string numbers;
  for (const LoggedMessage& m : log.messages()) numbers += (numbers.empty() ? "" : " ") + m.number;
  return numbers;
}

class SolveTest : public ScannerTest {
 protected:
  void SetUp() override {
    ScannerTest::SetUp();
    GetSettings().screenDisplay = kOff;
    GetSettings().autoOverwrite = kOn;
  }
  void TearDown() override {
    ReleaseWorkspaceValuesForTest();
    ScannerTest::TearDown();
  }

  // The arguments as the statement splitter leaves them: NUL-separated items.
  Symbol* Solve(std::vector<std::string> items, bool assign = false, bool statement = false) {
    buffer_.clear();
    for (const std::string& item : items) {
      buffer_ += item;
      buffer_ += '\0';
    }
    SolveCommandFlags flags;
    flags.assign = assign;
    flags.statement = statement;
    return SolveSetInputCommand("Solve", buffer_.data(), static_cast<unsigned>(items.size()), flags);
  }
  static std::string Cells(const Symbol* m) {
    if (!m) return "(failed)";
    std::string text;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      const ExprNode* cell = m->value.cells[i];
      text += (i ? ", " : "") + ExpressionToText(IsZeroCell(cell) ? GetZeroNode() : cell);
    }
    return text;
  }

 private:
  std::string buffer_;
};

TEST_F(SolveTest, LinearSetsWithKnownSolutions) {
  const struct {
    std::vector<std::string> items;
    const char* solutions;
  } cases[] = {
      {{"[x+y-3,x-y-1]", "x", "y"}, "2, 1"},
      {{"[x+y-3,x-y-1]", "GaussExplicit", "x", "y"}, "2, 1"},
      {{"[x+y,x-y]=[3,1]", "y", "x"}, "1, 2"},
      {{"[x-1,x+y-3]", "x", "y"}, "1, 2"},  // two blocks: x first, then y with x used
      {{"[a*x+b*y-c,x-y]", "x", "y"}, "c/(a+b), c/(a+b)"},
      {{"[x+y+z-6,y+z-5,z-3]", "MinorsExplicit", "x", "y", "z"}, "1, 2, 3"},
      {{"[2*x+4*y-6,x-y]", "x", "y"}, "1, 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cells(Solve(c.items)), c.solutions) << c.items[0];
}

TEST_F(SolveTest, RandomNumericSetsSolveExactly) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> value(-5, 5);
  const char* names[] = {"x", "y", "z", "a", "b", "c"};
  for (int trial = 0; trial < 4; ++trial) {
    std::string equations = "[";
    const int want[6] = {1, -2, 3, 0, 2, -1};
    for (int i = 0; i < 6; ++i) {
      int rhs = 0;
      for (int j = 0; j < 6; ++j) {
        int k = value(random);
        if (i == j && k == 0) k = 7;  // keep the diagonal away from zero
        rhs += k * want[j];
        equations += (j ? "+" : "") + std::string("(") + std::to_string(k) + ")*" + names[j];
      }
      equations += "-(" + std::to_string(rhs) + ")" + (i < 5 ? "," : "]");
    }
    for (const char* method : {"MinorsExplicit", "GaussExplicit"}) {
      Symbol* x = Solve({equations, method, "x", "y", "z", "a", "b", "c"});
      ASSERT_NE(x, nullptr) << method;
      for (int j = 0; j < 6; ++j) {
        const ExprNode* cell = x->value.cells[j];
        const double got = IsZeroCell(cell) ? 0.0 : cell->Number();
        EXPECT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << ExpressionToText(cell);
        EXPECT_NEAR(got, want[j], 1e-12) << method << " " << equations;
      }
    }
  }
}

// A numeric set too large to solve through cofactors is eliminated: twelve coupled equations
// solve in an instant to their known solution, with numbers or with a symbol on the right.
TEST_F(SolveTest, LargeCoupledNumericSetsAreEliminated) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> value(-9, 9);
  const int n = 12;
  std::vector<std::string> unknowns;
  for (int j = 0; j < n; ++j) {
    unknowns.push_back("q" + std::to_string(j + 1));
    FindOrCreateSymbol(kKindVariable, unknowns.back().c_str());
  }
  std::vector<std::vector<int>> k(n, std::vector<int>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) k[i][j] = value(random) + (i == j ? 40 : 0);  // well conditioned
  }
  // The solution is q(j) = (j - 5) times the factor on the right: 1, then the symbol c.
  for (const char* factor : {"1", "c"}) {
    std::string equations = "[";
    for (int i = 0; i < n; ++i) {
      int rhs = 0;
      for (int j = 0; j < n; ++j) {
        rhs += k[i][j] * (j - 5);
        equations += (j ? "+" : "") + std::string("(") + std::to_string(k[i][j]) + ")*" + unknowns[j];
      }
      equations += "-" + std::string(factor) + "*(" + std::to_string(rhs) + ")" + (i + 1 < n ? "," : "]");
    }
    std::vector<std::string> items = {equations};
    items.insert(items.end(), unknowns.begin(), unknowns.end());
    Symbol* x = Solve(items);
    ASSERT_NE(x, nullptr) << factor;
    for (int j = 0; j < n; ++j) {
      SCOPED_TRACE(testing::Message() << factor << ": " << unknowns[j]);
      const ExprNode* cell = x->value.cells[j];
      if (j == 5) {
        EXPECT_TRUE(IsZeroCell(cell)) << ExpressionToText(cell);
        continue;
      }
      // A number, or a number times c (c alone for the coefficient 1).
      double coefficient = 1.0;
      const ExprNode* rest = cell;
      if (IsNumberNode(cell)) {
        coefficient = cell->Number();
        rest = cell->next ? cell->next->next : nullptr;
      }
      EXPECT_EQ(rest ? ExpressionToText(rest) : std::string("1"), factor) << ExpressionToText(cell);
      EXPECT_NEAR(coefficient, j - 5, 1e-12) << ExpressionToText(cell);
    }
  }
}

TEST_F(SolveTest, RowsWithACommonFactorAreDividedFirst) {
  bool colonEqual = false;
  Symbol* equations = ParseEquationText("Solve", "[2*x+4*y-6,x-y]", &colonEqual, true);
  ASSERT_NE(equations, nullptr);
  Symbol* unknowns = NewMatrix(2, 1);
  unknowns->value.cells[0] = NewSymbolNode(FindSymbol("x", false, false));
  unknowns->value.cells[1] = NewSymbolNode(FindSymbol("y", false, false));
  Symbol* b = nullptr;
  Symbol* a = ExtractLinearCoefficients(*equations, *unknowns, true, 0, true, &b, true, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Cells(a), "1, 2, 1, -1");
  EXPECT_EQ(Cells(b), "3, 0");
}

TEST_F(SolveTest, RefusalsAndWarnings) {
  {
    MessageLog log;
    EXPECT_EQ(Solve({"x+y-3", "x", "y"}), nullptr);
    EXPECT_EQ(log.ArgumentsOf("064"), (std::vector<std::string>{"Solve", "1", "2"}));
  }
  {
    MessageLog log;
    EXPECT_EQ(Solve({"x^2-4", "x"}), nullptr);
    EXPECT_TRUE(log.Has("199"));
  }
  {
    MessageLog log;
    Solve({"[x+y-3,x+y-3]", "x", "y"});
    EXPECT_EQ(log.ArgumentsOf("538"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(log.Has("216"));
  }
  {
    MessageLog log;
    EXPECT_EQ(Solve({"[x+y-3,x+y-3]", "GaussExplicit", "x", "y"}), nullptr);
    EXPECT_TRUE(log.Has("538"));
    EXPECT_TRUE(log.Has("216"));
  }
  {
    MessageLog log;
    EXPECT_EQ(Solve({"[x-1,x-2]", "x", "y"}), nullptr);
    EXPECT_EQ(log.ArgumentsOf("778"), std::vector<std::string>{"y"});
  }
  {
    // The function form turns the implicit word into its explicit form.
    MessageLog log;
    EXPECT_EQ(Cells(Solve({"[x+y-3,x-y-1]", "Gauss", "x", "y"})), "2, 1");
    EXPECT_EQ(log.ArgumentsOf("883"), (std::vector<std::string>{"Solve", "Gauss", "GaussExplicit"}));
  }
  {
    MessageLog log;
    EXPECT_EQ(Solve({"[x+y-3,x-y-1]"}), nullptr);
    EXPECT_TRUE(log.Has("187"));
  }
}

TEST_F(SolveTest, TheStatementFormAssignsTheSolutions) {
  Symbol* result = Solve({"[x+y-3,x-y-1]", "x", "y"}, true, true);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(ExpressionToText(GetSymbolValue(*FindSymbol("x", false, false))), "2");
  EXPECT_EQ(ExpressionToText(GetSymbolValue(*FindSymbol("y", false, false))), "1");
  // Unknowns with values are solved for all the same.
  EXPECT_EQ(Cells(Solve({"[x+y-5,x-y-1]", "x", "y"})), "3, 2");
}

// Equations that are not linear in the unknowns go to the Newton solver: from guesses
// given with the unknowns, or from the unknowns' Input values.
TEST_F(SolveTest, NonlinearSetsAreSolvedNumerically) {
  Symbol* root = Solve({"x^2-4", "x=1"});
  ASSERT_NE(root, nullptr);
  EXPECT_NEAR(root->value.cells[0]->Number(), 2.0, 1e-9);
  Symbol* pair = Solve({"[x^2+y^2-4,x*y-1]", "x=2", "y=0.3"});
  ASSERT_NE(pair, nullptr);
  EXPECT_NEAR(pair->value.cells[0]->Number(), (std::sqrt(6.0) + std::sqrt(2.0)) / 2.0, 1e-9);
  EXPECT_NEAR(pair->value.cells[1]->Number(), (std::sqrt(6.0) - std::sqrt(2.0)) / 2.0, 1e-9);
  MessageLog log;
  EXPECT_EQ(Solve({"x^3-8", "x"}), nullptr);  // no Input value to start from
  EXPECT_TRUE(log.Has("199"));
  SetSymbolInputValueText(*FindSymbol("x", false, false), "3");
  log.Clear();
  Symbol* fromInput = Solve({"x^3-8", "x"});
  EXPECT_TRUE(log.Has("199"));
  ASSERT_NE(fromInput, nullptr);
  EXPECT_NEAR(fromInput->value.cells[0]->Number(), 2.0, 1e-9);
}

// The Newton iteration runs on values in the unit system: a guess typed in other units starts
// it from its converted value, whatever the unit, whether the guess is given with the unknown
// or is its Input value. Each equation has roots at 0, r and 3r, so a guess near r read in
// the wrong scale (too small or too large) lands on another root and converges there.
TEST_F(SolveTest, GuessesInOtherUnitsStartFromTheirValueInTheUnitSystem) {
  const struct {
    const char* units;
    double factor;  // one unit in the unit system
  } units[] = {
      {"deg", M_PI / 180.0}, {"arcMin", M_PI / 10800.0}, {"rev", 2.0 * M_PI}, {"rad", 1.0}, {"cm", 0.01},
      {"mm", 0.001},         {"ft", 0.3048},             {"inch", 0.0254},    {"km", 1000.0},
  };
  auto number = [](double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  auto first = [](const Symbol* m, uint64_t i) {
    return m && i < CountMatrixCells(*m) && !IsZeroCell(m->value.cells[i]) ? m->value.cells[i]->Number() : 0.0;
  };
  for (const auto& u : units) {
    const double r = 1.3 * u.factor;  // the root next to the guess, in the unit system
    const std::string s = "x/" + number(r);  // scaled, so that the residual does not shrink with r
    const std::string equation = s + "*(" + s + "-1)*(" + s + "-3)";
    const std::string typed = number(1.1 * r / u.factor) + " " + u.units;
    Symbol* fromTyped = Solve({equation, "x = " + typed});
    Symbol* fromSystem = Solve({equation, "x = " + number(1.1 * r)});
    ASSERT_NE(fromTyped, nullptr) << u.units;
    ASSERT_NE(fromSystem, nullptr) << u.units;
    EXPECT_NEAR(first(fromTyped, 0), r, 1e-9 * r) << u.units;
    EXPECT_EQ(first(fromTyped, 0), first(fromSystem, 0)) << u.units;
    // A system of two equations, each unknown with a guess in its own units.
    const std::string second = "y*(y-2)*(y-6)";
    Symbol* pair = Solve({"[" + equation + "," + second + "]", "x = " + typed, "y = 2.2"});
    ASSERT_NE(pair, nullptr) << u.units;
    EXPECT_NEAR(first(pair, 0), r, 1e-9 * r) << u.units;
    EXPECT_NEAR(first(pair, 1), 2.0, 1e-9) << u.units;
    // The same guess as the unknown's Input value.
    std::string input = "x := " + typed;
    ASSERT_NE(ExecuteInputCommand(input.data()), 0) << u.units;
    Symbol* fromInput = Solve({equation, "x"});
    ASSERT_NE(fromInput, nullptr) << u.units;
    EXPECT_NEAR(first(fromInput, 0), r, 1e-9 * r) << u.units;
  }
  // Closed forms: sin(q)*(1 - 3.6*cos(q)) = 0 next to 74 degrees is acos(1/3.6), and
  // sin(q)*cos(q) = 1/4 next to 60 degrees is 75 degrees.
  EXPECT_NEAR(first(Solve({"sin(x)*(1-3.6*cos(x))", "x = 74 deg"}), 0), std::acos(1 / 3.6), 1e-12);
  EXPECT_NEAR(first(Solve({"sin(x)*cos(x)-0.25", "x = 60 deg"}), 0), 5 * M_PI / 12, 1e-12);
}

// SVD gives the least-squares solution of least norm, as numbers: the solutions are checked
// against the closed forms (the mean for one unknown given twice, b a / |a|^2 for a single
// equation), and the notes say when the equations cannot all hold or fix too little.
TEST_F(SolveTest, SvdGivesTheLeastSquaresSolutionOfLeastNorm) {
  SetSymbolInputValueText(*FindSymbol("k", false, false), "4");
  const struct {
    std::vector<std::string> items;
    std::vector<double> solutions;
    const char* notes;  // numbers of the notes after 389
  } cases[] = {
      {{"[x+y-3,x-y-1]", "SVD", "x", "y"}, {2, 1}, ""},
      {{"[x-1,x-3]", "SVD", "x"}, {2}, "067 539 689"},
      {{"[x+y-2,x+y-4,x-y]", "SVD", "x", "y"}, {1.5, 1.5}, "067 539 689"},
      {{"x+2*y+2*z-9", "SVD", "x", "y", "z"}, {1, 2, 2}, "066 355"},
      {{"[x+y-2,2*x+2*y-4]", "SVD", "x", "y"}, {1, 1}, "538 355"},
      {{"k*x-2", "GetSVD", "x"}, {0.5}, ""},  // a constant takes its Input value
  };
  for (const auto& c : cases) {
    MessageLog log;
    Symbol* x = Solve(c.items);
    ASSERT_NE(x, nullptr) << c.items[0] << " " << Numbers(log);
    ASSERT_EQ(CountMatrixCells(*x), c.solutions.size()) << c.items[0];
    for (size_t j = 0; j < c.solutions.size(); ++j) {
      const ExprNode* cell = x->value.cells[j];
      ASSERT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << c.items[0];
      EXPECT_NEAR(IsZeroCell(cell) ? 0.0 : cell->Number(), c.solutions[j], 1e-12) << c.items[0] << " " << j;
    }
    EXPECT_EQ(Numbers(log), std::string("389") + (*c.notes ? " " : "") + c.notes) << c.items[0];
  }
  // As a statement the solutions are assigned.
  ASSERT_NE(Solve({"[x-1,x-3]", "SVD", "x"}, true, true), nullptr);
  EXPECT_EQ(ExpressionToText(GetSymbolValue(*FindSymbol("x", false, false))), "2");
}

TEST_F(SolveTest, SvdRefusesWhatItCannotSolve) {
  const struct {
    std::vector<std::string> items;
    const char* message;
  } cases[] = {
      {{"x^2-2", "SVD", "x"}, "688"},      // not linear in x
      {{"b*x-2", "SVD", "x"}, "711"},      // b has no number
      {{"x-1", "SVD", "x = 3"}, "180"},    // guesses are the Newton solver's
  };
  for (const auto& c : cases) {
    MessageLog log;
    EXPECT_EQ(Solve(c.items), nullptr) << c.items[0];
    EXPECT_TRUE(log.Has(c.message)) << c.items[0] << ": " << Numbers(log);
  }
}

}  // namespace
