// Matrix built-ins: eigenvalues and eigenvectors, singular values reconstructing their
// matrix, norms, traces, index ranges, element indices, equation texts and polynomial roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "interpreter/assignment/assign.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "scanner_fixture.h"
#include "support/workspace_release.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/polynomial_roots.h"

namespace {

// Fixture for the matrix built-ins on top of the scanner fixture. Each test starts with screen
// display off and overwriting on, and with the imaginary unit named "i". After the test, workspace
// values are released before the scanner fixture's own tear-down runs.
class MatrixBuiltinsTest : public ScannerTest {
 protected:
  void SetUp() override {
    ScannerTest::SetUp();
    GetSettings().screenDisplay = kOff;
    // Overwriting is on because Let always passes kAssignOverwrite, and the loops below assign the
    // same names, such as Ms and Mc, again on every iteration.
    GetSettings().autoOverwrite = kOn;
    // Expected texts such as "-i, i", and matrices typed through ComplexText as "(a+b*i)", depend
    // on this name.
    GetImaginaryUnitSymbol()->name = "i";  // as after the Imaginary command
  }
  void TearDown() override {
    ReleaseWorkspaceValuesForTest();
    ScannerTest::TearDown();
  }

  // Spaces are dropped, so "[0, -1; 1, 0]" reaches EvaluateAndAssign as "[0,-1;1,0]" in a mutable
  // copy. The ASSERT here only leaves Let; the calling test goes on and fails later when it looks
  // the name up.
  void Let(const char* name, const std::string& text) {
    std::string copy;
    for (char c : text) {
      if (c != ' ') copy += c;
    }
    ASSERT_NE(EvaluateAndAssign(name, copy.data(), kAssignOverwrite), nullptr) << name << " = " << text;
  }
  // A sum of terms, each a product of numbers and the imaginary unit.
  static std::complex<double> Complex(const ExprNode* cell) {
    // A zero cell counts as 0 before any nodes are walked. Otherwise the node list is read left to
    // right: numbers and the imaginary unit multiply into the current term, a plus node adds that
    // term to the sum, and times nodes are skipped. For the list 2, *, i, +, 3 the result is 3 +
    // 2i.
    if (IsZeroCell(cell)) return 0.0;
    std::complex<double> sum = 0.0, term = 1.0;
    for (const ExprNode* n = cell; n; n = n->next) {
      if (IsNumberNode(n)) {
        term *= n->Number();
      } else if (IsImaginaryUnitNode(n)) {
        term *= std::complex<double>(0.0, 1.0);
      } else if (n->kind == kNodePlus) {
        sum += term;
        term = 1.0;
      } else if (n->kind != kNodeTimes) {
        ADD_FAILURE() << ExpressionToText(cell);
        return 0.0;
      }
    }
    return sum + term;
  }
  // A null matrix prints as "(failed)", so a refused call shows up as a mismatch in EXPECT_EQ
  // instead of a dereference. Cells are joined with ", " in storage order.
  static std::string Cells(const Symbol* m) {
    if (!m) return "(failed)";
    std::string text;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      const ExprNode* cell = m->value.cells[i];
      text += (i ? ", " : "") + ExpressionToText(IsZeroCell(cell) ? GetZeroNode() : cell);
    }
    return text;
  }
};

// Every element at full precision, so that 1e160 and 1e-170 are written as they are.
std::string MatrixText(const std::vector<std::vector<double>>& g) {
  // "%.17g" carries enough digits for any double to read back as the same value, so the matrix the
  // evaluator builds equals g element for element. For example, {{1,2},{3,4}} becomes "[1,2;3,4]".
  std::string text = "[";
  for (size_t i = 0; i < g.size(); ++i) {
    for (size_t j = 0; j < g[i].size(); ++j) {
      char number[32];
      // 32 bytes hold the longest "%.17g" form of a double plus the trailing comma.
      std::snprintf(number, sizeof number, "%.17g%s", g[i][j], j + 1 < g[i].size() ? "," : "");
      text += number;
    }
    text += i + 1 < g.size() ? ";" : "]";
  }
  return text;
}

