// Matrices of numbers at every scale: the inverse, the determinant and the solution of a
// linear set under every method word, and the eigenvalues, of random integer matrices of
// orders 1 to 12 (dense, tridiagonal, sparse, triangular, weighted permutations) scaled by
// powers of ten from 1e-300 to 1e300, uniformly and row by row and column by column. The
// answers are checked against exact ones held here: the determinant and the adjugate of the
// integer matrix by fraction-free elimination in 128-bit integers, scaled in long double (a
// relative error near 1e-19, far below the tolerance). Every result must be right to a small
// multiple of the condition number times the machine epsilon, never 0 where the answer is
// not, and an answer beyond the range of the numbers must be refused with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <map>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/message_log.h"
#include "support/numeric_eval.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/numeric/numeric_matrix.h"
#include "symbolic/solve/solve_equations.h"

namespace {

using Int = __int128;
using Real = long double;

// The method words as the words give them: none, Gauss (implicit and explicit) and Minors
// (implicit and explicit).
constexpr int kMethods[] = {0, 3, 4, 5, 6};

// Matrices whose condition number passes this are left out of the accuracy checks (their
// answers have too few digits to check; the warning 003 speaks for them).
constexpr Real kLargestCondition = 1e10L;

enum class Kind { kDense, kTridiagonal, kSparse, kTriangular, kPermutation };

struct IntMatrix {
  uint32_t n = 0;
  std::vector<int> a;
  int At(uint32_t i, uint32_t j) const { return a[size_t{i} * n + j]; }
};

IntMatrix RandomIntegers(std::mt19937& random, Kind kind, uint32_t n) {
  std::uniform_int_distribution<int> value(-9, 9), nonZero(1, 9), coin(0, 3);
  IntMatrix m{n, std::vector<int>(size_t{n} * n, 0)};
  std::vector<uint32_t> order(n);
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      int& x = m.a[size_t{i} * n + j];
      switch (kind) {
        case Kind::kDense: x = value(random); break;
        case Kind::kTridiagonal: x = (i > j ? i - j : j - i) <= 1 ? value(random) : 0; break;
        case Kind::kSparse: x = coin(random) == 0 ? value(random) : 0; break;
        case Kind::kTriangular: x = j > i ? value(random) : j == i ? nonZero(random) * (coin(random) < 2 ? 1 : -1) : 0; break;
        case Kind::kPermutation: x = order[i] == j ? nonZero(random) * (coin(random) < 2 ? 1 : -1) : 0; break;
      }
    }
  }
  return m;
}

// Fraction-free elimination (Bareiss): every intermediate value is a minor of the matrix,
// below the Hadamard bound (31^12 for order 12 and elements up to 9), so 128 bits hold it.
Int Determinant(std::vector<Int> a, uint32_t n) {
  if (n == 0) return 1;
  Int sign = 1, previous = 1;
  auto at = [&a, n](uint32_t i, uint32_t j) -> Int& { return a[size_t{i} * n + j]; };
  for (uint32_t k = 0; k + 1 < n; ++k) {
    if (at(k, k) == 0) {
      uint32_t p = k + 1;
      while (p < n && at(p, k) == 0) ++p;
      if (p == n) return 0;
      for (uint32_t j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
      sign = -sign;
    }
    for (uint32_t i = k + 1; i < n; ++i) {
      for (uint32_t j = k + 1; j < n; ++j) at(i, j) = (at(i, j) * at(k, k) - at(i, k) * at(k, j)) / previous;
    }
    previous = at(k, k);
  }
  return sign * at(n - 1, n - 1);
}

struct Exact {
  Int determinant = 0;
  std::vector<Int> adjugate;  // adj(B) = det(B) B^-1
  Real condition = 0;         // infinity-norm condition number (0 for a singular matrix)
};

Exact ExactAnswers(const IntMatrix& b) {
  const uint32_t n = b.n;
  Exact e;
  std::vector<Int> whole(b.a.begin(), b.a.end());
  e.determinant = Determinant(whole, n);
  e.adjugate.assign(size_t{n} * n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      // adj(i, j) is the cofactor (j, i).
      std::vector<Int> minor;
      for (uint32_t r = 0; r < n; ++r) {
        for (uint32_t c = 0; c < n && r != j; ++c) {
          if (c != i) minor.push_back(b.At(r, c));
        }
      }
      const Int d = Determinant(minor, n - 1);
      e.adjugate[size_t{i} * n + j] = (i + j) % 2 ? -d : d;
    }
  }
  if (e.determinant != 0) {
    Real normB = 0, normInverse = 0;
    for (uint32_t i = 0; i < n; ++i) {
      Real rowB = 0, rowInverse = 0;
      for (uint32_t j = 0; j < n; ++j) {
        rowB += std::abs(b.At(i, j));
        rowInverse += std::fabs(static_cast<Real>(e.adjugate[size_t{i} * n + j]));
      }
      normB = std::max(normB, rowB);
      normInverse = std::max(normInverse, rowInverse);
    }
    e.condition = normB * normInverse / std::fabs(static_cast<Real>(e.determinant));
  }
  return e;
}

