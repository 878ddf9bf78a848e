// Dense numeric matrices: LU, least squares and eigenvalues, each checked by reconstruction
// on random matrices and on the small cases whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/numeric/numeric_matrix.h"

namespace {

using Rows = std::vector<std::vector<double>>;

void Fill(NumericMatrix& m, const Rows& rows) {
  ResizeNumericMatrix(m, static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(rows[0].size()));
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.columns; ++j) m.At(i, j) = rows[i][j];
  }
}

void Fill(DoubleVector& v, const std::vector<double>& values) {
  ResizeDoubleVector(v, static_cast<uint32_t>(values.size()));
  for (uint32_t i = 0; i < v.size; ++i) v[i] = values[i];
}

Rows RandomRows(std::mt19937& random, uint32_t rows, uint32_t columns) {
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  Rows result(rows, std::vector<double>(columns));
  for (auto& row : result) {
    for (double& x : row) x = value(random);
  }
  return result;
}

class NumericMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
};

TEST_F(NumericMatrixTest, ResizeKeepsStorageThatSuffices) {
  NumericMatrix m;
  EXPECT_TRUE(ResizeNumericMatrix(m, 4, 4));
  const double* storage = m.elements.data;
  EXPECT_FALSE(ResizeNumericMatrix(m, 4, 4));
  EXPECT_FALSE(ResizeNumericMatrix(m, 3, 4));
  EXPECT_EQ(m.elements.data, storage);
  EXPECT_TRUE(ResizeNumericMatrix(m, 2, 8));  // a new width needs new row pointers
  EXPECT_EQ(m.elements.data, storage);
  EXPECT_EQ(m.rowPointers[1], storage + 8);
  SetIdentity(m);
  EXPECT_EQ(m.At(1, 1), 1.0);
  EXPECT_EQ(m.At(1, 0), 0.0);
  DestroyNumericMatrix(m);
  EXPECT_EQ(m.elements.data, nullptr);
  DoubleVector v;
  EnsureDoubleVectorSize(v, 5);
  const double* data = v.data;
  EnsureDoubleVectorSize(v, 3);
  EXPECT_EQ(v.data, data);
  EXPECT_EQ(v.size, 3u);
}

TEST_F(NumericMatrixTest, LuSolvesRandomSystems) {
  std::mt19937 random(7);
  for (uint32_t n : {1u, 2u, 5u, 12u, 30u}) {
    const Rows a = RandomRows(random, n, n);
    std::vector<double> xTrue(n);
    for (uint32_t i = 0; i < n; ++i) xTrue[i] = static_cast<double>(i) - 2.5;
    std::vector<double> b(n, 0.0);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) b[i] += a[i][j] * xTrue[j];
    }
    NumericMatrix m;
    DoubleVector rhs, x;
    Fill(m, a);
    Fill(rhs, b);
    ASSERT_EQ(SolveNumericMatrixLU(m, rhs, x), 0);
    for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(x[i], xTrue[i], 1e-9) << n;
  }
}

TEST_F(NumericMatrixTest, LuReportsZeroRowsAndPivots) {
  NumericMatrix m;
  DoubleVector rhs, x;
  Fill(rhs, {1, 1});
  {
    MessageLog log;
    Fill(m, {{1, 2}, {0, 0}});
    EXPECT_EQ(SolveNumericMatrixLU(m, rhs, x), 1);
    EXPECT_EQ(log.ArgumentsOf("728"), std::vector<std::string>{"2"});
  }
  {
    MessageLog log;
    Fill(m, {{1, 2}, {2, 4}});
    EXPECT_EQ(SolveNumericMatrixLU(m, rhs, x), 2);
    EXPECT_EQ(log.ArgumentsOf("729"), std::vector<std::string>{"2"});
  }
}

TEST_F(NumericMatrixTest, LeastSquaresOnConsistentAndDeficientSystems) {
  NumericMatrix m;
  DoubleVector rhs, x;
  // x + y = 3, x - y = 1, 2x + y = 5: consistent, x = 2, y = 1.
  for (int pivotType : {0, 1, 2, 3}) {
    for (int scaling : {0, 1, 2, 3}) {
      Fill(m, {{1, 1}, {1, -1}, {2, 1}});
      Fill(rhs, {3, 1, 5});
      EXPECT_EQ(SolveNumericMatrixLeastSquares(m, x, rhs, 0, 0, pivotType, scaling), 2u) << pivotType << scaling;
      EXPECT_NEAR(x[0], 2.0, 1e-12) << pivotType << scaling;
      EXPECT_NEAR(x[1], 1.0, 1e-12) << pivotType << scaling;
    }
  }
  // A zero column with column scaling: its unknown is 0 and the rank one less.
  Fill(m, {{1, 0, 1}, {1, 0, -1}, {2, 0, 1}});
  Fill(rhs, {3, 1, 5});
  EXPECT_EQ(SolveNumericMatrixLeastSquares(m, x, rhs, 0, 0, 1, 2), 2u);
  EXPECT_NEAR(x[0], 2.0, 1e-12);
  EXPECT_EQ(x[1], 0.0);
  EXPECT_NEAR(x[2], 1.0, 1e-12);
}

