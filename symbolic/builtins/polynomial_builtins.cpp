// The polynomial family: names decide mode and degree; the first argument is either a
// coefficient list or a polynomial in the variable named by the second argument.
#include "symbolic/builtins/polynomial_builtins.h"

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

struct PolynomialName {
  const KeywordRecogniser* words;
  PolynomialMode mode;
  unsigned degree;  // 0: given by an argument
};

// In the order the names are tried.
const PolynomialName kPolynomialNames[] = {
    {&kGetQuadraticNegativeRootNames, PolynomialMode::kNegativeRoot, 2},
    {&kSolveQuadraticNegativeRootNames, PolynomialMode::kNegativeRoot, 2},
    {&kGetQuadraticPositiveRootNames, PolynomialMode::kPositiveRoot, 2},
    {&kSolveQuadraticPositiveRootNames, PolynomialMode::kPositiveRoot, 2},
    {&kGetPolynomialRootsNames, PolynomialMode::kRoots, 0},
    {&kGetPolynomialNames, PolynomialMode::kPolynomial, 0},
    {&kGetLinearRootNames, PolynomialMode::kRoots, 1},
    {&kGetLinearPolynomialNames, PolynomialMode::kPolynomial, 1},
    {&kGetQuadraticPolynomialNames, PolynomialMode::kPolynomial, 2},
    {&kGetQuadraticRootsNames, PolynomialMode::kRoots, 2},
    {&kGetCubicPolynomialNames, PolynomialMode::kPolynomial, 3},
    {&kGetCubicRootsNames, PolynomialMode::kRoots, 3},
    {&kGetQuarticPolynomialNames, PolynomialMode::kPolynomial, 4},
    {&kGetQuarticRootsNames, PolynomialMode::kRoots, 4},
    {&kGetQuinticPolynomialNames, PolynomialMode::kPolynomial, 5},
    {&kGetQuinticRootsNames, PolynomialMode::kRoots, 5},
};

const PolynomialName* FindPolynomialName(const char* name, const char** canonical) {
  for (const PolynomialName& p : kPolynomialNames) {
    if (const char* k = RecogniseKeyword(*p.words, name)) {
      if (canonical) *canonical = k;
      return &p;
    }
  }
  return nullptr;
}

std::string Unsigned(uint64_t n) { return std::to_string(n); }

ExprNode* Copy(const ExprNode* list) { return CopyExpression(list, nullptr).first; }

// One side of the first argument, simplified with the variable kept as it is.
ExprNode* EvaluateSide(const char* text, const Symbol* variable, char* kind) {
  ExprNode* value = ParseExpression(CopyStringToArena(text), kind, nullptr);
  if (!value) return nullptr;
  if (*kind == kTypeMatrix) return SimplifyByKind(value, *kind);
  return variable ? EvaluateAndSimplifyKeeping(value, variable) : EvaluateAndSimplify(value);
}

// The first argument: an equation counts as the difference of its sides. Simplified
// without factoring, so that its terms stay the powers of the variable.
ExprNode* EvaluatePolynomialArgument(const char* text, const Symbol* variable, char* kind) {
  const ScopedValue<const char*> factorOff(GetSettings().autoFactor, kOff);
  std::string copy(text);
  char compound = 0;
  char* equals = FindAssignment(copy.data(), &compound);
  if (!equals || compound) return EvaluateSide(text, variable, kind);
  *equals = '\0';
  char rightKind = 0;
  ExprNode* left = EvaluateSide(copy.c_str(), variable, kind);
  if (!left) return nullptr;
  ExprNode* right = EvaluateSide(equals + 1, variable, &rightKind);
  if (!right) return nullptr;
  if (*kind != kTypeScalar || rightKind != kTypeScalar) {
    *kind = kTypeMatrix;  // refused below as no single expression
    return left;
  }
  ExprNode* difference = AddExpressions(left, right, '-', false);
  return difference ? SimplifyExpression(difference) : nullptr;
}

