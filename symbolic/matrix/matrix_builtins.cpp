// The matrix built-in functions.
#include "symbolic/matrix/matrix_builtins.h"

#include "mechanics/vectors/vector_products.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/assignment/assign.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/numeric/numeric_matrix.h"
#include "symbolic/numeric/singular_values.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/polynomial_roots.h"

namespace {

// Zero cells map to the node from GetZeroNode rather than to a copy, so a zero stays recognisable
// to IsZeroCell in the result.
ExprNode* CopyCell(const ExprNode* cell) { return IsZeroCell(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first; }

// A single number means a number node with nothing after it in the list; an expression such as 2*x
// starts with a number node but has a next node, so it is refused.
bool IsSingleNumber(const ExprNode* cell) { return IsZeroCell(cell) || (IsNumberNode(cell) && !cell->next); }

double NumberOf(const ExprNode* cell) { return IsZeroCell(cell) ? 0.0 : cell->Number(); }

// A number with an optional imaginary part as an expression (zero parts left out).
ExprNode* ComplexNumber(double re, double im) {
  // Zero parts are left out: (0, 0) gives the zero node, (2, 0) the number 2, (0, 3) gives 3 times
  // the imaginary unit, and (2, -1) gives 2 + (-1)*i.
  ExprNode* cell = re == 0.0 ? nullptr : NewNumberNode(re);
  if (im != 0.0) {
    ExprNode* imaginary = MultiplyExpressions(NewNumberNode(im), NewImaginaryUnitOfNumbersNode());
    cell = cell ? AddExpressions(cell, imaginary, '+', false) : imaginary;
  }
  return cell ? cell : GetZeroNode();
}

// An existing name must be a matrix (message 228 otherwise).
bool NameTakesMatrix(const char* name) {
  // A name not yet defined is accepted here; only an existing symbol of another kind is refused.
  const Symbol* s = FindSymbol(name, false, false);
  if (!s || s->kind == kKindMatrix) return true;
  PrintMessage("228", {name});
  return false;
}

// A name that is to receive a matrix result: everything that would refuse the assignment
// is asked before anything is computed or announced.
bool AcceptableName(const char* name, const char* function) {
  // A null name means no result was asked for under that name, so there is nothing to refuse.
  if (!name) return true;
  if (!CheckNewIdentifier(name, kMaxAssignedNameLength, 'M', true, true)) {
    PrintMessage("180", {name, function});
    return false;
  }
  if (!NameTakesMatrix(name)) return false;
  // A name that already exists has passed the kind check; only a new one is also put to
  // CheckNotReservedName, and it is accepted when that call returns false.
  return FindSymbol(name, false, false) || !CheckNotReservedName(name);
}

bool AssignNamedMatrix(const char* name, Symbol* value) {
  // The kind is checked again right before the assignment, and the symbol is bound through a
  // matrix reference node to value.
  if (!NameTakesMatrix(name)) return false;
  return AssignToName(name, NewMatrixReferenceNode(value), kTypeMatrix, 0) != nullptr;
}

// Every element as a number, the values the session holds substituted first (numeric
// values, and the Input values of constants in the unit system) as EvaluateToNumber
// substitutes them; quietly.
bool EvaluateToNumbers(const Symbol& m, NumericMatrix& numeric) {
  // Messages stay silent for the whole scan, so a failed substitution prints nothing and only the
  // false return reports it.
  QuietMessagesScope quiet;
  ResizeNumericMatrix(numeric, m.rows, m.cols);
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.cols; ++j) {
      const ExprNode* cell = GetMatrixElement(m, i, j);
      // Cells that are already number expressions are read as they stand; only the others go
      // through substitution of the session's values and simplification.
      if (!IsZeroCell(cell) && !IsNumberExpression(cell)) {
        ExprNode* value = SubstituteSymbolValues(cell, SubstitutionMode::kNumericOrComplex, nullptr, nullptr);
        cell = value ? SimplifyByKind(value, kTypeScalar) : nullptr;
        if (!cell || !(IsZeroCell(cell) || IsNumberExpression(cell))) return false;
      }
      const double value = IsZeroCell(cell) ? 0.0 : cell->Number();
      // An infinite or NaN element fails the whole matrix, so the numeric kernels only ever see
      // finite doubles.
      if (!std::isfinite(value)) return false;
      numeric.At(i, j) = value;
    }
  }
  return true;
}

bool HoldsImaginaryUnit(const ExprNode* list) {
  // The expression is a flat infix list, with groups as open and close nodes, so this walk finds
  // the unit inside parentheses too.
  for (const ExprNode* p = list; p; p = p->next) {
    if (IsImaginaryUnitNode(p)) return true;
  }
  return false;
}