// Column scaling solves for scaled unknowns: a badly scaled column must still give the
// unknowns themselves, not their scaled values.
TEST_F(NumericMatrixTest, ColumnScalingUnscalesTheSolution) {
  NumericMatrix m;
  DoubleVector rhs, x;
  Fill(m, {{1000, 1}, {2000, -3}});
  Fill(rhs, {1000 * 0.5 + 4, 2000 * 0.5 - 12});
  EXPECT_EQ(SolveNumericMatrixLeastSquares(m, x, rhs, 0, 0, 1, 3), 2u);
  EXPECT_NEAR(x[0], 0.5, 1e-12);
  EXPECT_NEAR(x[1], 4.0, 1e-12);
  Fill(m, {{1000, 1, 2}, {2000, -3, 1}, {1, 1, 1e-3}});
  const double want[3] = {0.25, -2.0, 7.0};
  std::vector<double> b(3);
  for (uint32_t i = 0; i < 3; ++i) b[i] = m.At(i, 0) * want[0] + m.At(i, 1) * want[1] + m.At(i, 2) * want[2];
  Fill(rhs, b);
  EXPECT_EQ(SolveNumericMatrixLeastSquares(m, x, rhs, 0, 0, 2, 3), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(x[i], want[i], 1e-10);
}

// A column without a usable pivot is moved behind the others, so the unknowns after it are
// still solved (the passed-over one is 0).
TEST_F(NumericMatrixTest, PassedOverPivotColumnLosesNoUnknown) {
  NumericMatrix m;
  DoubleVector rhs, x;
  // Column 1 is a multiple of column 0: after eliminating column 0 it holds nothing, and
  // the unknown of column 2 must still be solved. With largest-diagonal pivoting column 1
  // is taken first and column 0 is the one passed over; either way A x = b.
  const Rows a = {{1, 2, 1}, {2, 4, 3}, {1, 2, 2}};
  for (int pivotType : {0, 1, 2}) {
    Fill(m, a);
    Fill(rhs, {2, 5, 3});
    EXPECT_EQ(SolveNumericMatrixLeastSquares(m, x, rhs, 1e-12, 0, pivotType, 0), 2u) << pivotType;
    EXPECT_TRUE(x[0] == 0.0 || x[1] == 0.0) << pivotType;
    EXPECT_NEAR(x[2], 1.0, 1e-12) << pivotType;
    const double b[3] = {2, 5, 3};
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(a[i][0] * x[0] + a[i][1] * x[1] + a[i][2] * x[2], b[i], 1e-12) << pivotType;
    }
  }
}

std::vector<std::complex<double>> Eigenvalues(const Rows& rows) {
  NumericMatrix m;
  DoubleVector re, im;
  Fill(m, rows);
  EXPECT_TRUE(ComputeEigenDecomposition(m, re, im, false, nullptr, nullptr));
  std::vector<std::complex<double>> values;
  for (uint32_t i = 0; i < re.size; ++i) values.emplace_back(re[i], im[i]);
  return values;
}

TEST_F(NumericMatrixTest, EigenvaluesOfSmallCasesComeSorted) {
  auto rotation = Eigenvalues({{0, -1}, {1, 0}});
  ASSERT_EQ(rotation.size(), 2u);
  EXPECT_NEAR(rotation[0].real(), 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(rotation[0].imag(), -1.0);
  EXPECT_DOUBLE_EQ(rotation[1].imag(), 1.0);
  auto diagonal = Eigenvalues({{3, 0, 0}, {0, -1, 0}, {0, 0, 2}});
  EXPECT_DOUBLE_EQ(diagonal[0].real(), -1.0);
  EXPECT_DOUBLE_EQ(diagonal[1].real(), 2.0);
  EXPECT_DOUBLE_EQ(diagonal[2].real(), 3.0);
  // The companion matrix of (x-1)(x-2)(x-3).
  auto roots = Eigenvalues({{6, -11, 6}, {1, 0, 0}, {0, 1, 0}});
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(roots[k].real(), k + 1.0, 1e-10);
}

TEST_F(NumericMatrixTest, EigenvectorsSatisfyTheirEquationOnRandomMatrices) {
  std::mt19937 random(11);
  for (uint32_t n : {2u, 3u, 6u, 10u, 25u}) {
    for (int trial = 0; trial < 3; ++trial) {
      const Rows a = RandomRows(random, n, n);
      NumericMatrix m, vr, vi;
      DoubleVector re, im;
      Fill(m, a);
      ASSERT_TRUE(ComputeEigenDecomposition(m, re, im, true, &vr, &vi));
      for (uint32_t k = 0; k < n; ++k) {
        if (k > 0) {
          EXPECT_TRUE(re[k - 1] < re[k] || (re[k - 1] == re[k] && im[k - 1] <= im[k]));
        }
        const std::complex<double> lambda(re[k], im[k]);
        double scale = 0.0;
        for (uint32_t i = 0; i < n; ++i) scale = std::max(scale, std::abs(std::complex<double>(vr.At(i, k), vi.At(i, k))));
        ASSERT_GT(scale, 0.0);
        for (uint32_t i = 0; i < n; ++i) {
          std::complex<double> av = 0.0;
          for (uint32_t j = 0; j < n; ++j) av += a[i][j] * std::complex<double>(vr.At(j, k), vi.At(j, k));
          const std::complex<double> lv = lambda * std::complex<double>(vr.At(i, k), vi.At(i, k));
          EXPECT_LT(std::abs(av - lv) / scale, 1e-9) << n << " " << k;
        }
      }
      // The eigenvalues sum to the trace.
      double trace = 0.0, sum = 0.0;
      for (uint32_t i = 0; i < n; ++i) {
        trace += a[i][i];
        sum += re[i];
      }
      EXPECT_NEAR(sum, trace, 1e-9);
    }
  }
}

}  // namespace
