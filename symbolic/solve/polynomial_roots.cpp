// Roots of polynomials.
#include "symbolic/solve/polynomial_roots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/numeric/numeric_polynomial_roots.h"

namespace {

ExprNode* Copy(const ExprNode* cell) { return IsZeroCell(cell) ? NewNumberNode(0.0) : CopyExpression(cell, nullptr).first; }

ExprNode* Simplified(ExprNode* list) {
  if (!list) return nullptr;
  list = EvaluateAndSimplify(list);
  if (list && IsZeroExpression(list)) return GetZeroNode();
  return list;
}

ExprNode* NumberOrComplex(double re, double im) {
  if (im == 0) return NewNumberNode(re);
  ExprNode* imaginary = MultiplyExpressions(NewNumberNode(im), NewImaginaryUnitOfNumbersNode());
  return re == 0 ? imaginary : AddExpressions(NewNumberNode(re), imaginary, '+', false);
}

// A root part as a double: one below the root's own precision in a double is 0; one beyond
// the largest double, or one that is not zero below the normal numbers, is refused (no
// number can hold it).
PolynomialRootsOutcome NarrowRootPart(long double part, long double modulus, double* out) {
  if (std::fabs(part) < modulus * DBL_EPSILON) part = 0;
  const double d = static_cast<double>(part);
  if (!(std::fabs(d) <= DBL_MAX)) return PolynomialRootsOutcome::kTooLarge;
  if (part != 0 && std::fabs(d) < DBL_MIN) return PolynomialRootsOutcome::kTooSmall;
  *out = d;
  return PolynomialRootsOutcome::kFound;
}

// Numbers a, b, c: the root of larger magnitude from q = -(b + sign(b) sqrt(D)) / 2 and the
// other as c / q, so that neither is formed by cancellation (the textbook formula loses
// every digit of the small root of x^2 + 1e8 x + 1). The root with -D first, as below. The
// work is in long double, whose range holds b * b and 4 a c and roots such as -1e320 of
// 1e-320 x^2 + x + 1, which are then refused rather than given as infinite.
Symbol* SolveNumericQuadratic(double da, double db, double dc, PolynomialRootsOutcome* outcome) {
  long double a = da, b = db, c = dc;
  if (a < 0) {  // the same order as for the symbolic form: the leading coefficient made positive
    a = -a;
    b = -b;
    c = -c;
  }
  *outcome = PolynomialRootsOutcome::kFound;
  Symbol* roots = NewMatrix(2, 1);
  const long double d = b * b - 4 * a * c;
  if (d < 0) {
    double re = 0.0, im = 0.0;
    const long double real = -b / (2 * a), imaginary = std::sqrt(-d) / (2 * a);
    const long double modulus = std::hypot(real, imaginary);
    if ((*outcome = NarrowRootPart(real, modulus, &re)) != PolynomialRootsOutcome::kFound) return nullptr;
    if ((*outcome = NarrowRootPart(imaginary, modulus, &im)) != PolynomialRootsOutcome::kFound) return nullptr;
    roots->value.cells[0] = NumberOrComplex(re, -im);
    roots->value.cells[1] = NumberOrComplex(re, im);
    return roots;
  }
  const long double root = std::sqrt(d);
  const long double q = -0.5L * (b + (b < 0 ? -root : root));
  long double minus = 0;  // (-b - sqrt D) / 2a
  long double plus = 0;   // (-b + sqrt D) / 2a
  if (q != 0) {
    minus = b < 0 ? c / q : q / a;
    plus = b < 0 ? q / a : c / q;
  }
  double values[2] = {0.0, 0.0};
  if ((*outcome = NarrowRootPart(minus, std::fabs(minus), &values[0])) != PolynomialRootsOutcome::kFound) return nullptr;
  if ((*outcome = NarrowRootPart(plus, std::fabs(plus), &values[1])) != PolynomialRootsOutcome::kFound) return nullptr;
  roots->value.cells[0] = NewNumberNode(values[0]);
  roots->value.cells[1] = NewNumberNode(values[1]);
  return roots;
}

bool IsSingleNumber(const ExprNode* x) { return IsZeroCell(x) || (IsNumberNode(x) && !x->next); }

double NumberOf(const ExprNode* x) { return IsZeroCell(x) ? 0.0 : x->Number(); }

// Every coefficient as a number (the values of constants substituted), quietly; false when
// one has no numeric value.
bool NumericCoefficients(const std::vector<ExprNode*>& c, std::vector<double>& numbers) {
  QuietMessagesScope quiet;
  numbers.clear();
  for (const ExprNode* cell : c) {
    const double v = IsSingleNumber(cell) ? NumberOf(cell) : EvaluateToConstantNumber(cell, nullptr);
    if (v == kNotANumberMarker || v == kNoValueMarker || !std::isfinite(v)) return false;
    numbers.push_back(v);
  }
  return true;
}

// The numeric roots, or null after message 367 or 368 for a root that no number can hold.
bool NumericRoots(const std::vector<double>& c, const char* command, std::vector<ExprNode*>& roots) {
  std::vector<std::complex<double>> found;
  const PolynomialRootsOutcome outcome = FindPolynomialRoots(c, found);
  if (outcome != PolynomialRootsOutcome::kFound) {
    const std::string what = std::string("A root of  ") + command;
    PrintMessage(outcome == PolynomialRootsOutcome::kTooLarge ? "367" : "368", {what.c_str()});
    return false;
  }
  for (const std::complex<double>& r : found) roots.push_back(NumberOrComplex(r.real(), r.imag()));
  return true;
}

// The roots of symbolic coefficients: closed forms, the companion matrix above degree 2.
bool SymbolicRoots(const std::vector<ExprNode*>& c, const char* command, std::vector<ExprNode*>& roots) {
  const uint32_t n = static_cast<uint32_t>(c.size() - 1);
  if (n == 1 && IsSingleNumber(c[0]) && IsSingleNumber(c[1])) {
    double value = 0.0;
    const PolynomialRootsOutcome outcome =
        NarrowRootPart(-static_cast<long double>(NumberOf(c[1])) / NumberOf(c[0]), 0, &value);
    if (outcome != PolynomialRootsOutcome::kFound) {
      const std::string what = std::string("A root of  ") + command;
      PrintMessage(outcome == PolynomialRootsOutcome::kTooLarge ? "367" : "368", {what.c_str()});
      return false;
    }
    roots.push_back(value == 0.0 ? GetZeroNode() : NewNumberNode(value));
    return true;
  }
  if (n == 1) {
    ExprNode* root = SolveLinearPolynomial(c[0], c[1]);
    if (!root) return false;
    roots.push_back(root);
    return true;
  }
  if (n == 2) {
    Symbol* pair = SolveQuadraticPolynomial(c[0], c[1], c[2], command);
    if (!pair) return false;
    roots.insert(roots.end(), pair->value.cells, pair->value.cells + 2);
    return true;
  }
  Symbol* companion = MakeZeroMatrix(n, n);
  for (uint32_t j = 0; j < n; ++j) {
    if (IsZeroCell(c[j + 1])) continue;
    ExprNode* q = Simplified(MultiplyInfixExpressionByNumber(DivideExpressions(Copy(c[j + 1]), Copy(c[0])), -1.0));
    if (!q) return false;
    companion->value.cells[j] = q;
  }
  for (uint32_t i = 1; i < n; ++i) companion->value.cells[uint64_t{i} * n + i - 1] = NewNumberNode(1.0);
  Symbol* values = ComputeMatrixEigenvalues(*companion, false, command);
  if (!values) return false;
  roots.insert(roots.end(), values->value.cells, values->value.cells + n);
  return true;
}

}  // namespace