// The conjugate of an element: the imaginary unit's sign turned (its other names are taken
// as real, as everywhere the transpose stood for the conjugate transpose).
ExprNode* ConjugateOf(const ExprNode* cell) {
  // Cells without the imaginary unit are copied unchanged; they are taken as real.
  if (IsZeroCell(cell) || !HoldsImaginaryUnit(cell)) return CopyCell(cell);
  std::vector<Symbol*> unit{GetImaginaryUnitSymbol()};
  std::vector<ExprNode*> turned{MultiplyInfixExpressionByNumber(NewImaginaryUnitNode(), -1.0)};
  // The conjugate is formed by replacing every occurrence of the imaginary unit with -1 times it,
  // so 3+2*i becomes 3+2*(-1*i).
  return SubstituteListedSymbols(cell, unit, turned);
}

// The value of a list of numbers and the imaginary unit joined by sums, products, groups and
// whole powers (the simplifier keeps complex numbers in such forms as 2*(1.5+i)); false for
// anything else.
class ComplexReader {
 public:
  // The reader walks the flat node list once, front to back; node_ is the next node to consume,
  // and a reader is used for one Read only.
  explicit ComplexReader(const ExprNode* list) : node_(list) {}
  // Read succeeds only when the grammar consumed every node; a trailing minus or any other token
  // leaves node_ non-null and gives false.
  bool Read(SvdScalar* value) { return Sum(value) && node_ == nullptr; }

 private:
  // Only plus joins terms: a list with a minus node fails here and the caller falls back to
  // substitution and simplification.
  bool Sum(SvdScalar* value) {
    if (!Product(value)) return false;
    while (node_ && node_->kind == kNodePlus) {
      node_ = node_->next;
      SvdScalar term;
      if (!Product(&term)) return false;
      *value += term;
    }
    return true;
  }
  bool Product(SvdScalar* value) {
    if (!Power(value)) return false;
    while (node_ && node_->kind == kNodeTimes) {
      node_ = node_->next;
      SvdScalar factor;
      if (!Power(&factor)) return false;
      *value *= factor;
    }
    return true;
  }
  bool Power(SvdScalar* value) {
    if (!Primary(value)) return false;
    // A primary without a following power node is returned as it is.
    if (!node_ || node_->kind != kNodePower) return true;
    node_ = node_->next;
    // The exponent must be a plain number node; a symbolic exponent fails the read.
    if (!node_ || !IsNumberNode(node_)) return false;
    const double exponent = node_->Number();
    node_ = node_->next;
    // Exponents that are whole and no larger than 64 in size are done by repeated multiplication;
    // others are accepted only for a positive real base, through pow.
    if (exponent != std::floor(exponent) || std::fabs(exponent) > 64) {
      // A positive real number to any power is a real number.
      if (value->imag() != 0 || value->real() <= 0) return false;
      *value = std::pow(value->real(), static_cast<long double>(exponent));
      return true;
    }
    SvdScalar result = 1;
    // Exponent 0 leaves result at 1; for -2 the base is squared and then inverted, so (1+i)^-2 is
    // 1/(2i) = -0.5i.
    for (int k = 0; k < static_cast<int>(std::fabs(exponent)); ++k) result *= *value;
    *value = exponent < 0 ? SvdScalar(1) / result : result;
    return true;
  }
  bool Primary(SvdScalar* value) {
    if (!node_) return false;
    // Example: 2*(1.5+i) reads 2, then the group 1.5+i, giving 3 + 2i.
    if (IsNumberNode(node_)) {
      *value = node_->Number();
    } else if (IsImaginaryUnitNode(node_)) {
      *value = SvdScalar(0, 1);
    } else if (node_->kind == kNodeOpen) {
      node_ = node_->next;
      // A group must be closed by its own close node, which the common step below consumes.
      if (!Sum(value) || !node_ || node_->kind != kNodeClose) return false;
    } else {
      return false;
    }
    node_ = node_->next;
    return true;
  }

  // Position in the list being read; null once every node has been consumed.
  const ExprNode* node_;
};

// Every element as a real or complex number, the values the session holds substituted as
// for the eigenvalues; false when one is no number.
bool EvaluateToComplexNumbers(const Symbol& m, std::vector<SvdScalar>& numbers) {
  QuietMessagesScope quiet;
  // The vector is filled in row-major order, index i*cols+j, so zero cells skipped below stay at
  // 0.
  numbers.assign(CountMatrixCells(m), SvdScalar(0));
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.cols; ++j) {
      const ExprNode* cell = GetMatrixElement(m, i, j);
      if (IsZeroCell(cell)) continue;
      SvdScalar z;
      // The element is first read as it stands; only if that fails are the session's values
      // substituted and the result simplified and read again.
      if (!ComplexReader(cell).Read(&z)) {
        ExprNode* value = SubstituteSymbolValues(cell, SubstitutionMode::kNumericOrComplex, nullptr, nullptr);
        cell = value ? SimplifyByKind(value, kTypeScalar) : nullptr;
        if (!cell) return false;
        // An element that simplifies to zero keeps the 0 already stored.
        if (IsZeroCell(cell)) continue;
        if (!ComplexReader(cell).Read(&z)) return false;
      }
      // A part beyond DBL_MAX may still be finite in SvdScalar's own type, but it would not fit
      // the double it is stored as, so it is refused here.
      if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || std::fabs(z.real()) > DBL_MAX ||
          std::fabs(z.imag()) > DBL_MAX) {
        return false;
      }
      // The elements are doubles, as the other kernels take them.
      numbers[uint64_t{i} * m.cols + j] = SvdScalar(static_cast<double>(z.real()), static_cast<double>(z.imag()));
    }
  }
  return true;
}

