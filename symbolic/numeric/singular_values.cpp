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
// singular values of a graded matrix to their full relative accuracy.
void Orthogonalise(std::vector<Column>& w, std::vector<Column>* v) {
  const size_t q = w.size();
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
        Rotate(w[j], w[k], c, s, phase);
        if (v) Rotate((*v)[j], (*v)[k], c, s, phase);
      }
    }
    if (!rotated) break;
  }
}

// Columns of a matrix with orthonormal columns where the zero columns are replaced by unit
// vectors orthogonal to all the others (a zero singular value still has its vectors): each
// time the unit vector of the coordinate axis that stands farthest out of the columns so far.
void CompleteOrthonormalColumns(std::vector<Column>& u, const std::vector<bool>& filled) {
  const size_t p = u.empty() ? 0 : u[0].size();
  std::vector<bool> have(filled);
  auto outside = [&u, &have, p](size_t axis) {
    Column e(p, SvdScalar(0));
    e[axis] = 1;
    // Twice, so that what rounding leaves of the other directions goes too.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = 0; k < u.size(); ++k) {
        if (!have[k]) continue;
        const SvdScalar along = InnerProduct(u[k], e);
        for (size_t i = 0; i < p; ++i) e[i] -= along * u[k][i];
      }
    }
    return e;
  };
  for (size_t j = 0; j < u.size(); ++j) {
    if (have[j]) continue;
    size_t best = 0;
    Real bestNorm = -1;
    for (size_t axis = 0; axis < p; ++axis) {
      const Real norm = SquaredNorm(outside(axis));
      if (norm > bestNorm) {
        bestNorm = norm;
        best = axis;
      }
    }
    Column e = outside(best);
    const Real norm = std::sqrt(SquaredNorm(e));
    for (SvdScalar& z : e) z /= norm;
    u[j] = std::move(e);
    have[j] = true;
  }
}

// W P = Q R by Householder reflections with the columns taken largest first (and the rows
// sorted by size before, which keeps a matrix graded by rows accurate). Each element carries
// the size of the terms it was formed from: a column whose remaining part is no larger than
// the rounding of those terms is what is left of a direction W does not have, and is made
// exactly 0 (so that a matrix that is singular as typed shows a 0, not the rounding of long
// double), while a small part formed from small terms (a graded matrix) keeps its value.
struct Triangular {
  std::vector<Column> q;           // p x rank, orthonormal columns
  std::vector<Column> r;           // rank rows of R, each of q elements (column order of P)
  std::vector<uint32_t> columns;   // column j of W P is column columns[j] of W
};

