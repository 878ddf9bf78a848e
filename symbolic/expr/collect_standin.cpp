// Stand-in until the built-in expression operations land.
#include "symbolic/expr/collect_standin.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier_internal.h"

ExprNode* CollectTermsWithFactor(ExprNode* list, const ExprNode* factor) {
  if (!list || !factor) return nullptr;
  // The factor's end, so each candidate factor is compared with the whole range
  // factor..factorLast.
  const ExprNode* factorLast = FindLastNode(const_cast<ExprNode*>(factor));
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<TermSpan> kept;
  std::vector<TermSpan> cofactors;
  // Index in kept of the first term holding the factor; SIZE_MAX until one is found.
  size_t at = SIZE_MAX;
  std::vector<FactorSpan> factors;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    size_t hit = SIZE_MAX;
    for (size_t k = 0; k < factors.size(); ++k) {
      // Only the first matching factor counts: with factor a, the term a*a*b leaves the cofactor
      // a*b.
      if (CompareExpressions(factors[k].first, factors[k].last, factor, factorLast) == 0) {
        hit = k;
        break;
      }
    }
    if (hit == SIZE_MAX) {
      kept.push_back(t);
      continue;
    }
    // Cofactors are built from copies, so a list with nothing to collect stays intact.
    std::vector<FactorSpan> rest;
    for (size_t k = 0; k < factors.size(); ++k) {
      if (k == hit) continue;
      ExprRange copy = CopyRange(factors[k].first, factors[k].last);
      rest.push_back(MakeFactorSpan(copy.first));
    }
    // A term that is just the factor leaves the cofactor 1, so a + 3*a gives a*(1 + 3).
    if (rest.empty()) {
      ExprNode* one = NewNumberNode(1.0);
      rest.push_back({one, one, one});
    }
    ExprRange c = JoinFactors(rest);
    cofactors.push_back({c.first, c.last});
    if (at == SIZE_MAX) {
      at = kept.size();
      // Later matching terms are left out of kept; their cofactors join the group that replaces
      // this placeholder.
      kept.push_back(t);  // placeholder
    }
  }
  // One matching term or none gives nothing to collect.
  if (cofactors.size() < 2) return nullptr;
  ExprRange f = CopyRange(factor, factorLast);
  ExprRange group = WrapInParentheses(JoinTerms(cofactors), nullptr);
  ExprRange term = JoinWith(f, kNodeTimes, group);
  // x*a + b + a*y with factor a becomes a*(x + y) + b.
  kept[at] = {term.first, term.last};
  return JoinTerms(kept);
}
