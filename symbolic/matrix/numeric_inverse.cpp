#include "symbolic/matrix/numeric_inverse.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

using Real = long double;

// The elimination P R A C = L U, with R and C diagonal powers of two that bring the largest
// element of every row and then of every column near 1: exact, and they keep the pivots
// chosen by size from being chosen by the units of the rows.
//
// A pivot is rounding left over from an exact zero when it is no larger than the rounding of
// the terms it was formed from, (|L| |U|)(k, k) times the order times the precision of the
// elements (they carry no more digits than a double, so a matrix that is singular once they
// are rounded, a singular matrix of integers times 1e100 say, is singular). The test does not
// depend on how rows and columns are scaled, where a test of the pivot against the largest
// element does: rows of very different scales can leave a well-conditioned matrix with
// pivots far below its largest element.
struct Factored {
  uint32_t n = 0;
  std::vector<Real> lu;          // L below the diagonal (unit diagonal), U on and above it
  std::vector<uint32_t> order;   // row k of L U is row order[k] of R A C
  std::vector<int> rowScale;     // R = diag(2^rowScale)
  std::vector<int> columnScale;  // C = diag(2^columnScale)
  bool odd = false;              // an odd number of row exchanges
  bool singular = false;
  Real leastPivotShare = 1;      // the smallest |U(k, k)| / (|L| |U|)(k, k)

  Real& At(uint32_t i, uint32_t j) { return lu[size_t{i} * n + j]; }
  Real At(uint32_t i, uint32_t j) const { return lu[size_t{i} * n + j]; }
};

// A pivot whose share of the terms it was formed from is at most this (times the order) is
// rounding; one whose share is below kUnreliableShare has lost most of its digits to
// cancellation, and with them the inverse and the solutions (the warning 003).
constexpr Real kRoundingShare = 2 * DBL_EPSILON;
constexpr Real kUnreliableShare = 1e4L * DBL_EPSILON;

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
  // (|L| |U|)(i, j) so far: the sizes of the terms that element (i, j) is formed from. A
  // size needs no more digits than a double; one that underflows only makes an element look
  // less like rounding.
  std::vector<double> terms(size_t{n} * n), pivotRow(n);
  for (size_t i = 0; i < terms.size(); ++i) terms[i] = static_cast<double>(std::fabs(f.lu[i]));
  auto termsAt = [&terms, n](uint32_t i, uint32_t j) -> double& { return terms[size_t{i} * n + j]; };
  const Real rounding = kRoundingShare * n;
  for (uint32_t k = 0; k < n; ++k) {
    // The largest candidate that is not rounding; those that are are zeros.
    uint32_t pivot = n;
    for (uint32_t i = k; i < n; ++i) {
      const Real size = std::fabs(f.At(i, k));
      if (size <= rounding * termsAt(i, k)) {
        f.At(i, k) = 0;
        continue;
      }
      if (pivot == n || size > std::fabs(f.At(pivot, k))) pivot = i;
    }
    if (pivot == n) {
      f.singular = true;
      return f;
    }
    if (pivot != k) {
      for (uint32_t j = 0; j < n; ++j) {
        std::swap(f.At(k, j), f.At(pivot, j));
        std::swap(termsAt(k, j), termsAt(pivot, j));
      }
      std::swap(f.order[k], f.order[pivot]);
      f.odd = !f.odd;
    }
    const Real diagonal = f.At(k, k);
    f.leastPivotShare = std::min(f.leastPivotShare, std::fabs(diagonal) / termsAt(k, k));
    for (uint32_t j = k + 1; j < n; ++j) pivotRow[j] = static_cast<double>(std::fabs(f.At(k, j)));
    for (uint32_t i = k + 1; i < n; ++i) {
      const Real factor = f.At(i, k) / diagonal;
      f.At(i, k) = factor;
      if (factor == 0) continue;
      const double size = static_cast<double>(std::fabs(factor));
      for (uint32_t j = k + 1; j < n; ++j) {
        f.At(i, j) -= factor * f.At(k, j);
        termsAt(i, j) += size * pivotRow[j];
      }
    }
  }
  return f;
}

