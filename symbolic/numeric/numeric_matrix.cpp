// Dense numeric containers, Gaussian elimination with scaled partial pivoting and the
// rank-revealing least-squares elimination.
#include "symbolic/numeric/numeric_matrix.h"

#include <cmath>
#include <string>
#include <utility>

#include "interpreter/memory/segmented_array.h"
#include "interpreter/messages/print_message.h"

namespace {

double* AllocateDoubles(uint32_t n) { return static_cast<double*>(AllocateMemory(uint64_t{n} * sizeof(double), true)); }

// The number is passed as its decimal text, the message's one argument.
void PrintNumberedMessage(const char* number, uint32_t value) {
  const std::string text = std::to_string(value);
  PrintMessage(number, {text.c_str()});
}

// The per-row and per-column work arrays, grown only when too small.
void EnsureRowWork(NumericMatrix& m) {
  // Capacity only grows; a request that fits keeps the old array and its contents.
  if (m.rowWorkCapacity >= m.rows) return;
  FreeIfNotNull(m.rowWork);
  m.rowWork = AllocateDoubles(m.rows);
  m.rowWorkCapacity = m.rows;
}

void EnsureColumnWork(NumericMatrix& m) {
  if (m.columnWorkCapacity >= m.columns) return;
  // The column scale factors and the permutation share one capacity, so both are freed and
  // allocated together.
  FreeNumericMatrixColumnWork(m);
  m.columnWork = AllocateDoubles(m.columns);
  m.columnPermutation = static_cast<uint32_t*>(AllocateMemory(uint64_t{m.columns} * sizeof(uint32_t), true));
  m.columnWorkCapacity = m.columns;
}

}  // namespace

DoubleVector::~DoubleVector() { DestroyDoubleVector(*this); }

NumericMatrix::~NumericMatrix() { DestroyNumericMatrix(*this); }

void FreeIfNotNull(void* block) {
  if (block) FreeMemory(block);
}

void ResizeDoubleVector(DoubleVector& v, uint32_t n) {
  // An equal capacity keeps the array; any other size, smaller included, is a fresh allocation,
  // and 0 leaves data null.
  if (n == v.capacity) {
    v.size = n;
    return;
  }
  FreeIfNotNull(v.data);
  v.data = n ? AllocateDoubles(n) : nullptr;
  v.size = v.capacity = n;
}

void EnsureDoubleVectorSize(DoubleVector& v, uint32_t n) {
  if (v.capacity < n) {
    ResizeDoubleVector(v, n);
  } else {
    v.size = n;
  }
}

void DestroyDoubleVector(DoubleVector& v) {
  FreeIfNotNull(v.data);
  v.data = nullptr;
  v.size = v.capacity = 0;
}

bool ResizeNumericMatrix(NumericMatrix& m, uint32_t rows, uint32_t columns) {
  // The element count is formed in 64 bits before it is narrowed for the vector.
  const uint64_t count = uint64_t{rows} * columns;
  // A new width moves every row's start, so the pointers must be rebuilt.
  bool rebuild = columns != m.columns;
  if (m.elements.capacity < count) {
    ResizeDoubleVector(m.elements, static_cast<uint32_t>(count));
    rebuild = true;
  } else {
    m.elements.size = static_cast<uint32_t>(count);
  }
  if (m.rowPointerCapacity < rows) {
    FreeNumericMatrixRowPointers(m);
    m.rowPointers = static_cast<double**>(AllocateMemory(uint64_t{rows} * sizeof(double*), true));
    m.rowPointerCapacity = rows;
    rebuild = true;
  }
  // Fewer rows of the same width keep their pointers; more rows need the new ones set.
  if (rows > m.rows) rebuild = true;
  m.rows = rows;
  m.columns = columns;
  // Without a rebuild the pointers keep whatever order earlier row exchanges left them in.
  if (rebuild) {
    for (uint32_t i = 0; i < rows; ++i) m.rowPointers[i] = m.elements.data + uint64_t{i} * columns;
  }
  return rebuild;
}

