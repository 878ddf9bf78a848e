#include "symbolic/calculus/relations.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/vector_terms.h"

namespace {

ExprNode* CopyOf(const ExprNode* list) {
  return IsZeroSentinel(list) ? GetZeroNode() : CopyExpression(list, nullptr).first;
}

int Decide(double d, uint8_t code) {
  switch (code) {
    case 1: return d != 0;
    case 2: return d == 0;
    case 3: return d < 0;
    case 4: return d <= 0;
    case 5: return d >= 0;
    case 6: return d > 0;
    default: return 2;
  }
}

// A side's defined value: a lone reference's value, else the one-level substitution when it
// gives something new; null when there is nothing new.
const ExprNode* ValueOf(const ExprNode* list) {
  if (const Symbol* s = GetSingleReferencedSymbol(list)) return GetSymbolValue(*s);
  const ExprNode* v = SubstituteSymbolValues(list, SubstitutionMode::kOneLevel, nullptr, nullptr);
  if (!v || CompareExpressions(v, nullptr, list, nullptr) == 0) return nullptr;
  return v;
}

}  // namespace

int TestRelationByDifference(const ExprNode* a, const ExprNode* b, double absoluteTolerance,
                             double relativeTolerance, uint8_t code) {
  if (!a || !b) return 2;
  const NodeArenaMarkGuard mark;
  ExprNode* d;
  {
    const QuietMessagesScope quiet;
    d = AddExpressions(CopyOf(a), CopyOf(b), '-', false);
    if (d) d = SimplifyWithEpsilons(d, absoluteTolerance, relativeTolerance);
  }
  if (!d) return 2;
  if (IsZeroSentinel(d) || IsZeroValuedExpression(d)) return Decide(0.0, code);
  if (IsNumberOrBooleanNode(d) && !d->next) return Decide(GetNumberOrBooleanValue(d), code);
  if (IsKnownNonZero(d) == 1) {
    if (code == 1) return 1;
    if (code == 2) return 0;
  }
  return 2;
}

int TestExpressionRelation(const ExprNode* a, const char* name, const ExprNode* b, double absoluteTolerance,
                           double relativeTolerance, uint8_t code) {
  if (!a || !b) return 2;
  char ka = GetExpressionKind(a), kb = GetExpressionKind(b);
  if (ka != kb) {
    const ExprNode* ca = ka == kTypeMatrix ? GetOneByOneMatrixElement(a) : a;
    const ExprNode* cb = kb == kTypeMatrix ? GetOneByOneMatrixElement(b) : b;
    if ((ka == kTypeMatrix || kb == kTypeMatrix) && ca && cb && GetExpressionKind(ca) == GetExpressionKind(cb)) {
      return TestExpressionRelation(ca, name, cb, absoluteTolerance, relativeTolerance, code);
    }
    // A relation between kinds that do not fit is an error, never a silent answer.
    PrintMessage("484", {name ? name : "IF", GetTypeName(ka), GetTypeName(kb)});
    return 0;
  }
  if (ka == kTypeMatrix) {
    const Symbol* ma = GetMatrixSymbolOfNode(a);
    const Symbol* mb = GetMatrixSymbolOfNode(b);
    if (!ma || !mb) {
      PrintMessage("484", {name ? name : "IF", GetTypeName(ka), GetTypeName(kb)});
      return 0;
    }
    // Two matrices compare cell by cell: they need the same shape, or the second may be a
    // row or column of as many cells.
    const bool vectorOfCount = (mb->rows == 1 || mb->cols == 1) && CountMatrixCells(*mb) == CountMatrixCells(*ma);
    if (!HaveSameMatrixShape(*ma, *mb) && !vectorOfCount) {
      PrintMessage("485", {name ? name : "IF"});
      return 0;
    }
    // Every cell must satisfy the relation; one cell against it decides false.
    int answer = 1;
    for (uint64_t i = 0; i < uint64_t{ma->rows} * ma->cols; ++i) {
      const int cell = TestExpressionRelation(ma->value.cells[i] ? ma->value.cells[i] : GetZeroNode(), name,
                                              mb->value.cells[i] ? mb->value.cells[i] : GetZeroNode(),
                                              absoluteTolerance, relativeTolerance, code);
      if (cell == 0) return 0;
      if (cell == 2) answer = 2;
    }
    return answer;
  }
  const NodeArenaMarkGuard mark;
  int answer = TestRelationByDifference(a, b, absoluteTolerance, relativeTolerance, code);
  if (answer != 2) return answer;
  const ExprNode* va;
  const ExprNode* vb;
  {
    const QuietMessagesScope quiet;
    va = ValueOf(a);
    vb = ValueOf(b);
  }
  if (va && (answer = TestRelationByDifference(va, b, absoluteTolerance, relativeTolerance, code)) != 2) return answer;
  if (vb && (answer = TestRelationByDifference(a, vb, absoluteTolerance, relativeTolerance, code)) != 2) return answer;
  if (va && vb && (answer = TestRelationByDifference(va, vb, absoluteTolerance, relativeTolerance, code)) != 2) {
    return answer;
  }
  const ExprNode* fa;
  const ExprNode* fb;
  {
    const QuietMessagesScope quiet;
    fa = SubstituteSymbolValues(a, SubstitutionMode::kValuesInvolving, nullptr, nullptr);
    fb = SubstituteSymbolValues(b, SubstitutionMode::kValuesInvolving, nullptr, nullptr);
  }
  if (!fa || !fb) return 2;
  return TestRelationByDifference(fa, fb, absoluteTolerance, relativeTolerance, code);
}

