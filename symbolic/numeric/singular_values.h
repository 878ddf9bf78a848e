#pragma once
// The singular value decomposition A = U S V^H of a real or complex matrix of doubles, by
// one-sided Jacobi rotations on the matrix scaled exactly by a power of two. The work is in
// long double: the squares and products of entries near 1e300 and 1e-300 stay in its range,
// so neither the large nor the small singular values lose their digits.
#include <complex>
#include <cstdint>
#include <vector>

using SvdScalar = std::complex<long double>;

struct SingularValueDecomposition {
  // k = min(rows, cols) values in ascending order; a value at the rounding level of the
  // computation (the matrix is then of lower rank) is exactly 0.
  std::vector<long double> sigma;
  // rows x k and cols x k, row by row (only when asked): orthonormal columns, column j of U
  // and of V belonging to sigma[j], A V = U S.
  std::vector<SvdScalar> u, v;
  bool finite = true;  // false when an element is not a finite number
};

// a holds rows x cols elements, row by row.
SingularValueDecomposition ComputeSingularValueDecomposition(const std::vector<SvdScalar>& a, uint32_t rows,
                                                             uint32_t cols, bool wantVectors);