ExprNode* SolveLinearPolynomial(const ExprNode* c0, const ExprNode* c1) {
  if (IsZeroCell(c0)) return nullptr;
  if (IsZeroCell(c1)) return GetZeroNode();
  return Simplified(MultiplyInfixExpressionByNumber(DivideExpressions(Copy(c1), Copy(c0)), -1.0));
}

Symbol* SolveQuadraticPolynomial(const ExprNode* a, const ExprNode* b, const ExprNode* c, const char* command) {
  if (IsZeroCell(a)) return nullptr;
  if (IsSingleNumber(a) && IsSingleNumber(b) && IsSingleNumber(c)) {
    PolynomialRootsOutcome outcome = PolynomialRootsOutcome::kFound;
    Symbol* roots = SolveNumericQuadratic(NumberOf(a), NumberOf(b), NumberOf(c), &outcome);
    if (!roots) {
      const std::string what = std::string("A root of  ") + command;
      PrintMessage(outcome == PolynomialRootsOutcome::kTooLarge ? "367" : "368", {what.c_str()});
    }
    return roots;
  }
  double sign = 1.0;
  if (IsNumberNode(a) && !a->next && a->Number() < 0) sign = -1.0;
  auto take = [sign](const ExprNode* x) {
    ExprNode* copy = Copy(x);
    return sign < 0 ? MultiplyInfixExpressionByNumber(copy, -1.0) : copy;
  };
  Symbol* roots = NewMatrix(2, 1);
  if (IsZeroCell(b)) {
    // -c/a under the root: (-c/a)^0.5 and its negative.
    ExprNode* ratio = MultiplyInfixExpressionByNumber(DivideExpressions(take(c), take(a)), -1.0);
    ExprNode* root = Simplified(RaiseToNumericPower(ratio, 0.5, false));
    if (!root) return nullptr;
    roots->value.cells[0] = Simplified(MultiplyInfixExpressionByNumber(CopyExpression(root, nullptr).first, -1.0));
    roots->value.cells[1] = root;
  } else {
    ExprNode* bb = RaiseToNumericPower(take(b), 2.0, false);
    ExprNode* ac = MultiplyInfixExpressionByNumber(MultiplyExpressions(take(a), take(c)), -4.0);
    ExprNode* d = Simplified(RaiseToNumericPower(AddExpressions(bb, ac, '+', false), 0.5, false));
    if (!d) return nullptr;
    for (int k = 0; k < 2; ++k) {
      ExprNode* minusB = MultiplyInfixExpressionByNumber(take(b), -1.0);
      ExprNode* top = AddExpressions(minusB, CopyExpression(d, nullptr).first, k == 0 ? '-' : '+', false);
      ExprNode* root = Simplified(DivideExpressions(top, MultiplyInfixExpressionByNumber(take(a), 2.0)));
      if (!root) return nullptr;
      roots->value.cells[k] = root;
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (!roots->value.cells[k]) return nullptr;
  }
  return roots;
}

Symbol* PolynomialRoots(Symbol& coefficients, const char* command, const char* variable) {
  if (ReportNonScalarMatrix(coefficients, command, command)) return nullptr;
  if (!SimplifyMatrixElements(coefficients, 0, true)) return nullptr;
  const uint64_t total = CountMatrixCells(coefficients);
  uint64_t first = 0;
  while (first < total && IsZeroCell(coefficients.value.cells[first])) ++first;
  const uint64_t count = total - first;
  if (count < 2 && total >= 2) {
    // Enough coefficients were given, but every one before the constant is zero.
    if (variable) {
      PrintMessage("925", {command, variable});
    } else {
      PrintMessage("926", {command});
    }
    return nullptr;
  }
  if (count < 2) {
    if (variable) {
      PrintMessage("822", {command, variable});
    } else {
      PrintMessage("823", {command});
    }
    return nullptr;
  }
  const std::string degree = std::to_string(count - 1);
  if (first > 0) {
    if (variable) {
      PrintMessage("824", {command, degree.c_str(), variable});
    } else {
      PrintMessage("825", {command, degree.c_str()});
    }
  }
  std::vector<ExprNode*> c(coefficients.value.cells + first, coefficients.value.cells + total);
  const uint32_t n = static_cast<uint32_t>(count - 1);
  std::vector<ExprNode*> roots;
  std::vector<double> numbers;
  if (n <= 2) {
    if (!SymbolicRoots(c, command, roots)) return nullptr;
  } else if (NumericCoefficients(c, numbers)) {
    if (!NumericRoots(numbers, command, roots)) return nullptr;
  } else {
    // A zero constant term is a root exactly 0 (the iteration would give a rounding residue):
    // the rest are the roots of the polynomial divided by the variable.
    while (c.size() > 2 && IsZeroCell(c.back())) {
      c.pop_back();
      roots.push_back(GetZeroNode());
    }
    if (!SymbolicRoots(c, command, roots)) return nullptr;
  }
  for (uint32_t i = 0; i < n; ++i) coefficients.value.cells[i] = roots[i] ? roots[i] : GetZeroNode();
  ResizeAsVector(coefficients, n);
  return &coefficients;
}

ExprNode* MakePolynomialFromCoefficients(const Symbol& coefficients, Symbol* variable, bool highestFirst) {
  const uint64_t n = CountMatrixCells(coefficients);
  ExprNode* sum = nullptr;
  for (uint64_t i = 0; i < n; ++i) {
    const ExprNode* c = coefficients.value.cells[i];
    if (IsZeroCell(c)) continue;
    const uint64_t power = highestFirst ? n - 1 - i : i;
    ExprNode* term = Copy(c);
    if (power == 1) {
      term = MultiplyExpressions(term, NewSymbolNode(variable));
    } else if (power > 1) {
      term = MultiplyExpressions(term, RaiseToNumericPower(NewSymbolNode(variable), static_cast<double>(power), false));
    }
    sum = sum ? AddExpressions(sum, term, '+', false) : term;
  }
  return sum ? sum : GetZeroNode();
}
