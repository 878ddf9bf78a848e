#include "symbolic/numeric/least_squares_svd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "symbolic/numeric/singular_values.h"

namespace {

using Real = long double;

// Powers of two, one a row or column, that bring the largest element of each near 1 (an
// exact change of every element); 0 for a row or column of zeros.
std::vector<int> RowExponents(const std::vector<double>& a, uint32_t rows, uint32_t cols) {
  std::vector<int> e(rows, 0);
  for (uint32_t i = 0; i < rows; ++i) {
    double largest = 0.0;
    for (uint32_t j = 0; j < cols; ++j) largest = std::max(largest, std::fabs(a[size_t{i} * cols + j]));
    e[i] = largest > 0.0 ? -std::ilogb(largest) : 0;
  }
  return e;
}

std::vector<int> ColumnExponents(const std::vector<double>& a, uint32_t rows, uint32_t cols,
                                 const std::vector<int>& rowExponents) {
  std::vector<int> e(cols, 0);
  for (uint32_t j = 0; j < cols; ++j) {
    Real largest = 0;
    for (uint32_t i = 0; i < rows; ++i) {
      largest = std::max(largest, std::ldexp(Real(std::fabs(a[size_t{i} * cols + j])), rowExponents[i]));
    }
    e[j] = largest > 0 ? -std::ilogb(largest) : 0;
  }
  return e;
}

struct Attempt {
  std::vector<Real> x;
  uint32_t rank = 0;
};

// The solution of least norm of (R A C) y = R b, x = C y, by the singular values of R A C.
Attempt SolveScaled(const std::vector<double>& a, uint32_t rows, uint32_t cols, const std::vector<double>& b,
                    const std::vector<int>& r, const std::vector<int>& c) {
  std::vector<SvdScalar> scaled(size_t{rows} * cols);
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) {
      scaled[size_t{i} * cols + j] = std::ldexp(Real(a[size_t{i} * cols + j]), r[i] + c[j]);
    }
  }
  const SingularValueDecomposition svd = ComputeSingularValueDecomposition(scaled, rows, cols, true);
  const uint32_t k = static_cast<uint32_t>(svd.sigma.size());
  Attempt out;
  out.x.assign(cols, 0);
  // The equations are doubles: a singular value at their rounding level is no direction
  // they fix.
  const Real largest = k ? *std::max_element(svd.sigma.begin(), svd.sigma.end()) : 0;
  const Real tolerance = Real(std::max(rows, cols)) * DBL_EPSILON * largest;
  // Column j of U and V belong to sigma[j]: y = sum over the non-zero sigma_j of
  // (u_j^H R b / sigma_j) v_j.
  for (uint32_t j = 0; j < k; ++j) {
    if (svd.sigma[j] <= tolerance) continue;
    ++out.rank;
    Real projection = 0;
    for (uint32_t i = 0; i < rows; ++i) projection += svd.u[size_t{i} * k + j].real() * std::ldexp(Real(b[i]), r[i]);
    const Real weight = projection / svd.sigma[j];
    for (uint32_t t = 0; t < cols; ++t) out.x[t] += weight * svd.v[size_t{t} * k + j].real();
  }
  for (uint32_t t = 0; t < cols; ++t) out.x[t] = std::ldexp(out.x[t], c[t]);
  return out;
}

// Whether every equation holds to the rounding of its own terms.
bool Consistent(const std::vector<double>& a, uint32_t rows, uint32_t cols, const std::vector<double>& b,
                const std::vector<Real>& x) {
  for (uint32_t i = 0; i < rows; ++i) {
    Real sum = -Real(b[i]);
    Real size = std::fabs(Real(b[i]));
    for (uint32_t j = 0; j < cols; ++j) {
      const Real term = Real(a[size_t{i} * cols + j]) * x[j];
      sum += term;
      size += std::fabs(term);
    }
    if (std::fabs(sum) > 1e-12L * size) return false;
  }
  return true;
}

}  // namespace

LeastSquaresSolution SolveMinimumNormLeastSquares(const std::vector<double>& a, uint32_t rows, uint32_t cols,
                                                  const std::vector<double>& b) {
  LeastSquaresSolution out;
  out.x.assign(cols, 0.0);
  for (double v : a) out.finite = out.finite && std::isfinite(v);
  for (double v : b) out.finite = out.finite && std::isfinite(v);
  if (!out.finite) {
    out.x.clear();
    return out;
  }
  Real rightNorm = 0;
  for (double v : b) rightNorm += Real(v) * Real(v);
  out.rightNorm = static_cast<double>(std::sqrt(rightNorm));
  out.residualNorm = out.rightNorm;
  if (cols == 0 || rows == 0) return out;

  // Every row and then every column brought to a largest element near 1 by powers of two:
  // the rank is then judged on the equations themselves, not on the units they happen to be
  // written in. Scaling the unknowns leaves the solution alone only when it is unique, and
  // scaling the equations only when they can all hold; otherwise the plain system decides
  // (least squares of the residual as written, least norm of the unknowns as written).
  const std::vector<int> none(std::max(rows, cols), 0);
  const std::vector<int> rowScale = RowExponents(a, rows, cols);
  const std::vector<int> columnScale = ColumnExponents(a, rows, cols, rowScale);
  Attempt attempt = SolveScaled(a, rows, cols, b, rowScale, columnScale);
  const bool unique = attempt.rank == cols;
  if (!unique) attempt = SolveScaled(a, rows, cols, b, rowScale, none);
  if (!Consistent(a, rows, cols, b, attempt.x)) {
    const std::vector<int> columnsOnly = ColumnExponents(a, rows, cols, none);
    attempt = SolveScaled(a, rows, cols, b, none, unique ? columnsOnly : none);
  }

  out.rank = attempt.rank;
  Real residual = 0;
  for (uint32_t i = 0; i < rows; ++i) {
    Real sum = -Real(b[i]);
    for (uint32_t j = 0; j < cols; ++j) sum += Real(a[size_t{i} * cols + j]) * attempt.x[j];
    residual += sum * sum;
  }
  out.residualNorm = static_cast<double>(std::sqrt(residual));
  for (uint32_t j = 0; j < cols; ++j) {
    out.x[j] = static_cast<double>(attempt.x[j]);
    if (!std::isfinite(out.x[j])) out.finite = false;
  }
  if (!out.finite) out.x.clear();
  return out;
}
