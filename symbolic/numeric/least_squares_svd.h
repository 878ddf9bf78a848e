#pragma once
// The least-squares solution of smallest norm of a linear system A x = b of any shape, by
// the singular value decomposition of A (one-sided Jacobi rotations, which keep the small
// singular values accurate; the normal equations would square the condition number).
#include <cstdint>
#include <vector>

struct LeastSquaresSolution {
  std::vector<double> x;      // cols values: the x of least norm among those of least residual
  uint32_t rank = 0;          // singular values counted as non-zero
  double residualNorm = 0.0;  // |A x - b|
  double rightNorm = 0.0;     // |b|, the scale the residual is judged by
  bool finite = true;         // false when a value overflowed (x is then empty)
};

// a holds rows x cols values, row by row; b holds rows values. The rank is judged with every
// row and column scaled by a power of two to a largest element near 1: a singular value of
// that matrix counts as zero below max(rows, cols) x machine epsilon x the largest one.
LeastSquaresSolution SolveMinimumNormLeastSquares(const std::vector<double>& a, uint32_t rows, uint32_t cols,
                                                  const std::vector<double>& b);
