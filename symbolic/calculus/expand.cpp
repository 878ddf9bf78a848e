// Expansion: products of sums multiplied out, whole powers of sums by the multinomial
// theorem, between a lowest and a highest power and optionally only for sums that involve
// given Symbols.
#include <cmath>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

struct ExpandRequest {
  long low;
  long high;
  const Symbol* symbols;  // null: every sum
};

bool Involves(const ExprNode* first, const ExprNode* stop, const Symbol* symbols) {
  if (!symbols) return true;
  for (uint64_t i = 0; i < CountMatrixCells(*symbols); ++i) {
    const Symbol* s = GetMatrixCellSymbol(*symbols, i);
    if (s && FindSymbolOrDependentInRange(first, stop, s, true)) return true;
  }
  return false;
}

double Factorial(long n) {
  double f = 1.0;
  for (long k = 2; k <= n; ++k) f *= static_cast<double>(k);
  return f;
}

ExprNode* ExpandList(const ExprNode* first, const ExprNode* stop, const ExpandRequest& r, bool& changed);

// A copy of the range with the contents of every group expanded (groups stay groups).
ExprNode* ExpandInside(const ExprNode* first, const ExprNode* last, const ExpandRequest& r, bool& changed) {
  ExprRange out;
  for (const ExprNode* p = first; p != last->next; p = p->next) {
    if (p->kind == kNodeOpen) {
      ExprNode* close = FindCloseParen(const_cast<ExprNode*>(p));
      ExprNode* inner = ExpandList(p->next, close, r, changed);
      if (!inner) return nullptr;
      ExprRange group = WrapInParentheses(inner, FindLastNode(inner));
      out = out.first ? ExprRange{out.first, (out.last->next = group.first, group.last)} : group;
      p = close;
      continue;
    }
    ExprNode* copy = CopyExprNode(p);
    copy->next = nullptr;
    if (out.first) {
      out.last->next = copy;
      out.last = copy;
    } else {
      out = {copy, copy};
    }
  }
  return out.first;
}

// A copy of a term raised to k. A term that is more than one factor, or a factor that has a
// power already, goes in parentheses: x^2 raised to 3 is (x^2)^3, never x^2^3.
ExprNode* TermPower(const ExprRange& term, long k) {
  ExprRange t = CopyRange(term.first, term.last);
  const ExprNode* baseEnd = FindFactorEnd(t.first, false);
  if (baseEnd != t.last) t = WrapInParentheses(t.first, t.last);
  return BuildPower(t, static_cast<double>(k)).first;
}

}  // namespace

ExprNode* ExpandPowerOfSum(const std::vector<ExprRange>& terms, size_t depth, long orderSoFar, long n) {
  // Over the exponent combinations k_depth + ... = n - orderSoFar of the remaining terms:
  // the sum of t ^ k / k! products. The caller multiplies by n!.
  const size_t m = terms.size();
  const long left = n - orderSoFar;
  if (depth + 1 == m) {
    ExprNode* power = left == 0 ? NewNumberNode(1.0) : TermPower(terms[depth], left);
    return MultiplyExpressions(NewNumberNode(1.0 / Factorial(left)), power);
  }
  ExprRange sum;
  for (long k = 0; k <= left; ++k) {
    ExprNode* inner = ExpandPowerOfSum(terms, depth + 1, orderSoFar + k, n);
    if (!inner) return nullptr;
    ExprNode* factor;
    if (k == 0) {
      factor = inner;
    } else {
      ExprNode* power = TermPower(terms[depth], k);
      ExprNode* scaled = MultiplyExpressions(NewNumberNode(1.0 / Factorial(k)), power);
      factor = MultiplySumsExpanded(scaled, inner);
      if (!factor) return nullptr;
    }
    if (CountZeroVectorProduct(factor) > 0) continue;
    sum = JoinWith(sum, kNodePlus, {factor, FindLastNode(factor)});
  }
  return sum.first ? sum.first : GetZeroNode();
}