int IsKnownNonZero(const ExprNode* list) {
  if (!list) return 2;
  if (IsZeroSentinel(list) || IsZeroValuedExpression(list)) return 0;
  const char kind = GetExpressionKind(list);
  if (kind == kTypeScalar) {
    double re = 0, im = 0;
    if (!GetComplexParts(list, nullptr, &re, &im)) return 2;
    return re != 0 || im != 0 ? 1 : 0;
  }
  if (kind == kTypeDyadic && IsUnitDyadicExpression(list)) return 1;
  if (kind != kTypeVector && kind != kTypeDyadic) return 2;
  ExprNode* collected = CollectVectorByUnitVectors(CopyOf(list), nullptr);
  if (!collected) return 2;
  if (IsZeroValuedExpression(collected)) return 0;
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(collected, terms);
  for (const TermSpan& t : terms) {
    std::vector<FactorSpan> factors;
    SplitFactors(t.first, t.last, factors);
    ExprRange coefficient;
    for (const FactorSpan& f : factors) {
      const Symbol* s = f.first == f.last ? GetNodeSymbol(f.first) : nullptr;
      if (s && s->kind == kKindUnitVector) break;
      coefficient = JoinWith(coefficient, kNodeTimes, CopyRange(f.first, f.last));
    }
    if (!coefficient.first) return 1;  // a bare unit vector
    if (IsKnownNonZero(coefficient.first) == 1) return 1;
  }
  return 2;
}

namespace {

// An exponent written as a sum whose every term has a negative leading coefficient: -n,
// -1 - n, -n/2 (a single name or a product without a negative number is not negative).
bool IsNegativeExponentExpression(ExprNode* exponent) {
  if (!exponent || exponent->kind != kNodeOpen) return false;
  ExprNode* close = FindCloseParen(exponent);
  if (!close) return false;
  for (ExprNode* t = exponent->next; t && t != close;) {
    if (!(GetLeadingCoefficient(t) < 0.0)) return false;
    ExprNode* after = FindTermEnd(t)->next;
    if (after == close) return true;
    if (!after || after->kind != kNodePlus) return false;
    t = after->next;
  }
  return false;
}

// base ^ (-1*(exponent)), for the simplifier to bring to its form.
ExprRange PowerWithNegatedExponent(const FactorSpan& f) {
  ExprNode* exponent = f.Exponent();
  ExprRange negated = JoinWith(NumberRange(-1.0), kNodeTimes, CopyRange(exponent, f.last));
  negated = WrapInParentheses(negated.first, negated.last);
  return JoinWith(CopyRange(f.first, f.baseLast), kNodePower, negated);
}

}  // namespace

namespace {

// Which names hold a fraction, found once per split: 1 yes, 0 no, 2 being looked at (a
// definition met again inside itself holds none).
using FractionNames = std::unordered_map<const Symbol*, int>;

bool FactorHoldsFraction(const FactorSpan& f, FractionNames& names);

// The scalar name whose reference is the factor's base, or null.
const Symbol* NameOfBase(const FactorSpan& f) {
  if (f.first != f.baseLast) return nullptr;
  const Symbol* s = GetNodeSymbol(f.first);
  if (!s || s->kind == kKindMatrix || !IsScalarKind(s->kind)) return nullptr;
  const ExprNode* value = GetSymbolValue(*s);
  return value && !IsZeroSentinel(value) ? s : nullptr;
}

// A name holds a fraction when its value, written out, is one term with a denominator: its
// value (simplified when it was assigned) is one term with a factor raised to a negative
// exponent, or with a factor that is such a name. Nothing is written out to find it.
bool HoldsFraction(const Symbol& s, FractionNames& names) {
  const auto [at, fresh] = names.emplace(&s, 2);
  if (!fresh) return at->second == 1;
  bool holds = false;
  ExprNode* value = GetSymbolValue(s);
  if (CountTopLevelTerms(value) == 1) {
    std::vector<FactorSpan> factors;
    SplitFactors(value, FindLastNode(value), factors);
    for (const FactorSpan& f : factors) {
      if ((holds = FactorHoldsFraction(f, names))) break;
    }
  }
  names[&s] = holds ? 1 : 0;
  return holds;
}

bool FactorHoldsFraction(const FactorSpan& f, FractionNames& names) {
  double e = 1.0;
  if (f.HasPower() && ((NumericExponentOf(f, &e) && e < 0) || IsNegativeExponentExpression(f.Exponent()))) {
    return true;
  }
  const Symbol* s = NameOfBase(f);
  return s && HoldsFraction(*s, names);
}

// A copy of the factor; a name that holds a fraction replaced by its value (one level, with
// the factor's power), as if the value had been typed there. A name whose value is a sum is
// one factor, as a sum typed in parentheses is.
ExprRange FactorAsTyped(const FactorSpan& f, FractionNames& names, bool* replaced) {
  const Symbol* s = NameOfBase(f);
  *replaced = s && HoldsFraction(*s, names);
  if (!*replaced) return CopyRange(f.first, f.last);
  ExprNode* value = CopyExpression(GetSymbolValue(*s), nullptr).first;
  ExprRange typed = WrapInParentheses(value, FindLastNode(value));
  if (f.HasPower()) {
    const ExprRange power = CopyRange(f.baseLast->next, f.last);
    typed.last->next = power.first;
    typed.last = power.last;
  }
  return typed;
}

}  // namespace