// An eigenvalue beyond the largest number (the matrix's own entries are finite) is refused
// with message 606, never shown as a result.
bool ReportNonFiniteEigenvalues(const DoubleVector& re, const DoubleVector& im) {
  // Only the first non-finite eigenvalue is reported, and the caller then returns null.
  for (uint32_t i = 0; i < re.size; ++i) {
    if (std::isfinite(re[i]) && std::isfinite(im[i])) continue;
    PrintMessage("606", {"An eigenvalue"});
    return true;
  }
  return false;
}

}  // namespace

bool CopyNumbersToDoubleVector(const Symbol& m, DoubleVector& v) {
  // Cells are read in storage order; the count is narrowed to uint32_t for the vector's size.
  const uint64_t n = CountMatrixCells(m);
  EnsureDoubleVectorSize(v, static_cast<uint32_t>(n));
  for (uint64_t i = 0; i < n; ++i) {
    // The scan stops at the first cell that is not a single number, leaving the entries before it
    // already written.
    if (!IsSingleNumber(m.value.cells[i])) return false;
    v[static_cast<uint32_t>(i)] = NumberOf(m.value.cells[i]);
  }
  return true;
}

bool SymbolToNumericMatrix(const Symbol& m, NumericMatrix& out) {
  // Nothing is printed here; CopyToNumericMatrixChecked is the form that reports a non-number.
  ResizeNumericMatrix(out, m.rows, m.cols);
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.cols; ++j) {
      const ExprNode* cell = GetMatrixElement(m, i, j);
      if (!IsSingleNumber(cell)) return false;
      out.At(i, j) = NumberOf(cell);
    }
  }
  return true;
}

bool CopyToNumericMatrixChecked(const Symbol& m, NumericMatrix& out) {
  // ReportNonNumberMatrix prints its message and returns true on a matrix holding a non-number, so
  // the copy that follows is reached only for all-number matrices.
  if (ReportNonNumberMatrix(m)) return false;
  return SymbolToNumericMatrix(m, out);
}

Symbol* ComputeMatrixEigenvalues(Symbol& m, bool wantVectors, const char* caller) {
  // Message 231 covers a non-matrix, a non-square or empty matrix, and one with a non-scalar
  // element.
  if (m.kind != kKindMatrix || m.rows != m.cols || m.rows == 0 || ReportNonScalarMatrix(m, caller, caller)) {
    PrintMessage("231", {caller});
    return nullptr;
  }
  // Elements are simplified in place first, so the all-number test and the 2 x 2 formula see
  // simplified cells.
  if (!SimplifyMatrixElements(m, 0, true)) return nullptr;
  const uint32_t n = m.rows;
  // A 1 x 1 matrix has its element as the only eigenvalue; the cell pointer is moved into the
  // result and m's cell becomes the eigenvector 1.
  if (n == 1) {
    Symbol* values = NewMatrix(1, 1);
    values->value.cells[0] = m.value.cells[0];
    m.value.cells[0] = NewNumberNode(1.0);
    return values;
  }
  bool allNumbers = true;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) allNumbers = allNumbers && IsSingleNumber(m.value.cells[i]);
  // A 2 x 2 with symbols has eigenvalues that are the roots of x^2 - (a+d)x + (ad - bc); for [a,
  // 0; 0, b] the trace is a+b and the determinant ab, giving the roots a and b. Eigenvectors are
  // not formed on this path.
  if (n == 2 && !wantVectors && !allNumbers) {
    const ExprNode* a = m.value.cells[0];
    const ExprNode* b = m.value.cells[1];
    const ExprNode* c = m.value.cells[2];
    const ExprNode* d = m.value.cells[3];
    ExprNode* trace = AddExpressions(CopyCell(a), CopyCell(d), '+', false);
    ExprNode* minusTrace = EvaluateAndSimplify(MultiplyInfixExpressionByNumber(trace, -1.0));
    ExprNode* det = EvaluateAndSimplify(AddExpressions(MultiplyExpressions(CopyCell(a), CopyCell(d)),
                                                       MultiplyExpressions(CopyCell(b), CopyCell(c)), '-', false));
    // A failed simplification of either coefficient ends the computation.
    if (!minusTrace || !det) return nullptr;
    ExprNode* one = NewNumberNode(1.0);
    return SolveQuadraticPolynomial(one, minusTrace, det, caller);
  }
  NumericMatrix numeric;
  // Everything else goes through the numeric kernel, which needs every element as a finite real
  // number after substitution.
  if (!EvaluateToNumbers(m, numeric)) {
    // The iteration works in real numbers: a matrix of complex numbers is refused as such,
    // not as one without numbers.
    std::vector<SvdScalar> complexNumbers;
    PrintMessage(EvaluateToComplexNumbers(m, complexNumbers) ? "934" : "234", {caller});
    return nullptr;
  }
  DoubleVector re, im;
  NumericMatrix vr, vi;
  bool tooSmall = false;
  // The kernel's failure is message 233; tooSmall reports a result below the range of doubles,
  // which is refused after the overflow check.
  if (!ComputeEigenDecomposition(numeric, re, im, wantVectors, &vr, &vi, &tooSmall)) {
    PrintMessage("233");
    return nullptr;
  }
  if (ReportNonFiniteEigenvalues(re, im)) return nullptr;
  if (tooSmall) {
    PrintMessage("373", {"An eigenvalue"});
    return nullptr;
  }
  // With vectors the matrix's own cells are overwritten, column by column, by the eigenvectors as
  // re + im*i.
  if (wantVectors) {
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) m.value.cells[uint64_t{i} * n + j] = ComplexNumber(vr.At(i, j), vi.At(i, j));
    }
  }
  // The eigenvalues come back as an n x 1 column of real or complex numbers.
  return MakeColumnFromDoubleVectors(re, &im);
}

