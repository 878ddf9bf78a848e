// Singular values of real and complex matrices of orders 1 to 20 at scales 1e-300 to 1e300,
// full rank and rank-deficient, against matrices built here as U S V^H from chosen singular
// values and random unitary U and V (long double, then rounded to doubles: the singular
// values of the rounded matrix are those chosen to within the size of the rounding), and
// 2 x 2 matrices of graded entries against the closed form from the trace of A^H A and
// |det A|, which holds their small singular value to its own relative precision.
#include "symbolic/numeric/singular_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace {

using Real = long double;
using Cx = std::complex<Real>;

// A random matrix with orthonormal columns (rows x cols, rows >= cols): Gram-Schmidt twice
// over random columns.
std::vector<Cx> RandomOrthonormal(std::mt19937& random, uint32_t rows, uint32_t cols, bool complex) {
  std::normal_distribution<double> normal;
  std::vector<Cx> q(size_t{rows} * cols);
  for (Cx& z : q) z = Cx(normal(random), complex ? normal(random) : 0.0);
  for (uint32_t j = 0; j < cols; ++j) {
    for (int pass = 0; pass < 2; ++pass) {
      for (uint32_t k = 0; k < j; ++k) {
        Cx dot = 0;
        for (uint32_t i = 0; i < rows; ++i) dot += std::conj(q[size_t{i} * cols + k]) * q[size_t{i} * cols + j];
        for (uint32_t i = 0; i < rows; ++i) q[size_t{i} * cols + j] -= dot * q[size_t{i} * cols + k];
      }
    }
    Real norm = 0;
    for (uint32_t i = 0; i < rows; ++i) norm += std::norm(q[size_t{i} * cols + j]);
    norm = std::sqrt(norm);
    for (uint32_t i = 0; i < rows; ++i) q[size_t{i} * cols + j] /= norm;
  }
  return q;
}

struct Built {
  std::vector<SvdScalar> a;  // rounded to doubles
  std::vector<Real> sigma;   // the chosen values, ascending
};

// A = U S V^H with k = min(rows, cols) values: rank of them 10^(-6..0) times the scale, the
// rest 0.
Built BuildMatrix(std::mt19937& random, uint32_t rows, uint32_t cols, uint32_t rank, Real scale, bool complex) {
  const uint32_t k = std::min(rows, cols);
  std::uniform_real_distribution<double> exponent(-6.0, 0.0);
  Built b;
  b.sigma.assign(k, 0);
  for (uint32_t j = 0; j < rank; ++j) b.sigma[j] = std::pow(Real(10), Real(exponent(random))) * scale;
  const std::vector<Cx> u = RandomOrthonormal(random, rows, k, complex);
  const std::vector<Cx> v = RandomOrthonormal(random, cols, k, complex);
  b.a.resize(size_t{rows} * cols);
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) {
      Cx sum = 0;
      for (uint32_t t = 0; t < k; ++t) sum += u[size_t{i} * k + t] * b.sigma[t] * std::conj(v[size_t{j} * k + t]);
      b.a[size_t{i} * cols + j] = SvdScalar(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
    }
  }
  std::sort(b.sigma.begin(), b.sigma.end());
  return b;
}

TEST(SingularValuesTest, ChosenValuesOfRandomMatricesAtEveryScaleAndRank) {
  std::mt19937 random(67);
  std::uniform_int_distribution<uint32_t> order(1, 20);
  int checked = 0;
  for (int trial = 0; trial < 160; ++trial) {
    const uint32_t rows = order(random), cols = order(random);
    const uint32_t k = std::min(rows, cols);
    const bool complex = trial % 2 == 1;
    const uint32_t rank = trial % 3 == 0 ? k / 2 : k;  // every third one rank-deficient
    const int e = -300 + (trial * 37) % 601;
    const Real scale = std::pow(Real(10), Real(e));
    const Built b = BuildMatrix(random, rows, cols, rank, scale, complex);
    const std::string where = std::to_string(rows) + "x" + std::to_string(cols) + (complex ? " complex" : " real") +
                              " rank " + std::to_string(rank) + " 10^" + std::to_string(e);
    const SingularValueDecomposition svd = ComputeSingularValueDecomposition(b.a, rows, cols, true);
    ASSERT_TRUE(svd.finite) << where;
    ASSERT_EQ(svd.sigma.size(), k) << where;
    const Real largest = b.sigma.back();
    // The rounding of the elements moves each value by at most the norm of the rounding.
    const Real tolerance = 8 * Real(rows + cols) * DBL_EPSILON * largest;
    for (uint32_t j = 0; j < k; ++j) {
      EXPECT_LE(std::fabs(svd.sigma[j] - b.sigma[j]), tolerance) << where << " value " << j;
      if (b.sigma[j] > 1e3L * tolerance) {
        EXPECT_GT(svd.sigma[j], 0) << where << " value " << j;
      }
      if (j > 0) {
        EXPECT_LE(svd.sigma[j - 1], svd.sigma[j]) << where;
      }
    }
    // A V = U S, and the columns of U and of V orthonormal.
    Real worst = 0, worstU = 0, worstV = 0;
    for (uint32_t i = 0; i < rows; ++i) {
      for (uint32_t t = 0; t < k; ++t) {
        Cx sum = 0;
        for (uint32_t j = 0; j < cols; ++j) sum += Cx(b.a[size_t{i} * cols + j]) * svd.v[size_t{j} * k + t];
        worst = std::max(worst, std::abs(sum - svd.u[size_t{i} * k + t] * svd.sigma[t]));
      }
    }
    for (uint32_t s = 0; s < k; ++s) {
      for (uint32_t t = 0; t < k; ++t) {
        Cx du = 0, dv = 0;
        for (uint32_t i = 0; i < rows; ++i) du += std::conj(svd.u[size_t{i} * k + s]) * svd.u[size_t{i} * k + t];
        for (uint32_t i = 0; i < cols; ++i) dv += std::conj(svd.v[size_t{i} * k + s]) * svd.v[size_t{i} * k + t];
        worstU = std::max(worstU, std::abs(du - Real(s == t ? 1 : 0)));
        worstV = std::max(worstV, std::abs(dv - Real(s == t ? 1 : 0)));
      }
    }
    EXPECT_LE(worst, tolerance) << where << " A V - U S";
    EXPECT_LE(worstU, 1e-15L) << where << " U";
    EXPECT_LE(worstV, 1e-15L) << where << " V";
    ++checked;
  }
  EXPECT_EQ(checked, 160);
}

