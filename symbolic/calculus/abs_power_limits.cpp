#include "symbolic/calculus/abs_power_limits.h"

#include <algorithm>
#include <cmath>

#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"

namespace {

// What a factor is in one listed x: x itself, abs(x), sign(x), or none of them.
enum class FactorOfSymbol { kNone, kPower, kAbs, kSign };

bool IsSignFunction(uint8_t kind) {
  return kind == kFnSign || kind == kFnSign0IsPositive1 || kind == kFnSign0IsNegative1;
}

// The Symbol of a group holding one Symbol reference and nothing else: ( x ).
Symbol* SoleSymbolOfGroup(const ExprNode* open) {
  if (!open || open->kind != kNodeOpen) return nullptr;
  const ExprNode* inside = open->next;
  if (!inside || !inside->next || inside->next->kind != kNodeClose) return nullptr;
  if (inside->kind < kNodeSymbolFirst || inside->kind > kNodeSymbolLast || inside->kind == kNodeMatrix) return nullptr;
  return inside->GetSymbol();
}

// The base of the factor from first to its power token (or end): which listed Symbol it is a
// power, an abs or a sign of.
FactorOfSymbol ClassifyBase(const ExprNode* first, const std::vector<Symbol*>& symbols, size_t* which) {
  Symbol* s = nullptr;
  FactorOfSymbol form = FactorOfSymbol::kNone;
  if (first->kind >= kNodeSymbolFirst && first->kind <= kNodeSymbolLast && first->kind != kNodeMatrix) {
    s = first->GetSymbol();
    form = FactorOfSymbol::kPower;
  } else if (first->kind == kFnAbs || IsSignFunction(first->kind)) {
    s = SoleSymbolOfGroup(first->next);
    form = first->kind == kFnAbs ? FactorOfSymbol::kAbs : FactorOfSymbol::kSign;
  }
  if (!s) return FactorOfSymbol::kNone;
  const auto it = std::find(symbols.begin(), symbols.end(), s);
  if (it == symbols.end()) return FactorOfSymbol::kNone;
  *which = static_cast<size_t>(it - symbols.begin());
  return form;
}

struct SymbolOrder {
  double order = 0;          // the exponents of x and abs(x) added up
  long signs = 0;            // the whole exponents of x and sign(x) added up: the sign is sign(x)^signs
  bool signsKnown = true;    // false when x has an exponent that is not whole
  bool negative = false;     // some exponent of x or abs(x) is below 0
  bool unknownExponent = false;
};

enum class TermLimit { kAsWritten, kZero, kWithoutTheSymbolFactors, kNone };

// One factor of a term, with the power it is raised to by the groups around it:
// u*((1+w)*abs(u)^0.5)^-1 is u, (1+w) to the power -1 and abs(u)^0.5 to the power -1.
struct FlatFactor {
  ExprNode* first;
  ExprNode* end;  // with its own power
  double power;
};

// False when a group factor has an exponent that is not a number (it stays whole then).
void FlattenTerm(ExprNode* first, ExprNode* last, double power, std::vector<FlatFactor>* out) {
  for (ExprNode* factor = first;;) {
    ExprNode* end = FindFactorEnd(factor, true);
    const ExprNode* exponent = factor->kind == kNodeOpen ? GetPowerExponent(factor) : nullptr;
    ExprNode* close = factor->kind == kNodeOpen ? FindCloseParen(factor) : nullptr;
    const bool product = close && factor->next != close && FindTermEnd(factor->next)->next == close;
    if (product && (!exponent || (exponent == end && IsNumberNode(exponent)))) {
      FlattenTerm(factor->next, FindTermEnd(factor->next), power * (exponent ? exponent->Number() : 1.0), out);
    } else {
      out->push_back({factor, end, power});
    }
    if (end == last || !end->next) break;
    factor = end->next->next;  // past the times token
    if (!factor) break;
  }
}

// The limit of one term at 0 of the listed Symbols; *culprit names the Symbol of a term
// without one. dropFactors tells which factors go when they cancel to 1.
TermLimit LimitOfTerm(const std::vector<FlatFactor>& factors, const std::vector<Symbol*>& symbols,
                      std::vector<bool>* dropFactors, Symbol** culprit) {
  std::vector<SymbolOrder> orders(symbols.size());
  std::vector<long> factorSymbols;  // the listed Symbol of each factor, -1 for none
  for (const FlatFactor& f : factors) {
    size_t which = 0;
    const FactorOfSymbol form = ClassifyBase(f.first, symbols, &which);
    factorSymbols.push_back(form == FactorOfSymbol::kNone ? -1 : static_cast<long>(which));
    if (form == FactorOfSymbol::kNone) continue;
    SymbolOrder& o = orders[which];
    const ExprNode* exponent = GetPowerExponent(f.first);
    double e = f.power;
    if (exponent) {
      if (exponent != f.end || !IsNumberNode(exponent)) {
        o.unknownExponent = true;
        continue;
      }
      e *= exponent->Number();
    }
    if (form != FactorOfSymbol::kSign) {
      o.order += e;
      if (e < 0) o.negative = true;
    }
    if (form != FactorOfSymbol::kAbs) {
      if (e == std::floor(e) && std::fabs(e) < 1e9) {
        o.signs += static_cast<long>(e);
      } else {
        o.signsKnown = false;
      }
    }
  }
  bool anyNegative = false, vanishes = false;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const SymbolOrder& o = orders[i];
    if (o.unknownExponent) return TermLimit::kAsWritten;
    if (o.negative) anyNegative = true;
    if (o.order > 1e-12) vanishes = true;
  }
  if (!anyNegative) return TermLimit::kAsWritten;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const SymbolOrder& o = orders[i];
    if (!o.negative) continue;
    const bool bounded = o.order > 1e-12 || (std::fabs(o.order) <= 1e-12 && o.signsKnown && o.signs % 2 == 0);
    if (!bounded) {
      *culprit = symbols[i];
      return TermLimit::kNone;
    }
  }
  if (vanishes) return TermLimit::kZero;
  // Each Symbol with a negative exponent cancels to 1 (x*abs(x)^-1*sign(x)); the factors of
  // the others take their values at 0 as written.
  dropFactors->assign(factors.size(), false);
  for (size_t k = 0; k < factors.size(); ++k) {
    (*dropFactors)[k] = factorSymbols[k] >= 0 && orders[static_cast<size_t>(factorSymbols[k])].negative;
  }
  return TermLimit::kWithoutTheSymbolFactors;
}