// The polynomial of a coefficient list: the first cell times the variable to the power d,
// the next to d-1, down to the last cell alone.
ExprNode* BuildPolynomial(const Symbol& coefficients, Symbol& variable) {
  const uint64_t n = CountMatrixCells(coefficients);
  ExprNode* sum = GetZeroNode();
  for (uint64_t i = 0; i < n; ++i) {
    const ExprNode* cell = coefficients.value.cells[i];
    if (!cell || IsZeroExpression(cell)) continue;
    ExprNode* term = Copy(cell);
    const uint64_t power = n - 1 - i;
    if (power > 0) {
      ExprNode* x = NewSymbolNode(&variable);
      if (power > 1) x = RaiseToNumericPower(x, static_cast<double>(power), false);
      term = MultiplyExpressions(term, x);
    }
    sum = AddExpressions(sum, term, '+', false);
    if (!sum) return nullptr;
  }
  return SimplifyExpression(sum);
}

// The power of the variable in one factor (0 when the factor is free of it), or -1 when the
// factor holds the variable in any other way.
int PowerOfVariable(ExprNode* factor, ExprNode* factorEnd, const Symbol& variable) {
  if (factor->kind >= kNodeSymbolFirst && factor->kind <= kNodeSymbolLast && factor->GetSymbol() == &variable) {
    if (factor == factorEnd) return 1;
    ExprNode* exponent = GetPowerExponent(factor);
    if (!exponent || exponent != factorEnd || exponent->kind != kNodeNumber) return -1;
    const double e = exponent->Number();
    if (e < 1 || e != std::floor(e) || e > 65534) return -1;
    return static_cast<int>(e);
  }
  const ExprRange copy = CopyRange(factor, factorEnd);
  return ExpressionDependsOnSymbol(copy.first, variable) ? -1 : 0;
}

bool AllNumbers(const std::vector<const ExprNode*>& cells) {
  for (const ExprNode* c : cells) {
    if (!IsNumberExpression(c)) return false;
  }
  return true;
}

ExprNode* NumberOrComplex(double re, double im) {
  if (im == 0) return NewNumberNode(re);
  ExprNode* imaginary = MultiplyExpressions(NewNumberNode(im), NewImaginaryUnitNode());
  return re == 0 ? imaginary : AddExpressions(NewNumberNode(re), imaginary, '+', false);
}

// Numeric quadratic a x^2 + b x + c: the root of larger magnitude from q = -(b + sign(b)
// sqrt(D)) / 2 and the other as c / q, so that neither is formed by cancellation. The
// negative-sign root comes first.
void NumericQuadraticRoots(double a, double b, double c, ExprNode** first, ExprNode** second) {
  const double d = b * b - 4 * a * c;
  if (d < 0) {
    const double re = -b / (2 * a);
    const double im = std::sqrt(-d) / (2 * std::fabs(a));
    *first = NumberOrComplex(re, -im);
    *second = NumberOrComplex(re, im);
    return;
  }
  const double root = std::sqrt(d);
  const double q = -0.5 * (b + (b < 0 ? -root : root));
  if (q == 0) {  // b = 0 and c = 0: a double root at 0
    *first = NewNumberNode(0);
    *second = NewNumberNode(0);
    return;
  }
  double minus = q / a;  // (-b - sqrt D) / 2a when b >= 0
  double plus = c / q;
  if (b < 0) std::swap(minus, plus);
  *first = NewNumberNode(minus);
  *second = NewNumberNode(plus);
}