// Random integer matrices of orders 2, 3 and 5 (seed 9) are checked pair by pair: every component
// of A v must match lambda v within 1e-8. The arithmetic is complex, because a real matrix can
// have complex eigenvalue pairs.
TEST_F(MatrixBuiltinsTest, EigenvectorsSatisfyTheirEquation) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int> value(-5, 5);
  for (uint32_t n : {2u, 3u, 5u}) {
    std::vector<std::vector<double>> g(n, std::vector<double>(n));
    for (auto& row : g) {
      for (double& x : row) x = value(random);
    }
    Let("Mg", MatrixText(g));
    // The values come back as the result; the vectors are stored under the name Vecs.
    Symbol* values = GetEigenvalues("GetEigen", "Mg", nullptr, "Vecs");
    ASSERT_NE(values, nullptr);
    const Symbol* vectors = FindSymbol("Vecs", false, false);
    ASSERT_NE(vectors, nullptr);
    for (uint32_t k = 0; k < n; ++k) {
      const std::complex<double> lambda = Complex(values->value.cells[k]);
      for (uint32_t i = 0; i < n; ++i) {
        std::complex<double> av = 0.0;
        // Eigenvector k is read as column k of Vecs: its component j sits at row j, column k.
        for (uint32_t j = 0; j < n; ++j) av += g[i][j] * Complex(GetMatrixElement(*vectors, j, k));
        EXPECT_LT(std::abs(av - lambda * Complex(GetMatrixElement(*vectors, i, k))), 1e-8)
            << n << ": " << Cells(values) << " | " << Cells(vectors);
      }
    }
  }
}

TEST_F(MatrixBuiltinsTest, EigenOutputsAndTheirOrientation) {
  Let("Mr", "[0, -1; 1, 0]");
  // The rotation matrix has eigenvalues -i and i. The expected text also fixes their order.
  EXPECT_EQ(Cells(GetEigenvalues("GetEigen", "Mr", nullptr, nullptr)), "-i, i");
  {
    MessageLog log;
    // The command name decides which message is expected: Eig logs 885, and GetEigen, at 740, logs
    // 886.
    ASSERT_NE(GetEigenvalues("Eig", "[2,0;0,3]", "Vals", "Vrows"), nullptr);
    EXPECT_TRUE(log.Has("885"));
    EXPECT_EQ(Cells(FindSymbol("Vals", false, false)), "2, 3");
  }
  {
    MessageLog log;
    ASSERT_NE(GetEigenvalues("GetEigen", "[2,0;0,3]", nullptr, "Vcols"), nullptr);
    EXPECT_TRUE(log.Has("886"));
  }
  // A name that cannot take the vectors is refused before they are announced as its own.
  for (const char* refused : {"sin", "Rows", "Cols", "x'"}) {
    MessageLog log;
    EXPECT_EQ(GetEigenvalues("GetEigen", "[2,0;0,3]", nullptr, refused), nullptr) << refused;
    EXPECT_FALSE(log.Has("886")) << refused;
    EXPECT_FALSE(log.Has("885")) << refused;
  }
  // A symbol in a 2 x 2 matrix: the quadratic formula, not the numeric solver.
  Symbol* symbolic = GetEigenvalues("GetEigen", "[k,0;0,2*k]", nullptr, nullptr);
  ASSERT_NE(symbolic, nullptr);
  EXPECT_FALSE(IsNumberExpression(symbolic->value.cells[0]));
  MessageLog log;
  // A 1 x 3 matrix is not square: the call gives null and message 231.
  EXPECT_EQ(GetEigenvalues("GetEigen", "[1,2,3]", nullptr, nullptr), nullptr);
  EXPECT_TRUE(log.Has("231"));
}