// A sum no larger than the precision of the elements times the terms it was formed from is
// what is left of an exact zero: made one, the structural and cancelling zeros of an exact
// matrix come out as zeros (and no rounding is taken for a number too small to represent).
Real SnappedSum(Real sum, Real magnitude) { return std::fabs(sum) <= DBL_EPSILON * magnitude ? 0 : sum; }

// Overwrites b (in the matrix's row order) with the solution x of A x = b: L U y = P R b by
// substitution, then x = C y.
void SolveFactored(const Factored& f, std::vector<Real>& b, std::vector<Real>& y) {
  const uint32_t n = f.n;
  y.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t row = f.order[k];
    Real sum = std::ldexp(b[row], f.rowScale[row]);
    Real magnitude = std::fabs(sum);
    for (uint32_t i = 0; i < k; ++i) {
      const Real term = f.At(k, i) * y[i];
      sum -= term;
      magnitude += std::fabs(term);
    }
    y[k] = SnappedSum(sum, magnitude);
  }
  for (uint32_t k = n; k-- > 0;) {
    Real sum = y[k];
    Real magnitude = std::fabs(sum);
    for (uint32_t i = k + 1; i < n; ++i) {
      const Real term = f.At(k, i) * y[i];
      sum -= term;
      magnitude += std::fabs(term);
    }
    y[k] = SnappedSum(sum, magnitude) / f.At(k, k);
  }
  for (uint32_t i = 0; i < n; ++i) b[i] = std::ldexp(y[i], f.columnScale[i]);
}

// The solution of A x = b with its residual taken back through the factors: the pivots are
// chosen by size, and an unknown that only a row of small pivots fixes (3e188 a3 = 2 in a
// row whose a3 also stands beside numbers near 1 elsewhere) is otherwise only the rounding
// of those other rows. The residual is formed in long double from the elements themselves,
// and one at the rounding of its own terms is an exact 0, so an exact solution stays as it
// is.
void SolveRefined(const Factored& f, const Symbol& a, std::vector<Real>& b, std::vector<Real>& work) {
  const uint32_t n = f.n;
  const std::vector<Real> right(b);
  SolveFactored(f, b, work);
  std::vector<Real> residual(n);
  constexpr int kSteps = 3;
  for (int step = 0; step < kSteps; ++step) {
    bool any = false;
    for (uint32_t i = 0; i < n; ++i) {
      Real sum = right[i];
      Real magnitude = std::fabs(sum);
      for (uint32_t j = 0; j < n; ++j) {
        const Real term = Real(CellNumber(a, i, j)) * b[j];
        sum -= term;
        magnitude += std::fabs(term);
      }
      residual[i] = SnappedSum(sum, magnitude);
      any = any || residual[i] != 0;
    }
    if (!any) return;
    SolveFactored(f, residual, work);
    bool changed = false;
    for (uint32_t i = 0; i < n; ++i) {
      const Real updated = b[i] + residual[i];
      changed = changed || updated != b[i];
      b[i] = updated;
    }
    if (!changed) return;
  }
}

enum class Range { kFits, kTooLarge, kTooSmall };

// The nearest double; a value that is not zero must be a normal number, since a smaller one
// keeps too few digits to be the number the user asked for.
Range ToDouble(Real value, double* out) {
  *out = 0.0;
  if (value == 0) return Range::kFits;
  if (!(std::fabs(value) <= static_cast<Real>(DBL_MAX))) return Range::kTooLarge;
  const double d = static_cast<double>(value);
  if (!std::isfinite(d)) return Range::kTooLarge;
  if (std::fabs(d) < DBL_MIN) return Range::kTooSmall;
  *out = d;
  return Range::kFits;
}

