// Symbolic matrices: matrix expressions formed into one matrix, literals and blocks,
// products and sums with their size reports, transposition, growth, determinants and
// inverses. Numeric cases are checked against an independent double-precision calculation.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/expr_builder.h"
#include "support/test_session.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/matrix_expression.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

using Grid = std::vector<std::vector<double>>;

class MatrixTest : public ScannerTest {
 protected:
  void SetUp() override {
    ScannerTest::SetUp();
    GetSettings().screenDisplay = kOff;
  }
  void TearDown() override {
    ReleaseWorkspaceValuesForTest();
    ScannerTest::TearDown();
  }

  // Stores a named matrix (or scalar) as the assignment statement would.
  // Blanks are left out as the command reader leaves them out.
  static std::string Compressed(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
      if (*p != ' ') out += *p;
    }
    return out;
  }
  void Let(const char* name, const char* text) {
    std::string copy = Compressed(text);
    ASSERT_NE(EvaluateAndAssign(name, copy.data(), kAssignOverwrite), nullptr) << name << " = " << text;
  }
  // The matrix a text evaluates to, or null.
  Symbol* Value(const char* text) {
    char kind = 0;
    ExprNode* list = EvaluateExpressionCopy(Compressed(text).c_str(), true, &kind, 0, ReportMode::kFull);
    if (!list || list->next) return nullptr;
    return GetMatrixSymbolOfNode(list);
  }
  // The cells as the display spells them: "[a, b; c, d]".
  static std::string Cells(const Symbol* m) {
    if (!m) return "(failed)";
    std::string text = "[";
    for (uint32_t i = 0; i < m->rows; ++i) {
      for (uint32_t j = 0; j < m->cols; ++j) {
        const ExprNode* cell = GetMatrixElement(*m, i, j);
        text += ExpressionToText(IsZeroCell(cell) ? GetZeroNode() : cell);
        if (j + 1 < m->cols) text += ", ";
      }
      if (i + 1 < m->rows) text += "; ";
    }
    return text + "]";
  }
  static Symbol* Numeric(const Grid& g) {
    Symbol* m = NewMatrix(static_cast<uint32_t>(g.size()), static_cast<uint32_t>(g[0].size()));
    for (uint32_t i = 0; i < m->rows; ++i) {
      for (uint32_t j = 0; j < m->cols; ++j) {
        m->value.cells[uint64_t{i} * m->cols + j] = g[i][j] == 0.0 ? GetZeroNode() : NewNumberNode(g[i][j]);
      }
    }
    return m;
  }
  static double NumberAt(const Symbol& m, uint32_t i, uint32_t j) {
    const ExprNode* cell = GetMatrixElement(m, i, j);
    if (IsZeroCell(cell)) return 0.0;
    EXPECT_TRUE(IsNumberExpression(cell)) << ExpressionToText(cell);
    return cell->Number();
  }
};

Grid RandomGrid(std::mt19937& random, uint32_t n) {
  std::uniform_int_distribution<int> value(-4, 4);
  Grid g(n, std::vector<double>(n));
  for (auto& row : g) {
    for (double& x : row) x = value(random);
  }
  return g;
}

// Determinant by plain partial-pivoting elimination in doubles, independent of the code.
double ReferenceDeterminant(Grid g) {
  const size_t n = g.size();
  double det = 1.0;
  for (size_t k = 0; k < n; ++k) {
    size_t p = k;
    for (size_t r = k + 1; r < n; ++r) {
      if (std::fabs(g[r][k]) > std::fabs(g[p][k])) p = r;
    }
    if (g[p][k] == 0.0) return 0.0;
    if (p != k) std::swap(g[p], g[k]), det = -det;
    det *= g[k][k];
    for (size_t r = k + 1; r < n; ++r) {
      const double f = g[r][k] / g[k][k];
      for (size_t j = k; j < n; ++j) g[r][j] -= f * g[k][j];
    }
  }
  return det;
}

