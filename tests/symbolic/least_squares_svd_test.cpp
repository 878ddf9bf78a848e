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