// The eigenvalues of s*A are s times those of A, whatever the scale: entries near 1e155 no
// longer overflow in the iteration, nor do entries near 1e-160 lose their digits.
TEST_F(MatrixBuiltinsTest, EigenvaluesFollowTheScaleOfTheMatrix) {
  // Assigns g to Ms and returns the eigenvalues in storage order. If the call fails, the EXPECT_NE
  // is non-fatal and the loop guard leaves the vector empty, so each caller's size ASSERT stops
  // the test.
  auto eigenvalues = [&](const std::vector<std::vector<double>>& g) {
    Let("Ms", MatrixText(g));
    std::vector<std::complex<double>> values;
    const Symbol* column = GetEigenvalues("GetEigen", "Ms", nullptr, nullptr);
    EXPECT_NE(column, nullptr) << MatrixText(g);
    for (uint64_t i = 0; column && i < CountMatrixCells(*column); ++i) values.push_back(Complex(column->value.cells[i]));
    return values;
  };
  std::mt19937 random(29);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (uint32_t n : {2u, 3u, 6u}) {
    std::vector<std::vector<double>> g(n, std::vector<double>(n));
    for (auto& row : g) {
      for (double& x : row) x = value(random);
    }
    const std::vector<std::complex<double>> unscaled = eigenvalues(g);
    ASSERT_EQ(unscaled.size(), n);
    // The tolerance below is relative to the largest |lambda|, the spectral radius, not to each
    // value. Values are compared index by index, which holds only if A and s*A return their values
    // in the same order.
    double radius = 0.0;
    for (const auto& lambda : unscaled) radius = std::max(radius, std::abs(lambda));
    for (double scale : {1e-170, 1e-160, 1e-100, 1e100, 1e155, 1e160, 1e300}) {
      SCOPED_TRACE(testing::Message() << n << " x " << n << " times " << scale);
      std::vector<std::vector<double>> scaled = g;
      for (auto& row : scaled) {
        for (double& x : row) x *= scale;
      }
      const std::vector<std::complex<double>> values = eigenvalues(scaled);
      ASSERT_EQ(values.size(), n);
      for (uint32_t k = 0; k < n; ++k) EXPECT_LT(std::abs(values[k] - scale * unscaled[k]), 1e-13 * radius * scale);
    }
  }
  // The cases as typed: 0 and 2e160; 2e-170 and 4e-170.
  const std::vector<std::complex<double>> big = eigenvalues({{1e160, 1e160}, {1e160, 1e160}});
  ASSERT_EQ(big.size(), 2u);
  EXPECT_LT(std::abs(big[0]), 1e-15 * 2e160);
  EXPECT_NEAR(big[1].real(), 2e160, 1e-15 * 2e160);
  const std::vector<std::complex<double>> small = eigenvalues({{3e-170, 1e-170}, {1e-170, 3e-170}});
  ASSERT_EQ(small.size(), 2u);
  EXPECT_NEAR(small[0].real(), 2e-170, 1e-15 * 2e-170);
  EXPECT_NEAR(small[1].real(), 4e-170, 1e-15 * 4e-170);
  // An eigenvalue beyond the largest number is an error, never INF or NAN as a result.
  MessageLog log;
  // The eigenvalues of this matrix are 0 and 2e308, and 2e308 is beyond the largest double (about
  // 1.8e308). So the call must fail with 606 naming "An eigenvalue".
  Let("Mo", "[1e308, 1e308; 1e308, 1e308]");
  EXPECT_EQ(GetEigenvalues("GetEigen", "Mo", nullptr, nullptr), nullptr);
  EXPECT_EQ(log.ArgumentsOf("606"), std::vector<std::string>{"An eigenvalue"});
}

// The singular vectors come from one Gram matrix and are paired by u = M v / s, so that
// U * S * V^T gives the matrix back for tall, wide, square and rank-deficient matrices.
TEST_F(MatrixBuiltinsTest, SingularVectorsReconstructTheMatrix) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> value(-4, 4);
  const std::vector<std::pair<uint32_t, uint32_t>> shapes = {{3, 5}, {5, 3}, {4, 4}, {3, 3}};
  for (auto [rows, cols] : shapes) {
    std::vector<std::vector<double>> g(rows, std::vector<double>(cols));
    for (auto& row : g) {
      for (double& x : row) x = value(random);
    }
    // Copying row 0 into row 2 makes rank 2, so one singular value is 0 and its columns of U and V
    // must still reconstruct.
    if (rows == 3 && cols == 3) g[2] = g[0];  // rank 2: a zero singular value
    Let("Ms", MatrixText(g));
    Symbol* sigma = GetSingularValues("SVD", "Ms", "Lu", "Rv");
    ASSERT_NE(sigma, nullptr) << rows << "x" << cols;
    const Symbol* u = FindSymbol("Lu", false, false);
    const Symbol* v = FindSymbol("Rv", false, false);
    // k = min(rows, cols) values. The sum runs over t < k of U[i,t] * s_t * V[j,t], with V stored
    // so that column t pairs with s_t. Only real parts are used, because g is real.
    const uint32_t k = std::min(rows, cols);
    ASSERT_EQ(CountMatrixCells(*sigma), k);
    for (uint32_t i = 0; i < rows; ++i) {
      for (uint32_t j = 0; j < cols; ++j) {
        double sum = 0.0;
        for (uint32_t t = 0; t < k; ++t) {
          sum += Complex(GetMatrixElement(*u, i, t)).real() * Complex(sigma->value.cells[t]).real() *
                 Complex(GetMatrixElement(*v, j, t)).real();
        }
        EXPECT_NEAR(sum, g[i][j], 1e-8) << rows << "x" << cols << " at " << i << "," << j;
      }
    }
  }
  // Without names: the square roots of the smaller Gram matrix's eigenvalues.
  EXPECT_EQ(Cells(GetSingularValues("SVD", "[3,0;0,4;0,0]", nullptr, nullptr)), "3, 4");
}