namespace {

// (t1 + t2 + ...) ^ n multiplied out: n! / (k1! k2! ...) * t1 ^ k1 * t2 ^ k2 * ...
ExprNode* MultinomialOf(ExprNode* sum, long n) {
  std::vector<TermSpan> spans;
  SplitTopLevelTerms(sum, spans);
  std::vector<ExprRange> terms;
  for (const TermSpan& t : spans) terms.push_back({t.first, t.last});
  ExprNode* expanded = ExpandPowerOfSum(terms, 0, 0, n);
  if (!expanded || IsZeroSentinel(expanded)) return expanded;
  return MultiplyInfixExpressionByNumber(expanded, Factorial(n));
}

// One term with every qualifying group factor multiplied out.
ExprNode* ExpandTerm(const ExprNode* first, const ExprNode* last, const ExpandRequest& r, bool& changed) {
  std::vector<FactorSpan> factors;
  SplitFactors(const_cast<ExprNode*>(first), const_cast<ExprNode*>(last), factors);
  ExprNode* product = nullptr;  // the sum built so far (null: 1)
  ExprRange plain;               // factors that stay as they are
  for (const FactorSpan& f : factors) {
    if (f.first->kind == kNodeOpen) {
      ExprNode* close = f.baseLast;
      ExprNode* inner = ExpandList(f.first->next, close, r, changed);
      if (!inner) return nullptr;
      const bool isSum = CountTopLevelTerms(inner) > 1;
      long n = 0;
      if (!f.HasPower()) {
        n = 1;
      } else {
        double e = 0;
        // Only a whole exponent of a sum is multiplied out; anything else stays a power.
        if (NumericExponentOf(f, &e) && isSum && e == std::floor(e) && e >= 1 && e <= 1000) n = static_cast<long>(e);
      }
      if (n >= 1 && n >= r.low && n <= r.high && Involves(f.first, close, r.symbols)) {
        ExprNode* expanded = n == 1 ? inner : MultinomialOf(inner, n);
        if (!expanded) return nullptr;
        product = product ? MultiplySumsExpanded(product, expanded) : expanded;
        if (!product) return nullptr;
        if (n > 1 || isSum) changed = true;
        continue;
      }
      ExprRange group = WrapInParentheses(inner, FindLastNode(inner));
      if (f.HasPower()) {
        ExprNode* exponent = ExpandInside(f.Exponent(), f.last, r, changed);
        if (!exponent) return nullptr;
        group = JoinWith(group, kNodePower, {exponent, FindLastNode(exponent)});
      }
      plain = JoinWith(plain, kNodeTimes, group);
      continue;
    }
    ExprNode* copy = ExpandInside(f.first, f.last, r, changed);
    if (!copy) return nullptr;
    plain = JoinWith(plain, kNodeTimes, {copy, FindLastNode(copy)});
  }
  if (!product) return plain.first ? plain.first : NewNumberNode(1.0);
  if (!plain.first) return product;
  return MultiplySumsExpanded(plain.first, product);
}

ExprNode* ExpandList(const ExprNode* first, const ExprNode* stop, const ExpandRequest& r, bool& changed) {
  ExprRange sum;
  for (const ExprNode* t = first; t && t != stop;) {
    ExprNode* last = FindTermEnd(const_cast<ExprNode*>(t));
    ExprNode* e = ExpandTerm(t, last, r, changed);
    if (!e) return nullptr;
    if (!IsZeroSentinel(e)) sum = JoinWith(sum, kNodePlus, {e, FindLastNode(e)});
    const ExprNode* next = last->next;
    if (!next || next == stop || next->kind != kNodePlus) break;
    t = next->next;
  }
  return sum.first ? sum.first : NewNumberNode(0.0);
}

}  // namespace

ExprNode* ExpandPass(ExprNode* list, long low, long high, const Symbol* symbols, bool* changedOut) {
  if (!list || IsZeroSentinel(list)) return list;
  const ExpandRequest r{low, high, symbols && !IsEmptyList(*symbols) ? symbols : nullptr};
  bool changed = false;
  ExprNode* result = ExpandList(list, nullptr, r, changed);
  if (changedOut) *changedOut = changed;
  return result;
}

ExprNode* ExpandExpression(ExprNode* list, long low, long high, const Symbol* symbols, bool deep) {
  if (!list || IsZeroSentinel(list)) return list;
  const uint64_t mark = GetNodeArenaMark();
  // Factoring would undo the expansion between the passes.
  ScopedValue<const char*> factor(GetSettings().autoFactor, kOff);
  const char kind = GetExpressionKind(list);
  if (deep && symbols) {
    list = SubstituteSymbolValues(list, SubstitutionMode::kValuesInvolving, symbols, nullptr);
    if (!list) return nullptr;
  }
  for (int pass = 0; pass < 5; ++pass) {
    bool changed = false;
    list = ExpandPass(list, low, high, symbols, &changed);
    if (!list) return nullptr;
    if (pass == 0 || changed) {
      list = SimplifyByKind(list, kind);
      if (!list) return nullptr;
    }
    if (!changed) break;
  }
  return CompactExpression(list, mark);
}
