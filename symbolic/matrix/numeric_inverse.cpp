#include "symbolic/matrix/numeric_inverse.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

using Real = long double;

// A pivot this small, in rows and columns scaled to a largest element near 1, is rounding
// left over from an exact zero.
constexpr Real kSingularPivot = 16 * LDBL_EPSILON;

// The elimination P R A C = L U, with R and C diagonal powers of two that bring the largest
// element of every row and then of every column near 1 (exact, and they keep a badly scaled
// matrix from looking singular).
struct Factored {
  uint32_t n = 0;
  std::vector<Real> lu;          // L below the diagonal (unit diagonal), U on and above it
  std::vector<uint32_t> order;   // row k of L U is row order[k] of R A C
  std::vector<int> rowScale;     // R = diag(2^rowScale)
  std::vector<int> columnScale;  // C = diag(2^columnScale)
  bool odd = false;              // an odd number of row exchanges
  bool singular = false;

  Real& At(uint32_t i, uint32_t j) { return lu[size_t{i} * n + j]; }
};

double CellNumber(const Symbol& m, uint32_t i, uint32_t j) {
  const ExprNode* cell = GetMatrixElement(m, i, j);
  return IsZeroCell(cell) ? 0.0 : cell->Number();
}

// The exponent that scales the largest magnitude to between 1 and 2 (0 for none).
int ScaleFor(Real largest) { return largest > 0 ? -std::ilogb(largest) : 0; }

Factored Factor(const Symbol& m) {
  Factored f;
  const uint32_t n = f.n = m.rows;
  f.lu.resize(size_t{n} * n);
  f.order.resize(n);
  f.rowScale.assign(n, 0);
  f.columnScale.assign(n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    Real largest = 0;
    for (uint32_t j = 0; j < n; ++j) largest = std::max(largest, std::fabs(f.At(i, j) = CellNumber(m, i, j)));
    f.rowScale[i] = ScaleFor(largest);
    for (uint32_t j = 0; j < n; ++j) f.At(i, j) = std::ldexp(f.At(i, j), f.rowScale[i]);
  }
  for (uint32_t j = 0; j < n; ++j) {
    Real largest = 0;
    for (uint32_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(f.At(i, j)));
    f.columnScale[j] = ScaleFor(largest);
    for (uint32_t i = 0; i < n; ++i) f.At(i, j) = std::ldexp(f.At(i, j), f.columnScale[j]);
  }
  for (uint32_t i = 0; i < n; ++i) f.order[i] = i;
  const Real tolerance = kSingularPivot * n;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t pivot = k;
    for (uint32_t i = k + 1; i < n; ++i) {
      if (std::fabs(f.At(i, k)) > std::fabs(f.At(pivot, k))) pivot = i;
    }
    if (std::fabs(f.At(pivot, k)) <= tolerance) {
      f.singular = true;
      return f;
    }
    if (pivot != k) {
      for (uint32_t j = 0; j < n; ++j) std::swap(f.At(k, j), f.At(pivot, j));
      std::swap(f.order[k], f.order[pivot]);
      f.odd = !f.odd;
    }
    const Real diagonal = f.At(k, k);
    for (uint32_t i = k + 1; i < n; ++i) {
      const Real factor = f.At(i, k) / diagonal;
      f.At(i, k) = factor;
      if (factor == 0) continue;
      for (uint32_t j = k + 1; j < n; ++j) f.At(i, j) -= factor * f.At(k, j);
    }
  }
  return f;
}

ExprNode* NumberCell(double value) { return value == 0.0 ? GetZeroNode() : NewNumberNode(value); }

// The nearest double, or false when the value is beyond the largest one.
bool ToDouble(Real value, double* out) {
  if (!(std::fabs(value) <= static_cast<Real>(DBL_MAX))) return false;
  *out = static_cast<double>(value);
  return std::isfinite(*out);
}

}  // namespace

bool IsNumericMatrix(const Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    if (!IsZeroCell(cell) && !IsNumberExpression(cell)) return false;
  }
  return true;
}

Symbol* InvertNumericMatrix(const Symbol& m) {
  Factored f = Factor(m);
  const uint32_t n = f.n;
  if (f.singular) {
    PrintMessage("216");
    return nullptr;
  }
  // Column j of (R A C)^-1 solves L U x = P e_j; then A^-1 = C (R A C)^-1 R.
  std::vector<Real> inverse(size_t{n} * n);
  std::vector<Real> x(n);
  for (uint32_t j = 0; j < n; ++j) {
    for (uint32_t k = 0; k < n; ++k) {
      Real sum = f.order[k] == j ? 1 : 0;
      for (uint32_t i = 0; i < k; ++i) sum -= f.At(k, i) * x[i];
      x[k] = sum;
    }
    for (uint32_t k = n; k-- > 0;) {
      Real sum = x[k];
      for (uint32_t i = k + 1; i < n; ++i) sum -= f.At(k, i) * x[i];
      x[k] = sum / f.At(k, k);
    }
    for (uint32_t i = 0; i < n; ++i) inverse[size_t{i} * n + j] = std::ldexp(x[i], f.columnScale[i] + f.rowScale[j]);
  }
  // The digits of the inverse are good to about its condition number times the working
  // precision; beyond the digits shown the matrix is singular for every practical purpose.
  Real normA = 0, normInverse = 0;
  for (uint32_t i = 0; i < n; ++i) {
    Real rowA = 0, rowInverse = 0;
    for (uint32_t j = 0; j < n; ++j) {
      rowA += std::fabs(static_cast<Real>(CellNumber(m, i, j)));
      rowInverse += std::fabs(inverse[size_t{i} * n + j]);
    }
    normA = std::max(normA, rowA);
    normInverse = std::max(normInverse, rowInverse);
  }
  Symbol* result = NewMatrix(n, n);
  result->name = m.name;
  for (uint64_t i = 0; i < uint64_t{n} * n; ++i) {
    double value = 0.0;
    if (!ToDouble(inverse[i], &value)) {
      PrintMessage("606", {"An element of the inverse"});
      return nullptr;
    }
    result->value.cells[i] = NumberCell(value);
  }
  if (normA * normInverse * n * LDBL_EPSILON > 1e-7L) PrintMessage("003");
  return result;
}

ExprNode* NumericMatrixDeterminant(const Symbol& m) {
  Factored f = Factor(m);
  if (f.singular) return GetZeroNode();
  // The product is kept as a fraction and a binary exponent: the determinant of a large
  // matrix of large numbers passes the range of the numbers long before its value does.
  Real fraction = f.odd ? -1 : 1;
  long exponent = 0;
  for (uint32_t k = 0; k < f.n; ++k) {
    int e = 0;
    fraction = std::frexp(fraction * f.At(k, k), &e);
    exponent += e - f.rowScale[k] - f.columnScale[k];
  }
  // |fraction| is at least 1/2, so an exponent past the double range is past it for good.
  double value = 0.0;
  const bool inRange = exponent <= DBL_MAX_EXP && (exponent < DBL_MIN_EXP - DBL_MANT_DIG ||
                                                   ToDouble(std::ldexp(fraction, static_cast<int>(exponent)), &value));
  if (!inRange) {
    PrintMessage("606", {"The determinant"});
    return nullptr;
  }
  return NumberCell(value);
}