// Symbolic quadratic: (-b - sqrt(D)) / (2 a) and (-b + sqrt(D)) / (2 a).
bool SymbolicQuadraticRoots(const ExprNode* a, const ExprNode* b, const ExprNode* c, ExprNode** first,
                            ExprNode** second) {
  ExprNode* d = AddExpressions(SquareExpression(Copy(b)),
                               MultiplyInfixExpressionByNumber(MultiplyExpressions(Copy(a), Copy(c)), 4), '-', false);
  if (!d) return false;
  d = SimplifyExpression(d);
  if (!d) return false;
  for (int sign : {-1, 1}) {
    ExprNode* root = MultiplyInfixExpressionByNumber(SquareRootExpression(Copy(d)), sign);
    ExprNode* numerator = AddExpressions(MultiplyInfixExpressionByNumber(Copy(b), -1), root, '+', false);
    ExprNode* value = DivideExpressions(numerator, MultiplyInfixExpressionByNumber(Copy(a), 2));
    value = value ? SimplifyExpression(value) : nullptr;
    if (!value) return false;
    *(sign < 0 ? first : second) = value;
  }
  return true;
}

}  // namespace

const char* RecognisePolynomialName(const char* name) {
  const char* canonical = nullptr;
  return FindPolynomialName(name, &canonical) ? canonical : nullptr;
}

Symbol* GetPolynomialCoefficients(const char* name, const ExprNode* polynomial, const Symbol& variable,
                                  unsigned degree) {
  std::vector<ExprNode*> byPower(degree + 1, nullptr);
  ExprNode* list = IsZeroSentinel(polynomial) ? nullptr : Copy(polynomial);
  const std::string degreeText = Unsigned(degree);
  for (ExprNode* term = list; term;) {
    ExprNode* termEnd = FindTermEnd(term);
    ExprNode* afterTerm = termEnd->next;
    int power = 0;
    ExprNode* coefficient = nullptr;
    for (ExprNode* factor = term;;) {
      ExprNode* factorEnd = FindFactorEnd(factor, true);
      const int p = PowerOfVariable(factor, factorEnd, variable);
      if (p < 0) {
        PrintMessage("985", {name, GetSymbolName(variable).c_str()});
        return nullptr;
      }
      if (p > 0) {
        power += p;
      } else {
        const ExprRange c = CopyRange(factor, factorEnd);
        coefficient = coefficient ? MultiplyExpressions(coefficient, c.first) : c.first;
      }
      if (factorEnd == termEnd) break;
      factor = factorEnd->next->next;  // past the times token
    }
    if (power > static_cast<int>(degree)) {
      PrintMessage("984", {name, degreeText.c_str(), GetSymbolName(variable).c_str()});
      return nullptr;
    }
    if (!coefficient) coefficient = NewNumberNode(1);
    ExprNode*& slot = byPower[power];
    slot = slot ? AddExpressions(slot, coefficient, '+', false) : coefficient;
    if (!slot) return nullptr;
    term = afterTerm ? afterTerm->next : nullptr;  // past the plus token
  }
  Symbol* result = NewMatrix(degree + 1, 1);
  for (unsigned i = 0; i <= degree; ++i) {
    ExprNode* c = byPower[degree - i];
    c = c ? SimplifyExpression(c) : GetZeroNode();
    if (!c) return nullptr;
    result->value.cells[i] = c;
  }
  return result;
}

Symbol* ComputePolynomialRoots(const char* name, const Symbol& coefficients) {
  std::vector<const ExprNode*> cells;
  const uint64_t n = CountMatrixCells(coefficients);
  uint64_t first = 0;
  // Leading coefficients that are the number 0 lower the degree.
  while (first < n && (!coefficients.value.cells[first] || IsZeroExpression(coefficients.value.cells[first]))) {
    ++first;
  }
  for (uint64_t i = first; i < n; ++i) cells.push_back(coefficients.value.cells[i]);
  if (cells.size() < 2) {
    PrintMessage("986", {name});
    return nullptr;
  }
  const size_t degree = cells.size() - 1;
  if (degree == 1) {
    ExprNode* root = DivideExpressions(MultiplyInfixExpressionByNumber(Copy(cells[1]), -1), Copy(cells[0]));
    root = root ? SimplifyExpression(root) : nullptr;
    if (!root) return nullptr;
    Symbol* roots = NewMatrix(1, 1);
    roots->value.cells[0] = root;
    return roots;
  }
  if (degree == 2) {
    ExprNode* r1 = nullptr;
    ExprNode* r2 = nullptr;
    if (AllNumbers(cells)) {
      NumericQuadraticRoots(cells[0]->Number(), cells[1]->Number(), cells[2]->Number(), &r1, &r2);
    } else if (!SymbolicQuadraticRoots(cells[0], cells[1], cells[2], &r1, &r2)) {
      return nullptr;
    }
    Symbol* roots = NewMatrix(2, 1);
    roots->value.cells[0] = r1;
    roots->value.cells[1] = r2;
    return roots;
  }
  // Higher degrees: the eigenvalues of the companion matrix (numeric coefficients only).
  PrintMessage("965", {name});
  return nullptr;
}

