// Eigenvalues at the ends of the range of the numbers: matrices scaled row by row and column
// by column by independent powers of two (their eigenvalues spread over hundreds of orders
// of magnitude), eigenvalues that rows and columns isolate (exact), elements near the largest
// number, and results below the normal numbers, which are refused, never given as 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "symbolic/numeric/numeric_matrix.h"

namespace {

using Real = long double;

struct Eigen {
  bool converged = false;
  bool tooSmall = false;
  std::vector<std::complex<double>> values;
};

Eigen EigenvaluesOf(const std::vector<double>& a, uint32_t n) {
  NumericMatrix m;
  ResizeNumericMatrix(m, n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) m.At(i, j) = a[size_t{i} * n + j];
  }
  DoubleVector re, im;
  Eigen e;
  e.converged = ComputeEigenDecomposition(m, re, im, false, nullptr, nullptr, &e.tooSmall);
  for (uint32_t i = 0; e.converged && i < n; ++i) e.values.emplace_back(re[i], im[i]);
  DestroyNumericMatrix(m);
  return e;
}

// D1 B D2 with B an integer matrix whose diagonal dominates and D1, D2 powers of two: the
// iteration converges, the eigenvalues are numbers, their sum is the trace and the
// imaginary parts cancel in conjugate pairs.
TEST(EigenRangeTest, RowAndColumnScaledMatricesConverge) {
  std::mt19937 random(67);
  std::uniform_int_distribution<int> entry(-9, 9), exponent(-330, 330);
  for (int trial = 0; trial < 200; ++trial) {
    const uint32_t n = 1 + trial % 20;
    std::vector<int> r(n), c(n);
    for (int& x : r) x = exponent(random);
    for (int& x : c) x = exponent(random);
    std::vector<double> a(size_t{n} * n);
    Real trace = 0, diagonalSize = 0;
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) {
        const int b = entry(random) + (i == j ? 30 : 0);
        a[size_t{i} * n + j] = std::ldexp(double(b), r[i] + c[j]);
      }
      trace += a[size_t{i} * n + i];
      diagonalSize += std::fabs(a[size_t{i} * n + i]);
    }
    const std::string where = "order " + std::to_string(n) + " trial " + std::to_string(trial);
    const Eigen e = EigenvaluesOf(a, n);
    ASSERT_TRUE(e.converged) << where;
    Real sum = 0, imaginary = 0, imaginarySize = 0;
    for (const auto& v : e.values) {
      ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag())) << where;
      sum += v.real();
      imaginary += v.imag();
      imaginarySize += std::fabs(v.imag());
    }
    EXPECT_LE(std::fabs(sum - trace), 1e-12L * diagonalSize) << where;
    EXPECT_LE(std::fabs(imaginary), 1e-12L * std::max<Real>(imaginarySize, 1e-300L)) << where;
  }
}

// A permuted block triangular matrix: diagonal elements from 1e-300 to 1e300 that their rows
// or columns isolate come out exactly, beside the eigenvalues of a dense block between.
TEST(EigenRangeTest, IsolatedEigenvaluesAreTheDiagonalElementsExactly) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> exponent(-300, 300), entry(-9, 9);
  for (int trial = 0; trial < 40; ++trial) {
    const uint32_t n = 3 + trial % 10;
    // Upper triangular but for the block of rows and columns 1 and 2 ([0, 1; 1, 0] times 4:
    // eigenvalues -4 and 4).
    std::vector<double> t(size_t{n} * n, 0.0);
    std::vector<double> isolated;
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = i + 1; j < n; ++j) t[size_t{i} * n + j] = entry(random);
      if (i == 1 || i == 2) continue;
      const double d = (entry(random) >= 0 ? 1 : -1) * 1.5 * std::pow(10.0, exponent(random));
      t[size_t{i} * n + i] = d;
      isolated.push_back(d);
    }
    t[1 * n + 2] = 4;
    t[2 * n + 1] = 4;
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<double> a(size_t{n} * n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) a[size_t{order[i]} * n + order[j]] = t[size_t{i} * n + j];
    }
    const Eigen e = EigenvaluesOf(a, n);
    ASSERT_TRUE(e.converged) << trial;
    EXPECT_FALSE(e.tooSmall) << trial;
    std::vector<double> got;
    for (const auto& v : e.values) {
      EXPECT_EQ(v.imag(), 0.0) << trial;
      got.push_back(v.real());
    }
    isolated.push_back(-4);
    isolated.push_back(4);
    std::sort(isolated.begin(), isolated.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), isolated.size()) << trial;
    for (size_t k = 0; k < got.size(); ++k) {
      if (std::fabs(isolated[k]) == 4) {
        EXPECT_NEAR(got[k], isolated[k], 1e-13) << trial;
      } else {
        EXPECT_EQ(got[k], isolated[k]) << trial << " " << k;
      }
    }
  }
}