// Zeroes the header without freeing anything; DestroyNumericMatrix calls it after every array has
// been freed.
void ClearNumericMatrixHeader(NumericMatrix& m) {
  m.elements.data = nullptr;
  m.elements.size = m.elements.capacity = 0;
  m.rows = m.columns = 0;
  m.rowPointerCapacity = 0;
  m.rowPointers = nullptr;
  m.rowWork = m.columnWork = nullptr;
  m.columnPermutation = nullptr;
  m.rowWorkCapacity = m.columnWorkCapacity = 0;
}

void FreeNumericMatrixRowPointers(NumericMatrix& m) {
  FreeIfNotNull(m.rowPointers);
  m.rowPointers = nullptr;
  m.rowPointerCapacity = 0;
}

void FreeNumericMatrixColumnWork(NumericMatrix& m) {
  FreeIfNotNull(m.columnWork);
  FreeIfNotNull(m.columnPermutation);
  m.columnWork = nullptr;
  m.columnPermutation = nullptr;
  m.columnWorkCapacity = 0;
}

void DestroyNumericMatrix(NumericMatrix& m) {
  DestroyDoubleVector(m.elements);
  FreeNumericMatrixRowPointers(m);
  FreeNumericMatrixColumnWork(m);
  FreeIfNotNull(m.rowWork);
  ClearNumericMatrixHeader(m);
}

// Goes through the row pointers, so every row is cleared whatever order earlier exchanges left.
void ClearNumericMatrix(NumericMatrix& m) {
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.columns; ++j) m.rowPointers[i][j] = 0.0;
  }
}

void SetIdentity(NumericMatrix& m) {
  ClearNumericMatrix(m);
  for (uint32_t i = 0; i < m.rows && i < m.columns; ++i) m.rowPointers[i][i] = 1.0;
}