bool EvaluatePolynomialRoots(const char* name, unsigned count, char* first, char* second, char* third,
                             ExprNode** result) {
  *result = nullptr;
  const PolynomialName* p = FindPolynomialName(name, nullptr);
  if (!p) return false;
  const bool polynomialMode = p->mode == PolynomialMode::kPolynomial;
  if (count == 0 || (polynomialMode && count < 2)) {
    PrintMessage("187", {name});
    return true;
  }
  Symbol* variable = nullptr;
  if (count >= 2) {
    variable = FindSymbol(second, false, false);
    if (!variable || variable->kind == kKindMatrix || variable->kind > kKindUnassignedScalar) {
      PrintMessage("180", {second, name});
      return true;
    }
  }
  char kind = 0;
  ExprNode* value = EvaluatePolynomialArgument(first, variable, &kind);
  if (!value) return true;
  Symbol* coefficients = nullptr;
  if (kind == kTypeMatrix) {
    Symbol* list = GetMatrixSymbolOfNode(value);
    if (!list || count != (polynomialMode ? 2u : 1u)) {
      PrintMessage("187", {name});
      return true;
    }
    if (list->rows != 1 && list->cols != 1) {
      PrintMessage("305", {name});
      return true;
    }
    const uint64_t cells = CountMatrixCells(*list);
    if (p->degree && cells != p->degree + 1) {
      PrintMessage("826", {name, Unsigned(cells).c_str(), Unsigned(p->degree + 1).c_str()});
      return true;
    }
    if (polynomialMode) {
      *result = BuildPolynomial(*list, *variable);
      return true;
    }
    coefficients = list;
  } else {
    if (count != (p->degree ? 2u : 3u)) {
      PrintMessage("187", {name});
      return true;
    }
    if (!variable || kind != kTypeScalar) {
      PrintMessage("181", {name});
      return true;
    }
    unsigned degree = p->degree;
    if (!degree) {
      const unsigned long given = ParseCountArgument(third);
      if (given == 0) {
        PrintMessage("180", {third, name});
        return true;
      }
      degree = static_cast<unsigned>(given);
    }
    coefficients = GetPolynomialCoefficients(name, value, *variable, degree);
    if (!coefficients) return true;
    if (polynomialMode) {
      *result = NewMatrixReferenceNode(coefficients);
      return true;
    }
  }
  Symbol* roots = ComputePolynomialRoots(name, *coefficients);
  if (!roots) return true;
  if (p->mode == PolynomialMode::kNegativeRoot || CountMatrixCells(*roots) == 1) {
    *result = roots->value.cells[0];
  } else if (p->mode == PolynomialMode::kPositiveRoot) {
    *result = roots->value.cells[1];
  } else {
    *result = NewMatrixReferenceNode(roots);
  }
  return true;
}

CallResult HandlePolynomial(BuiltinCall& call) {
  ExprNode* result = nullptr;
  if (!EvaluatePolynomialRoots(call.name, call.count, call.Arg(0), call.Arg(1), call.Arg(2), &result)) {
    return NotMine();
  }
  return Done(result);
}
