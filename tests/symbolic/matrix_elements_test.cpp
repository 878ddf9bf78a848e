// Element-wise matrix operations, the Taylor coefficients against known series, and the
// matrix named Zero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "numeric_fixture.h"
#include "symbolic/calculus/round_through_text.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "interpreter/settings/settings.h"
#include "symbolic/matrix/eig_statement.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/matrix/matrix_elements.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/solve_equations.h"
#include "symbolic/solve/taylor_coefficients.h"

namespace {

using MatrixElementsTest = NumericTest;

std::string Cells(const Symbol* m) {
  if (!m) return "(failed)";
  std::string text;
  for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
    ExprNode* cell = m->value.cells[i];
    text += (i ? ", " : "") + (cell ? GetScreenSyntaxWriter().WriteExpressionToText(cell) : std::string("(empty)"));
  }
  return text;
}

std::vector<double> CellNumbers(const Symbol* m) {
  std::vector<double> out;
  for (uint64_t i = 0; m && i < CountMatrixCells(*m); ++i) {
    const ExprNode* cell = m->value.cells[i];
    out.push_back(IsZeroCell(cell) ? 0.0 : IsNumberExpression(cell) ? cell->Number() : NAN);
  }
  return out;
}

TEST_F(MatrixElementsTest, TaylorCoefficientsOfKnownSeries) {
  ASSERT_EQ(Line("Variables x"), 1);
  Symbol* x = Find("x");
  const struct {
    const char* expression;
    unsigned order;
    std::vector<double> want;
  } cases[] = {
      {"exp(x)", 4, {1, 1, 0.5, 1.0 / 6, 1.0 / 24}},
      {"cos(x)", 4, {1, 0, -0.5, 0, 1.0 / 24}},
      {"1/(1-x)", 3, {1, 1, 1, 1}},
      {"3*x^2+2*x+1", 3, {1, 2, 3, 0}},
  };
  for (const auto& c : cases) {
    Symbol* k = TaylorSeriesCoefficients(*x, Expr(c.expression), c.order, false);
    ASSERT_NE(k, nullptr) << c.expression;
    const std::vector<double> got = CellNumbers(k);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-14) << c.expression << " " << i;
  }
  // Reversed: the highest power first, as the polynomial built-ins want them.
  EXPECT_EQ(Cells(TaylorSeriesCoefficients(*x, Expr("3*x^2+2*x+1"), 2, true)), "3, 2, 1");
  // Symbolic coefficients stay symbolic.
  ASSERT_EQ(Line("Constants a"), 1);
  EXPECT_EQ(Cells(TaylorSeriesCoefficients(*x, Expr("sin(a*x)"), 3, false)), "0, a, 0, -0.1666667*a^3");
}

TEST_F(MatrixElementsTest, ElementWiseDerivativesAndLinearForms) {
  ASSERT_EQ(Line("Variables x', y'"), 1);
  Symbol* m = Matrix(1, 3, {"x^2", "x*y", "3"});
  ASSERT_TRUE(DifferentiateMatrixElements(*m, Find("x"), 0));
  EXPECT_EQ(Cells(m), "2*x, y, 0");
  Symbol* t = Matrix(1, 2, {"x*y", "sin(x)"});
  ASSERT_TRUE(DifferentiateMatrixElements(*t, nullptr, 0));
  EXPECT_EQ(Cells(t), "x*y' + y*x', cos(x)*x'");
  ASSERT_EQ(Line("Constants a, b"), 1);
  Symbol* f = Matrix(1, 2, {"a*x+b*x+y", "x^2"});
  ASSERT_TRUE(FactorElementsLinearIn(*f, List({"x"})));
  EXPECT_EQ(Cells(f), "y + (a+b)*x, x^2");  // not linear in x: kept as it was
  ASSERT_TRUE(FactorElementsLinearIn(*f, List({})));
}

TEST_F(MatrixElementsTest, RelationsBetweenMatrices) {
  Symbol* a = Matrix(2, 2, {"1", "2", "3", "4"});
  EXPECT_TRUE(TestMatrixRelation(*a, "A<=B", *Matrix(2, 2, {"1", "3", "3", "5"}), 4, 0.0, 0.0));
  EXPECT_FALSE(TestMatrixRelation(*a, "A<B", *Matrix(2, 2, {"2", "3", "3", "5"}), 3, 0.0, 0.0));
  EXPECT_EQ(log->ArgumentsOf("487"), (std::vector<std::string>{"A<B", "Matrix[2,1]"}));
  // A vector of as many cells compares cell by cell.
  EXPECT_TRUE(TestMatrixRelation(*a, "A==v", *Matrix(4, 1, {"1", "2", "3", "4"}), 2, 0.0, 0.0));
  EXPECT_FALSE(TestMatrixRelation(*a, "A==v", *Matrix(3, 1, {"1", "2", "3"}), 2, 0.0, 0.0));
  EXPECT_TRUE(log->Has("485"));
  // Undecided counts as not holding.
  ASSERT_EQ(Line("Variables x"), 1);
  EXPECT_FALSE(TestMatrixRelation(*Matrix(1, 1, {"x"}), "x>0", *Matrix(1, 1, {"0"}), 6, 0.0, 0.0));
  EXPECT_EQ(log->ArgumentsOf("486"), (std::vector<std::string>{"x>0", "Matrix[1]"}));
}