TEST_F(MatrixBuiltinsTest, NormTraceAndGram) {
  Let("Mv", "[3, 4]");
  // [3, 4] gives 5. With the last argument true, the result is the squared norm without a root, as
  // "x^2 + y^2" shows.
  EXPECT_EQ(ExpressionToText(GetVectorNorm(*FindSymbol("Mv", false, false), "Mv", false)), "5");
  Let("Mw", "[x; y]");
  EXPECT_EQ(ExpressionToText(GetVectorNorm(*FindSymbol("Mw", false, false), "Mw", true)), "x^2 + y^2");
  Let("Mq", "[1, 2; 3, 4]");
  MessageLog log;
  // A 2 x 2 matrix is no vector: null and message 585.
  EXPECT_EQ(GetVectorNorm(*FindSymbol("Mq", false, false), "Mq", false), nullptr);
  EXPECT_TRUE(log.Has("585"));
  Let("Mt", "[a, b, c; x, y, z]");
  // The trace of the 2 x 3 matrix sums its main diagonal, positions (1,1) and (2,2), which gives a
  // + y.
  EXPECT_EQ(ExpressionToText(GetTrace(*FindSymbol("Mt", false, false))), "a + y");
  Symbol* gram = GetGramMatrix(*FindSymbol("Mq", false, false));
  // 5, 11, 11, 25 are the row products of [1,2;3,4]: 1*1+2*2, 1*3+2*4, 3*3+4*4. That is A A^T. For
  // the 2 x 1 [x; y] below, the single cell is A^T A, the smaller of the two products.
  EXPECT_EQ(Cells(gram), "5, 11, 11, 25");
  Symbol* tall = GetGramMatrix(*FindSymbol("Mw", false, false));
  EXPECT_EQ(Cells(tall), "x^2 + y^2");
}

// The cell of a 1 x 1 matrix stands for the matrix inside functions and under powers, as it
// does in sums and products: the result is the 1 x 1 matrix of the cell's value. A larger
// matrix there is still refused.
TEST_F(MatrixBuiltinsTest, AOneByOneMatrixStandsForItsCellInFunctionsAndPowers) {
  const double c = 0.7;
  Let("M1", "[0.7]");
  const struct {
    const char* text;
    double want;
  } cases[] = {
      {"sin(M1)", std::sin(c)},
      {"M1^2", c * c},
      {"sqrt(M1)", std::sqrt(c)},
      {"cos(M1)^2+3*M1", std::cos(c) * std::cos(c) + 3 * c},
      {"2^M1", std::pow(2.0, c)},
      {"sec(M1)", 1 / std::cos(c)},
      {"exp(-M1)*M1", std::exp(-c) * c},
      {"abs(-M1)^1.5", std::pow(c, 1.5)},
  };
  for (const auto& k : cases) {
    std::string text = k.text;
    // Every case must give a 1 x 1 matrix whose one cell is a single number node (no next node).
    // Its value is compared at relative 1e-12.
    const ExprNode* result = EvaluateAndAssign("r1", text.data(), kAssignOverwrite);
    ASSERT_NE(result, nullptr) << k.text;
    const Symbol* m = GetMatrixSymbolOfNode(result);
    ASSERT_TRUE(m && m->rows == 1 && m->cols == 1) << k.text;
    const ExprNode* cell = m->value.cells[0];
    ASSERT_TRUE(IsNumberNode(cell) && !cell->next) << k.text << ": " << ExpressionToText(cell);
    EXPECT_NEAR(cell->Number(), k.want, 1e-12 * std::fabs(k.want)) << k.text;
  }
  // The 2 x 1 matrix under sin is refused with 198.
  Let("M2", "[0.7; 0.2]");
  MessageLog log;
  std::string text = "sin(M2)";
  EXPECT_EQ(EvaluateAndAssign("r2", text.data(), kAssignOverwrite), nullptr);
  EXPECT_TRUE(log.Has("198"));
}

TEST_F(MatrixBuiltinsTest, IndexRanges) {
  long v[4];
  // A single index n is stored as the pair n, n, and slots past the text are set to kUnsetRange.
  // The return value counts the numbers written: "2:3,1" returns 3 and fills 2, 3, 1, 1.
  EXPECT_EQ(ParseWholeNumberRanges("2:3,1", v, 4, true), 3);
  EXPECT_EQ(std::vector<long>(v, v + 4), (std::vector<long>{2, 3, 1, 1}));
  EXPECT_EQ(ParseWholeNumberRanges("4", v, 4, true), 1);
  EXPECT_EQ(std::vector<long>(v, v + 4), (std::vector<long>{4, 4, kUnsetRange, kUnsetRange}));
  EXPECT_EQ(ParseWholeNumberRanges("2,5:6", v, 4, true), 3);
  EXPECT_EQ(std::vector<long>(v, v + 4), (std::vector<long>{2, 2, 5, 6}));
  const struct {
    const char* text;
    unsigned slots;
    const char* message;
  } bad[] = {{"1:2:3", 4, "150"}, {"1,2", 2, "119"}, {"1:2,3,4", 4, "119"}, {"a", 4, "117"}, {"1:2,3:4:5", 4, "150"}};
  for (const auto& b : bad) {
    MessageLog log;
    EXPECT_EQ(ParseWholeNumberRanges(b.text, v, b.slots, true), -1) << b.text;
    EXPECT_TRUE(log.Has(b.message)) << b.text;
  }
}