Symbol* GetEigenvalues(const char* name, const char* matrixText, const char* valuesName, const char* vectorsName) {
  char kind = 0;
  // The matrix text is evaluated on a copy, so the source symbol is not changed by the
  // computation.
  ExprNode* value = EvaluateExpressionCopy(matrixText, true, &kind, 0, ReportMode::kFull);
  // Only a value that is a single node referring to a matrix is taken directly; anything else is
  // tried as a dyadic.
  Symbol* source = value && !value->next ? GetMatrixSymbolOfNode(value) : nullptr;
  FrameObject* frame = nullptr;
  const bool dyadic = !source && value && (kind == kTypeDyadic || GetExpressionType(value) == kTypeDyadic);
  if (dyadic) {
    // A dyadic is analysed through its components in the one frame it is written in.
    bool isZero = false, isUnit = false;
    source = GetMatrixSymbolOfNode(GetDyadicMatrixAndFrame(value, &isZero, &isUnit, &frame));
    // Without a frame there is no basis to build vectors from, so the eigenvectors are dropped
    // after message 339 and only the eigenvalues go on.
    if (source && vectorsName && !frame) {
      PrintMessage("339", {matrixText});
      vectorsName = nullptr;
    }
  }
  if (!source) {
    PrintMessage("180", {matrixText, name});
    return nullptr;
  }
  // Both result names are checked before anything is computed, so a refused name leaves the
  // session untouched.
  if (!AcceptableName(valuesName, name) || !AcceptableName(vectorsName, name)) return nullptr;
  Symbol* m = CopyMatrix(*source);
  Symbol* values = ComputeMatrixEigenvalues(*m, vectorsName != nullptr, name);
  // The values are simplified before either assignment; the same values are returned, while a copy
  // is what gets assigned.
  if (!values || !SimplifyMatrixElements(*values, 0, true)) return nullptr;
  if (vectorsName && !SimplifyMatrixElements(*m, 0, true)) return nullptr;
  if (valuesName && !AssignNamedMatrix(valuesName, CopyMatrix(*values))) return nullptr;
  if (vectorsName) {
    if (!NameTakesMatrix(vectorsName)) return nullptr;
    if (dyadic) {
      // Column k of the eigenvector matrix becomes the vector sum of m(i,k) times basis i.
      Symbol* vectors = NewMatrix(1, 3);
      for (uint32_t k = 0; k < 3; ++k) {
        ExprNode* v = MakeVectorFromComponents(*frame, GetMatrixElement(*m, 0, k), GetMatrixElement(*m, 1, k),
                                               GetMatrixElement(*m, 2, k));
        if (!v) return nullptr;
        vectors->value.cells[k] = v;
      }
      m = vectors;
      PrintMessage("886", {vectorsName});
    } else if (valuesName) {
      // With both names the eigenvectors are stored one per row (message 885); with only the
      // vectors name they stay one per column (886).
      TransposeMatrix(*m);
      PrintMessage("885", {vectorsName});
    } else {
      PrintMessage("886", {vectorsName});
    }
    if (!AssignNamedMatrix(vectorsName, m)) return nullptr;
  }
  return values;
}