// The scaled matrix A = s R B C, R = diag(base^rowExponent), C = diag(base^columnExponent).
struct Scaling {
  int base = 10;
  int exponent = 0;
  std::vector<int> rows, columns;
  bool Exact() const {
    if (base == 2) return true;
    if (exponent != 0) return false;
    for (int e : rows) {
      if (e != 0) return false;
    }
    for (int e : columns) {
      if (e != 0) return false;
    }
    return true;
  }
  Real Power(int e) const { return std::pow(static_cast<Real>(base), static_cast<Real>(e)); }
  Real Factor(uint32_t i, uint32_t j) const { return Power(exponent + rows[i] + columns[j]); }
  std::string Text() const {
    std::string t = std::to_string(base) + "^" + std::to_string(exponent);
    bool mixed = false;
    for (int e : rows) mixed = mixed || e != 0;
    for (int e : columns) mixed = mixed || e != 0;
    return mixed ? t + " mixed" : t;
  }
};

ExprNode* Cell(Real value) {
  const double d = static_cast<double>(value);
  return d == 0.0 ? GetZeroNode() : NewNumberNode(d);
}

Symbol* ScaledMatrix(const IntMatrix& b, const Scaling& s) {
  Symbol* m = NewMatrix(b.n, b.n);
  for (uint32_t i = 0; i < b.n; ++i) {
    for (uint32_t j = 0; j < b.n; ++j) m->value.cells[uint64_t{i} * b.n + j] = Cell(b.At(i, j) * s.Factor(i, j));
  }
  return m;
}

double NumberOf(const ExprNode* cell) { return IsZeroCell(cell) ? 0.0 : cell->Number(); }

// Where an exact answer lies against the range of the numbers: inside it (with room for
// rounding), beyond it (so that it must be refused), or too near an end to say.
enum class Place { kInside, kBeyond, kNearAnEnd };

Place PlaceOf(Real value) {
  const Real size = std::fabs(value);
  if (size == 0) return Place::kInside;
  if (size >= 4 * static_cast<Real>(DBL_MIN) && size <= static_cast<Real>(DBL_MAX) / 4) return Place::kInside;
  if (size < static_cast<Real>(DBL_MIN) / 4 || size > 4 * static_cast<Real>(DBL_MAX)) return Place::kBeyond;
  return Place::kNearAnEnd;
}

// The worst place of a set of answers.
Place WorstPlace(const std::vector<Real>& values) {
  Place worst = Place::kInside;
  for (Real v : values) {
    const Place p = PlaceOf(v);
    if (p == Place::kBeyond) return p;
    if (p == Place::kNearAnEnd) worst = p;
  }
  return worst;
}