TEST_F(MatrixBuiltinsTest, ElementIndicesAndReferences) {
  Let("Mq", "[1, 2; 3, 4]");
  Let("Mrow", "[5, 6, 7]");
  const Symbol* q = FindSymbol("Mq", false, false);
  const Symbol* row = FindSymbol("Mrow", false, false);
  uint32_t r = 0, c = 0;
  // The text starts after the opening bracket and must end at "]". On the row vector Mrow, a
  // single index is taken as the column, with row 1.
  EXPECT_TRUE(ParseElementIndices(q, "Mq", "2,1]", &r, &c, 3));
  EXPECT_EQ(r, 2u);
  EXPECT_EQ(c, 1u);
  EXPECT_TRUE(ParseElementIndices(row, "Mrow", "3]", &r, &c, 3));
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(c, 3u);
  const struct {
    const Symbol* m;
    const char* text;
    int form;
    const char* message;
  } bad[] = {{q, "1,2,3]", 3, "225"}, {q, "0]", 3, "225"}, {q, "1]x", 3, "225"}, {q, "3,1]", 3, "219"},
             {q, "1,3]", 3, "220"}, {q, "1]", 3, "383"}, {q, "1,1]", 1, "225"}};
  for (const auto& b : bad) {
    MessageLog log;
    EXPECT_FALSE(ParseElementIndices(b.m, "Mq", b.text, &r, &c, b.form)) << b.text;
    EXPECT_TRUE(log.Has(b.message)) << b.text;
  }
  EXPECT_TRUE(ParseElementIndices(q, "Mq", "3,3]", &r, &c, 4));  // no range check for assignment
  // The full reference text "Mq[2,2]" gives the cell value 4. An unknown name gives null.
  EXPECT_EQ(ExpressionToText(GetMatrixElementFromText("Mq[2,2]")), "4");
  EXPECT_EQ(GetMatrixElementFromText("Nothing[1]"), nullptr);
}

TEST_F(MatrixBuiltinsTest, EquationTexts) {
  bool colonEqual = false;
  // ":=" sets colonEqual, and the equation becomes left minus right: x + y - 3.
  Symbol* one = ParseEquationText("Solve", "x+y:=3", &colonEqual, true);
  EXPECT_TRUE(colonEqual);
  EXPECT_EQ(Cells(one), "x + y - 3");
  Symbol* two = ParseEquationText("Solve", "[x,y;a,b]=[1,2;3,4]", &colonEqual, true);
  EXPECT_FALSE(colonEqual);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->cols, 1u);
  // A matrix equation becomes a one-column list of differences in row order. At 954 a right side
  // of 0 leaves each left cell as it is.
  EXPECT_EQ(Cells(two), "x - 1, y - 2, a - 3, b - 4");
  EXPECT_EQ(Cells(ParseEquationText("Solve", "[x-1,y]=0", &colonEqual, true)), "x - 1, y");
}

TEST_F(MatrixBuiltinsTest, PolynomialRoots) {
  Symbol* c = NewMatrix(1, 4);
  const double cubic[4] = {0, 1, -3, 2};
  // A zero coefficient is stored as the zero node rather than as a number node.
  for (int i = 0; i < 4; ++i) c->value.cells[i] = cubic[i] == 0 ? GetZeroNode() : NewNumberNode(cubic[i]);
  {
    MessageLog log;
    Symbol* roots = PolynomialRoots(*c, "GetPolynomialRoots", nullptr);
    ASSERT_NE(roots, nullptr);
    EXPECT_EQ(log.ArgumentsOf("825"), (std::vector<std::string>{"GetPolynomialRoots", "2"}));
    // Coefficients run from highest degree down: after the leading zero, x^2 - 3x + 2 has roots 1
    // and 2, listed ascending.
    EXPECT_EQ(Cells(roots), "1, 2");
  }
  Symbol* single = NewMatrix(1, 1);
  single->value.cells[0] = NewNumberNode(2.0);
  MessageLog log;
  // A single coefficient, a constant, has no roots: null and message 823.
  EXPECT_EQ(PolynomialRoots(*single, "GetPolynomialRoots", nullptr), nullptr);
  EXPECT_TRUE(log.Has("823"));
  // (x - 1)(x - 2)(x - 3)(x + 1): the companion matrix's eigenvalues.
  Symbol* quartic = NewMatrix(5, 1);
  const double q[5] = {1, -5, 5, 5, -6};
  for (int i = 0; i < 5; ++i) quartic->value.cells[i] = NewNumberNode(q[i]);
  Symbol* roots = PolynomialRoots(*quartic, "GetPolynomialRoots", "x");
  ASSERT_NE(roots, nullptr);
  const double want[4] = {-1, 1, 2, 3};
  // {1, -5, 5, 5, -6} expands (x-1)(x-2)(x-3)(x+1) = x^4 - 5x^3 + 5x^2 + 5x - 6. The roots are
  // compared index by index, so they must come ascending.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Complex(roots->value.cells[i]).real(), want[i], 1e-9);
}

}  // namespace

