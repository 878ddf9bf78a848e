// The real eigenvalue problem: reduction to upper Hessenberg form by plane rotations, the
// Francis double-shift QR iteration with eigenvector back-substitution (the classic hqr2
// scheme), then the eigenvalues sorted with their vectors. The work is in long double: its
// range holds the products of any two doubles, so a matrix whose eigenvalues run from
// 1e-200 to 1e200 keeps them all, where in doubles no single scaling would.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "symbolic/numeric/numeric_matrix.h"

namespace {

using Real = long double;

constexpr Real kSmall = 1e-16L;
constexpr int kMaxIterations = 30;

struct Complex {
  Real re;
  Real im;
};

Complex Divide(Real xr, Real xi, Real yr, Real yi) {
  if (std::fabs(yr) > std::fabs(yi)) {
    const Real r = yi / yr;
    const Real d = yr + r * yi;
    return {(xr + r * xi) / d, (xi - r * xr) / d};
  }
  const Real r = yr / yi;
  const Real d = yi + r * yr;
  return {(r * xr + xi) / d, (r * xi - xr) / d};
}

// Plane rotations that zero every element below the subdiagonal; the same rotations are
// gathered in V (V H V^T stays the original matrix).
void ReduceToHessenberg(Real** a, uint32_t n, Real** v) {
  for (uint32_t i = 0; i + 2 < n; ++i) {
    for (uint32_t j = i + 2; j < n; ++j) {
      const Real y = a[j][i];
      if (y == 0.0) continue;
      const Real x = a[i + 1][i];
      Real c = 0.0;
      Real s = 0.0;
      if (std::fabs(y) >= std::fabs(x)) {
        const Real t = x / y;
        s = 1.0 / std::sqrt(t * t + 1.0);
        c = t * s;
      } else {
        const Real t = y / x;
        c = 1.0 / std::sqrt(t * t + 1.0);
        s = t * c;
      }
      for (uint32_t k = i; k < n; ++k) {
        const Real u = a[i + 1][k];
        const Real w = a[j][k];
        a[i + 1][k] = c * u + s * w;
        a[j][k] = -s * u + c * w;
      }
      a[j][i] = 0.0;
      for (uint32_t k = 0; k < n; ++k) {
        const Real u = a[k][i + 1];
        const Real w = a[k][j];
        a[k][i + 1] = c * u + s * w;
        a[k][j] = -s * u + c * w;
      }
      if (!v) continue;
      for (uint32_t k = 0; k < n; ++k) {
        const Real u = v[k][i + 1];
        const Real w = v[k][j];
        v[k][i + 1] = c * u + s * w;
        v[k][j] = -s * u + c * w;
      }
    }
  }
}

// Eigenvalues of the Hessenberg matrix h into d + i e; with v, the eigenvectors (the real
// part in column k and, for a complex pair k, k + 1, the imaginary part in column k + 1).
// Rows and columns outside low..high are those of eigenvalues already isolated: h is upper
// triangular there, and its diagonal elements are the eigenvalues as they stand.
bool HessenbergQR(Real** h, int nn, int low, int high, Real* d, Real* e, Real** v) {
  for (int i = 0; i < nn; ++i) {
    if (i >= low && i <= high) continue;
    d[i] = h[i][i];
    e[i] = 0.0;
  }
  int n = high;
  Real exshift = 0.0;
  Real p = 0.0, q = 0.0, r = 0.0, s = 0.0, z = 0.0, t = 0.0, w = 0.0, x = 0.0, y = 0.0;

  Real norm = 0.0;
  for (int i = 0; i < nn; ++i) {
    for (int j = std::max(i - 1, 0); j < nn; ++j) norm += std::fabs(h[i][j]);
  }

  // The size against which a subdiagonal element between zeros on the diagonal is judged:
  // that of the block the iteration works on, not of the isolated rows, which may be of
  // quite another size.
  Real blockNorm = 0.0;
  for (int i = low; i <= high; ++i) {
    for (int j = std::max(i - 1, low); j <= high; ++j) blockNorm += std::fabs(h[i][j]);
  }

  int iter = 0;
  while (n >= low) {
    int l = n;
    while (l > low) {
      s = std::fabs(h[l - 1][l - 1]) + std::fabs(h[l][l]);
      if (s == 0.0) s = blockNorm;
      if (std::fabs(h[l][l - 1]) <= kSmall * s) break;
      --l;
    }
    if (l == n) {
      h[n][n] += exshift;
      d[n] = h[n][n];
      e[n] = 0.0;
      --n;
      iter = 0;
      continue;
    }
    if (l == n - 1) {
      w = h[n][n - 1] * h[n - 1][n];
      p = (h[n - 1][n - 1] - h[n][n]) / 2.0;
      q = p * p + w;
      z = std::sqrt(std::fabs(q));
      h[n][n] += exshift;
      h[n - 1][n - 1] += exshift;
      x = h[n][n];
      if (q >= 0.0) {
        z = p >= 0.0 ? p + z : p - z;
        d[n - 1] = x + z;
        d[n] = z != 0.0 ? x - w / z : d[n - 1];
        e[n - 1] = e[n] = 0.0;
        x = h[n][n - 1];
        s = std::fabs(x) + std::fabs(z);
        p = x / s;
        q = z / s;
        r = std::sqrt(p * p + q * q);
        p /= r;
        q /= r;
        for (int j = n - 1; j < nn; ++j) {
          z = h[n - 1][j];
          h[n - 1][j] = q * z + p * h[n][j];
          h[n][j] = q * h[n][j] - p * z;
        }
        for (int i = 0; i <= n; ++i) {
          z = h[i][n - 1];
          h[i][n - 1] = q * z + p * h[i][n];
          h[i][n] = q * h[i][n] - p * z;
        }
        if (v) {
          for (int i = low; i <= high; ++i) {
            z = v[i][n - 1];
            v[i][n - 1] = q * z + p * v[i][n];
            v[i][n] = q * v[i][n] - p * z;
          }
        }
      } else {
        d[n - 1] = d[n] = x + p;
        e[n - 1] = z;
        e[n] = -z;
      }
      n -= 2;
      iter = 0;
      continue;
    }

    x = h[n][n];
    y = w = 0.0;
    if (l < n) {
      y = h[n - 1][n - 1];
      w = h[n][n - 1] * h[n - 1][n];
    }
    if (iter == kMaxIterations) return false;
    if (iter == 10 || iter == 20) {
      exshift += x;
      for (int i = low; i <= n; ++i) h[i][i] -= x;
      s = std::fabs(h[n][n - 1]) + std::fabs(h[n - 1][n - 2]);
      x = y = 0.75 * s;
      w = -0.4375 * s * s;
    }
    ++iter;

    int m = n - 2;
    while (m >= l) {
      z = h[m][m];
      r = x - z;
      s = y - z;
      p = (r * s - w) / h[m + 1][m] + h[m][m + 1];
      q = h[m + 1][m + 1] - z - r - s;
      r = h[m + 2][m + 1];
      s = std::fabs(p) + std::fabs(q) + std::fabs(r);
      p /= s;
      q /= s;
      r /= s;
      if (m == l) break;
      if (std::fabs(h[m][m - 1]) * (std::fabs(q) + std::fabs(r)) <
          kSmall * (std::fabs(p) * (std::fabs(h[m - 1][m - 1]) + std::fabs(z) + std::fabs(h[m + 1][m + 1])))) {
        break;
      }
      --m;
    }
    for (int i = m + 2; i <= n; ++i) {
      h[i][i - 2] = 0.0;
      if (i > m + 2) h[i][i - 3] = 0.0;
    }
    for (int k = m; k <= n - 1; ++k) {
      const bool notLast = k != n - 1;
      if (k != m) {
        p = h[k][k - 1];
        q = h[k + 1][k - 1];
        r = notLast ? h[k + 2][k - 1] : 0.0;
        x = std::fabs(p) + std::fabs(q) + std::fabs(r);
        if (x == 0.0) continue;
        p /= x;
        q /= x;
        r /= x;
      }
      s = std::sqrt(p * p + q * q + r * r);
      if (p < 0) s = -s;
      if (s == 0.0) continue;
      if (k != m) {
        h[k][k - 1] = -s * x;
      } else if (l != m) {
        h[k][k - 1] = -h[k][k - 1];
      }
      p += s;
      x = p / s;
      y = q / s;
      z = r / s;
      q /= p;
      r /= p;
      for (int j = k; j < nn; ++j) {
        p = h[k][j] + q * h[k + 1][j];
        if (notLast) {
          p += r * h[k + 2][j];
          h[k + 2][j] -= p * z;
        }
        h[k][j] -= p * x;
        h[k + 1][j] -= p * y;
      }
      for (int i = 0; i <= std::min(n, k + 3); ++i) {
        p = x * h[i][k] + y * h[i][k + 1];
        if (notLast) {
          p += z * h[i][k + 2];
          h[i][k + 2] -= p * r;
        }
        h[i][k] -= p;
        h[i][k + 1] -= p * q;
      }
      if (v) {
        for (int i = low; i <= high; ++i) {
          p = x * v[i][k] + y * v[i][k + 1];
          if (notLast) {
            p += z * v[i][k + 2];
            v[i][k + 2] -= p * r;
          }
          v[i][k] -= p;
          v[i][k + 1] -= p * q;
        }
      }
    }
  }

  if (!v || norm == 0.0) return true;

  // Back-substitution in the quasi-triangular form.
  for (n = nn - 1; n >= 0; --n) {
    p = d[n];
    q = e[n];
    if (q == 0.0) {
      int l = n;
      h[n][n] = 1.0;
      for (int i = n - 1; i >= 0; --i) {
        w = h[i][i] - p;
        r = 0.0;
        for (int j = l; j <= n; ++j) r += h[i][j] * h[j][n];
        if (e[i] < 0.0) {
          z = w;
          s = r;
          continue;
        }
        l = i;
        if (e[i] == 0.0) {
          h[i][n] = w != 0.0 ? -r / w : -r / (kSmall * norm);
        } else {
          x = h[i][i + 1];
          y = h[i + 1][i];
          q = (d[i] - p) * (d[i] - p) + e[i] * e[i];
          t = (x * s - z * r) / q;
          h[i][n] = t;
          h[i + 1][n] = std::fabs(x) > std::fabs(z) ? (-r - w * t) / x : (-s - y * t) / z;
        }
        t = std::fabs(h[i][n]);
        if ((kSmall * t) * t > 1.0) {
          for (int j = i; j <= n; ++j) h[j][n] /= t;
        }
      }
    } else if (q < 0.0) {
      int l = n - 1;
      if (std::fabs(h[n][n - 1]) > std::fabs(h[n - 1][n])) {
        h[n - 1][n - 1] = q / h[n][n - 1];
        h[n - 1][n] = -(h[n][n] - p) / h[n][n - 1];
      } else {
        const Complex c = Divide(0.0, -h[n - 1][n], h[n - 1][n - 1] - p, q);
        h[n - 1][n - 1] = c.re;
        h[n - 1][n] = c.im;
      }
      h[n][n - 1] = 0.0;
      h[n][n] = 1.0;
      for (int i = n - 2; i >= 0; --i) {
        Real ra = 0.0;
        Real sa = 0.0;
        for (int j = l; j <= n; ++j) {
          ra += h[i][j] * h[j][n - 1];
          sa += h[i][j] * h[j][n];
        }
        w = h[i][i] - p;
        if (e[i] < 0.0) {
          z = w;
          r = ra;
          s = sa;
          continue;
        }
        l = i;
        if (e[i] == 0.0) {
          const Complex c = Divide(-ra, -sa, w, q);
          h[i][n - 1] = c.re;
          h[i][n] = c.im;
        } else {
          x = h[i][i + 1];
          y = h[i + 1][i];
          Real vr = (d[i] - p) * (d[i] - p) + e[i] * e[i] - q * q;
          const Real vi = (d[i] - p) * 2.0 * q;
          if (vr == 0.0 && vi == 0.0) {
            vr = kSmall * norm * (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(z));
          }
          const Complex c = Divide(x * r - z * ra + q * sa, x * s - z * sa - q * ra, vr, vi);
          h[i][n - 1] = c.re;
          h[i][n] = c.im;
          if (std::fabs(x) > std::fabs(z) + std::fabs(q)) {
            h[i + 1][n - 1] = (-ra - w * h[i][n - 1] + q * h[i][n]) / x;
            h[i + 1][n] = (-sa - w * h[i][n] - q * h[i][n - 1]) / x;
          } else {
            const Complex c2 = Divide(-r - y * h[i][n - 1], -s - y * h[i][n], z, q);
            h[i + 1][n - 1] = c2.re;
            h[i + 1][n] = c2.im;
          }
        }
        t = std::max(std::fabs(h[i][n - 1]), std::fabs(h[i][n]));
        if ((kSmall * t) * t > 1.0) {
          for (int j = i; j <= n; ++j) {
            h[j][n - 1] /= t;
            h[j][n] /= t;
          }
        }
      }
    }
  }

  // Back to the vectors of the original matrix: the isolated rows are their own.
  for (int i = 0; i < nn; ++i) {
    if (i >= low && i <= high) continue;
    for (int j = i; j < nn; ++j) v[i][j] = h[i][j];
  }
  for (int j = nn - 1; j >= low; --j) {
    for (int i = low; i <= high; ++i) {
      z = 0.0;
      for (int k = low; k <= std::min(j, high); ++k) z += v[i][k] * h[k][j];
      v[i][j] = z;
    }
  }
  return true;
}

// A square work matrix of long doubles, row by row.
struct WorkMatrix {
  uint32_t n = 0;
  std::vector<Real> data;
  std::vector<Real*> rows;
  explicit WorkMatrix(uint32_t order) : n(order), data(size_t{order} * order, 0.0L), rows(order) {
    for (uint32_t i = 0; i < n; ++i) rows[i] = data.data() + size_t{i} * n;
  }
  Real& At(uint32_t i, uint32_t j) { return rows[i][j]; }
};

void SwapRowsAndColumns(WorkMatrix& a, uint32_t i, uint32_t j) {
  if (i == j) return;
  for (uint32_t k = 0; k < a.n; ++k) std::swap(a.At(k, i), a.At(k, j));
  for (uint32_t k = 0; k < a.n; ++k) std::swap(a.At(i, k), a.At(j, k));
}

// A similarity by exchanges of rows with their columns that moves a row whose elements off
// the diagonal are 0 (within the rows and columns still open) to the bottom, and a column
// like that to the left, until none is left: the matrix is then block upper triangular,
// the diagonal elements outside low..high are eigenvalues exactly, and the iteration works
// on the block between. The exchanges are listed in their order.
void IsolateEigenvalues(WorkMatrix& a, uint32_t* low, uint32_t* high, std::vector<std::pair<uint32_t, uint32_t>>& swaps) {
  uint32_t k = 0, l = a.n - 1;
  for (bool found = true; found && l > 0;) {
    found = false;
    for (uint32_t j = l + 1; j-- > 0 && !found;) {
      bool zero = true;
      for (uint32_t i = 0; i <= l && zero; ++i) zero = i == j || a.At(j, i) == 0;
      if (!zero) continue;
      SwapRowsAndColumns(a, j, l);
      swaps.emplace_back(j, l);
      found = true;
      --l;
    }
  }
  for (bool found = true; found && k < l;) {
    found = false;
    for (uint32_t j = k; j <= l && !found; ++j) {
      bool zero = true;
      for (uint32_t i = k; i <= l && zero; ++i) zero = i == j || a.At(i, j) == 0;
      if (!zero) continue;
      SwapRowsAndColumns(a, j, k);
      swaps.emplace_back(j, k);
      found = true;
      ++k;
    }
  }
  *low = k;
  *high = l;
}

// The diagonal similarity D^-1 A D on the rows and columns low..high, with D a diagonal of
// powers of two chosen so that each row and its column have about the same size (the
// balancing of Parlett and Reinsch). The eigenvalues stay exactly what they were, and an
// off-diagonal pair of very different sizes, such as 1e8 and 1e-8, no longer passes for a
// zero below the diagonal in the QR iteration. The sweeps first take the changes that
// shrink a row's and its column's norms by 5% (the classic rule, which converges fast),
// then every change that shrinks them at all: the classic rule alone leaves the rows of a
// long chain up to a factor of 2 apart each, which compounds along the chain into
// eigenvalues badly conditioned for the iteration. The elements are long doubles, whose
// range holds every scale this can reach from doubles. D(i, i) = 2^exponents[i]; false
// when D is the identity.
bool Balance(WorkMatrix& m, uint32_t low, uint32_t high, std::vector<int>& exponents) {
  const uint32_t n = m.n;
  exponents.assign(n, 0);
  bool changed = false;
  // Every change shrinks the sum of the norms, and there are finitely many powers to choose
  // from, so the sweeps end; the bound only guards against numbers that are not finite.
  constexpr int kMostSweeps = 10000;
  for (const Real share : {0.95L, 1.0L}) {
    for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
      bool converged = true;
      for (uint32_t i = low; i <= high; ++i) {
        Real column = 0, row = 0;
        for (uint32_t j = low; j <= high; ++j) {
          if (j == i) continue;
          column += std::fabs(m.At(j, i));
          row += std::fabs(m.At(i, j));
        }
        if (column == 0 || row == 0) continue;
        const Real sum = column + row;
        // The power f = 2^e that makes column * f + row / f least.
        int e = static_cast<int>(std::floor(std::log2(row / column) / 2));
        if (std::ldexp(column, e + 1) + std::ldexp(row, -e - 1) < std::ldexp(column, e) + std::ldexp(row, -e)) ++e;
        if (e == 0 || std::ldexp(column, e) + std::ldexp(row, -e) >= share * sum) continue;
        converged = false;
        changed = true;
        for (uint32_t j = 0; j < n; ++j) m.At(i, j) = std::ldexp(m.At(i, j), -e);
        for (uint32_t j = 0; j < n; ++j) m.At(j, i) = std::ldexp(m.At(j, i), e);
        exponents[i] += e;
      }
      if (converged) break;
    }
  }
  return changed;
}