// sigma1^2 + sigma2^2 = |A|_F^2 and sigma1 sigma2 = |det A|: the large value from the first,
// the small one as |det A| / sigma1, which keeps its relative precision.
void ClosedForm2x2(const Cx (&a)[4], Real* small, Real* large) {
  Real frobenius = 0;
  for (const Cx& z : a) frobenius += std::norm(z);
  const Real det = std::abs(a[0] * a[3] - a[1] * a[2]);
  *large = std::sqrt((frobenius + std::sqrt(std::max<Real>(frobenius * frobenius - 4 * det * det, 0))) / 2);
  *small = *large > 0 ? det / *large : 0;
}

TEST(SingularValuesTest, GradedTwoByTwoMatricesKeepTheirSmallValue) {
  std::mt19937 random(2);
  std::uniform_real_distribution<double> mantissa(1.0, 9.0);
  std::uniform_int_distribution<int> exponent(-150, 150), sign(0, 1);
  for (int trial = 0; trial < 400; ++trial) {
    const bool complex = trial % 2 == 1;
    Cx exact[4];
    std::vector<SvdScalar> a(4);
    for (int i = 0; i < 4; ++i) {
      auto part = [&] { return (sign(random) ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random)); };
      a[i] = SvdScalar(part(), complex ? part() : 0.0);
      exact[i] = Cx(a[i]);
    }
    Real small = 0, large = 0;
    ClosedForm2x2(exact, &small, &large);
    const SingularValueDecomposition svd = ComputeSingularValueDecomposition(a, 2, 2, false);
    ASSERT_EQ(svd.sigma.size(), 2u);
    EXPECT_LE(std::fabs(svd.sigma[1] - large), 1e-15L * large) << trial;
    // The small value is as precise as the determinant it comes from (the product of two
    // elements against the product of the other two).
    const Real products = std::abs(exact[0] * exact[3]) + std::abs(exact[1] * exact[2]);
    const Real detSize = small * large;
    EXPECT_LE(std::fabs(svd.sigma[0] - small), 1e-14L * small * std::max<Real>(1, products / detSize)) << trial << " " << svd.sigma[0] << " " << small << " " << large << " " << exact[0] << exact[1] << exact[2] << exact[3];
  }
}

TEST(SingularValuesTest, EdgesOfTheInput) {
  const struct {
    const char* what;
    std::vector<SvdScalar> a;
    uint32_t rows, cols;
    std::vector<long double> sigma;
  } cases[] = {
      {"zero matrix", {0, 0, 0, 0, 0, 0}, 2, 3, {0, 0}},
      {"one element", {SvdScalar(-3, 4)}, 1, 1, {5}},
      {"a row", {SvdScalar(3), SvdScalar(0, 4)}, 1, 2, {5}},
      {"a column at the top of the range", {SvdScalar(1e308), SvdScalar(1e308)}, 2, 1, {std::sqrt(2.0L) * 1e308L}},
      {"the smallest numbers", {SvdScalar(4.9406564584124654e-324), 0, 0, SvdScalar(1e-310)}, 2, 2,
       {4.9406564584124654e-324L, static_cast<long double>(1e-310)}},
      {"rank 2 of integers", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3, {}},
  };
  for (const auto& c : cases) {
    const SingularValueDecomposition svd = ComputeSingularValueDecomposition(c.a, c.rows, c.cols, true);
    ASSERT_TRUE(svd.finite) << c.what;
    if (c.sigma.empty()) {
      EXPECT_EQ(svd.sigma[0], 0.0L) << c.what;  // exactly singular: exactly 0
      EXPECT_GT(svd.sigma[1], 1.0L) << c.what;
      continue;
    }
    ASSERT_EQ(svd.sigma.size(), c.sigma.size()) << c.what;
    for (size_t j = 0; j < c.sigma.size(); ++j) {
      EXPECT_LE(std::fabs(svd.sigma[j] - c.sigma[j]), 1e-15L * c.sigma.back()) << c.what << " " << j;
    }
  }
  EXPECT_FALSE(ComputeSingularValueDecomposition({SvdScalar(1), SvdScalar(NAN)}, 1, 2, false).finite);
}

}  // namespace
