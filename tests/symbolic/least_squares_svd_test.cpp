// The least-squares solution of least norm, checked against the conditions that define it,
// worked out independently: the residual is orthogonal to every column (the normal
// equations), and the solution is orthogonal to every vector that A sends to zero.
#include "symbolic/numeric/least_squares_svd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Values = std::vector<double>;

struct System {
  Values a;  // row by row
  uint32_t rows;
  uint32_t cols;
  Values b;
};

Values Residual(const System& s, const Values& x) {
  Values r(s.rows);
  for (uint32_t i = 0; i < s.rows; ++i) {
    double sum = -s.b[i];
    for (uint32_t j = 0; j < s.cols; ++j) sum += s.a[i * s.cols + j] * x[j];
    r[i] = sum;
  }
  return r;
}

// The largest |A^T r| relative to |A| |r| + |b|: zero for a least-squares solution.
double NormalEquationsDefect(const System& s, const Values& x) {
  const Values r = Residual(s, x);
  double worst = 0.0, scaleA = 0.0, scaleR = 0.0, scaleB = 0.0;
  for (double v : s.a) scaleA = std::fmax(scaleA, std::fabs(v));
  for (double v : r) scaleR = std::fmax(scaleR, std::fabs(v));
  for (double v : s.b) scaleB = std::fmax(scaleB, std::fabs(v));
  for (uint32_t j = 0; j < s.cols; ++j) {
    double sum = 0.0;
    for (uint32_t i = 0; i < s.rows; ++i) sum += s.a[i * s.cols + j] * r[i];
    worst = std::fmax(worst, std::fabs(sum));
  }
  return worst / (scaleA * (scaleR + scaleB) + 1e-300);
}

TEST(LeastSquaresSvdTest, SmallSystemsMeetTheirClosedForms) {
  const struct {
    const char* what;
    System s;
    Values x;
    uint32_t rank;
    double residual;
  } cases[] = {
      {"square and regular", {{1, 1, 1, -1}, 2, 2, {3, 1}}, {2, 1}, 2, 0.0},
      {"one unknown twice: the mean", {{1, 1}, 2, 1, {1, 3}}, {2}, 1, std::sqrt(2.0)},
      // x + y = 2, x + y = 4, x - y = 0: x + y = 3 by least squares, x = y.
      {"over-determined", {{1, 1, 1, 1, 1, -1}, 3, 2, {2, 4, 0}}, {1.5, 1.5}, 2, std::sqrt(2.0)},
      // One equation in three unknowns: the solution of least norm is b a / |a|^2.
      {"under-determined", {{1, 2, 2}, 1, 3, {9}}, {1, 2, 2}, 1, 0.0},
      // Rank 1: the same combination twice, consistent; least norm along (1, 1).
      {"rank-deficient", {{1, 1, 2, 2}, 2, 2, {2, 4}}, {1, 1}, 1, 0.0},
      {"zero right side", {{1, 2, 3, 4}, 2, 2, {0, 0}}, {0, 0}, 2, 0.0},
      {"zero matrix", {{0, 0, 0, 0}, 2, 2, {1, 1}}, {0, 0}, 0, std::sqrt(2.0)},
      // The scale of the entries changes nothing: squares of 1e200 would overflow.
      {"large entries", {{1e200, 1e200, 1e200, -1e200}, 2, 2, {3e200, 1e200}}, {2, 1}, 2, 0.0},
      {"small entries", {{1e-200, 1e-200, 1e-200, -1e-200}, 2, 2, {3e-200, 1e-200}}, {2, 1}, 2, 0.0},
      {"large right side", {{1, 1}, 2, 1, {1e300, 3e300}}, {2e300}, 1, std::sqrt(2.0) * 1e300},
  };
  for (const auto& c : cases) {
    const LeastSquaresSolution got = SolveMinimumNormLeastSquares(c.s.a, c.s.rows, c.s.cols, c.s.b);
    ASSERT_TRUE(got.finite) << c.what;
    ASSERT_EQ(got.x.size(), c.x.size()) << c.what;
    for (size_t j = 0; j < c.x.size(); ++j) {
      EXPECT_NEAR(got.x[j], c.x[j], 1e-12 * std::fmax(1.0, std::fabs(c.x[j]))) << c.what << " x" << j;
    }
    EXPECT_EQ(got.rank, c.rank) << c.what;
    EXPECT_NEAR(got.residualNorm, c.residual, 1e-12 * std::fmax(1.0, got.rightNorm)) << c.what;
  }
}

