// The Solve family on linear sets with known solutions: default and Gauss methods, blocks,
// row scaling, duplicate and missing equations, and the count checks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "interpreter/assignment/assign.h"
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

TEST_F(SolveTest, RowsWithACommonFactorAreDividedFirst) {
  bool colonEqual = false;
  Symbol* equations = ParseEquationText("Solve", "[2*x+4*y-6,x-y]", &colonEqual, true);
  ASSERT_NE(equations, nullptr);
  Symbol* unknowns = NewMatrix(2, 1);
  unknowns->value.cells[0] = NewSymbolNode(FindSymbol("x", false, false));
  unknowns->value.cells[1] = NewSymbolNode(FindSymbol("y", false, false));
  Symbol* b = nullptr;
  Symbol* a = ExtractLinearCoefficients(*equations, *unknowns, 0, true, &b, true, nullptr);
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

}  // namespace
