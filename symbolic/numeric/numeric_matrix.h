#pragma once
// Dense numeric containers of the numeric kernels and the linear-algebra routines on them:
// Gaussian elimination with scaled partial pivoting, the rank-revealing least-squares
// elimination and the real eigenvalue problem. All arrays come from the counting allocator;
// the containers are plain values owned by the operation that uses them and destroyed
// explicitly (the destructors only make a forgotten Destroy harmless).
#include <cstdint>

struct DoubleVector {
  double* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;

  DoubleVector() = default;
  DoubleVector(const DoubleVector&) = delete;
  DoubleVector& operator=(const DoubleVector&) = delete;
  ~DoubleVector();
  double& operator[](uint32_t i) { return data[i]; }
  double operator[](uint32_t i) const { return data[i]; }
};

// n equal to the capacity keeps the array (size n); otherwise a new array of exactly n
// doubles replaces it (contents not kept).
void ResizeDoubleVector(DoubleVector& v, uint32_t n);
// Reallocates only when the capacity is below n; otherwise the size becomes n.
void EnsureDoubleVectorSize(DoubleVector& v, uint32_t n);
void DestroyDoubleVector(DoubleVector& v);
void FreeIfNotNull(void* block);

struct NumericMatrix {
  DoubleVector elements;  // rows x columns, row by row
  uint32_t rows = 0;
  uint32_t columns = 0;
  uint32_t rowPointerCapacity = 0;
  double** rowPointers = nullptr;  // exchanged to exchange rows
  double* rowWork = nullptr;       // per-row scale factors of the LU solver
  double* columnWork = nullptr;    // per-column scale factors of the least-squares solver
  uint32_t* columnPermutation = nullptr;
  uint32_t rowWorkCapacity = 0;
  uint32_t columnWorkCapacity = 0;

  NumericMatrix() = default;
  NumericMatrix(const NumericMatrix&) = delete;
  NumericMatrix& operator=(const NumericMatrix&) = delete;
  ~NumericMatrix();
  double& At(uint32_t i, uint32_t j) { return rowPointers[i][j]; }
  double At(uint32_t i, uint32_t j) const { return rowPointers[i][j]; }
};

// Keeps every array whose capacity suffices; returns whether the row pointers were rebuilt
// (their order is then the storage order again).
bool ResizeNumericMatrix(NumericMatrix& m, uint32_t rows, uint32_t columns);
void ClearNumericMatrixHeader(NumericMatrix& m);
void FreeNumericMatrixRowPointers(NumericMatrix& m);
void FreeNumericMatrixColumnWork(NumericMatrix& m);
void DestroyNumericMatrix(NumericMatrix& m);
void ClearNumericMatrix(NumericMatrix& m);
void SetIdentity(NumericMatrix& m);

// Solves the square system m x = b in place (m is destroyed); x is resized to the order.
// 0 success, 1 a zero row (message 728), 2 a zero pivot (message 729).
int SolveNumericMatrixLU(NumericMatrix& m, const DoubleVector& b, DoubleVector& x);
int SolveLinearSystemLU(double** rows, double* x, const double* b, uint32_t n, double* scale);

// Pivot types: 0 none, 1 partial by rows, 2 largest diagonal, 3 complete.
// Scaling types: 0 none, 1 rows, 2 columns, 3 both.
// Solves m x = b (m and b are destroyed) and returns the rank found; unknowns beyond the
// rank are 0. x is resized to the column count.
uint32_t SolveNumericMatrixLeastSquares(NumericMatrix& m, DoubleVector& x, DoubleVector& b, double pivotTolerance,
                                        double scalingTolerance, int pivotType, int scalingType);

// The eigenvalues of the square matrix (destroyed), sorted ascending by real part and then
// imaginary part; the matrix is scaled and balanced by powers of two first, which changes
// no eigenvalue. With vectors, column k of vectorReal + i vectorImaginary is the
// eigenvector of eigenvalue k. False when the QR iteration does not converge. tooSmall (when
// given) tells of an eigenvalue that is not zero to the matrix's precision but lies below
// the normal numbers (it is given as the nearest number, which may be 0).
bool ComputeEigenDecomposition(NumericMatrix& m, DoubleVector& real, DoubleVector& imaginary, bool wantVectors,
                               NumericMatrix* vectorReal, NumericMatrix* vectorImaginary, bool* tooSmall = nullptr);

// Largest |m(i, column)| over the rows.
double MaxAbsInColumn(const NumericMatrix& m, uint32_t column);
// Largest |v(i)| and its first index.
double MaxAbsWithIndex(const double* v, uint32_t n, uint32_t* index);
double SumOfSquares(const double* v, uint32_t n);