bool HasRangeMessage(const MessageLog& log) {
  return log.Has("606") || log.Has("373") || log.Has("374") || log.Has("375");
}

class NumericMatrixScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    console_.emplace();
    GetSettings().autoZee = kOff;
    for (uint32_t j = 0; j < 20; ++j) {
      const std::string name = "x" + std::to_string(j + 1);
      unknowns_.push_back(NewSymbol(kKindVariable, SaveString(name.c_str())));
    }
  }
  void TearDown() override {
    console_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }

  Symbol* Unknowns(uint32_t n) {
    Symbol* list = NewMatrix(n, 1);
    for (uint32_t j = 0; j < n; ++j) list->value.cells[j] = NewSymbolNode(unknowns_[j]);
    return list;
  }

  // Every check of one matrix: the inverse, the determinant and one solution by each method.
  void CheckMatrix(const IntMatrix& b, const Scaling& s, const std::string& label);

  std::vector<Symbol*> unknowns_;
  std::mt19937 random_{20240611};

  std::optional<ConsoleCapture> console_;  // the messages are checked by number, not read
};

void NumericMatrixScaleTest::CheckMatrix(const IntMatrix& b, const Scaling& s, const std::string& label) {
  const uint32_t n = b.n;
  const Exact exact = ExactAnswers(b);
  const bool singular = exact.determinant == 0;
  const bool checked = !singular && exact.condition <= kLargestCondition;
  const Real tolerance = 64 * Real(n + 1) * (checked ? exact.condition : 1) * DBL_EPSILON;
  const Real det = static_cast<Real>(exact.determinant);

  // A^-1 = C^-1 B^-1 R^-1 / s: element (i, j) is adj(i, j) / (det s r_j c_i), whose size is
  // exponent - rows[j] - columns[i] powers of the base from adj / det.
  std::vector<Real> inverse(size_t{n} * n);
  Real largestInverse = 0;
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const Real bInverse = singular ? 0 : static_cast<Real>(exact.adjugate[size_t{i} * n + j]) / det;
      largestInverse = std::max(largestInverse, std::fabs(bInverse));
      inverse[size_t{i} * n + j] = bInverse / s.Factor(j, i);
    }
  }
  // The right side R w s_b with integers w, and x = C^-1 B^-1 w s_b / s.
  std::uniform_int_distribution<int> value(-9, 9);
  std::vector<int> w(n);
  for (int& x : w) x = value(random_);
  const int rightExponent = s.exponent / 2;
  std::vector<Real> z(n), solution(n);
  Real largestZ = 0;
  for (uint32_t i = 0; i < n; ++i) {
    Int numerator = 0;
    for (uint32_t j = 0; j < n; ++j) numerator += exact.adjugate[size_t{i} * n + j] * w[j];
    z[i] = singular ? 0 : static_cast<Real>(numerator) / det;
    largestZ = std::max(largestZ, std::fabs(z[i]));
    solution[i] = z[i] * s.Power(rightExponent) / (s.Power(s.exponent) * s.Power(s.columns[i]));
  }
  Real determinant = det;
  for (uint32_t i = 0; i < n; ++i) determinant *= s.Power(s.exponent) * s.Power(s.rows[i]) * s.Power(s.columns[i]);

  for (int method : kMethods) {
    const std::string where = label + " method " + std::to_string(method);
    ResetCommandScratch();
    Symbol* a = ScaledMatrix(b, s);
    {
      MessageLog log;
      Symbol* result = InvertMatrix(*a, method);
      if (singular) {
        // A matrix that is exactly singular as typed is refused (216, or 330, 338, 777 or
        // 778 for a zero matrix, a zero diagonal element or a missing unknown); one whose
        // elements were rounded in the scaling may be refused or come with the warning.
        if (s.Exact()) {
          EXPECT_TRUE(!result && !log.messages().empty()) << where;
        }
        if (result) {
          EXPECT_TRUE(log.Has("003")) << where;
        }
      } else if (checked && WorstPlace(inverse) == Place::kBeyond) {
        EXPECT_TRUE(!result && HasRangeMessage(log)) << where;
      } else if (checked && WorstPlace(inverse) == Place::kInside) {
        ASSERT_TRUE(result) << where;
        EXPECT_TRUE(log.messages().empty()) << where << " " << log.messages()[0].number;
        Real worst = 0;
        for (uint32_t i = 0; i < n; ++i) {
          for (uint32_t j = 0; j < n; ++j) {
            const double x = NumberOf(GetMatrixElement(*result, i, j));
            const Real bInverse = inverse[size_t{i} * n + j] * s.Factor(j, i);
            worst = std::max(worst, std::fabs(x * s.Factor(j, i) - bInverse));
            if (bInverse != 0) {
              EXPECT_NE(x, 0.0) << where << " inverse " << i << "," << j;
            }
          }
        }
        EXPECT_LE(worst, tolerance * largestInverse) << where << " inverse, condition " << double(exact.condition);
      }
    }
    {
      MessageLog log;
      ExprNode* result = GetDeterminant(*a, method);
      if (singular) {
        if (s.Exact()) {
          EXPECT_TRUE(result && IsZeroCell(result)) << where;
        }
      } else if (checked && PlaceOf(determinant) == Place::kBeyond) {
        EXPECT_TRUE(!result && (log.Has("606") || log.Has("373"))) << where;
      } else if (checked && PlaceOf(determinant) == Place::kInside) {
        ASSERT_TRUE(result && (IsZeroCell(result) || IsNumberExpression(result))) << where;
        const double d = NumberOf(result);
        EXPECT_NE(d, 0.0) << where;
        EXPECT_LE(std::fabs(d - determinant), tolerance * std::fabs(determinant)) << where << " determinant";
      }
    }
    {
      ResetCommandScratch();
      Symbol* matrix = ScaledMatrix(b, s);
      Symbol* right = NewMatrix(n, 1);
      for (uint32_t i = 0; i < n; ++i) right->value.cells[i] = Cell(w[i] * s.Power(rightExponent) * s.Power(s.rows[i]));
      MessageLog log;
      Symbol* result = SolveLinearSystem(*matrix, *right, *Unknowns(n), method, 0);
      if (singular) {
        if (s.Exact()) {
          EXPECT_TRUE(!result && !log.messages().empty()) << where;
        }
      } else if (checked && WorstPlace(solution) == Place::kBeyond) {
        EXPECT_TRUE(!result && HasRangeMessage(log)) << where;
      } else if (checked && WorstPlace(solution) == Place::kInside) {
        ASSERT_TRUE(result) << where;
        Real worst = 0;
        for (uint32_t i = 0; i < n; ++i) {
          const ExprNode* cell = result->value.cells[i];
          ASSERT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << where;
          const double x = NumberOf(cell);
          worst = std::max(worst, std::fabs(x * s.Power(s.exponent) * s.Power(s.columns[i]) / s.Power(rightExponent) - z[i]));
          if (z[i] != 0) {
            EXPECT_NE(x, 0.0) << where << " solution " << i;
          }
        }
        EXPECT_LE(worst, tolerance * largestZ) << where << " solution";
      }
    }
  }
}

