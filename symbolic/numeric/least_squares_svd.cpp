#include "symbolic/numeric/least_squares_svd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kMostSweeps = 100;

double LargestMagnitude(const std::vector<double>& v) {
  double largest = 0.0;
  for (double x : v) largest = std::max(largest, std::fabs(x));
  return largest;
}

}  // namespace

LeastSquaresSolution SolveMinimumNormLeastSquares(const std::vector<double>& a, uint32_t rows, uint32_t cols,
                                                  const std::vector<double>& b) {
  LeastSquaresSolution out;
  out.x.assign(cols, 0.0);
  // Both sides are scaled to magnitude 1 first, so that squares of very large or very small
  // entries neither overflow nor vanish.
  const double scaleA = LargestMagnitude(a);
  const double scaleB = LargestMagnitude(b);
  if (!std::isfinite(scaleA) || !std::isfinite(scaleB)) {
    out.finite = false;
    out.x.clear();
    return out;
  }
  std::vector<double> right(b);
  if (scaleB > 0.0) {
    for (double& v : right) v /= scaleB;
  }
  double rightNorm = 0.0;
  for (double v : right) rightNorm += v * v;
  out.rightNorm = std::sqrt(rightNorm) * scaleB;
  out.residualNorm = out.rightNorm;
  if (scaleA == 0.0 || cols == 0) return out;

  // U starts as A; rotations of pairs of its columns make them orthogonal, and V collects
  // the same rotations, so that A V = U throughout.
  std::vector<double> u(a);
  for (double& v : u) v /= scaleA;
  std::vector<double> vm(static_cast<size_t>(cols) * cols, 0.0);
  for (uint32_t j = 0; j < cols; ++j) vm[static_cast<size_t>(j) * cols + j] = 1.0;
  auto at = [cols](std::vector<double>& m, uint32_t i, uint32_t j) -> double& {
    return m[static_cast<size_t>(i) * cols + j];
  };
  for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
    bool rotated = false;
    for (uint32_t p = 0; p + 1 < cols; ++p) {
      for (uint32_t q = p + 1; q < cols; ++q) {
        double alpha = 0.0, beta = 0.0, gamma = 0.0;
        for (uint32_t i = 0; i < rows; ++i) {
          const double up = at(u, i, p), uq = at(u, i, q);
          alpha += up * up;
          beta += uq * uq;
          gamma += up * uq;
        }
        if (gamma == 0.0 || std::fabs(gamma) <= DBL_EPSILON * std::sqrt(alpha * beta)) continue;
        rotated = true;
        const double zeta = (beta - alpha) / (2.0 * gamma);
        const double t = std::copysign(1.0, zeta) / (std::fabs(zeta) + std::hypot(1.0, zeta));
        const double c = 1.0 / std::sqrt(1.0 + t * t);
        const double s = c * t;
        for (uint32_t i = 0; i < rows; ++i) {
          const double up = at(u, i, p), uq = at(u, i, q);
          at(u, i, p) = c * up - s * uq;
          at(u, i, q) = s * up + c * uq;
        }
        for (uint32_t i = 0; i < cols; ++i) {
          const double vp = at(vm, i, p), vq = at(vm, i, q);
          at(vm, i, p) = c * vp - s * vq;
          at(vm, i, q) = s * vp + c * vq;
        }
      }
    }
    if (!rotated) break;
  }

  // Column j of U is sigma_j times the left singular vector u_j, so x = sum over the
  // non-zero sigma_j of (U_j . b / sigma_j^2) V_j.
  std::vector<double> sigma(cols, 0.0);
  for (uint32_t j = 0; j < cols; ++j) {
    double sum = 0.0;
    for (uint32_t i = 0; i < rows; ++i) sum += at(u, i, j) * at(u, i, j);
    sigma[j] = std::sqrt(sum);
  }
  const double largest = *std::max_element(sigma.begin(), sigma.end());
  const double tolerance = static_cast<double>(std::max(rows, cols)) * DBL_EPSILON * largest;
  std::vector<double> x(cols, 0.0);
  for (uint32_t j = 0; j < cols; ++j) {
    if (sigma[j] <= tolerance) continue;
    ++out.rank;
    double projection = 0.0;
    for (uint32_t i = 0; i < rows; ++i) projection += at(u, i, j) * right[i];
    const double weight = projection / (sigma[j] * sigma[j]);
    for (uint32_t k = 0; k < cols; ++k) x[k] += weight * at(vm, k, j);
  }

  // The residual of the scaled system, in the units of b.
  double residual = 0.0;
  for (uint32_t i = 0; i < rows; ++i) {
    double sum = -right[i];
    for (uint32_t j = 0; j < cols; ++j) sum += a[static_cast<size_t>(i) * cols + j] / scaleA * x[j];
    residual += sum * sum;
  }
  out.residualNorm = std::sqrt(residual) * (scaleB > 0.0 ? scaleB : 1.0);
  const double factor = (scaleB > 0.0 ? scaleB : 1.0) / scaleA;
  for (uint32_t j = 0; j < cols; ++j) {
    out.x[j] = x[j] * factor;
    if (!std::isfinite(out.x[j])) out.finite = false;
  }
  if (!out.finite) out.x.clear();
  return out;
}