TEST_F(MatrixTest, MatrixExpressionsKeepTheWrittenOrderTermByTerm) {
  Let("Ma", "[1, 2; 3, 4]");
  Let("Mb", "[0, 1; 1, 0]");
  Let("Mc", "[1, 1; 1, 1]");
  const struct {
    const char* text;
    const char* cells;
  } cases[] = {
      {"2*Ma*Mb + Mc", "[5, 3; 9, 7]"},
      {"Mb*Ma", "[3, 4; 1, 2]"},
      {"Ma*Mb", "[2, 1; 4, 3]"},
      // Each term on its own: A*C + B*A is not A*(C + B), A*B - B*A is not 0.
      {"Ma*Mc + Mb*Ma", "[6, 7; 8, 9]"},
      {"Ma*Mb - Mb*Ma", "[-1, -3; 3, 1]"},
      {"Ma*Ma", "[7, 10; 15, 22]"},
      {"Ma*Ma*Ma - Ma*(Ma*Ma)", "[0, 0; 0, 0]"},
      {"(Ma + Mb)*Mc/2", "[2, 2; 4, 4]"},
      {"-Ma + 3*Mc*Mb", "[2, 1; 0, -1]"},
      {"[Ma, Mb; Mc, Ma]*[1; 0; 0; 0]", "[1; 3; 1; 1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cells(Value(c.text)), c.cells) << c.text;
}

TEST_F(MatrixTest, SymbolicProductsAndSums) {
  Let("Ma", "[a, b; c, x]");
  Let("Mb", "[x, 0; 0, y]");
  EXPECT_EQ(Cells(Value("Ma*Mb")), "[a*x, b*y; c*x, x*y]");
  EXPECT_EQ(Cells(Value("Mb*Ma")), "[a*x, b*x; c*y, x*y]");
  EXPECT_EQ(Cells(Value("Ma - Ma")), "[0, 0; 0, 0]");
  EXPECT_EQ(Cells(Value("k*Ma + Mb")), "[x + k*a, k*b; k*c, y + k*x]");
  Let("Ms", "[a]");
  EXPECT_EQ(Cells(Value("Ms + 1")), "[1 + a]");
  EXPECT_EQ(Cells(Value("2*Ms*Ms")), "[2*a^2]");
}

TEST_F(MatrixTest, PartsThatCannotJoinAMatrixAreReported) {
  Let("Ma", "[a, b; c, x]");
  MessageLog log;
  EXPECT_EQ(Value("Ma + 1"), nullptr);
  EXPECT_TRUE(log.Has("907"));
  EXPECT_EQ(Value("Ma + nx>"), nullptr);
  EXPECT_TRUE(log.Has("908"));
  EXPECT_EQ(Value("sin(Ma)"), nullptr);
  EXPECT_TRUE(log.Has("198"));
}

TEST_F(MatrixTest, SizeReportsFollowTheRule) {
  Let("Mp", "[1, 2, 3; 4, 5, 6]");
  Let("Mq", "[1, 2; 3, 4; 5, 6]");
  {
    // 2 x 3 times 2 x 3: the rows agree (261 with the column counts) and so do the columns
    // (262 with the row counts); both hints are printed.
    MessageLog log;
    EXPECT_EQ(Value("Mp*Mp"), nullptr);
    EXPECT_TRUE(log.Has("203"));
    EXPECT_EQ(log.ArgumentsOf("260"), (std::vector<std::string>{"2", "3", "2", "3"}));
    EXPECT_EQ(log.ArgumentsOf("261"), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(log.ArgumentsOf("262"), (std::vector<std::string>{"2", "2"}));
  }
  {
    MessageLog log;
    EXPECT_EQ(Value("Mp + Mq"), nullptr);
    EXPECT_TRUE(log.Has("202"));
    EXPECT_TRUE(log.Has("260"));
    EXPECT_TRUE(log.Has("261"));
    EXPECT_TRUE(log.Has("262"));
  }
  EXPECT_EQ(Cells(Value("Mp*Mq")), "[22, 28; 49, 64]");
}

TEST_F(MatrixTest, LiteralsBlocksAndTheEmptyMatrix) {
  Let("Ma", "[1, 2; 3, 4]");
  EXPECT_EQ(Cells(Value("[Ma, [5; 6]; 7, 8, 9]")), "[1, 2, 5; 3, 4, 6; 7, 8, 9]");
  Symbol* empty = Value("[]");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(CountMatrixCells(*empty), 0u);
  Let("Me", "[]");
  EXPECT_EQ(Cells(Value("[Me, [1, 2]]")), "[1, 2]");  // an empty block takes no place
  EXPECT_EQ(Cells(Value("[Me; Ma]")), "[1, 2; 3, 4]");
  {
    MessageLog log;
    EXPECT_EQ(Value("[Ma, [5, 6]]"), nullptr);
    EXPECT_EQ(log.ArgumentsOf("504"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(log.ArgumentsOf("206"), (std::vector<std::string>{"1", "3", "1", "2"}));
  }
  {
    MessageLog log;
    EXPECT_EQ(Value("[Ma; 1, 2, 3]"), nullptr);
    EXPECT_EQ(log.ArgumentsOf("205"), (std::vector<std::string>{"3", "3", "2"}));
  }
  {
    // A 2 x 1 block where a 1 x 2 would fit: the transpose hint.
    MessageLog log;
    EXPECT_EQ(Value("[[1, 2], [3; 4]]"), nullptr);
    EXPECT_TRUE(log.Has("874"));
  }
}

TEST_F(MatrixTest, TransposeGrowAndRedefine) {
  Symbol* row = Numeric({{1, 2, 3, 4}});
  ExprNode** storage = row->value.cells;
  TransposeMatrix(*row);
  EXPECT_EQ(row->rows, 4u);
  EXPECT_EQ(row->cols, 1u);
  EXPECT_EQ(row->value.cells, storage);
  Symbol* wide = Numeric({{1, 2, 3}, {4, 5, 6}});
  TransposeMatrix(*wide);
  EXPECT_EQ(Cells(wide), "[1, 4; 2, 5; 3, 6]");

  Symbol column;
  ConstructSymbol(column, kKindMatrix);
  const ExprNode* one = NewNumberNode(1.0);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(SetMatrixElement(column, one, i, 0, nullptr));
  ExprNode** before = column.value.cells;
  EXPECT_TRUE(GrowMatrixToInclude(column, 4, 1));
  EXPECT_NE(column.value.cells, before);
  EXPECT_EQ(Cells(&column), "[1; 1; 1; 0]");
  EXPECT_FALSE(GrowMatrixToInclude(column, 2, 1));
  ASSERT_TRUE(SetMatrixElement(column, one, 1, 2, nullptr));  // a column grows into a 4 x 3
  EXPECT_EQ(Cells(&column), "[1, 0, 0; 1, 0, 1; 1, 0, 0; 0, 0, 0]");
  for (uint64_t i = 0; i < CountMatrixCells(column); ++i) FreeMatrixCell(column, i);
  FreeMatrixElementArray(column);

  Symbol list;
  ConstructSymbol(list, kKindMatrix);
  for (uint32_t j = 0; j < 6; ++j) ASSERT_TRUE(SetMatrixElement(list, one, 0, j, nullptr));
  before = list.value.cells;
  EXPECT_TRUE(GrowMatrixToInclude(list, 6, 1));  // storage of 6 suffices: reshaped in place
  EXPECT_EQ(list.value.cells, before);
  EXPECT_EQ(list.rows, 6u);
  EXPECT_EQ(list.cols, 1u);
  for (uint64_t i = 0; i < CountMatrixCells(list); ++i) FreeMatrixCell(list, i);
  FreeMatrixElementArray(list);

  Let("Ma", "[1, 2; 3, 4]");
  Let("Ma", "[a, b, c]");
  EXPECT_EQ(Cells(FindSymbol("Ma", false, false)), "[a, b, c]");
}

TEST_F(MatrixTest, DeterminantsByMinorsAndByElimination) {
  Let("Ma", "[a, b; c, x]");
  EXPECT_EQ(ExpressionToText(GetDeterminant(*FindSymbol("Ma", false, false), 6)), "a*x - b*c");
  Symbol* zeroRow = Numeric({{0, 0, 0}, {1, 2, 3}, {4, 5, 7}});
  EXPECT_TRUE(IsZeroSentinel(MatrixDeterminant(*zeroRow)));
  Let("Mm", "[a, b, c; x, y, z; 1, 2, 3]");
  const Symbol& m = *FindSymbol("Mm", false, false);
  EXPECT_EQ(ExpressionToText(MatrixDeterminant(m)), "b*z + 2*c*x + 3*a*y - 3*b*x - 2*a*z - c*y");
  std::mt19937 random(3);
  for (uint32_t n : {3u, 4u, 5u, 6u}) {
    const Grid g = RandomGrid(random, n);
    const double want = ReferenceDeterminant(g);
    for (int method : {6, 4}) {
      ExprNode* det = GetDeterminant(*Numeric(g), method);
      ASSERT_NE(det, nullptr);
      const double got = IsZeroCell(det) ? 0.0 : det->Number();
      EXPECT_TRUE(IsZeroCell(det) || IsNumberExpression(det)) << ExpressionToText(det);
      EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << n << " method " << method;
    }
  }
}

TEST_F(MatrixTest, InversesReconstructTheIdentity) {
  std::mt19937 random(5);
  for (uint32_t n : {2u, 3u, 4u, 5u}) {
    Grid g = RandomGrid(random, n);
    if (std::fabs(ReferenceDeterminant(g)) < 0.5) g[0][0] += 7;  // keep it well away from singular
    for (int method : {6, 4}) {
      Symbol* a = Numeric(g);
      Symbol* inverse = InvertMatrix(*a, method);
      ASSERT_NE(inverse, nullptr) << n << " method " << method;
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
          double sum = 0.0;
          for (uint32_t k = 0; k < n; ++k) sum += g[i][k] * NumberAt(*inverse, k, j);
          EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9) << n << " method " << method;
        }
      }
    }
  }
  Let("Ma", "[a, b; c, x]");
  EXPECT_EQ(Cells(InvertMatrix(*FindSymbol("Ma", false, false), 6)),
            "[x/(a*x-b*c), -b/(a*x-b*c); -c/(a*x-b*c), a/(a*x-b*c)]");
}

// Random real matrices, scaled so that their largest element is about `scale`.
Grid RandomRealGrid(std::mt19937& random, uint32_t n, double scale = 1.0) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Grid g(n, std::vector<double>(n));
  for (auto& row : g) {
    for (double& x : row) x = value(random) * scale;
  }
  return g;
}

// The largest element of |A X - I| (A X - I for a matrix X that should be A's inverse),
// formed in extended precision so that only the inverse's own error shows.
long double IdentityResidual(const Grid& a, const std::vector<std::vector<long double>>& x) {
  const size_t n = a.size();
  long double worst = 0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      long double sum = i == j ? -1.0L : 0.0L;
      for (size_t k = 0; k < n; ++k) sum += static_cast<long double>(a[i][k]) * x[k][j];
      worst = std::max(worst, std::fabs(sum));
    }
  }
  return worst;
}