// The binary exponent of the largest entry in magnitude (0 for a zero matrix).
int LargestEntryExponent(WorkMatrix& m) {
  Real largest = 0;
  for (const Real x : m.data) largest = std::max(largest, std::fabs(x));
  return largest == 0 ? 0 : std::ilogb(largest);
}

// The largest absolute row sum.
Real RowSumNorm(WorkMatrix& m) {
  Real norm = 0;
  for (uint32_t i = 0; i < m.n; ++i) {
    Real row = 0;
    for (uint32_t j = 0; j < m.n; ++j) row += std::fabs(m.At(i, j));
    norm = std::max(norm, row);
  }
  return norm;
}

// An eigenvalue part of the matrix scaled to a largest entry near 1, brought back to the
// matrix's scale and to a double. A part beyond the largest double is infinite (the caller
// refuses it). A part of the iterated block that falls below the normal numbers is 0 when
// it is no larger than the rounding of the iteration (it is zero to the precision the
// matrix allows); any other part below them (an isolated one is exact) is kept, and marked,
// for the caller to refuse.
double ScaledBack(Real part, int exponent, Real noise, bool iterated, bool* tooSmall) {
  const Real value = std::ldexp(part, exponent);
  if (part == 0) return 0.0;
  if (std::fabs(value) > DBL_MAX) return value > 0 ? HUGE_VAL : -HUGE_VAL;
  if (std::fabs(value) >= DBL_MIN) return static_cast<double>(value);
  if (iterated && std::fabs(part) <= noise) return 0.0;
  if (tooSmall) *tooSmall = true;
  return static_cast<double>(value);
}