TEST_F(MatrixElementsTest, TheMatrixNamedZero) {
  EXPECT_EQ(FindZeroMatrix(), nullptr);
  EXPECT_STREQ(GetZeroMatrixName(), "Zero");
  ASSERT_EQ(Line("zERo = [1, 2]"), 1);
  ASSERT_NE(FindZeroMatrix(), nullptr);
  EXPECT_STREQ(GetZeroMatrixName(), "zERo");
}

// The statement form names both the eigenvalues and the eigenvectors (one per row), and is
// a statement of the legacy dialect only.
TEST_F(MatrixElementsTest, TheLegacyEigStatement) {
  std::string text = "[2,0;0,3],L,V)";
  EXPECT_EQ(ExecuteEigStatement("Eig", text.data()), 255);
  EXPECT_EQ(text, "[2,0;0,3],L,V)");
  GetSettings().legacyDefaults = true;
  std::string two = "[2,0;0,3],L)";
  EXPECT_EQ(ExecuteEigStatement("Eig", two.data()), 255);
  EXPECT_EQ(ExecuteEigStatement("Eig", text.data()), 1) << Numbers();
  GetSettings().legacyDefaults = false;
  Symbol* values = Find("L");
  Symbol* vectors = Find("V");
  ASSERT_NE(values, nullptr);
  ASSERT_NE(vectors, nullptr);
  EXPECT_EQ(CellNumbers(values), (std::vector<double>{2, 3}));
  EXPECT_TRUE(log->Has("885"));
  // Each row v of V satisfies A v = lambda v.
  for (uint32_t k = 0; k < 2; ++k) {
    const std::vector<double> v = CellNumbers(vectors);
    const double lambda = CellNumbers(values)[k];
    const double x = v[2 * k], y = v[2 * k + 1];
    EXPECT_NEAR(2 * x, lambda * x, 1e-12);
    EXPECT_NEAR(3 * y, lambda * y, 1e-12);
    EXPECT_NEAR(x * x + y * y, 1.0, 1e-12);
  }
}

// Numbers rounded by writing the expression with fewer digits and reading it back; texts
// replaced the same way; a matrix cell by cell.
TEST_F(MatrixElementsTest, RoundThroughTextRewritesNumbersAndTexts) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  RoundThroughTextOptions three;
  three.digits = 3;
  ExprNode* scalar = RoundThroughText(Expr("3.14159265*x + 2.71828*y"), "RoundDigits", three);
  ASSERT_NE(scalar, nullptr);
  EXPECT_EQ(GetScreenSyntaxWriter().WriteExpressionToText(scalar), "2.72*y + 3.14*x");
  Symbol* m = Matrix(1, 2, {"1.23456*x", "0.000123456"});
  ExprNode* rounded = RoundThroughText(NewMatrixReferenceNode(m), "RoundDigits", three);
  ASSERT_NE(rounded, nullptr);
  EXPECT_EQ(Cells(GetMatrixSymbolOfNode(rounded)), "1.23*x, 0.000123");
  EXPECT_EQ(Cells(m), "1.23456*x, 0.000123456");  // the source is left as it was
  RoundThroughTextOptions replace;
  replace.oldTexts = {"x"};
  replace.newTexts = {"y"};
  ExprNode* replaced = RoundThroughText(Expr("x^2 + 2*x"), "StringReplace", replace);
  ASSERT_NE(replaced, nullptr);
  // Read back as written (x*(2+x) with each x replaced), not simplified: at y = 3 it is 15.
  EXPECT_EQ(GetScreenSyntaxWriter().WriteExpressionToText(replaced).find('x'), std::string::npos);
  ASSERT_EQ(Line("Input y = 3"), 1);
  EXPECT_DOUBLE_EQ(EvaluateNumerically(replaced, nullptr, nullptr, nullptr, 0.0, true, true, true), 15.0);
}

}  // namespace