// Random systems of every shape, some with dependent columns: the normal equations hold,
// and the solution has no part in the null space (checked with null vectors built in).
TEST(LeastSquaresSvdTest, RandomSystemsSatisfyTheNormalEquationsWithLeastNorm) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  const struct {
    uint32_t rows, cols;
    bool dependent;  // the last column is the sum of the first two
  } shapes[] = {{6, 4, false}, {4, 6, false}, {5, 5, false}, {7, 3, true}, {3, 5, true}, {8, 8, true}};
  for (const auto& shape : shapes) {
    for (int trial = 0; trial < 3; ++trial) {
      System s{Values(shape.rows * shape.cols), shape.rows, shape.cols, Values(shape.rows)};
      for (double& v : s.a) v = value(random);
      for (double& v : s.b) v = value(random);
      if (shape.dependent) {
        for (uint32_t i = 0; i < s.rows; ++i) {
          s.a[i * s.cols + s.cols - 1] = s.a[i * s.cols] + s.a[i * s.cols + 1];
        }
      }
      const LeastSquaresSolution got = SolveMinimumNormLeastSquares(s.a, s.rows, s.cols, s.b);
      ASSERT_TRUE(got.finite);
      EXPECT_LT(NormalEquationsDefect(s, got.x), 1e-12) << shape.rows << "x" << shape.cols;
      const uint32_t full = std::min(shape.rows, shape.cols - (shape.dependent ? 1u : 0u));
      EXPECT_EQ(got.rank, full) << shape.rows << "x" << shape.cols;
      if (shape.dependent) {
        // (1, 1, 0, ..., -1) spans part of the null space: the solution has no part along it.
        const double along = got.x[0] + got.x[1] - got.x[s.cols - 1];
        EXPECT_NEAR(along, 0.0, 1e-10) << shape.rows << "x" << shape.cols;
      }
      double r = 0.0;
      for (double v : Residual(s, got.x)) r += v * v;
      EXPECT_NEAR(got.residualNorm, std::sqrt(r), 1e-12);
    }
  }
}

TEST(LeastSquaresSvdTest, AValueThatIsNoNumberGivesNoSolution) {
  const LeastSquaresSolution got = SolveMinimumNormLeastSquares({1.0, INFINITY}, 1, 2, {1.0});
  EXPECT_FALSE(got.finite);
  EXPECT_TRUE(got.x.empty());
}

}  // namespace

namespace {

using Real = long double;

// Gaussian elimination with partial pivoting in long double: the reference solution of a
// well-conditioned system of doubles.
std::vector<Real> ReferenceSolve(std::vector<Real> a, std::vector<Real> b, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t p = k;
    for (uint32_t i = k + 1; i < n; ++i) {
      if (std::fabs(a[i * n + k]) > std::fabs(a[p * n + k])) p = i;
    }
    for (uint32_t j = 0; j < n; ++j) std::swap(a[k * n + j], a[p * n + j]);
    std::swap(b[k], b[p]);
    for (uint32_t i = k + 1; i < n; ++i) {
      const Real f = a[i * n + k] / a[k * n + k];
      for (uint32_t j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
      b[i] -= f * b[k];
    }
  }
  std::vector<Real> x(n);
  for (uint32_t k = n; k-- > 0;) {
    Real sum = b[k];
    for (uint32_t j = k + 1; j < n; ++j) sum -= a[k * n + j] * x[j];
    x[k] = sum / a[k * n + k];
  }
  return x;
}

// Square systems D1 B D2 x = b with B well conditioned (condition 1e1 to 1e4) and D1, D2
// powers of two from 2^-480 to 2^480 row by row and column by column: the elements are
// exactly D1 B D2, so x = D2^-1 y with B y = D1^-1 b, which the reference solves. The rank
// must be full and y right to the condition of B.
TEST(LeastSquaresSvdTest, RowAndColumnScaledSystemsAreSolvedAsTheirEquilibratedForm) {
  std::mt19937 random(35);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-480, 480);
  for (int trial = 0; trial < 60; ++trial) {
    const uint32_t n = 1 + trial % 12;
    std::vector<Real> b0(size_t{n} * n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) b0[i * n + j] = value(random) + (i == j ? 1.5 + 0.05 * trial : 0.0);
    }
    std::vector<int> r(n), c(n);
    for (int& e : r) e = exponent(random);
    for (int& e : c) e = exponent(random);
    System s{Values(size_t{n} * n), n, n, Values(n)};
    std::vector<Real> right(n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) s.a[i * n + j] = static_cast<double>(std::ldexp(b0[i * n + j], r[i] + c[j]));
      s.b[i] = std::ldexp(value(random), r[i] + exponent(random) / 8);
      right[i] = std::ldexp(Real(s.b[i]), -r[i]);
    }
    const std::vector<Real> y = ReferenceSolve(b0, right, n);
    const LeastSquaresSolution got = SolveMinimumNormLeastSquares(s.a, n, n, s.b);
    const std::string where = "order " + std::to_string(n) + " trial " + std::to_string(trial);
    ASSERT_TRUE(got.finite) << where;
    EXPECT_EQ(got.rank, n) << where;
    Real largest = 0, worst = 0;
    for (uint32_t j = 0; j < n; ++j) {
      largest = std::max(largest, std::fabs(y[j]));
      worst = std::max(worst, std::fabs(std::ldexp(Real(got.x[j]), c[j]) - y[j]));
    }
    EXPECT_LE(worst, 1e-11L * largest) << where;
  }
}

// A rank-deficient system with rows of very different scales keeps its solution of least
// norm: equations scaled by powers of two have the same solutions, and among them the same
// one of least norm.
TEST(LeastSquaresSvdTest, ScaledRowsKeepTheSolutionOfLeastNorm) {
  for (int e : {-900, -300, 0, 300, 900}) {
    const double f = std::ldexp(1.0, e);
    // x + y = 2 written at scale f, and twice at scale 1: the solution of least norm (1, 1).
    const System s{{f, f, 1, 1, 2, 2}, 3, 2, {2 * f, 2, 4}};
    const LeastSquaresSolution got = SolveMinimumNormLeastSquares(s.a, s.rows, s.cols, s.b);
    ASSERT_TRUE(got.finite) << e;
    EXPECT_EQ(got.rank, 1u) << e;
    EXPECT_NEAR(got.x[0], 1.0, 1e-14) << e;
    EXPECT_NEAR(got.x[1], 1.0, 1e-14) << e;
  }
}

}  // namespace