bool SplitNumeratorDenominator(const ExprNode* term, ExprNode** numeratorOut, ExprNode** denominatorOut) {
  if (!term || IsZeroSentinel(term) || CountTopLevelTerms(const_cast<ExprNode*>(term)) != 1) return false;
  ExprNode* copy = CopyExpression(term, nullptr).first;
  std::vector<FactorSpan> factors;
  SplitFactors(copy, FindLastNode(copy), factors);
  ExprRange numerator, denominator;
  bool symbolicExponent = false;
  auto place = [&](const FactorSpan& f) {
    double e = 1.0;
    if (f.HasPower() && NumericExponentOf(f, &e) && e < 0) {
      denominator = JoinWith(denominator, kNodeTimes, BuildPower(CopyRange(f.first, f.baseLast), -e));
    } else if (f.HasPower() && IsNegativeExponentExpression(f.Exponent())) {
      denominator = JoinWith(denominator, kNodeTimes, PowerWithNegatedExponent(f));
      symbolicExponent = true;
    } else {
      numerator = JoinWith(numerator, kNodeTimes, CopyRange(f.first, f.last));
    }
  };
  // Each factor in its normal form, whatever its spelling: (1/b)^2, b^(-(2)), (b^(-1))^2 and
  // b^(2*(-1)) are all b^(-2) there. The term as a whole keeps its factors: its normal form
  // might share them out over a sum. A name that holds a fraction gives the parts of its
  // value, which may be such names in turn; the replacements are bounded, so that names that
  // share one fraction in many places cannot make the walk run away (past the bound they stay
  // whole, and the numerator over the denominator is still the term).
  constexpr unsigned kMostReplacements = 1000;
  FractionNames names;
  std::vector<FactorSpan> pending(factors.rbegin(), factors.rend());
  unsigned replacements = 0;
  while (!pending.empty()) {
    const FactorSpan f = pending.back();
    pending.pop_back();
    bool replaced = false;
    const ExprRange typed = replacements < kMostReplacements ? FactorAsTyped(f, names, &replaced)
                                                             : CopyRange(f.first, f.last);
    replacements += replaced;
    ExprNode* normal = SimplifyDeep(typed.first);
    if (!normal) return false;
    if (IsZeroSentinel(normal) || CountTopLevelTerms(normal) != 1) {
      place(f);
      continue;
    }
    std::vector<FactorSpan> parts;
    SplitFactors(normal, FindLastNode(normal), parts);
    // A factor in parentheses, (fq) or (x*fq), is its parts: a name among them that holds a
    // fraction gives the parts of its value, as the name written alone does.
    const bool namesInside = !replaced && replacements < kMostReplacements &&
                             std::any_of(parts.begin(), parts.end(), [&](const FactorSpan& part) {
                               const Symbol* s = NameOfBase(part);
                               return s && HoldsFraction(*s, names);
                             });
    if (replaced || namesInside) {
      pending.insert(pending.end(), parts.rbegin(), parts.rend());
    } else {
      for (const FactorSpan& part : parts) place(part);
    }
  }
  ExprNode* bottom = denominator.first;
  if (bottom && symbolicExponent) {
    bottom = SimplifyDeep(bottom);
    if (!bottom) return false;
  }
  if (numeratorOut) *numeratorOut = numerator.first ? numerator.first : NewNumberNode(1.0);
  if (denominatorOut) *denominatorOut = bottom ? bottom : NewNumberNode(1.0);
  return true;
}

double GetCommonCoefficientScale(const ExprNode* list) {
  if (!list || IsZeroSentinel(list)) return 1.0;
  double s = -1.0;
  for (const ExprNode* t = list; t;) {
    ExprNode* last = FindTermEnd(const_cast<ExprNode*>(t));
    const double c = std::fabs(GetLeadingCoefficient(t));
    if (s < 0) {
      s = c;
    } else if (c != 1.0 && c != 0.0) {
      const double ratio = s > c ? s / c : c / s;
      if (ratio != std::floor(ratio)) return 1.0;
      if (c < s) s = c;
    }
    if (s == 1.0) return 1.0;
    const ExprNode* next = last->next;
    if (!next || next->kind != kNodePlus) break;
    t = next->next;
  }
  return s > 0 ? s : 1.0;
}