Triangular FactorWithPivoting(std::vector<Column> w) {
  const uint32_t qn = static_cast<uint32_t>(w.size());
  const uint32_t p = qn ? static_cast<uint32_t>(w[0].size()) : 0;
  std::vector<Column> terms(qn, Column(p));
  for (uint32_t j = 0; j < qn; ++j) {
    for (uint32_t i = 0; i < p; ++i) terms[j][i] = std::abs(w[j][i]);
  }
  Triangular out;
  out.columns.resize(qn);
  std::iota(out.columns.begin(), out.columns.end(), 0u);
  const Real rounding = 8 * Real(p + qn) * LDBL_EPSILON;
  std::vector<Column> reflectors;
  std::vector<Real> factors;
  uint32_t k = 0;
  for (; k < std::min(p, qn); ++k) {
    // The remaining parts; those at the rounding of their terms are zeros.
    uint32_t best = qn;
    Real bestNorm = 0;
    for (uint32_t j = k; j < qn; ++j) {
      Real norm = 0, size = 0;
      for (uint32_t i = k; i < p; ++i) {
        norm += std::norm(w[j][i]);
        size += terms[j][i].real() * terms[j][i].real();
      }
      norm = std::sqrt(norm);
      if (norm <= rounding * std::sqrt(size)) {
        for (uint32_t i = k; i < p; ++i) w[j][i] = 0;
        continue;
      }
      if (best == qn || norm > bestNorm) {
        best = j;
        bestNorm = norm;
      }
    }
    if (best == qn) break;
    std::swap(w[k], w[best]);
    std::swap(terms[k], terms[best]);
    std::swap(out.columns[k], out.columns[best]);
    // H = I - tau u u^H sends the remaining part x of column k to alpha e1.
    const SvdScalar x0 = w[k][k];
    const SvdScalar phase = std::abs(x0) > 0 ? x0 / std::abs(x0) : SvdScalar(1);
    const SvdScalar alpha = -phase * bestNorm;
    Column u(p, SvdScalar(0));
    for (uint32_t i = k; i < p; ++i) u[i] = w[k][i];
    u[k] -= alpha;
    Real uu = 0;
    for (uint32_t i = k; i < p; ++i) uu += std::norm(u[i]);
    const Real tau = uu > 0 ? 2 / uu : 0;
    for (uint32_t i = k + 1; i < p; ++i) w[k][i] = 0;
    w[k][k] = alpha;
    for (uint32_t j = k + 1; j < qn; ++j) {
      SvdScalar dot = 0;
      Real dotSize = 0;
      for (uint32_t i = k; i < p; ++i) {
        dot += std::conj(u[i]) * w[j][i];
        dotSize += std::abs(u[i]) * terms[j][i].real();
      }
      for (uint32_t i = k; i < p; ++i) {
        w[j][i] -= tau * u[i] * dot;
        terms[j][i] = terms[j][i].real() + tau * std::abs(u[i]) * dotSize;
      }
    }
    reflectors.push_back(std::move(u));
    factors.push_back(tau);
  }
  const uint32_t rank = k;
  out.r.assign(rank, Column(qn, SvdScalar(0)));
  for (uint32_t i = 0; i < rank; ++i) {
    for (uint32_t j = i; j < qn; ++j) out.r[i][j] = w[j][i];
  }
  // Q = H1 H2 ... e_j for the first rank columns.
  out.q.assign(rank, Column(p, SvdScalar(0)));
  for (uint32_t j = 0; j < rank; ++j) {
    Column& e = out.q[j];
    e[j] = 1;
    for (uint32_t h = rank; h-- > 0;) {
      SvdScalar dot = 0;
      for (uint32_t i = h; i < p; ++i) dot += std::conj(reflectors[h][i]) * e[i];
      for (uint32_t i = h; i < p; ++i) e[i] -= factors[h] * reflectors[h][i] * dot;
    }
  }
  return out;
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
  std::vector<Column> w0(q, Column(p));
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) {
      const SvdScalar z = a[size_t{i} * cols + j];
      const SvdScalar scaled(std::ldexp(z.real(), -exponent), std::ldexp(z.imag(), -exponent));
      if (transposed) {
        w0[i][j] = std::conj(scaled);
      } else {
        w0[j][i] = scaled;
      }
    }
  }
  // The rows sorted by their largest element, largest first.
  std::vector<uint32_t> rowOrder(p);
  std::iota(rowOrder.begin(), rowOrder.end(), 0u);
  std::vector<Real> rowSize(p, 0);
  for (uint32_t j = 0; j < q; ++j) {
    for (uint32_t i = 0; i < p; ++i) rowSize[i] = std::max(rowSize[i], std::abs(w0[j][i]));
  }
  std::stable_sort(rowOrder.begin(), rowOrder.end(), [&rowSize](uint32_t x, uint32_t y) { return rowSize[x] > rowSize[y]; });
  std::vector<Column> sorted(q, Column(p));
  for (uint32_t j = 0; j < q; ++j) {
    for (uint32_t i = 0; i < p; ++i) sorted[j][i] = w0[j][rowOrder[i]];
  }
  const Triangular t = FactorWithPivoting(std::move(sorted));
  const uint32_t rank = static_cast<uint32_t>(t.r.size());
  // One-sided Jacobi on X = R^H (q x rank): X Vx = Ux S, so W = Q Vx S Ux^H P^T.
  std::vector<Column> x(rank, Column(q));
  for (uint32_t i = 0; i < rank; ++i) {
    for (uint32_t j = 0; j < q; ++j) x[i][j] = std::conj(t.r[i][j]);
  }
  std::vector<Column> vx;
  if (wantVectors) {
    vx.assign(rank, Column(rank, SvdScalar(0)));
    for (uint32_t j = 0; j < rank; ++j) vx[j][j] = 1;
  }
  Orthogonalise(x, wantVectors ? &vx : nullptr);

  std::vector<Real> sigma(q, 0);
  std::vector<bool> filled(q, false);
  for (uint32_t j = 0; j < rank; ++j) {
    sigma[j] = std::sqrt(SquaredNorm(x[j]));
    filled[j] = sigma[j] > 0;
  }
  // Left (p x q) and right (q x q) vectors of W, column j for sigma[j].
  std::vector<Column> leftOfW(q, Column(p, SvdScalar(0)));
  std::vector<Column> rightOfW(q, Column(q, SvdScalar(0)));
  if (wantVectors) {
    for (uint32_t j = 0; j < rank; ++j) {
      if (!filled[j]) continue;
      for (uint32_t c = 0; c < q; ++c) rightOfW[j][t.columns[c]] = x[j][c] / sigma[j];
      for (uint32_t c = 0; c < rank; ++c) {
        for (uint32_t i = 0; i < p; ++i) leftOfW[j][rowOrder[i]] += t.q[c][i] * vx[j][c];
      }
    }
    CompleteOrthonormalColumns(leftOfW, filled);
    CompleteOrthonormalColumns(rightOfW, filled);
  }
  std::vector<uint32_t> order(q);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&sigma](uint32_t x, uint32_t y) { return sigma[x] < sigma[y]; });
  out.sigma.resize(q);
  for (uint32_t j = 0; j < q; ++j) out.sigma[j] = std::ldexp(sigma[order[j]], exponent);
  if (!wantVectors) return out;

  // A = U S V^H; for A^H = W' S V'^H the roles of the two sides change.
  const std::vector<Column>& left = transposed ? rightOfW : leftOfW;
  const std::vector<Column>& right = transposed ? leftOfW : rightOfW;
  out.u.assign(size_t{rows} * k, SvdScalar(0));
  out.v.assign(size_t{cols} * k, SvdScalar(0));
  for (uint32_t j = 0; j < k; ++j) {
    const uint32_t from = order[j];
    for (uint32_t i = 0; i < rows; ++i) out.u[size_t{i} * k + j] = left[from][i];
    for (uint32_t i = 0; i < cols; ++i) out.v[size_t{i} * k + j] = right[from][i];
  }
  return out;
}