namespace {

// A singular value beyond the range of the numbers is refused (606, 373), as the other
// results of the matrix kernels are; one that is exactly 0 is a 0.
bool ReportSingularValuesOutOfRange(const std::vector<long double>& sigma) {
  // All overflow is reported before any underflow, so a matrix with both gets message 606.
  for (const long double s : sigma) {
    if (s > DBL_MAX) {
      PrintMessage("606", {"A singular value"});
      return true;
    }
  }
  for (const long double s : sigma) {
    // A value of exactly 0 passes; only a nonzero value below DBL_MIN is refused with 373.
    if (s != 0 && s < DBL_MIN) {
      PrintMessage("373", {"A singular value"});
      return true;
    }
  }
  return false;
}

Symbol* FromSvdVectors(const std::vector<SvdScalar>& values, uint32_t rows, uint32_t cols) {
  Symbol* result = NewMatrix(rows, cols);
  // Values are laid out row-major, rows x cols, as the decomposition returns them.
  for (uint64_t i = 0; i < uint64_t{rows} * cols; ++i) {
    const double re = static_cast<double>(values[i].real());
    const double im = static_cast<double>(values[i].imag());
    // The parts of a unit vector that the rotations leave at the rounding level of long
    // double are not shown as digits of a double.
    result->value.cells[i] = ComplexNumber(std::fabs(re) < 1e-30 ? 0.0 : re, std::fabs(im) < 1e-30 ? 0.0 : im);
  }
  return result;
}

// The singular values of a matrix of symbols: the square roots of the eigenvalues of its
// Gram matrix.
Symbol* SymbolicSingularValues(const Symbol& source, const char* name) {
  // A null Gram matrix, from a failed conjugate or product, ends the computation.
  Symbol* gram = GetGramMatrix(source);
  if (!gram) return nullptr;
  Symbol* values = ComputeMatrixEigenvalues(*gram, false, name);
  if (!values) return nullptr;
  for (uint64_t i = 0; i < CountMatrixCells(*values); ++i) {
    ExprNode*& cell = values->value.cells[i];
    // Zero eigenvalues stay zero cells; only the others are raised to the power 0.5.
    if (IsZeroCell(cell)) continue;
    cell = RaiseToNumericPower(cell, 0.5, false);
  }
  return SimplifyMatrixElements(*values, 0, true) ? values : nullptr;
}

}  // namespace

Symbol* GetSingularValues(const char* name, const char* matrixText, const char* leftName, const char* rightName) {
  Symbol* source = EvaluateMatrixText(matrixText);
  if (!source) return nullptr;
  const uint32_t rows = source->rows, cols = source->cols;
  // Singular vectors are formed only when both names are given; a single name is ignored and only
  // the values are returned.
  const bool named = leftName && rightName;
  if (named) {
    if (!AcceptableName(leftName, name) || !AcceptableName(rightName, name)) return nullptr;
    // The kinds are checked once more, after both names passed AcceptableName.
    if (!NameTakesMatrix(leftName) || !NameTakesMatrix(rightName)) return nullptr;
  }
  // The working copy is simplified, but the symbolic fallback below starts again from the
  // unsimplified source.
  Symbol* evaluated = CopyMatrix(*source);
  if (!SimplifyMatrixElements(*evaluated, 0, true)) return nullptr;
  std::vector<SvdScalar> numbers;
  // A matrix with symbols falls back to the symbolic route only when no vectors are wanted;
  // vectors need numbers, so that case is message 234.
  if (!EvaluateToComplexNumbers(*evaluated, numbers)) {
    if (!named) return SymbolicSingularValues(*source, name);
    PrintMessage("234", {name});
    return nullptr;
  }
  const SingularValueDecomposition svd = ComputeSingularValueDecomposition(numbers, rows, cols, named);
  if (!svd.finite) {
    PrintMessage("234", {name});
    return nullptr;
  }
  if (ReportSingularValuesOutOfRange(svd.sigma)) return nullptr;
  // The number of singular values sets the column count of both vector matrices, u as rows x k and
  // v as cols x k.
  const uint32_t k = static_cast<uint32_t>(svd.sigma.size());
  if (named) {
    Symbol* u = FromSvdVectors(svd.u, rows, k);
    Symbol* v = FromSvdVectors(svd.v, cols, k);
    // The left vectors are assigned before the right; a refusal of the second leaves the first
    // already assigned.
    if (!AssignNamedMatrix(leftName, u) || !AssignNamedMatrix(rightName, v)) return nullptr;
  }
  DoubleVector sigma;
  ResizeDoubleVector(sigma, k);
  // The long double values are narrowed to doubles; the range check above keeps each within the
  // double range.
  for (uint32_t i = 0; i < k; ++i) sigma[i] = static_cast<double>(svd.sigma[i]);
  return MakeColumnFromDoubleVectors(sigma, nullptr);
}

namespace {


// |z|^2 of an element: a complex number by its parts; an expression with the imaginary unit
// times its conjugate; otherwise its square.
ExprNode* SquaredMagnitude(const ExprNode* cell) {
  SvdScalar z;
  // Example: 3+4i reads as a number and gives 25; a square that overflows, or a nonzero one below
  // DBL_MIN, falls through to the symbolic forms.
  if (ComplexReader(cell).Read(&z)) {
    const double square = static_cast<double>(std::norm(z));
    if (std::isfinite(square) && (square >= DBL_MIN || square == 0.0)) return NewNumberNode(square);
  }
  // An element without the imaginary unit is taken as real, so x gives x*x.
  if (!HoldsImaginaryUnit(cell)) return MultiplyExpressions(CopyCell(cell), CopyCell(cell));
  ExprNode* conjugate = ConjugateOf(cell);
  if (!conjugate) return nullptr;
  // Multiplied out, the products of the unit with itself become real numbers.
  return ExpandExpression(MultiplyExpressions(CopyCell(cell), conjugate), 1, 2, nullptr, false);
}

}  // namespace