TEST_F(NumericMatrixScaleTest, InversesDeterminantsAndSolutionsAtEveryScale) {
  const Kind kinds[] = {Kind::kDense, Kind::kTridiagonal, Kind::kSparse, Kind::kTriangular, Kind::kPermutation};
  const char* names[] = {"dense", "tridiagonal", "sparse", "triangular", "permutation"};
  std::uniform_int_distribution<int> spread(-50, 50);
  for (size_t k = 0; k < std::size(kinds); ++k) {
    for (uint32_t n = 1; n <= 12; ++n) {
      const IntMatrix b = RandomIntegers(random_, kinds[k], n);
      std::vector<Scaling> scalings;
      for (int e = -300; e <= 300; e += 50) scalings.push_back({10, e, std::vector<int>(n, 0), std::vector<int>(n, 0)});
      for (int e : {-1000, -30, 0, 30, 1000}) scalings.push_back({2, e, std::vector<int>(n, 0), std::vector<int>(n, 0)});
      // Rows and columns of very different scales (stiffnesses next to masses), within the
      // range of the numbers for every element.
      for (int e : {-200, 0, 200}) {
        Scaling mixed{10, e, std::vector<int>(n), std::vector<int>(n)};
        for (int& r : mixed.rows) r = spread(random_);
        for (int& c : mixed.columns) c = spread(random_);
        scalings.push_back(mixed);
      }
      for (const Scaling& s : scalings) {
        CheckMatrix(b, s, std::string(names[k]) + " " + std::to_string(n) + "x" + std::to_string(n) + " " + s.Text());
      }
    }
  }
}

