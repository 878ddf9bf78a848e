// The polynomial family: names decide mode and degree; the first argument is either a
// coefficient list or a polynomial in the variable named by the second argument.
#include "symbolic/builtins/polynomial_builtins.h"

#include <algorithm>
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
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/polynomial_roots.h"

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

// A copy of the polynomial in the form whose terms show the powers of the variable: the
// names whose values hold the variable written out, and the products and whole powers of the
// sums that hold it multiplied out. The coefficient of each power is then its Taylor
// coefficient, found term by term, so that what is no polynomial of the degree is refused
// instead of cut off. Powers a little above the degree are multiplied out too, so that they
// are reported as terms of a higher degree; much higher ones are left (and refused) whole.
// Null after a message.
ExprNode* MultipliedOut(const ExprNode* polynomial, Symbol& variable, unsigned degree) {
  const ScopedValue<const char*> factorOff(GetSettings().autoFactor, kOff);
  const long highest = std::max<long>(degree, 16);
  return ExpandExpression(Copy(polynomial), 1, highest, MakeOneByOneSymbolMatrix(variable), true);
}

}  // namespace

const char* RecognisePolynomialName(const char* name) {
  const char* canonical = nullptr;
  return FindPolynomialName(name, &canonical) ? canonical : nullptr;
}

Symbol* GetPolynomialCoefficients(const char* name, const ExprNode* polynomial, Symbol& variable,
                                  unsigned degree) {
  std::vector<ExprNode*> byPower(degree + 1, nullptr);
  ExprNode* list = IsZeroSentinel(polynomial) ? nullptr : MultipliedOut(polynomial, variable, degree);
  if (!list && !IsZeroSentinel(polynomial)) return nullptr;
  if (IsZeroSentinel(list)) list = nullptr;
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

bool EvaluatePolynomialRoots(const char* name, unsigned count, char* first, char* second, char* third,
                             ExprNode** result) {
  *result = nullptr;
  const PolynomialName* p = nullptr;
  {
    // The row that hands the call over has recognised the name, with its notes, already.
    const QuietMessagesScope quiet;
    p = FindPolynomialName(name, nullptr);
  }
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
      ExprNode* polynomial = MakePolynomialFromCoefficients(*list, variable, true);
      *result = polynomial ? SimplifyExpression(polynomial) : nullptr;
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
  // The root finder works in place: on a copy, so that a stored coefficient list stays.
  Symbol* work = CopyMatrix(*coefficients);
  const std::string variableName = variable ? GetSymbolName(*variable) : std::string();
  Symbol* roots = PolynomialRoots(*work, name, variable ? variableName.c_str() : nullptr);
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