ExprNode* GetVectorNorm(const Symbol& m, const char* name, bool squared) {
  // Anything other than a single row or single column is message 585.
  if (!(m.rows == 1 || m.cols == 1)) {
    PrintMessage("585", {name});
    return nullptr;
  }
  // A true result from CheckScalarElements refuses the matrix with message 586.
  if (CheckScalarElements(m, false)) {
    PrintMessage("586", {name});
    return nullptr;
  }
  ExprNode* sum = nullptr;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    // Zero cells add nothing to the sum and are skipped.
    if (IsZeroCell(cell)) continue;
    ExprNode* square = SquaredMagnitude(cell);
    if (!square) return nullptr;
    sum = sum ? AddExpressions(sum, square, '+', false) : square;
  }
  // A vector of only zero cells has norm 0, returned without simplification.
  if (!sum) return GetZeroNode();
  sum = EvaluateAndSimplify(sum);
  // A failed simplification gives null; the squared form stops before the square root.
  if (!sum || squared) return sum;
  return EvaluateAndSimplify(RaiseToNumericPower(sum, 0.5, false));
}

ExprNode* GetTrace(const Symbol& m) {
  ExprNode* sum = nullptr;
  // Only the first min(rows, columns) diagonal cells are summed: a 2 x 3 matrix adds (1,1) and
  // (2,2).
  for (uint32_t i = 0; i < GetMinDimension(m); ++i) {
    const ExprNode* cell = GetMatrixElement(m, i, i);
    if (IsZeroCell(cell)) continue;
    // Each term is a copy, so the sum shares no nodes with the matrix.
    sum = sum ? AddExpressions(sum, CopyCell(cell), '+', false) : CopyCell(cell);
  }
  return sum ? sum : GetZeroNode();
}

uint32_t GetMinDimension(const Symbol& m) { return m.rows < m.cols ? m.rows : m.cols; }

Symbol* MultiplyByTransposeSmaller(const Symbol& m, const Symbol& transpose) {
  // The product is taken in the order that gives the smaller square: for a 3 x 2 matrix, transpose
  // (2 x 3) times m gives 2 x 2.
  return m.rows > m.cols ? MultiplyMatrices(transpose, m) : MultiplyMatrices(m, transpose);
}

Symbol* GetGramMatrix(const Symbol& m) {
  // The conjugate transpose: for complex elements the plain one would give M M^T, whose
  // eigenvalues are not the squares of the singular values.
  Symbol* transpose = CopyMatrix(m);
  // Only cells holding the imaginary unit are conjugated; the others keep their copied values.
  for (uint64_t i = 0; i < CountMatrixCells(*transpose); ++i) {
    ExprNode*& cell = transpose->value.cells[i];
    if (IsZeroCell(cell) || !HoldsImaginaryUnit(cell)) continue;
    cell = ConjugateOf(cell);
    if (!cell) return nullptr;
  }
  // Conjugation comes before transposing; together they give the conjugate transpose of m.
  TransposeMatrix(*transpose);
  Symbol* gram = MultiplyByTransposeSmaller(m, *transpose);
  if (gram && !SimplifyMatrixElements(*gram, 0, true)) return nullptr;
  return gram;
}

Symbol* MakeColumnFromTexts(uint32_t n, const char* const* texts, char expectedKind) {
  // More than 100 texts give null without a message.
  if (n > 100) return nullptr;
  Symbol* column = NewMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) {
    char kind = 0;
    ExprNode* value = EvaluateExpressionCopy(texts[i], true, &kind, expectedKind, ReportMode::kFull);
    if (!value) return nullptr;
    // A value that is zero is stored as the zero node, so later zero tests see IsZeroCell.
    column->value.cells[i] = IsZeroExpression(value) ? GetZeroNode() : value;
  }
  return column;
}

Symbol* MakeColumnFromArgumentTexts(uint32_t n, const char* arguments, char expectedKind) {
  std::vector<const char*> texts;
  // Each text starts just past the previous one's terminating NUL; the caller must supply at least
  // n texts in the list.
  for (const char* p = arguments; texts.size() < n; p += std::strlen(p) + 1) texts.push_back(p);
  return MakeColumnFromTexts(n, texts.data(), expectedKind);
}