// The matrices of the reports: small and sparse ones at scales where the products of an
// expansion by cofactors leave the range of the numbers.
TEST_F(NumericMatrixScaleTest, SmallMatricesAtLargeScalesAreNumbers) {
  const IntMatrix twoByTwo{2, {2, 1, 1, 2}};
  const IntMatrix tridiagonal{4, {2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2}};
  const IntMatrix threeByThree{3, {2, 1, 0, 1, 2, 1, 0, 1, 2}};
  for (int e : {200, 100, 70, -110, -200}) {
    CheckMatrix(twoByTwo, {10, e, {0, 0}, {0, 0}}, "2x2 10^" + std::to_string(e));
    CheckMatrix(tridiagonal, {10, e, {0, 0, 0, 0}, {0, 0, 0, 0}}, "4x4 10^" + std::to_string(e));
    CheckMatrix(threeByThree, {10, e, {0, 0, 0}, {0, 0, 0}}, "3x3 10^" + std::to_string(e));
  }
  // The scales of one row each: 8e-150 to 3.5e188.
  CheckMatrix(threeByThree, {10, 0, {-150, 20, 188}, {0, 0, 0}}, "3x3 mixed rows");
}

// A set of numbers with rows from 1e-300 to 1e300 is solved as numbers under SetAutoZee AUTO
// and ON alike: no note of a large expression (which would switch SetAutoZee ON for the rest
// of the session) nor of symbolic elements, the setting as it was, and the solutions right.
TEST_F(NumericMatrixScaleTest, SetsOfNumbersAtMixedScalesLeaveTheSessionsSettingsAlone) {
  for (const char* zee : {kAuto, kOn}) {
    for (uint32_t n : {7u, 10u, 20u}) {
      // Strictly dominant diagonals, 9n + 1 against at most 9(n - 1): the inverse's norm is at
      // most 1/10, so the condition is at most (18n - 8)/10.
      IntMatrix b = RandomIntegers(random_, Kind::kDense, n);
      for (uint32_t i = 0; i < n; ++i) b.a[size_t{i} * n + i] = 9 * static_cast<int>(n) + 1;
      const Real condition = (18 * Real(n) - 8) / 10;
      Scaling s{10, 0, std::vector<int>(n), std::vector<int>(n, 0)};
      for (uint32_t i = 0; i < n; ++i) s.rows[i] = -300 + static_cast<int>(600 * i / (n - 1));
      // The right side R B w with integers w: the solution is w.
      std::vector<int> w(n);
      for (uint32_t i = 0; i < n; ++i) w[i] = static_cast<int>(i) + 1;
      const std::string where = std::string(zee) + " " + std::to_string(n) + "x" + std::to_string(n);
      ResetCommandScratch();
      GetSettings().autoZee = zee;
      Symbol* matrix = ScaledMatrix(b, s);
      Symbol* right = NewMatrix(n, 1);
      for (uint32_t i = 0; i < n; ++i) {
        Int sum = 0;
        for (uint32_t j = 0; j < n; ++j) sum += Int{b.At(i, j)} * w[j];
        right->value.cells[i] = Cell(static_cast<Real>(sum) * s.Power(s.rows[i]));
      }
      MessageLog log;
      Symbol* result = SolveLinearSystem(*matrix, *right, *Unknowns(n), 0, 0);
      ASSERT_TRUE(result) << where;
      for (const char* note : {"051", "052", "896", "897"}) {
        EXPECT_FALSE(log.Has(note)) << where << " " << note;
      }
      EXPECT_EQ(GetSettings().autoZee, zee) << where;
      const Real tolerance = 64 * Real(n + 1) * condition * DBL_EPSILON;
      for (uint32_t i = 0; i < n; ++i) {
        const ExprNode* cell = result->value.cells[i];
        ASSERT_TRUE(IsNumberExpression(cell)) << where << " " << i;
        EXPECT_LE(std::fabs(NumberOf(cell) - w[i]), tolerance * n) << where << " " << i;
      }
    }
  }
  GetSettings().autoZee = kOff;
}