namespace {

// sigma_small and sigma_large of a 2 x 2 matrix from |A|_F^2 = s1^2 + s2^2 and |det A| = s1 s2.
std::pair<long double, long double> ClosedFormSingularValues(const std::complex<long double> (&a)[4]) {
  // large = sqrt((F + sqrt(F^2 - 4 det^2)) / 2), and small is det / large, which avoids the
  // cancellation in (F - sqrt) / 2. For [3,0;0,4]: F = 25, det = 12, sqrt(625 - 576) = 7, so large
  // = 4 and small = 3. The max with 0 keeps rounding from taking a root of a negative.
  long double frobenius = 0;
  for (const auto& z : a) frobenius += std::norm(z);
  const long double det = std::abs(a[0] * a[3] - a[1] * a[2]);
  const long double large =
      std::sqrt((frobenius + std::sqrt(std::max<long double>(frobenius * frobenius - 4 * det * det, 0))) / 2);
  return {large > 0 ? det / large : 0, large};
}

std::string ComplexText(std::complex<double> z) {
  char text[80];
  // A negative imaginary part is written as "+-": (1, -2) gives "(1+-2*i)". Let passes it on as
  // typed, since it drops spaces only.
  std::snprintf(text, sizeof text, "(%.17g+%.17g*i)", z.real(), z.imag());
  return text;
}

}  // namespace

// |v| with the conjugate: the sum of |v_k|^2 over the parts of every element.
TEST_F(MatrixBuiltinsTest, NormsOfComplexElementsTakeTheConjugate) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> part(-5.0, 5.0);
  for (int trial = 0; trial < 30; ++trial) {
    // Lengths run from 1 to 8. Every third trial is purely real, and odd trials build a column
    // (";") instead of a row (","). The reference squared norm is summed in long double.
    const int n = 1 + trial % 8;
    std::string text = "[";
    long double squared = 0;
    for (int k = 0; k < n; ++k) {
      const std::complex<double> z(part(random), trial % 3 == 0 ? 0.0 : part(random));
      squared += std::norm(std::complex<long double>(z));
      text += ComplexText(z) + (k + 1 < n ? (trial % 2 ? ";" : ",") : "]");
    }
    Let("Mc", text);
    const Symbol& m = *FindSymbol("Mc", false, false);
    const std::complex<double> sq = Complex(GetVectorNorm(m, "Mc", true));
    const std::complex<double> norm = Complex(GetVectorNorm(m, "Mc", false));
    EXPECT_NEAR(sq.real(), double(squared), 1e-13 * double(squared)) << text;
    EXPECT_EQ(sq.imag(), 0.0) << text;
    EXPECT_NEAR(norm.real(), std::sqrt(double(squared)), 1e-13 * std::sqrt(double(squared))) << text;
  }
  Let("Mi", "[i; 1]");
  // With the conjugate, [i; 1] gives |i|^2 + 1 = 2. Squaring the elements without it would give
  // i^2 + 1 = 0.
  EXPECT_EQ(ExpressionToText(GetVectorNorm(*FindSymbol("Mi", false, false), "Mi", true)), "2");
  // An element that holds names and the imaginary unit: times its conjugate.
  Let("Mx", "[x + 2*i, 3]");
  // (x + 2i)(x - 2i) + 3*3 = x^2 + 4 + 9.
  EXPECT_EQ(ExpressionToText(GetVectorNorm(*FindSymbol("Mx", false, false), "Mx", true)), "13 + x^2");
}

