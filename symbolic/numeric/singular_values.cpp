#include "symbolic/numeric/singular_values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace {

using Real = long double;
using Column = std::vector<SvdScalar>;

// Rotations stop long before this; the bound only guards a loop that meets no number.
constexpr int kMostSweeps = 100;

Real SquaredNorm(const Column& c) {
  Real sum = 0;
  for (const SvdScalar& z : c) sum += z.real() * z.real() + z.imag() * z.imag();
  return sum;
}

// c1^H c2.
SvdScalar InnerProduct(const Column& c1, const Column& c2) {
  SvdScalar sum = 0;
  for (size_t i = 0; i < c1.size(); ++i) sum += std::conj(c1[i]) * c2[i];
  return sum;
}

// Columns p and q mixed by the unitary [c, s; -s conj(phase), c conj(phase)].
void Rotate(Column& p, Column& q, Real c, Real s, SvdScalar phase) {
  const SvdScalar turned = std::conj(phase);
  for (size_t i = 0; i < p.size(); ++i) {
    const SvdScalar a = p[i];
    const SvdScalar b = turned * q[i];
    p[i] = c * a - s * b;
    q[i] = s * a + c * b;
  }
}

// One-sided Jacobi: pairs of columns of W are rotated until every pair is orthogonal to
// the precision of the work; V gathers the same rotations, so that A V = W throughout.
// Each pair is judged against the sizes of its own two columns, which keeps the small
// singular values of a graded matrix to their full relative accuracy. sizes[j] follows the
// largest size of what went into column j: a column that shrank far below it by
// cancellation holds only rounding.
void Orthogonalise(std::vector<Column>& w, std::vector<Column>* v, std::vector<Real>& sizes) {
  const size_t q = w.size();
  sizes.resize(q);
  for (size_t j = 0; j < q; ++j) sizes[j] = std::sqrt(SquaredNorm(w[j]));
  for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
    bool rotated = false;
    for (size_t j = 0; j + 1 < q; ++j) {
      for (size_t k = j + 1; k < q; ++k) {
        const Real alpha = SquaredNorm(w[j]);
        const Real beta = SquaredNorm(w[k]);
        const SvdScalar gamma = InnerProduct(w[j], w[k]);
        const Real g = std::abs(gamma);
        if (g == 0 || g <= LDBL_EPSILON * std::sqrt(alpha) * std::sqrt(beta)) continue;
        rotated = true;
        const SvdScalar phase = gamma / g;
        const Real zeta = (beta - alpha) / (2 * g);
        const Real t = (zeta >= 0 ? 1 : -1) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
        const Real c = 1 / std::sqrt(1 + t * t);
        const Real s = c * t;
        const Real sizeJ = c * sizes[j] + std::fabs(s) * sizes[k];
        sizes[k] = std::max(sizes[k], std::fabs(s) * sizes[j] + c * sizes[k]);
        sizes[j] = std::max(sizes[j], sizeJ);
        Rotate(w[j], w[k], c, s, phase);
        if (v) Rotate((*v)[j], (*v)[k], c, s, phase);
      }
    }
    if (!rotated) break;
  }
}

// Columns of a matrix with orthonormal columns where the zero columns are replaced by unit
// vectors orthogonal to all the others (a zero singular value still has its vectors).
void CompleteOrthonormalColumns(std::vector<Column>& u, const std::vector<bool>& filled) {
  const size_t p = u.empty() ? 0 : u[0].size();
  std::vector<bool> have(filled);
  size_t candidate = 0;
  for (size_t j = 0; j < u.size(); ++j) {
    if (have[j]) continue;
    while (candidate < p) {
      Column e(p, SvdScalar(0));
      e[candidate++] = 1;
      // Twice, so that what rounding leaves of the other directions goes too.
      for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < u.size(); ++k) {
          if (!have[k]) continue;
          const SvdScalar along = InnerProduct(u[k], e);
          for (size_t i = 0; i < p; ++i) e[i] -= along * u[k][i];
        }
      }
      const Real norm = std::sqrt(SquaredNorm(e));
      if (norm < 0.5L) continue;
      for (SvdScalar& z : e) z /= norm;
      u[j] = std::move(e);
      have[j] = true;
      break;
    }
  }
}

}  // namespace

SingularValueDecomposition ComputeSingularValueDecomposition(const std::vector<SvdScalar>& a, uint32_t rows,
                                                             uint32_t cols, bool wantVectors) {
  SingularValueDecomposition out;
  const uint32_t k = std::min(rows, cols);
  Real largest = 0;
  for (const SvdScalar& z : a) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
      out.finite = false;
      return out;
    }
    largest = std::max({largest, std::fabs(z.real()), std::fabs(z.imag())});
  }
  // W is A (or A^H when A has more columns than rows, so that W has no more columns than
  // rows), scaled by a power of two that brings its largest element near 1: an exact change.
  const bool transposed = cols > rows;
  const uint32_t p = transposed ? cols : rows;
  const uint32_t q = k;
  const int exponent = largest > 0 ? std::ilogb(largest) : 0;
  std::vector<Column> w(q, Column(p));
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) {
      const SvdScalar z = a[size_t{i} * cols + j];
      const SvdScalar scaled(std::ldexp(z.real(), -exponent), std::ldexp(z.imag(), -exponent));
      if (transposed) {
        w[i][j] = std::conj(scaled);
      } else {
        w[j][i] = scaled;
      }
    }
  }
  std::vector<Column> v;
  if (wantVectors) {
    v.assign(q, Column(q, SvdScalar(0)));
    for (uint32_t j = 0; j < q; ++j) v[j][j] = 1;
  }
  std::vector<Real> sizes;
  Orthogonalise(w, wantVectors ? &v : nullptr, sizes);

  std::vector<Real> sigma(q);
  for (uint32_t j = 0; j < q; ++j) sigma[j] = std::sqrt(SquaredNorm(w[j]));
  // What the rotations leave of a direction the matrix does not have.
  const Real rounding = 8 * Real(std::max(rows, cols)) * LDBL_EPSILON;
  std::vector<bool> filled(q);
  for (uint32_t j = 0; j < q; ++j) {
    if (sigma[j] <= rounding * sizes[j]) sigma[j] = 0;
    filled[j] = sigma[j] > 0;
    if (wantVectors && filled[j]) {
      for (SvdScalar& z : w[j]) z /= sigma[j];
    }
  }
  std::vector<uint32_t> order(q);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&sigma](uint32_t x, uint32_t y) { return sigma[x] < sigma[y]; });
  out.sigma.resize(q);
  for (uint32_t j = 0; j < q; ++j) out.sigma[j] = std::ldexp(sigma[order[j]], exponent);
  if (!wantVectors) return out;

  CompleteOrthonormalColumns(w, filled);
  // A = U S V^H; for A^H = W' S V'^H the roles of the two sides change.
  const std::vector<Column>& left = transposed ? v : w;
  const std::vector<Column>& right = transposed ? w : v;
  out.u.assign(size_t{rows} * k, SvdScalar(0));
  out.v.assign(size_t{cols} * k, SvdScalar(0));
  for (uint32_t j = 0; j < k; ++j) {
    const uint32_t from = order[j];
    for (uint32_t i = 0; i < rows; ++i) out.u[size_t{i} * k + j] = left[from][i];
    for (uint32_t i = 0; i < cols; ++i) out.v[size_t{i} * k + j] = right[from][i];
  }
  return out;
}