// Only abs(x) and sign(x) of a listed x make kinks; without them a negative power of x is a
// pole, and the expansion below (which multiplies out every group) would be wasted on a large
// derivative.
bool HoldsAbsOrSignOfListed(const ExprNode* list, const std::vector<Symbol*>& symbols) {
  for (const ExprNode* n = list; n; n = n->next) {
    if (n->kind != kFnAbs && !IsSignFunction(n->kind)) continue;
    Symbol* s = SoleSymbolOfGroup(n->next);
    if (s && std::find(symbols.begin(), symbols.end(), s) != symbols.end()) return true;
  }
  return false;
}

bool HasNegativePowerOfListed(const ExprNode* list, const std::vector<Symbol*>& symbols) {
  if (!HoldsAbsOrSignOfListed(list, symbols)) return false;
  for (const ExprNode* n = list; n; n = n->next) {
    if (n->kind != kNodePower || !n->next) continue;
    const ExprNode* e = n->next;
    const bool negative = IsNumberNode(e) ? e->Number() < 0 : e->kind == kNodeOpen;
    if (!negative) continue;
    for (const Symbol* s : symbols) {
      if (ExpressionDependsOnSymbol(list, *s)) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

AbsPowerLimit TakeAbsPowerLimitsAtZero(ExprNode* list, const std::vector<Symbol*>& symbols) {
  AbsPowerLimit out;
  out.list = list;
  if (!list || IsZeroSentinel(list) || symbols.empty() || !HasNegativePowerOfListed(list, symbols)) return out;
  // The terms are products of factors only once the groups are multiplied out.
  ExprNode* expanded = ExpandExpression(CopyExpression(list, nullptr).first, 1, 1000000, nullptr, false);
  if (!expanded) return out;
  ExprNode* result = nullptr;
  std::vector<bool> drop;
  std::vector<FlatFactor> factors;
  for (ExprNode* term = expanded; term;) {
    ExprNode* last = FindTermEnd(term);
    ExprNode* after = last->next;
    Symbol* culprit = nullptr;
    factors.clear();
    FlattenTerm(term, last, 1.0, &factors);
    const TermLimit limit = LimitOfTerm(factors, symbols, &drop, &culprit);
    if (limit == TermLimit::kNone) {
      out.list = nullptr;
      out.notDifferentiable = culprit;
      return out;
    }
    ExprNode* kept = nullptr;
    if (limit == TermLimit::kAsWritten) {
      kept = CopyRange(term, last).first;
    } else if (limit == TermLimit::kWithoutTheSymbolFactors) {
      kept = NewNumberNode(1.0);
      for (size_t k = 0; k < factors.size(); ++k) {
        if (drop[k]) continue;
        ExprNode* factor = CopyRange(factors[k].first, factors[k].end).first;
        if (factors[k].power != 1.0) factor = RaiseToNumericPower(factor, factors[k].power, false);
        if (!factor) return out;
        kept = MultiplyExpressions(kept, factor);
      }
    }
    if (kept) result = result ? AddExpressions(result, kept, '+', false) : kept;
    if (!after || after->kind != kNodePlus) break;
    term = after->next;
  }
  // The expansion alone may have cancelled the negative powers (3*abs(u)^2*u*abs(u)^-1).
  out.list = result ? result : GetZeroNode();
  return out;
}