// A determinant is kept as a fraction and an exponent: the products of its pivots pass the
// range long before the determinant does, and one that is beyond the range either way is
// refused, never 0 and never left as a product of numbers.
TEST_F(NumericMatrixScaleTest, DeterminantsAtTheEndsOfTheRange) {
  const struct {
    double scale;
    uint32_t n;
    const char* message;  // "" when representable
  } cases[] = {
      {1e200, 2, "606"}, {1e-200, 2, "373"}, {1e150, 2, ""}, {1e-150, 2, ""},
      {1e100, 4, "606"}, {1e-100, 3, ""},    {1e-100, 4, "373"}, {1e30, 10, ""},
  };
  for (const auto& c : cases) {
    ResetCommandScratch();
    Symbol* m = NewMatrix(c.n, c.n);
    for (uint32_t i = 0; i < c.n; ++i) {
      for (uint32_t j = 0; j < c.n; ++j) m->value.cells[uint64_t{i} * c.n + j] = i == j ? NewNumberNode(c.scale) : GetZeroNode();
    }
    for (int method : kMethods) {
      MessageLog log;
      ExprNode* d = GetDeterminant(*m, method);
      if (*c.message) {
        EXPECT_TRUE(!d && log.Has(c.message)) << c.scale << " " << c.n;
      } else {
        ASSERT_TRUE(d && IsNumberExpression(d)) << c.scale << " " << c.n;
        const Real expected = std::pow(static_cast<Real>(c.scale), static_cast<Real>(c.n));
        EXPECT_LE(std::fabs(d->Number() - expected), 4 * DBL_EPSILON * expected) << c.scale << " " << c.n;
      }
    }
  }
}

// A Minors word on a symbolic matrix too large to expand is eliminated instead, with a note;
// the result is the inverse all the same (checked at random values of its symbols).
TEST_F(NumericMatrixScaleTest, MinorsOnALargeSymbolicMatrixIsEliminatedWithANote) {
  GetSettings().autoZee = kOn;
  const uint32_t n = 8;
  std::vector<Symbol*> symbols;
  std::map<std::string, double> values;
  std::uniform_real_distribution<double> number(1.0, 2.0);
  Symbol* m = NewMatrix(n, n);
  std::vector<double> numeric(size_t{n} * n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const double v = i == j ? 10 + number(random_) : number(random_);
      numeric[size_t{i} * n + j] = v;
      if (i == j) {
        const std::string name = "k" + std::to_string(i + 1);
        Symbol* s = NewSymbol(kKindConstant, SaveString(name.c_str()));
        values[name] = v;
        m->value.cells[uint64_t{i} * n + j] = NewSymbolNode(s);
      } else {
        m->value.cells[uint64_t{i} * n + j] = NewNumberNode(v);
      }
    }
  }
  for (int method : {5, 6}) {
    MessageLog log;
    Symbol* inverse = InvertMatrix(*m, method);
    ASSERT_TRUE(inverse);
    EXPECT_TRUE(log.Has("376"));
    // The product of the matrix and its inverse at those values is the identity.
    std::vector<double> x(size_t{n} * n);
    for (uint64_t i = 0; i < uint64_t{n} * n; ++i) {
      const ExprNode* cell = inverse->value.cells[i];
      x[i] = IsZeroCell(cell) ? 0.0 : EvaluateTokensThroughValues(cell, values).real();
    }
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (uint32_t k = 0; k < n; ++k) sum += numeric[size_t{i} * n + k] * x[size_t{k} * n + j];
        EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
      }
    }
  }
}