// Singular values of complex and graded matrices written as numbers, against the closed
// form of 2 x 2 matrices; with names, U S V^H is the matrix again.
TEST_F(MatrixBuiltinsTest, SingularValuesOfComplexAndGradedMatrices) {
  std::mt19937 random(21);
  std::uniform_real_distribution<double> mantissa(-9.0, 9.0);
  std::uniform_int_distribution<int> exponent(-150, 150);
  for (int trial = 0; trial < 40; ++trial) {
    std::complex<long double> a[4];
    std::string text = "[";
    for (int k = 0; k < 4; ++k) {
      // Odd trials scale each element by 10^e, with e from -150 to 150, so the four elements
      // differ widely in size. Trials with trial % 4 < 2 are complex.
      const double scale = std::pow(10.0, trial % 2 ? exponent(random) : 0);
      const std::complex<double> z(mantissa(random) * scale, trial % 4 < 2 ? mantissa(random) * scale : 0.0);
      a[k] = z;
      text += ComplexText(z) + (k == 3 ? "]" : k == 1 ? ";" : ",");
    }
    const auto [small, large] = ClosedFormSingularValues(a);
    // When |det| is far below the two products, it comes from cancellation. The tolerance for the
    // small value then grows by products / (small * large).
    const long double products = std::abs(a[0] * a[3]) + std::abs(a[1] * a[2]);
    Symbol* sigma = GetSingularValues("SVD", text.c_str(), nullptr, nullptr);
    ASSERT_NE(sigma, nullptr) << text;
    ASSERT_EQ(CountMatrixCells(*sigma), 2u);
    const double s0 = Complex(sigma->value.cells[0]).real(), s1 = Complex(sigma->value.cells[1]).real();
    // The values come ascending: cell 1 is the larger.
    EXPECT_NEAR(s1, double(large), 1e-14 * double(large)) << text;
    EXPECT_NEAR(s0, double(small), 1e-13 * double(small) * std::max(1.0, double(products / (small * large)))) << text;
  }
  const double golden = (1 + std::sqrt(5.0)) / 2;
  const struct {
    const char* text;
    std::vector<double> sigma;
  } cases[] = {
      // |det| / sigma_large, with the element as the double it is.
      {"[1,1;1,1.0000000001]", {(1.0000000001 - 1.0) / 2.00000000005, 2.00000000005}},
      {"[1,2,3;4,5,6;7,8,9]", {0, 1.0683695145547083, 16.848103352614209}},
      {"[1,i;0,1]", {golden - 1, golden}},
      {"[i,0;0,i]", {1, 1}},
      {"[1e300,1;1,1]", {1, 1e300}},
      {"[1e200,1,0;1,1,0;0,0,1]", {1, 1, 1e200}},
  };
  for (const auto& c : cases) {
    Symbol* sigma = GetSingularValues("SVD", c.text, nullptr, nullptr);
    ASSERT_NE(sigma, nullptr) << c.text;
    ASSERT_EQ(CountMatrixCells(*sigma), c.sigma.size()) << c.text;
    for (size_t k = 0; k < c.sigma.size(); ++k) {
      const double got = Complex(sigma->value.cells[k]).real();
      EXPECT_NEAR(got, c.sigma[k], 1e-8 * std::max(c.sigma[k], 1e-300)) << c.text << " " << k;
      // An exact zero, as for the rank-2 matrix [1,2,3;4,5,6;7,8,9], must be a zero cell, not a
      // tiny number.
      if (c.sigma[k] == 0) {
        EXPECT_TRUE(IsZeroCell(sigma->value.cells[k])) << c.text;
      }
    }
  }
  // With names, for a complex matrix: the columns of U and V pair up with the values.
  const std::vector<std::vector<std::complex<double>>> g = {{{1, 2}, {0, -1}, {3, 0}}, {{2, 0}, {1, 1}, {0, 4}}};
  std::string text = "[";
  for (size_t r = 0; r < 2; ++r) {
    for (size_t col = 0; col < 3; ++col) text += ComplexText(g[r][col]) + (col < 2 ? "," : r == 0 ? ";" : "]");
  }
  Symbol* sigma = GetSingularValues("SVD", text.c_str(), "Uc", "Vc");
  ASSERT_NE(sigma, nullptr);
  const Symbol* u = FindSymbol("Uc", false, false);
  const Symbol* v = FindSymbol("Vc", false, false);
  for (uint32_t r = 0; r < 2; ++r) {
    for (uint32_t col = 0; col < 3; ++col) {
      std::complex<double> sum = 0;
      for (uint32_t t = 0; t < 2; ++t) {
        // U S V^H: the V element is conjugated, because V is not real here.
        sum += Complex(GetMatrixElement(*u, r, t)) * Complex(sigma->value.cells[t]) *
               std::conj(Complex(GetMatrixElement(*v, col, t)));
      }
      EXPECT_NEAR(std::abs(sum - g[r][col]), 0.0, 1e-12) << r << "," << col;
    }
  }
  // A value below the normal numbers is refused as the other results of the kernels are.
  MessageLog log;
  // 1e-310 is below DBL_MIN (about 2.2e-308), so the singular value is refused with 373.
  EXPECT_EQ(GetSingularValues("SVD", "[1e-310,0;0,1]", nullptr, nullptr), nullptr);
  EXPECT_EQ(log.ArgumentsOf("373"), std::vector<std::string>{"A singular value"});
}