// The eigenvectors of a permuted block triangular matrix of moderate scales: A v = lambda v
// for every pair, the isolated ones among them.
TEST(EigenRangeTest, EigenvectorsOfIsolatedEigenvaluesSatisfyTheirEquation) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> entry(-9, 9);
  for (int trial = 0; trial < 30; ++trial) {
    const uint32_t n = 2 + trial % 8;
    std::vector<double> t(size_t{n} * n, 0.0);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = i + 1; j < n; ++j) t[size_t{i} * n + j] = entry(random);
      t[size_t{i} * n + i] = 3.0 * i + 1 + 0.5 * (entry(random) > 0);
    }
    if (n > 3) t[3 * n + 2] = 2;  // a block of two between isolated rows
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), random);
    NumericMatrix m, vr, vi;
    ResizeNumericMatrix(m, n, n);
    std::vector<double> a(size_t{n} * n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) a[size_t{order[i]} * n + order[j]] = t[size_t{i} * n + j];
    }
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) m.At(i, j) = a[size_t{i} * n + j];
    }
    DoubleVector re, im;
    ASSERT_TRUE(ComputeEigenDecomposition(m, re, im, true, &vr, &vi)) << trial;
    for (uint32_t k = 0; k < n; ++k) {
      const std::complex<double> lambda(re[k], im[k]);
      double largest = 0.0;
      for (uint32_t i = 0; i < n; ++i) largest = std::max(largest, std::abs(std::complex<double>(vr.At(i, k), vi.At(i, k))));
      ASSERT_GT(largest, 0.0) << trial;
      for (uint32_t i = 0; i < n; ++i) {
        std::complex<double> sum = 0.0;
        double size = 0.0;
        for (uint32_t j = 0; j < n; ++j) {
          const std::complex<double> v(vr.At(j, k), vi.At(j, k));
          sum += (a[size_t{i} * n + j] - (i == j ? lambda : 0.0)) * v;
          size += std::abs(a[size_t{i} * n + j] * v) + (i == j ? std::abs(lambda * v) : 0.0);
        }
        EXPECT_LE(std::abs(sum), 1e-12 * std::max(size, largest)) << trial << " " << k << " " << i;
      }
    }
    DestroyNumericMatrix(m);
    DestroyNumericMatrix(vr);
    DestroyNumericMatrix(vi);
  }
}

TEST(EigenRangeTest, TheEndsOfTheRange) {
  // Elements at the largest numbers: the balancing keeps every scale within range.
  const Eigen big = EigenvaluesOf({0, 1e308, 0, 0, 1e308, 0, 1e308, 1e308, 0, 0, 0, 0, 0, 0, 0, 0}, 4);
  ASSERT_TRUE(big.converged);
  ASSERT_EQ(big.values.size(), 4u);
  const double expected[] = {-1e308, 0, 0, 1e308};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(big.values[k].real(), expected[k], 1e293) << k;
    EXPECT_EQ(big.values[k].imag(), 0.0) << k;
  }
  // A pair of very different sizes coupled with elements near both ends.
  const Eigen mixed = EigenvaluesOf({1e-300, 1e308, 1e-308, 1e300}, 2);
  ASSERT_TRUE(mixed.converged);
  for (const auto& v : mixed.values) EXPECT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
  EXPECT_NEAR(mixed.values[1].real(), 1e300, 1e286);
  // An eigenvalue below the normal numbers is marked for refusal, whether it stands alone on
  // the diagonal or beside others; an exact 0 is a 0.
  const struct {
    std::vector<double> a;
    uint32_t n;
    bool tooSmall;
  } cases[] = {
      {{1e-310, 0, 0, 2}, 2, true},
      {{0, 0, 0, 1e-310}, 2, true},
      {{1e-310, 1, 0, 2}, 2, true},
      {{0, 0, 0, 0}, 2, false},
      {{1e-300, 0, 0, 2}, 2, false},
  };
  for (const auto& c : cases) {
    const Eigen e = EigenvaluesOf(c.a, c.n);
    ASSERT_TRUE(e.converged);
    EXPECT_EQ(e.tooSmall, c.tooSmall) << c.a[0] << " " << c.a[3];
    if (!c.tooSmall) {
      EXPECT_EQ(e.values[0].real(), std::min(c.a[0], c.a[3]));
    }
  }
}

}  // namespace
