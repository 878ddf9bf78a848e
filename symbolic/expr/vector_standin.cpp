// Stand-in until vectors in frames land.
#include "symbolic/expr/vector_standin.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {
// Only a single-token factor whose kind lies from kKindUnitVector to kKindVector counts; a
// parenthesis or power around a vector does not.
bool IsVectorFactor(const FactorSpan& f) {
  return f.first == f.last && f.first->kind >= kKindUnitVector && f.first->kind <= kKindVector;
}
}  // namespace

// Each term's trailing run of vector factors is its tail, and the factors before that run are its
// scalar part; terms with equal tails share one group whose scalars are summed.
ExprNode* CollectByUnitVectors(ExprNode* list) {
  if (!list) return nullptr;
  list = WritableList(list);
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  struct Group {
    ExprRange tail;
    ExprNode* scalar;
  };
  std::vector<Group> groups;
  std::vector<FactorSpan> factors;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    size_t k = factors.size();
    while (k > 0 && IsVectorFactor(factors[k - 1])) --k;
    // One term without a trailing vector factor sends the whole list back as it is, whether groups
    // were already formed or not.
    if (k == factors.size()) return list;  // not a vector term: left as it is
    ExprRange tail = CopyRange(factors[k].first, factors.back().last);
    // A term of vector factors only, such as i*j, gets the scalar 1.
    ExprNode* scalar = k == 0 ? NewNumberNode(1.0) : CopyRange(factors[0].first, factors[k - 1].last).first;
    bool found = false;
    for (Group& g : groups) {
      if (CompareExpressions(g.tail.first, g.tail.last, tail.first, tail.last) == 0) {
        g.scalar = AddExpressions(g.scalar, scalar, '+', false);
        found = true;
        break;
      }
    }
    if (!found) groups.push_back({tail, scalar});
  }
  ExprNode* sum = nullptr;
  for (Group& g : groups) {
    ExprNode* scalar = EvaluateAndSimplify(g.scalar);
    if (!scalar) return nullptr;
    if (IsZeroExpression(scalar)) continue;
    ExprNode* term = MultiplyExpressions(scalar, g.tail.first);
    sum = sum ? AddExpressions(sum, term, '+', false) : term;
    if (!sum) return nullptr;
  }
  // When every group's scalar simplifies to zero, the result is the zero vector.
  return sum ? sum : NewZeroVectorNode();
}

ExprNode* OrderUnitVectorTerms(ExprNode* list) { return CollectByUnitVectors(list); }
