#include "symbolic/numeric/numeric_polynomial_roots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace {

using Wide = long double;
using WideComplex = std::complex<long double>;

constexpr Wide kTwoPi = 6.283185307179586476925286766559L;
// The stopping test allows the evaluation's own rounding, a few units of the long double
// epsilon per coefficient.
constexpr Wide kRounding = 4 * LDBL_EPSILON;

// a[k] is the coefficient of z^k.
struct Polynomial {
  std::vector<Wide> a;
  size_t Degree() const { return a.size() - 1; }
};

// The Newton step p(z)/p'(z), and whether |p(z)| is within the rounding of its evaluation
// (z is then a root as far as the arithmetic can tell). Inside the unit circle p is summed
// as it stands; outside it through r(w) = w^n p(1/w), whose powers of w do not overflow.
bool NewtonStep(const Polynomial& p, WideComplex z, WideComplex* step, bool* converged) {
  const size_t n = p.Degree();
  const Wide modulus = std::abs(z);
  WideComplex value, slope;
  Wide bound;
  if (modulus <= 1) {
    value = p.a[n];
    slope = 0;
    bound = std::fabs(p.a[n]);
    for (size_t k = n; k-- > 0;) {
      slope = slope * z + value;
      value = value * z + p.a[k];
      bound = bound * modulus + std::fabs(p.a[k]);
    }
    *converged = std::abs(value) <= kRounding * (n + 1) * bound;
    if (slope == WideComplex(0)) return false;
    *step = value / slope;
  } else {
    const WideComplex w = Wide(1) / z;
    const Wide wModulus = Wide(1) / modulus;
    value = p.a[0];
    slope = 0;
    bound = std::fabs(p.a[0]);
    for (size_t k = 1; k <= n; ++k) {
      slope = slope * w + value;
      value = value * w + p.a[k];
      bound = bound * wModulus + std::fabs(p.a[k]);
    }
    *converged = std::abs(value) <= kRounding * (n + 1) * bound;
    // p/p' = z r / (n r - w r').
    const WideComplex denominator = Wide(n) * value - w * slope;
    if (denominator == WideComplex(0)) return false;
    *step = z * value / denominator;
  }
  return std::isfinite(step->real()) && std::isfinite(step->imag());
}