// Without a method word, or with a word that names no form (Explicit, Implicit, SVD, a
// relative error), a numeric matrix too large to expand by cofactors is eliminated: the
// inverse times the matrix is the identity and the determinant agrees with an independent
// elimination, where the expansion would not end.
TEST_F(MatrixTest, LargeNumericMatricesAreEliminated) {
  std::mt19937 random(11);
  for (uint32_t n : {12u, 20u}) {
    const Grid g = RandomRealGrid(random, n);
    const double want = ReferenceDeterminant(g);
    for (int method : {0, 1, 2, 3, 4, 7, 9}) {
      SCOPED_TRACE(testing::Message() << n << " x " << n << ", method " << method);
      MessageLog log;
      Symbol* inverse = InvertMatrix(*Numeric(g), method);
      ASSERT_NE(inverse, nullptr);
      std::vector<std::vector<long double>> x(n, std::vector<long double>(n));
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) x[i][j] = NumberAt(*inverse, i, j);
      }
      EXPECT_LT(IdentityResidual(g, x), 1e-12L);
      ExprNode* det = GetDeterminant(*Numeric(g), method);
      ASSERT_NE(det, nullptr);
      ASSERT_TRUE(IsNumberExpression(det)) << ExpressionToText(det);
      EXPECT_NEAR(det->Number(), want, 1e-11 * std::fabs(want));
      EXPECT_FALSE(log.Has("003"));
    }
  }
}