bool ComesBefore(double re1, double im1, double re2, double im2) {
  return re1 < re2 || (re1 == re2 && im1 < im2);
}

}  // namespace

bool ComputeEigenDecomposition(NumericMatrix& m, DoubleVector& real, DoubleVector& imaginary, bool wantVectors,
                               NumericMatrix* vectorReal, NumericMatrix* vectorImaginary, bool* tooSmall) {
  const uint32_t n = m.rows;
  EnsureDoubleVectorSize(real, n);
  EnsureDoubleVectorSize(imaginary, n);
  if (tooSmall) *tooSmall = false;
  if (n == 0) return true;
  WorkMatrix a(n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) a.At(i, j) = m.At(i, j);
  }
  std::vector<std::pair<uint32_t, uint32_t>> swaps;
  uint32_t low = 0, high = 0;
  IsolateEigenvalues(a, &low, &high, swaps);
  // Balancing first: it brings a pair such as 1e200 and 1e-200 together. Then a power of
  // two brings the largest entry near 1, which changes no digit of the work (every step is
  // homogeneous in the entries) and is undone exactly on the eigenvalues.
  std::vector<int> balance;
  const bool balanced = Balance(a, low, high, balance);
  const int exponent = LargestEntryExponent(a);
  if (exponent != 0) {
    for (Real& x : a.data) x = std::ldexp(x, -exponent);
  }
  const Real noise = 4 * Real(n) * DBL_EPSILON * RowSumNorm(a);
  WorkMatrix vectors(wantVectors ? n : 0);
  Real** v = nullptr;
  if (wantVectors) {
    for (uint32_t i = 0; i < n; ++i) vectors.At(i, i) = 1;
    v = vectors.rows.data();
  }
  ReduceToHessenberg(a.rows.data(), n, v);
  std::vector<Real> d(n), e(n);
  if (!HessenbergQR(a.rows.data(), static_cast<int>(n), static_cast<int>(low), static_cast<int>(high), d.data(),
                    e.data(), v)) {
    return false;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const bool iterated = high > low && i >= low && i <= high;
    real[i] = ScaledBack(d[i], exponent, noise, iterated, tooSmall);
    imaginary[i] = ScaledBack(e[i], exponent, noise, iterated, tooSmall);
  }

  if (wantVectors) {
    // The imaginary parts of a complex pair's vector sit in the pair's second column.
    WorkMatrix vi(n);
    for (uint32_t k = 0; k + 1 < n; ++k) {
      if (e[k] == 0) continue;
      for (uint32_t i = 0; i < n; ++i) {
        vi.At(i, k) = vectors.At(i, k + 1);
        vi.At(i, k + 1) = -vectors.At(i, k + 1);
        vectors.At(i, k + 1) = vectors.At(i, k);
      }
      ++k;
    }
    // The vectors of A from those of D^-1 P^T A P D: rows scaled by D, then the exchanges
    // undone from the last. After balancing each column is brought to a largest component
    // near 1 by a power of two, since the powers of D may be far apart.
    if (balanced) {
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t k = 0; k < n; ++k) {
          vectors.At(i, k) = std::ldexp(vectors.At(i, k), balance[i]);
          vi.At(i, k) = std::ldexp(vi.At(i, k), balance[i]);
        }
      }
    }
    for (size_t s = swaps.size(); s-- > 0;) {
      std::swap(vectors.rows[swaps[s].first], vectors.rows[swaps[s].second]);
      std::swap(vi.rows[swaps[s].first], vi.rows[swaps[s].second]);
    }
    ResizeNumericMatrix(*vectorReal, n, n);
    ResizeNumericMatrix(*vectorImaginary, n, n);
    for (uint32_t k = 0; k < n; ++k) {
      Real largest = 0;
      for (uint32_t i = 0; i < n; ++i) {
        largest = std::max({largest, std::fabs(vectors.At(i, k)), std::fabs(vi.At(i, k))});
      }
      // A vector of components far from 1 (back-substitution in a graded triangle) is
      // scaled too, so that it stays within the range of the doubles.
      const bool far = largest > 0 && std::abs(std::ilogb(largest)) > 500;
      const int shift = (balanced || far) && largest > 0 ? -std::ilogb(largest) : 0;
      for (uint32_t i = 0; i < n; ++i) {
        vectorReal->At(i, k) = static_cast<double>(std::ldexp(vectors.At(i, k), shift));
        vectorImaginary->At(i, k) = static_cast<double>(std::ldexp(vi.At(i, k), shift));
      }
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = i + 1; j < n; ++j) {
      if (!ComesBefore(real[j], imaginary[j], real[i], imaginary[i])) continue;
      std::swap(real[i], real[j]);
      std::swap(imaginary[i], imaginary[j]);
      if (!wantVectors) continue;
      for (uint32_t r = 0; r < n; ++r) {
        std::swap(vectorReal->At(r, i), vectorReal->At(r, j));
        std::swap(vectorImaginary->At(r, i), vectorImaginary->At(r, j));
      }
    }
  }
  return true;
}