// 606 or 373 with what it is; false for a value that fits.
bool ReportRange(Range range, const char* what) {
  if (range == Range::kFits) return false;
  PrintMessage(range == Range::kTooLarge ? "606" : "373", {what});
  return true;
}

ExprNode* NumberCell(double value) { return value == 0.0 ? GetZeroNode() : NewNumberNode(value); }

// The inverse of the factored matrix, column by column.
std::vector<Real> InverseOf(const Factored& f, const Symbol& m) {
  const uint32_t n = f.n;
  std::vector<Real> inverse(size_t{n} * n), column(n), work;
  for (uint32_t j = 0; j < n; ++j) {
    column.assign(n, 0);
    column[j] = 1;
    SolveRefined(f, m, column, work);
    for (uint32_t i = 0; i < n; ++i) inverse[size_t{i} * n + j] = column[i];
  }
  return inverse;
}

// A pivot that lost most of its digits to cancellation leaves the determinant and with it the
// inverse and the solutions with too few digits to trust.
void WarnWhenUnreliable(const Factored& f) {
  if (f.leastPivotShare < kUnreliableShare * f.n) PrintMessage("003");
}

}  // namespace

bool IsNumericMatrix(const Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    if (!IsZeroCell(cell) && !(IsNumberExpression(cell) && std::isfinite(cell->Number()))) return false;
  }
  return true;
}

Symbol* InvertNumericMatrix(const Symbol& m) {
  const Factored f = Factor(m);
  const uint32_t n = f.n;
  if (f.singular) {
    PrintMessage("216");
    return nullptr;
  }
  const std::vector<Real> inverse = InverseOf(f, m);
  Symbol* result = NewMatrix(n, n);
  result->name = m.name;
  for (uint64_t i = 0; i < uint64_t{n} * n; ++i) {
    double value = 0.0;
    if (ReportRange(ToDouble(inverse[i], &value), "An element of the inverse")) return nullptr;
    result->value.cells[i] = NumberCell(value);
  }
  WarnWhenUnreliable(f);
  return result;
}

ExprNode* NumericMatrixDeterminant(const Symbol& m) {
  const Factored f = Factor(m);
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
  // |fraction| lies in [1/2, 1): the determinant lies in [2^(exponent-1), 2^exponent).
  Range range = Range::kFits;
  double value = 0.0;
  if (exponent > DBL_MAX_EXP) {
    range = Range::kTooLarge;
  } else if (exponent < DBL_MIN_EXP) {
    range = Range::kTooSmall;
  } else {
    range = ToDouble(std::ldexp(fraction, static_cast<int>(exponent)), &value);
  }
  if (ReportRange(range, "The determinant")) return nullptr;
  return NumberCell(value);
}

Symbol* SolveNumericSystem(const Symbol& a, const Symbol& b, const Symbol* unknowns) {
  const Factored f = Factor(a);
  const uint32_t n = f.n;
  if (f.singular) {
    PrintMessage("216");
    return nullptr;
  }
  Symbol* result = NewMatrix(b.rows, b.cols);
  std::vector<Real> column(n), work;
  for (uint32_t k = 0; k < b.cols; ++k) {
    for (uint32_t i = 0; i < n; ++i) column[i] = CellNumber(b, i, k);
    SolveRefined(f, a, column, work);
    for (uint32_t i = 0; i < n; ++i) {
      double value = 0.0;
      const Range range = ToDouble(column[i], &value);
      if (range != Range::kFits) {
        const Symbol* unknown = unknowns && i < CountMatrixCells(*unknowns) ? GetMatrixCellSymbol(*unknowns, i) : nullptr;
        const std::string name = unknown ? GetSymbolName(*unknown) : FormatMatrixElementName(b, uint64_t{i} * b.cols + k);
        PrintMessage(range == Range::kTooLarge ? "374" : "375", {name.c_str()});
        return nullptr;
      }
      result->value.cells[uint64_t{i} * b.cols + k] = NumberCell(value);
    }
  }
  WarnWhenUnreliable(f);
  return result;
}
