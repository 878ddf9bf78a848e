#pragma once
// The coupled linear equations of a program are solved by one rule wherever they are solved:
// in the in-program run (here) and in every generated program (the support sources
// KtSolveLinearEquation.c and .f, the MATLAB program's own solver function, and the closed
// forms of one and two equations the writers write). The rule: Gaussian elimination with
// partial pivoting scaled by each equation's largest coefficient (the first row on ties);
// the equations have no unique solution when a pivot is not above kSingularPivotRatio times
// the largest coefficient of its equation as given. Multiplying an equation by any factor
// does not change the decision, and a matrix that is singular but for rounding ((a/10 + 0.2)
// beside 0.3) is singular. A coefficient that is no finite number is a failure of its own.
#include <cstdint>

inline constexpr double kSingularPivotRatio = 1.0e-14;
// The ratio as the generated programs write it.
inline constexpr char kSingularPivotRatioText[] = "1.0E-14";

enum class CoupledSolveResult : uint8_t { kSolved, kSingular, kNotFinite };

// Solves the n equations whose coefficient rows the row pointers hold (the pointers are
// exchanged and the coefficients destroyed) for x, with b the right-hand side and scale n
// doubles of work space.
CoupledSolveResult SolveCoupledLinearEquations(double** rows, const double* b, double* x, uint32_t n, double* scale);
