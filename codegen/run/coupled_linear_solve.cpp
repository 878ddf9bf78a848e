#include "codegen/run/coupled_linear_solve.h"

#include <cmath>
#include <limits>
#include <utility>

CoupledSolveResult SolveCoupledLinearEquations(double** a, const double* b, double* x, uint32_t n, double* scale) {
  for (uint32_t i = 0; i < n; ++i) {
    const double* row = a[i];
    double s = 0.0;
    bool finite = true;
    for (uint32_t j = 0; j < n; ++j) {
      // The row's largest magnitude by plain comparison (no NaN can reach it: the row is
      // refused below if it holds one), and whether every coefficient is finite, in one sweep
      // without a branch per cell.
      const double v = std::fabs(row[j]);
      finite &= v <= std::numeric_limits<double>::max();
      s = v > s ? v : s;
    }
    if (!finite) return CoupledSolveResult::kNotFinite;
    scale[i] = s;
    x[i] = b[i];
  }
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t p = k;
    double best = -1.0;
    for (uint32_t r = k; r < n; ++r) {
      // The candidate relative to its equation's largest coefficient; an equation without
      // coefficients counts as 0 (and is singular when it is the one left).
      const double v = scale[r] > 0.0 ? std::fabs(a[r][k]) / scale[r] : 0.0;
      if (v > best) {
        best = v;
        p = r;
      }
    }
    if (!(std::fabs(a[p][k]) > kSingularPivotRatio * scale[p])) return CoupledSolveResult::kSingular;
    std::swap(a[k], a[p]);
    std::swap(x[k], x[p]);
    std::swap(scale[k], scale[p]);
    for (uint32_t r = k + 1; r < n; ++r) {
      const double f = a[r][k] / a[k][k];
      if (f == 0.0) continue;
      x[r] -= f * x[k];
      double* __restrict target = a[r];  // another row than the pivot's
      const double* __restrict pivot = a[k];
      for (uint32_t j = k + 1; j < n; ++j) target[j] -= f * pivot[j];
    }
  }
  for (uint32_t i = n; i-- > 0;) {
    double sum = x[i];
    for (uint32_t j = i + 1; j < n; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
  return CoupledSolveResult::kSolved;
}