// Starting points: the upper convex hull of the points (k, log|a_k|) splits the roots into
// groups of one size; an edge from k to j stands for j - k roots of modulus about
// (|a_k| / |a_j|)^(1 / (j - k)), spread evenly on that circle.
std::vector<WideComplex> StartingPoints(const Polynomial& p) {
  const size_t n = p.Degree();
  std::vector<size_t> hull;
  std::vector<Wide> height(n + 1, 0);
  for (size_t k = 0; k <= n; ++k) {
    if (p.a[k] == 0) continue;
    height[k] = std::log(std::fabs(p.a[k]));
    // Keep the hull's slopes decreasing: drop its last point while it lies on or below the
    // line from the one before it to k.
    while (hull.size() >= 2) {
      const size_t i = hull[hull.size() - 2];
      const size_t j = hull.back();
      if ((height[j] - height[i]) * Wide(k - i) > (height[k] - height[i]) * Wide(j - i)) break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  std::vector<WideComplex> z;
  z.reserve(n);
  for (size_t e = 0; e + 1 < hull.size(); ++e) {
    const size_t count = hull[e + 1] - hull[e];
    const Wide radius = std::exp((height[hull[e]] - height[hull[e + 1]]) / Wide(count));
    for (size_t j = 0; j < count; ++j) {
      // The offsets keep the starting points off the real axis and apart from one circle
      // to the next.
      const Wide angle = kTwoPi * Wide(j) / Wide(count) + kTwoPi * Wide(e) / Wide(n) + 0.7L;
      z.push_back(std::polar(radius, angle));
    }
  }
  return z;
}

void Iterate(const Polynomial& p, std::vector<WideComplex>& z) {
  const size_t n = z.size();
  std::vector<char> done(n, 0);
  const int limit = 200 + 20 * static_cast<int>(n);
  for (int iteration = 0; iteration < limit; ++iteration) {
    bool all = true;
    for (size_t i = 0; i < n; ++i) {
      if (done[i]) continue;
      WideComplex step;
      bool converged = false;
      if (!NewtonStep(p, z[i], &step, &converged)) {
        // A stationary point of p that is no root: moved off it a little.
        if (!converged) z[i] *= WideComplex(1.0001L, 0.0001L);
        done[i] = converged;
        all = all && converged;
        continue;
      }
      if (converged) {
        done[i] = 1;
        continue;
      }
      all = false;
      WideComplex others = 0;
      for (size_t j = 0; j < n; ++j) {
        if (j != i) others += Wide(1) / (z[i] - z[j]);
      }
      const WideComplex correction = step / (Wide(1) - step * others);
      if (std::isfinite(correction.real()) && std::isfinite(correction.imag())) z[i] -= correction;
    }
    if (all) return;
  }
}

bool IsRootOnRealAxis(const Polynomial& p, Wide x) {
  WideComplex step;
  bool converged = false;
  NewtonStep(p, WideComplex(x, 0), &step, &converged);
  return converged;
}

// The iteration stops at the first point that passes the test; a few Newton steps more take
// each root to the rounding of its evaluation (steps that would move it far, near a multiple
// root, are not taken).
void Polish(const Polynomial& p, std::vector<WideComplex>& z) {
  for (WideComplex& root : z) {
    for (int k = 0; k < 3; ++k) {
      WideComplex step;
      bool converged = false;
      if (!NewtonStep(p, root, &step, &converged) || !(std::abs(step) <= 1e-3L * std::abs(root))) break;
      root -= step;
    }
  }
}

// The coefficients are real, so the roots are real or come in conjugate pairs: a root whose
// real part alone passes the test is real; the others are paired, each above the axis with
// the nearest conjugate of one below, and made exact pairs; one left without a partner can
// only be real.
void MakeRealOrConjugate(const Polynomial& p, std::vector<WideComplex>& z) {
  std::vector<size_t> upper, lower;
  for (size_t i = 0; i < z.size(); ++i) {
    if (z[i].imag() == 0) continue;
    if (IsRootOnRealAxis(p, z[i].real())) {
      z[i] = z[i].real();
    } else {
      (z[i].imag() > 0 ? upper : lower).push_back(i);
    }
  }
  std::vector<char> takenUpper(upper.size(), 0), takenLower(lower.size(), 0);
  for (size_t pairs = std::min(upper.size(), lower.size()); pairs > 0; --pairs) {
    size_t bestU = 0, bestL = 0;
    Wide distance = -1;
    for (size_t a = 0; a < upper.size(); ++a) {
      if (takenUpper[a]) continue;
      for (size_t b = 0; b < lower.size(); ++b) {
        if (takenLower[b]) continue;
        const Wide d = std::abs(z[upper[a]] - std::conj(z[lower[b]]));
        if (distance < 0 || d < distance) {
          bestU = a;
          bestL = b;
          distance = d;
        }
      }
    }
    takenUpper[bestU] = takenLower[bestL] = 1;
    WideComplex& u = z[upper[bestU]];
    WideComplex& l = z[lower[bestL]];
    const Wide re = (u.real() + l.real()) / 2;
    const Wide im = (u.imag() - l.imag()) / 2;
    u = WideComplex(re, im);
    l = WideComplex(re, -im);
  }
  for (size_t a = 0; a < upper.size(); ++a) {
    if (!takenUpper[a]) z[upper[a]] = z[upper[a]].real();
  }
  for (size_t b = 0; b < lower.size(); ++b) {
    if (!takenLower[b]) z[lower[b]] = z[lower[b]].real();
  }
}

// One part of a root as a double: a part below the root's own precision in a double is 0.
PolynomialRootsOutcome Narrow(Wide part, Wide modulus, double* out) {
  if (part == 0 || std::fabs(part) < modulus * DBL_EPSILON) {
    *out = 0.0;
    return PolynomialRootsOutcome::kFound;
  }
  const double d = static_cast<double>(part);
  if (!(std::fabs(d) <= DBL_MAX)) return PolynomialRootsOutcome::kTooLarge;
  if (std::fabs(d) < DBL_MIN) return PolynomialRootsOutcome::kTooSmall;
  *out = d;
  return PolynomialRootsOutcome::kFound;
}

bool ComesBefore(const std::complex<double>& a, const std::complex<double>& b) {
  return a.real() < b.real() || (a.real() == b.real() && a.imag() < b.imag());
}

}  // namespace

PolynomialRootsOutcome FindPolynomialRoots(const std::vector<double>& c, std::vector<std::complex<double>>& roots) {
  roots.clear();
  size_t last = c.size();
  while (last > 1 && c[last - 1] == 0.0) {
    --last;
    roots.emplace_back(0.0, 0.0);
  }
  Polynomial p;
  for (size_t k = last; k-- > 0;) p.a.push_back(c[k]);
  if (p.Degree() > 0) {
    std::vector<WideComplex> z = StartingPoints(p);
    Iterate(p, z);
    Polish(p, z);
    MakeRealOrConjugate(p, z);
    for (const WideComplex& root : z) {
      const Wide modulus = std::abs(root);
      double re, im;
      PolynomialRootsOutcome outcome = Narrow(root.real(), modulus, &re);
      if (outcome == PolynomialRootsOutcome::kFound) outcome = Narrow(root.imag(), modulus, &im);
      if (outcome != PolynomialRootsOutcome::kFound) return outcome;
      roots.emplace_back(re, im);
    }
  }
  std::stable_sort(roots.begin(), roots.end(), ComesBefore);
  return PolynomialRootsOutcome::kFound;
}
