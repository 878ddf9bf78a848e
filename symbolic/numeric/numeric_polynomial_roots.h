#pragma once
// The roots of a polynomial with numeric coefficients at any scale. The eigenvalues of the
// companion matrix carry an error of the order of the largest root times the rounding, so
// that the roots 1 and 2 of 1e-300 x^3 + x^2 - 3 x + 2, next to its root -1e300, come out as
// 0; here every root is found to the precision its own size allows: the simultaneous
// iteration of Ehrlich and Aberth in long double, started on circles whose radii the Newton
// polygon of the coefficients gives (one circle for each group of roots of one size), with
// the polynomial evaluated in the reciprocal variable outside the unit circle so that no
// power of a large root overflows.
#include <complex>
#include <vector>

enum class PolynomialRootsOutcome {
  kFound,
  kTooLarge,  // a root beyond the largest double
  kTooSmall,  // a root, not zero, below the smallest normal double
};

// The roots of c[0] x^n + c[1] x^(n-1) + ... + c[n] (c[0] not 0, every c finite), in
// increasing order of the real part, then of the imaginary part. A trailing zero coefficient
// is a root exactly 0; a root whose imaginary part is within the rounding of its value is
// real, and the others come in conjugate pairs.
PolynomialRootsOutcome FindPolynomialRoots(const std::vector<double>& c, std::vector<std::complex<double>>& roots);
