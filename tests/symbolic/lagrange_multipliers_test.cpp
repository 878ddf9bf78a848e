// Optimize: the stationarity equations of a Lagrangian, its multipliers and its refusals;
// the constrained quadratic checked against its known minimum through the Newton solver.
#include "symbolic/solve/lagrange_multipliers.h"

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "numeric_fixture.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/numeric/newton_solver.h"

namespace {

using LagrangeMultipliersTest = NumericTest;

ExprNode* Optimize(std::initializer_list<const char*> arguments) {
  std::vector<const char*> a(arguments);
  return CreateLagrangeMultipliers("Optimize", a[0], a.data() + 1, static_cast<unsigned>(a.size() - 1));
}

std::vector<std::string> Rows(const ExprNode* result) {
  std::vector<std::string> rows;
  const Symbol* m = result ? GetMatrixSymbolOfNode(result) : nullptr;
  if (!m) return rows;
  for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
    rows.push_back(GetScreenSyntaxWriter().WriteExpressionToText(m->value.cells[i]));
  }
  return rows;
}

TEST_F(LagrangeMultipliersTest, AConstrainedQuadraticReachesItsKnownMinimum) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  // Minimum of x^2 + 2 y^2 on x + y = 3: x = 2, y = 1, lambda = -4.
  ExprNode* rows = Optimize({"x^2+2*y^2", "x+y=3", "x", "y"});
  ASSERT_NE(rows, nullptr) << Numbers();
  Symbol* lambda = Find("lambda");
  ASSERT_NE(lambda, nullptr);
  Symbol* equations = GetMatrixSymbolOfNode(rows);
  ASSERT_EQ(equations->rows, 3u);
  // The Jacobian from the same rows, by differentiation.
  Symbol* unknowns = List({"x", "y", "lambda"});
  Symbol* jacobian = Matrix(3, 3, {"0", "0", "0", "0", "0", "0", "0", "0", "0"});
  for (unsigned i = 0; i < 3; ++i) {
    for (unsigned j = 0; j < 3; ++j) {
      ExprNode* d = Differentiate(equations->value.cells[i], GetMatrixCellSymbol(*unknowns, j), nullptr, 0, true,
                                  false);
      ASSERT_NE(d, nullptr);
      jacobian->value.cells[3 * i + j] = d;
    }
  }
  Symbol* solution = SolveNonlinearNumerically(*jacobian, *equations, *unknowns, *Matrix(3, 1, {"0", "0", "0"}),
                                               nullptr, nullptr, false, 0, 1e-6);
  ASSERT_NE(solution, nullptr) << Numbers();
  EXPECT_NEAR(solution->value.cells[0]->Number(), 2.0, 1e-9);
  EXPECT_NEAR(solution->value.cells[1]->Number(), 1.0, 1e-9);
  EXPECT_NEAR(solution->value.cells[2]->Number(), -4.0, 1e-9);
}

TEST_F(LagrangeMultipliersTest, RowsKeepEveryTermAndMultipliersAreNamedInOrder) {
  ASSERT_EQ(Line("Variables x, y, z"), 1);
  // Without constraints: the gradient only.
  EXPECT_EQ(Rows(Optimize({"x^2+x*y", "x", "y"})), (std::vector<std::string>{"y + 2*x", "x"}));
  // The multiplier-only term of a row and the constant of a constraint stay.
  const std::vector<std::string> rows = Rows(Optimize({"x*y", "x+y=1", "x", "y"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0].find("lambda"), std::string::npos) << rows[0];
  EXPECT_NE(rows[2].find("1"), std::string::npos) << rows[2];
  // Three constraints take lambda1 to lambda3; once lambda1 exists, aLambda1 to aLambda3.
  log->Clear();
  ASSERT_NE(Optimize({"x+y+z", "[x=1,y=2;z=3]", "x", "y", "z"}), nullptr) << Numbers();
  for (const char* name : {"lambda1", "lambda2", "lambda3"}) EXPECT_NE(Find(name), nullptr) << name;
  // The new names are announced.
  EXPECT_TRUE(log->Has("440"));
  EXPECT_NE(console->Text().find("lambda1  lambda2  lambda3  \n"), std::string::npos);
  ASSERT_NE(Optimize({"x+y+z", "[x=1,y=2;z=3]", "x", "y", "z"}), nullptr) << Numbers();
  for (const char* name : {"aLambda1", "aLambda2", "aLambda3"}) EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(LagrangeMultipliersTest, RefusalsNameTheirCause) {
  ASSERT_EQ(Line("Variables x"), 1);
  const struct {
    std::vector<const char*> arguments;
    const char* message;
  } cases[] = {
      {{"x^+", "x"}, "867"},
      {{"x^2", "x=", "x"}, "181"},  // "=" last: no constraint, and "x=" is no name
      {{"x^2"}, "181"},
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_EQ(CreateLagrangeMultipliers("Optimize", c.arguments[0], c.arguments.data() + 1,
                                        static_cast<unsigned>(c.arguments.size() - 1)),
              nullptr);
    EXPECT_TRUE(log->Has(c.message)) << c.arguments[0] << ": " << Numbers();
  }
}

}  // namespace