bool ParseElementIndices(const Symbol* matrix, const char* command, const char* text, uint32_t* row,
                         uint32_t* column, int form) {
  // A form outside 1 to 4 is an internal misuse, reported with message 549.
  if (form < 1 || form > 4) {
    PrintMessage("549", {"ParseElementIndices"});
    return false;
  }
  // The last ']' must be the final character of the text; any trailing text is message 225.
  const char* close = std::strrchr(text, ']');
  const std::string reference = std::string(command) + "[" + text;
  if (!close || close[1] != '\0') {
    PrintMessage("225", {reference.c_str()});
    return false;
  }
  std::vector<std::string> parts(1);
  int depth = 0;
  // Commas split indices only at depth 0, so "f(1,2),3" gives the two parts "f(1,2)" and "3"; the
  // final ']' is outside the scanned range.
  for (const char* p = text; p < close; ++p) {
    if (*p == '(' || *p == '[') ++depth;
    if (*p == ')' || *p == ']') --depth;
    if (*p == ',' && depth == 0) {
      parts.emplace_back();
      continue;
    }
    parts.back() += *p;
  }
  // Form 1 needs exactly one part and form 2 exactly two; forms 3 and 4 take one or two.
  const size_t wanted = form == 1 ? 1 : form == 2 ? 2 : 0;
  if (parts.size() > 2 || (wanted && parts.size() != wanted)) {
    PrintMessage("225", {reference.c_str()});
    return false;
  }
  // The column starts at 1, so a single index leaves column 1 unless the row-vector swap below
  // moves it.
  unsigned long indices[2] = {0, 1};
  for (size_t i = 0; i < parts.size(); ++i) {
    {
      QuietMessagesScope quiet;
      // The index is parsed quietly; a result of 0 marks failure and is reported as 225 with the
      // whole reference.
      indices[i] = ParseMatrixIndexArgument(parts[i].c_str());
    }
    if (indices[i] == 0) {
      PrintMessage("225", {reference.c_str()});
      return false;
    }
  }
  *row = static_cast<uint32_t>(indices[0]);
  *column = static_cast<uint32_t>(indices[1]);
  if (!matrix) return true;
  // A single index needs a matrix that passes CheckMatrixDimensionality with dimension 1; on a 1 x
  // n row it names the column, so "x[3]" becomes row 1, column 3.
  if (parts.size() == 1) {
    if (CheckMatrixDimensionality(*matrix, command, 1, nullptr, nullptr)) return false;
    if (matrix->rows == 1 && matrix->cols != 1) {
      *column = *row;
      *row = 1;
    }
  }
  // Form 4 skips the range check, so the indices may lie outside the matrix.
  if (form == 4) return true;
  const std::string rowText = std::to_string(*row), columnText = std::to_string(*column);
  return !CheckIndexInRange(*matrix, command, *row, *column, rowText.c_str(), columnText.c_str());
}

ExprNode* GetMatrixElementFromText(const char* text) {
  // Texts of 298 characters or more are message 244.
  if (std::strlen(text) >= 298) {
    PrintMessage("244", {text});
    return nullptr;
  }
  const char* open = std::strchr(text, '[');
  // The name before '[' must be non-empty and at most 80 characters; anything else is no element
  // reference, null without a message.
  if (!open || open == text || open - text > 80) return nullptr;
  const std::string name(text, open);
  const Symbol* matrix = FindSymbol(name.c_str(), false, false);
  if (!matrix || matrix->kind != kKindMatrix) return nullptr;
  uint32_t row = 0, column = 0;
  if (!ParseElementIndices(matrix, name.c_str(), open + 1, &row, &column, 3)) return nullptr;
  // The parsed indices count from 1 and the element access from 0, hence the subtraction.
  return CopyCell(GetMatrixElement(*matrix, row - 1, column - 1));
}

int ParseWholeNumberRanges(const char* text, long* values, unsigned n, bool fillSingle) {
  // Slots not written by the text keep kUnsetRange.
  for (unsigned i = 0; i < n; ++i) values[i] = kUnsetRange;
  std::string copy(text);
  char* p = copy.data();
  // Slots 0 and 1 hold the first range i:j, slots 2 and 3 the second k:l; a comma moves to slot 2.
  unsigned slot = 0;
  int count = 0;
  while (*p) {
    char* end = p;
    while (*end && *end != ':' && *end != ',') ++end;
    // More values than n slots is message 117.
    if (slot >= n) {
      PrintMessage("117", {text});
      return -1;
    }
    long value = 0;
    bool read = false;
    {
      QuietMessagesScope quiet;
      // An empty piece, as in "1,,2" or ":3", fails the read and is message 117.
      read = end != p && ParseWholeNumber(p, end, &value, false);
    }
    if (!read) {
      PrintMessage("117", {text});
      return -1;
    }
    values[slot] = value;
    ++count;
    const char delimiter = *end;
    // rest points at the delimiter within the caller's original text, for the message.
    const char* rest = text + (end - copy.data());
    if (delimiter == ':') {
      // A second colon within one range, at slot 1 or 3, is message 150.
      if (slot == 1 || slot == 3) {
        PrintMessage("150", {text, rest});
        return -1;
      }
      ++slot;
    } else if (delimiter == ',') {
      // A comma is accepted only within the first range and when a second range has slots;
      // otherwise it is message 119.
      if (slot > 1 || n < 3) {
        PrintMessage("119", {text, rest});
        return -1;
      }
      // With fillSingle a lone first index becomes the range i:i: "2,5:7" with n 4 gives 2, 2, 5,
      // 7 and a count of 3.
      if (slot == 0 && fillSingle) values[1] = values[0];
      slot = 2;
    } else {
      // At the end a lone value likewise fills the rest of its range; a trailing delimiter instead
      // ends the loop with the next slot unset.
      if (fillSingle && (slot == 0 || slot == 2) && slot + 1 < n) values[slot + 1] = values[slot];
      break;
    }
    p = end + 1;
  }
  return count;
}