// Rows and columns of very different size are not mistaken for a singular matrix, and the
// determinant's range is the matrix's, not that of its elements: scaling rows and columns by
// powers of ten scales the inverse and the determinant as the algebra says.
TEST_F(MatrixTest, EliminationFollowsTheScaleOfRowsAndColumns) {
  std::mt19937 random(17);
  const uint32_t n = 12;
  const Grid g = RandomRealGrid(random, n);
  std::vector<double> r(n), c(n);
  for (uint32_t i = 0; i < n; ++i) r[i] = std::pow(10.0, 20.0 * i - 110.0), c[i] = std::pow(10.0, 100.0 - 15.0 * i);
  Grid scaled = g;
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) scaled[i][j] = r[i] * g[i][j] * c[j];
  }
  Symbol* plain = InvertMatrix(*Numeric(g), 0);
  Symbol* inverse = InvertMatrix(*Numeric(scaled), 0);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(inverse, nullptr);
  // (R A C)^-1 = C^-1 A^-1 R^-1.
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const double want = NumberAt(*plain, i, j) / (c[i] * r[j]);
      EXPECT_NEAR(NumberAt(*inverse, i, j), want, 1e-12 * std::fabs(want)) << i << ", " << j;
    }
  }
  ExprNode* det = GetDeterminant(*Numeric(scaled), 0);
  ASSERT_NE(det, nullptr);
  long double want = ReferenceDeterminant(g);
  for (uint32_t i = 0; i < n; ++i) want *= static_cast<long double>(r[i]) * c[i];
  EXPECT_NEAR(det->Number(), static_cast<double>(want), 1e-11 * std::fabs(static_cast<double>(want)));

  // A determinant beyond the largest number is an error, not INF.
  MessageLog log;
  EXPECT_EQ(GetDeterminant(*Numeric(RandomRealGrid(random, 20, 1e30)), 0), nullptr);
  EXPECT_EQ(log.ArgumentsOf("606"), std::vector<std::string>{"The determinant"});
}