// Eigenvalues whose exact values are known, of matrices at every scale and made badly
// scaled by a diagonal similarity D M D^-1 (which leaves them unchanged): the symmetric
// tridiagonal matrix of 2 and 1 (2 + 2 cos(k pi / (n + 1))), a cyclic permutation (the n-th
// roots of unity) and triangular matrices of integers (their diagonals). Each exact value
// must be matched by a computed one within a small multiple of the machine epsilon times
// the matrix's scale (every one of these matrices has well-conditioned eigenvalues once
// balanced), and a computed value of a non-zero eigenvalue is never 0.
TEST_F(NumericMatrixScaleTest, EigenvaluesAtEveryScaleAndUnderDiagonalSimilarity) {
  std::uniform_int_distribution<int> spread(-40, 40), entry(-3, 3), diagonal(-9, 9);
  for (uint32_t n = 1; n <= 12; ++n) {
    for (int form = 0; form < 3; ++form) {
      std::vector<Real> base(size_t{n} * n, 0);
      std::vector<std::complex<Real>> expected;
      const Real pi = std::acos(Real(-1));
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
          Real& x = base[size_t{i} * n + j];
          if (form == 0) x = i == j ? 2 : (i > j ? i - j : j - i) == 1 ? 1 : 0;
          if (form == 1) x = (i + 1) % n == j ? 1 : 0;
          if (form == 2) x = j > i ? entry(random_) : 0;
        }
        if (form == 0) expected.emplace_back(2 + 2 * std::cos(pi * (i + 1) / (n + 1)), 0);
        if (form == 1) expected.emplace_back(std::cos(2 * pi * i / n), std::sin(2 * pi * i / n));
        if (form == 2) {
          // Distinct diagonal values keep the eigenvalues of the triangular matrix well apart.
          const Real d = (static_cast<int>(i) - 6) * 1.5L + (diagonal(random_) == 0 ? 0.25L : 0);
          base[size_t{i} * n + i] = d;
          expected.emplace_back(d, 0);
        }
      }
      Real norm = 0;
      for (uint32_t i = 0; i < n; ++i) {
        Real row = 0;
        for (uint32_t j = 0; j < n; ++j) row += std::fabs(base[size_t{i} * n + j]);
        norm = std::max(norm, row);
      }
      for (int e = -300; e <= 300; e += 60) {
        for (bool similar : {false, true}) {
          if (similar && std::abs(e) > 220) continue;  // the elements stay within the range
          std::vector<int> d(n, 0);
          if (similar) {
            for (int& x : d) x = spread(random_);
          }
          NumericMatrix m;
          ResizeNumericMatrix(m, n, n);
          const Real scale = std::pow(Real(10), Real(e));
          for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
              m.At(i, j) = static_cast<double>(base[size_t{i} * n + j] * scale * std::pow(Real(10), Real(d[i] - d[j])));
            }
          }
          DoubleVector re, im;
          bool tooSmall = false;
          const std::string where = "form " + std::to_string(form) + " order " + std::to_string(n) + " 10^" +
                                    std::to_string(e) + (similar ? " similar" : "");
          ASSERT_TRUE(ComputeEigenDecomposition(m, re, im, false, nullptr, nullptr, &tooSmall)) << where;
          EXPECT_FALSE(tooSmall) << where;
          std::vector<bool> used(n, false);
          for (const std::complex<Real>& x : expected) {
            const std::complex<Real> value = x * scale;
            Real best = INFINITY;
            uint32_t at = 0;
            for (uint32_t k = 0; k < n; ++k) {
              if (used[k]) continue;
              const Real distance = std::abs(std::complex<Real>(re[k], im[k]) - value);
              if (distance < best) {
                best = distance;
                at = k;
              }
            }
            used[at] = true;
            // The powers of two that balance the matrix undo a similarity by powers of ten
            // only to within a factor of two in each element.
            const Real tolerance = (similar ? 4 : 1) * 64 * Real(n) * DBL_EPSILON * norm * scale;
            EXPECT_LE(best, tolerance) << where << " eigenvalue " << double(x.real());
            if (std::abs(x) != 0) {
              EXPECT_TRUE(re[at] != 0.0 || im[at] != 0.0) << where;
            }
          }
          DestroyNumericMatrix(m);
        }
      }
    }
  }
}