void FlattenToColumn(Symbol& m) {
  // Vectors and 1 x 1 matrices are left as they are.
  if (m.rows <= 1 || m.cols <= 1) return;
  // Only the dimensions change; the cells stay in row-major order, so a 2 x 3 becomes 6 x 1 read
  // row by row.
  m.rows *= m.cols;
  m.cols = 1;
}

namespace {

// "[x + y = 3, x - y = 1]": a matrix literal whose elements are equations. Each element
// "left = right" (or "left := right") becomes "(left)-(right)", so that the literal scans as
// the matrix of what must be 0. Any other text comes back as it was.
std::string RewriteEquationElements(const char* text) {
  std::string t = SkipBlanks(text);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Only text that is one bracketed literal whose '[' closes at the very end is considered.
  if (t.size() < 2 || t.front() != '[' || FindClosingBracket(t.data(), '[') != t.data() + t.size() - 1) return t;
  std::string out = "[";
  bool rewritten = false;
  size_t begin = 1;
  int depth = 0;
  // The literal's own brackets are outside depth: scanning starts after the '[' and the final ']'
  // is handled as the end.
  for (size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    const bool end = i == t.size() - 1;
    // Elements end at a top-level ',' or ';' or at the closing ']'; the separator is kept in the
    // output.
    if (!end && (depth != 0 || (c != ',' && c != ';'))) continue;
    std::string element = t.substr(begin, i - begin);
    int level = 0;
    size_t equals = std::string::npos;
    // Only the first '=' outside nested brackets counts, so a nested row such as "[a=1, b=2]" is
    // kept whole.
    for (size_t j = 0; j < element.size() && equals == std::string::npos; ++j) {
      if (element[j] == '(' || element[j] == '[' || element[j] == '{') ++level;
      if (element[j] == ')' || element[j] == ']' || element[j] == '}') --level;
      if (element[j] == '=' && level == 0) equals = j;
    }
    // An element with '=' at its start or its end is left unchanged.
    if (equals != std::string::npos && equals > 0 && equals + 1 < element.size()) {
      std::string left = element.substr(0, equals);
      // "x := 1" drops the ':' so the left side is "x ", giving "(x )-( 1)".
      if (left.back() == ':') left.pop_back();
      element = "(" + left + ")-(" + element.substr(equals + 1) + ")";
      rewritten = true;
    }
    out += element;
    out += end ? ']' : c;
    begin = i + 1;
  }
  // Text with no element rewritten comes back as the trimmed literal.
  return rewritten ? out : t;
}

}  // namespace

Symbol* ParseEquationText(const char* command, const char* text, bool* colonEqual, bool flatten) {
  if (colonEqual) *colonEqual = false;
  // A rewritten literal has every '=' inside parentheses, so the split below finds none at the top
  // level.
  std::string left = RewriteEquationElements(text);
  std::string right;
  int depth = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    const char c = left[i];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c != '=' || depth != 0) continue;
    // A top-level '=' at the very start or end is not split on; the whole text is then evaluated
    // as one side.
    if (i == 0 || i + 1 >= left.size()) break;
    right = left.substr(i + 1);
    left.resize(i);
    if (!left.empty() && left.back() == ':') {
      left.pop_back();
      if (colonEqual) *colonEqual = true;
    }
    break;
  }
  // A result that is a single matrix reference is used directly; a scalar is wrapped into a 1 x 1
  // matrix; any other kind is message 185.
  auto evaluate = [command](const std::string& side) -> Symbol* {
    char kind = 0;
    ExprNode* value = EvaluateExpressionCopy(side.c_str(), true, &kind, 0, ReportMode::kFull);
    if (!value) return nullptr;
    if (Symbol* m = value->next ? nullptr : GetMatrixSymbolOfNode(value)) return m;
    if (GetExpressionType(value) != kTypeScalar) {
      PrintMessage("185", {command});
      return nullptr;
    }
    Symbol* single = NewMatrix(1, 1);
    single->value.cells[0] = IsZeroExpression(value) ? GetZeroNode() : value;
    return single;
  };
  Symbol* equations = evaluate(left);
  if (!equations) return nullptr;
  // A right side of exactly "0" is not evaluated, as subtracting it would change nothing.
  if (!right.empty() && right != "0") {
    Symbol* rhs = evaluate(right);
    // The right side is subtracted element by element, so the two sides must combine under
    // CombineMatricesElementwise.
    if (!rhs || !CombineMatricesElementwise(*equations, *rhs, '-')) return nullptr;
    if (!SimplifyMatrixElements(*equations, 0, true)) return nullptr;
  }
  if (flatten) FlattenToColumn(*equations);
  return equations;
}

Symbol* ParseEquationsKeepingUnknowns(const char* command, const char* text, bool* colonEqual, const Symbol* keep) {
  // The scope lasts for the whole call, and the result is always flattened into one column.
  KeepUnsubstitutedScope scope(keep);
  return ParseEquationText(command, text, colonEqual, true);
}