// A singular matrix too large to expand is found singular (message 216, a zero determinant);
// one so ill-conditioned that the digits of its inverse are not reliable gets the warning 003.
TEST_F(MatrixTest, SingularAndIllConditionedLargeMatrices) {
  std::mt19937 random(23);
  Grid g = RandomGrid(random, 12);
  for (uint32_t j = 0; j < 12; ++j) g[5][j] = g[2][j] - 3 * g[7][j];
  MessageLog log;
  EXPECT_EQ(InvertMatrix(*Numeric(g), 0), nullptr);
  EXPECT_TRUE(log.Has("216"));
  ExprNode* det = GetDeterminant(*Numeric(g), 0);
  ASSERT_NE(det, nullptr);
  EXPECT_TRUE(IsZeroCell(det)) << ExpressionToText(det);

  Grid hilbert(10, std::vector<double>(10));
  for (uint32_t i = 0; i < 10; ++i) {
    for (uint32_t j = 0; j < 10; ++j) hilbert[i][j] = 1.0 / (i + j + 1);
  }
  log.Clear();
  EXPECT_NE(InvertMatrix(*Numeric(hilbert), 0), nullptr);
  EXPECT_TRUE(log.Has("003"));
}

TEST_F(MatrixTest, SingularAndDiagonalInverses) {
  Let("Md", "[2, 0; 0, x]");
  Symbol& d = *FindSymbol("Md", false, false);
  EXPECT_EQ(Cells(InvertMatrix(d, 0)), "[0.5, 0; 0, 1/x]");
  EXPECT_EQ(Cells(&d), "[2, 0; 0, x]");  // the original stays as it was
  MessageLog log;
  EXPECT_EQ(InvertMatrix(*Numeric({{0, 0}, {0, 0}}), 0), nullptr);
  EXPECT_EQ(log.ArgumentsOf("330"), std::vector<std::string>{"matrix"});
  Symbol* kept = InvertMatrix(*Numeric({{0, 0}, {0, 0}}), 8);  // the form that passes it on
  EXPECT_EQ(Cells(kept), "[0, 0; 0, 0]");
  Let("Me", "[2, 0; 0, 0]");
  EXPECT_EQ(InvertMatrix(*FindSymbol("Me", false, false), 0), nullptr);
  EXPECT_EQ(log.ArgumentsOf("338"), std::vector<std::string>{"Me[2,2]"});
  EXPECT_EQ(InvertMatrix(*Numeric({{1, 2}, {2, 4}}), 6), nullptr);
  EXPECT_TRUE(log.Has("216"));
  log.Clear();
  EXPECT_EQ(InvertMatrix(*Numeric({{1, 2}, {2, 4}}), 4), nullptr);
  EXPECT_TRUE(log.Has("216"));
}

TEST_F(MatrixTest, ConversionInAFrameNeedsExactlyThreeNineOrTwentySevenElements) {
  Symbol units[3];
  for (unsigned axis = 0; axis < 3; ++axis) {
    ConstructSymbol(units[axis], kKindUnitVector);
    units[axis].rows = axis;
    units[axis].name = "F";
  }
  Symbol* const basis[3] = {&units[0], &units[1], &units[2]};
  Symbol* nine = Numeric({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  ExprNode* dyadic = MatrixToVectorInFrame(*nine, basis, "Dyadic");
  ASSERT_NE(dyadic, nullptr);
  unsigned terms = 1;
  for (const ExprNode* n = dyadic; n; n = n->next) terms += n->kind == kNodePlus ? 1 : 0;
  EXPECT_EQ(terms, 9u);
  for (uint64_t count : {1u, 8u, 81u, 2u}) {
    MessageLog log;
    Symbol* m = NewMatrix(static_cast<uint32_t>(count), 1);
    for (uint64_t i = 0; i < count; ++i) m->value.cells[i] = NewNumberNode(1.0);
    EXPECT_EQ(MatrixToVectorInFrame(*m, basis, "Vector"), nullptr) << count;
    EXPECT_TRUE(log.Has("247")) << count;
  }
  EXPECT_EQ(GetThreePowerOfCount(27), 3u);
  EXPECT_EQ(GetThreePowerOfCount(3), 1u);
}

}  // namespace