// Gaussian elimination on the row pointers themselves: rows are exchanged by swapping pointers, x
// starts as a copy of b and is eliminated alongside, and back substitution then solves the upper
// triangle. The caller's row-pointer order is changed.
int SolveLinearSystemLU(double** a, double* x, const double* b, uint32_t n, double* scale) {
  for (uint32_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (uint32_t j = 0; j < n; ++j) s = std::fmax(s, std::fabs(a[i][j]));
    // Each row's scale is the inverse of its largest magnitude; a row of zeros cannot be scaled
    // and is reported with its 1-based number.
    if (s == 0.0) {
      PrintNumberedMessage("728", i + 1);
      return 1;
    }
    scale[i] = 1.0 / s;
    x[i] = b[i];
  }
  for (uint32_t k = 0; k + 1 < n; ++k) {
    uint32_t p = k;
    double best = 0.0;
    for (uint32_t r = k; r < n; ++r) {
      // The pivot is chosen by magnitude relative to its row's scale. With rows (10, 1000) and (1,
      // 1), column 0 gives 10/1000 = 0.01 against 1/1 = 1, so the second row wins although 10 is
      // larger.
      const double v = std::fabs(a[r][k]) * scale[r];
      if (v > best) {
        best = v;
        p = r;
      }
    }
    // No nonzero entry left in column k means the matrix is singular; k + 1 is the 1-based step.
    if (best == 0.0) {
      PrintNumberedMessage("729", k + 1);
      return 2;
    }
    std::swap(a[k], a[p]);
    std::swap(x[k], x[p]);
    // The scale moves with its row so it keeps describing the same equation.
    std::swap(scale[k], scale[p]);
    for (uint32_t r = k + 1; r < n; ++r) {
      const double f = a[r][k] / a[k][k];
      if (f == 0.0) continue;
      x[r] -= f * x[k];
      // Entries below the diagonal are left as they are; back substitution reads only the upper
      // triangle.
      for (uint32_t j = k + 1; j < n; ++j) a[r][j] -= f * a[k][j];
    }
  }
  // The elimination loop stops one step short, so the last diagonal entry is checked here.
  if (n > 0 && a[n - 1][n - 1] == 0.0) {
    PrintNumberedMessage("729", n);
    return 2;
  }
  // Counts i down from n - 1 to 0 without the unsigned index wrapping.
  for (uint32_t i = n; i-- > 0;) {
    double sum = x[i];
    for (uint32_t j = i + 1; j < n; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
  return 0;
}

int SolveNumericMatrixLU(NumericMatrix& m, const DoubleVector& b, DoubleVector& x) {
  // The scale array is the matrix's row work array, grown to the order if needed.
  EnsureRowWork(m);
  EnsureDoubleVectorSize(x, m.rows);
  return SolveLinearSystemLU(m.rowPointers, x.data, b.data, m.rows, m.rowWork);
}

uint32_t SolveNumericMatrixLeastSquares(NumericMatrix& m, DoubleVector& x, DoubleVector& b, double pivotTolerance,
                                        double scalingTolerance, int pivotType, int scalingType) {
  // c holds each column's scale (1 unless columns are scaled), p the column order, and counted the
  // number of columns that can still receive a pivot.
  EnsureColumnWork(m);
  EnsureDoubleVectorSize(x, m.columns);
  double** a = m.rowPointers;
  double* c = m.columnWork;
  uint32_t* p = m.columnPermutation;
  uint32_t rows = m.rows;
  uint32_t counted = m.columns;
  for (uint32_t j = 0; j < m.columns; ++j) {
    p[j] = j;
    c[j] = 1.0;
    x[j] = 0.0;
  }

  if (scalingType == 1 || scalingType == 3) {
    // Each row and its right side are divided by the row's largest magnitude. A row not above the
    // scaling tolerance is rotated to the end and rows shrinks; i stays, since the next row now
    // sits there. With four rows and row 1 empty, rows 2 and 3 move up, the empty one becomes row
    // 3 and three rows count.
    for (uint32_t i = 0; i < rows;) {
      double s = 0.0;
      for (uint32_t j = 0; j < m.columns; ++j) s = std::fmax(s, std::fabs(a[i][j]));
      if (s > scalingTolerance) {
        for (uint32_t j = 0; j < m.columns; ++j) a[i][j] /= s;
        b[i] /= s;
        ++i;
        continue;
      }
      // A row with nothing in it moves to the end and no longer counts.
      double* row = a[i];
      const double rhs = b[i];
      for (uint32_t k = i; k + 1 < m.rows; ++k) {
        a[k] = a[k + 1];
        b[k] = b[k + 1];
      }
      a[m.rows - 1] = row;
      b[m.rows - 1] = rhs;
      --rows;
    }
  }

  if (scalingType == 2 || scalingType == 3) {
    // Columns that hold nothing go to the end of the permutation, in their order.
    for (uint32_t j = 0; j < m.columns; ++j) {
      double s = 0.0;
      for (uint32_t i = 0; i < rows; ++i) s = std::fmax(s, std::fabs(a[i][j]));
      // A column at or below the tolerance gets factor 0, which zeroes it in the counted rows.
      c[j] = s > scalingTolerance ? 1.0 / s : 0.0;
      for (uint32_t i = 0; i < rows; ++i) a[i][j] *= c[j];
    }
    // Both passes keep the columns' original order within their group.
    uint32_t front = 0;
    for (uint32_t j = 0; j < m.columns; ++j) {
      if (c[j] != 0.0) p[front++] = j;
    }
    counted = front;
    for (uint32_t j = 0; j < m.columns; ++j) {
      if (c[j] == 0.0) p[front++] = j;
    }
  }

  uint32_t rank = 0;
  while (rank < rows && rank < counted) {
    const uint32_t k = rank;
    uint32_t pivotRow = k;
    uint32_t pivotPos = k;
    double best = -1.0;
    switch (pivotType) {
      case 1:
        // Partial: the largest entry of column p[k] among the remaining rows.
        for (uint32_t i = k; i < rows; ++i) {
          const double v = std::fabs(a[i][p[k]]);
          if (v > best) best = v, pivotRow = i;
        }
        break;
      case 2:
        // Largest diagonal: the chosen row and its matching column position are exchanged
        // together.
        for (uint32_t i = k; i < rows && i < counted; ++i) {
          const double v = std::fabs(a[i][p[i]]);
          if (v > best) best = v, pivotRow = i, pivotPos = i;
        }
        break;
      case 3:
        // Complete: the largest entry over the remaining rows and counted columns.
        for (uint32_t i = k; i < rows; ++i) {
          for (uint32_t j = k; j < counted; ++j) {
            const double v = std::fabs(a[i][p[j]]);
            if (v > best) best = v, pivotRow = i, pivotPos = j;
          }
        }
        break;
      // Without pivoting the current diagonal entry is used as it stands.
      default: best = std::fabs(a[k][p[k]]); break;
    }
    // Elimination touches only the counted columns beyond k and sets the pivot column exactly to 0
    // below the pivot.
    if (best > pivotTolerance) {
      std::swap(a[k], a[pivotRow]);
      std::swap(b[k], b[pivotRow]);
      std::swap(p[k], p[pivotPos]);
      const double pivot = a[k][p[k]];
      for (uint32_t i = k + 1; i < rows; ++i) {
        const double f = a[i][p[k]] / pivot;
        if (f == 0.0) continue;
        a[i][p[k]] = 0.0;
        for (uint32_t j = k + 1; j < counted; ++j) a[i][p[j]] -= f * a[k][p[j]];
        b[i] -= f * b[k];
      }
      ++rank;
      continue;
    }
    if (pivotType == 3) break;  // nothing left above the tolerance anywhere
    // The column has no usable pivot in the rows left: it goes to the end of the counted
    // columns (its unknown becomes one beyond the rank) and the same row tries the next.
    const uint32_t passed = p[k];
    for (uint32_t j = k; j + 1 < counted; ++j) p[j] = p[j + 1];
    p[counted - 1] = passed;
    // Each failed column lowers counted without raising the rank, so the loop always ends.
    --counted;
  }

  // Back substitution for the scaled unknowns y = x / c, unscaled only at the end, so that
  // every product a(i, P(j)) y(P(j)) pairs a scaled column with its scaled unknown.
  for (uint32_t i = rank; i-- > 0;) {
    double sum = b[i];
    for (uint32_t j = i + 1; j < rank; ++j) sum -= a[i][p[j]] * x[p[j]];
    x[p[i]] = sum / a[i][p[i]];
  }
  for (uint32_t j = 0; j < rank; ++j) x[p[j]] *= c[p[j]];
  for (uint32_t j = rank; j < m.columns; ++j) x[p[j]] = 0.0;
  return rank;
}

// Gives 0 for a matrix with no rows.
double MaxAbsInColumn(const NumericMatrix& m, uint32_t column) {
  double s = 0.0;
  for (uint32_t i = 0; i < m.rows; ++i) s = std::fmax(s, std::fabs(m.rowPointers[i][column]));
  return s;
}

double MaxAbsWithIndex(const double* v, uint32_t n, uint32_t* index) {
  // Starting below 0 takes the first element even when it is 0; the strict comparison keeps the
  // first of equal values, and n of 0 gives 0 with index 0.
  double s = -1.0;
  uint32_t at = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (std::fabs(v[i]) > s) s = std::fabs(v[i]), at = i;
  }
  if (index) *index = at;
  return n ? s : 0.0;
}

// Gives 0 for n of 0; the squares are summed as they are, without rescaling.
double SumOfSquares(const double* v, uint32_t n) {
  double s = 0.0;
  for (uint32_t i = 0; i < n; ++i) s += v[i] * v[i];
  return s;
}