// The matrix of the report, [0, a; 1/a, 0]: its eigenvalues are -1 and 1 however far apart
// a and 1/a are. Without balancing the product of the two looked like a zero below the
// diagonal from a = 1e8 on.
TEST_F(NumericMatrixScaleTest, BalancingRecoversEigenvaluesOfAnOffDiagonalPair) {
  for (int e = 0; e <= 200; e += 8) {
    NumericMatrix m;
    ResizeNumericMatrix(m, 2, 2);
    m.At(0, 0) = 0;
    m.At(0, 1) = std::pow(10.0, e);
    m.At(1, 0) = std::pow(10.0, -e);
    m.At(1, 1) = 0;
    DoubleVector re, im;
    ASSERT_TRUE(ComputeEigenDecomposition(m, re, im, false, nullptr, nullptr));
    EXPECT_NEAR(re[0], -1.0, 1e-15) << e;
    EXPECT_NEAR(re[1], 1.0, 1e-15) << e;
    DestroyNumericMatrix(m);
  }
}

// The eigenvectors of a balanced matrix are those of the matrix itself.
TEST_F(NumericMatrixScaleTest, EigenvectorsOfABalancedMatrixAreTheMatrixsOwn) {
  const double a[3][3] = {{1, 1e9, 0}, {2e-9, 3, 1e-6}, {0, 4e6, 5}};
  NumericMatrix m, vr, vi;
  ResizeNumericMatrix(m, 3, 3);
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t j = 0; j < 3; ++j) m.At(i, j) = a[i][j];
  }
  DoubleVector re, im;
  ASSERT_TRUE(ComputeEigenDecomposition(m, re, im, true, &vr, &vi));
  for (uint32_t k = 0; k < 3; ++k) {
    const std::complex<double> lambda(re[k], im[k]);
    double largest = 0.0;
    for (uint32_t i = 0; i < 3; ++i) largest = std::max(largest, std::abs(std::complex<double>(vr.At(i, k), vi.At(i, k))));
    ASSERT_GT(largest, 0.0);
    for (uint32_t i = 0; i < 3; ++i) {
      // Row i of (A - lambda) v, against the sizes of its terms.
      std::complex<double> sum = 0.0;
      double size = 0.0;
      for (uint32_t j = 0; j < 3; ++j) {
        const std::complex<double> v(vr.At(j, k), vi.At(j, k));
        const std::complex<double> term = (a[i][j] - (i == j ? lambda : 0.0)) * v;
        sum += term;
        size += std::abs(a[i][j] * v) + (i == j ? std::abs(lambda * v) : 0.0);
      }
      EXPECT_LE(std::abs(sum), 1e-13 * std::max(size, 1e-300)) << k << " " << i;
    }
  }
  DestroyNumericMatrix(m);
  DestroyNumericMatrix(vr);
  DestroyNumericMatrix(vi);
}

}  // namespace
