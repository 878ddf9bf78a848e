#include "codegen/run/coupled_linear_solve.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Two doubles at once: each lane is rounded as the same operation on one double is, so the
// elimination's numbers do not depend on how many it takes at a time.
typedef double DoublePair __attribute__((vector_size(16)));

}  // namespace

CoupledSolveResult SolveCoupledLinearEquations(double** a, const double* b, double* x, uint32_t n, double* scale) {
  for (uint32_t i = 0; i < n; ++i) {
    const double* row = a[i];
    // The row's largest magnitude by plain comparison (no NaN can reach it: the row is
    // refused below if it holds one), and whether every coefficient is finite, in one sweep
    // without a branch per cell; the even and odd cells apart, so that each comparison need
    // not wait for the one before (the largest of them is the same).
    double even = 0.0;
    double odd = 0.0;
    bool finite = true;
    uint32_t j = 0;
    for (; j + 2 <= n; j += 2) {
      const double v = std::fabs(row[j]);
      const double w = std::fabs(row[j + 1]);
      finite &= v <= std::numeric_limits<double>::max();
      finite &= w <= std::numeric_limits<double>::max();
      even = v > even ? v : even;
      odd = w > odd ? w : odd;
    }
    if (j < n) {
      const double v = std::fabs(row[j]);
      finite &= v <= std::numeric_limits<double>::max();
      even = v > even ? v : even;
    }
    if (!finite) return CoupledSolveResult::kNotFinite;
    const double s = odd > even ? odd : even;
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
    const double* __restrict pivot = a[k];
    for (uint32_t r = k + 1; r < n; ++r) {
      double* __restrict target = a[r];  // another row than the pivot's
      const double f = target[k] / pivot[k];
      if (f == 0.0) continue;
      x[r] -= f * x[k];
      const DoublePair factor = {f, f};
      uint32_t j = k + 1;
      for (; j + 2 <= n; j += 2) {
        DoublePair t, q;
        std::memcpy(&t, target + j, sizeof t);
        std::memcpy(&q, pivot + j, sizeof q);
        t -= factor * q;
        std::memcpy(target + j, &t, sizeof t);
      }
      if (j < n) target[j] -= f * pivot[j];
    }
  }
  for (uint32_t i = n; i-- > 0;) {
    double sum = x[i];
    for (uint32_t j = i + 1; j < n; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
  return CoupledSolveResult::kSolved;
}