TEST_F(MatrixBuiltinsTest, EigenvaluesOfComplexElementsAreRefusedAsSuch) {
  MessageLog log;
  // A complex 3 x 3 matrix is refused with 934 naming the command, not with 234.
  EXPECT_EQ(GetEigenvalues("GetEigen", "[1,2*i,0;3,4,0;0,0,1]", nullptr, nullptr), nullptr);
  EXPECT_EQ(log.ArgumentsOf("934"), std::vector<std::string>{"GetEigen"});
  EXPECT_FALSE(log.Has("234"));
  // The 2 x 2 closed form takes them.
  Symbol* values = GetEigenvalues("GetEigen", "[0,i;i,0]", nullptr, nullptr);
  ASSERT_NE(values, nullptr);
  // The eigenvalues of [0,i;i,0] are -i and i, expected in that order.
  EXPECT_NEAR(std::abs(Complex(values->value.cells[0]) - std::complex<double>(0, -1)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(Complex(values->value.cells[1]) - std::complex<double>(0, 1)), 0.0, 1e-15);
}

// Roots of degrees 1 and 2 with coefficients from 1e-320 to 1e300: each is the number of the
// closed form (worked here in long double) or, when no double holds it, refused with 367 or
// 368; never an infinite number or a 0 for a root that is not 0.
TEST_F(MatrixBuiltinsTest, RootsOfLowDegreeAtTheEndsOfTheRange) {
  std::mt19937 random(72);
  std::uniform_real_distribution<double> mantissa(1.0, 9.0);
  std::uniform_int_distribution<int> exponent(-320, 300), sign(0, 1);
  // Magnitudes run from 1e-320 to 9e300 with random sign. Exponents below about -308 give
  // subnormal coefficients.
  auto coefficient = [&] { return (sign(random) ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random)); };
  int numbers = 0, refused = 0;
  for (int trial = 0; trial < 400; ++trial) {
    // Every fourth trial is linear, with the single root -b / a.
    const bool quadratic = trial % 4 != 0;
    const double a = coefficient(), b = coefficient(), c = quadratic ? coefficient() : 0.0;
    std::vector<std::complex<long double>> exact;
    const long double la = a, lb = b, lc = c;
    if (!quadratic) {
      exact.emplace_back(-lb / la);
    } else {
      const long double d = lb * lb - 4 * la * lc;
      if (d < 0) {
        // For d < 0 the pair is -b/2a ± sqrt(-d)/2|a| i, with the negative imaginary part first.
        exact.emplace_back(-lb / (2 * la), -std::sqrt(-d) / (2 * std::fabs(la)));
        exact.emplace_back(-lb / (2 * la), std::sqrt(-d) / (2 * std::fabs(la)));
      } else {
        // q = -(b + sign(b) sqrt(d)) / 2 adds numbers of the same sign, so the roots q / a and c /
        // q lose no digits. For 1, -3, 2: d = 1, q = 2, roots 2 and 1.
        const long double q = -0.5L * (lb + (lb < 0 ? -1 : 1) * std::sqrt(d));
        exact.emplace_back(q / la);
        exact.emplace_back(lc / q);
      }
    }
    bool representable = true;
    for (const auto& z : exact) {
      const long double modulus = std::abs(z);
      for (const long double part : {z.real(), z.imag()}) {
        // A part below |z| * DBL_EPSILON is taken as printed as 0, so only the other parts must
        // lie within [DBL_MIN, DBL_MAX]. A subnormal part therefore counts as not representable.
        if (std::fabs(part) < modulus * DBL_EPSILON) continue;  // given as 0
        const long double size = std::fabs(part);
        if (size > DBL_MAX || size < DBL_MIN) representable = false;
      }
    }
    Symbol* m = NewMatrix(1, quadratic ? 3 : 2);
    m->value.cells[0] = NewNumberNode(a);
    m->value.cells[1] = NewNumberNode(b);
    if (quadratic) m->value.cells[2] = NewNumberNode(c);
    MessageLog log;
    Symbol* roots = PolynomialRoots(*m, "GetPolynomialRoots", nullptr);
    if (!representable) {
      EXPECT_EQ(roots, nullptr) << a << " " << b << " " << c;
      EXPECT_TRUE(log.Has("367") || log.Has("368")) << a << " " << b << " " << c;
      ++refused;
      continue;
    }
    ASSERT_NE(roots, nullptr) << a << " " << b << " " << c;
    ++numbers;
    std::vector<std::complex<double>> got;
    for (uint64_t k = 0; k < CountMatrixCells(*roots); ++k) got.push_back(Complex(roots->value.cells[k]));
    ASSERT_EQ(got.size(), exact.size());
    for (const auto& z : exact) {
      double best = INFINITY;
      // Each exact root is matched to its nearest computed root, so the order of results does not
      // matter here. The match must agree to 1e-14 relative.
      for (const auto& g : got) best = std::min(best, double(std::abs(std::complex<long double>(g) - z)));
      EXPECT_LE(best, 1e-14 * double(std::abs(z))) << a << " " << b << " " << c;
    }
  }
  // Both branches must be taken more than 50 times out of 400 trials, so neither check passes
  // while hardly ever running.
  EXPECT_GT(numbers, 50);
  EXPECT_GT(refused, 50);
}
