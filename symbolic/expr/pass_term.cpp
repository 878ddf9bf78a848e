// The term pass: factors ordered and equal bases merged, the leading number tidied,
// negative powers gathered or cancelled, exp and abs factors combined.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/stable_sort_short.h"

namespace {

bool IsWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }

bool IsVectorFactor(const FactorSpan& f) {
  const ExprNode* end = f.last->next;
  for (const ExprNode* p = f.first; p != end; p = p->next) {
    if (p->kind >= kKindUnitVector && p->kind <= kNodeMatrix) return true;
  }
  return false;
}

bool IsPlainNumber(const FactorSpan& f) { return f.first == f.last && f.first->kind == kNodeNumber; }

FactorSpan SingleNodeFactor(ExprNode* n) { return {n, n, n}; }

// base ^ exponent from copies; an exponent that is the number 1 leaves the base alone.
FactorSpan PowerFactor(ExprRange base, ExprNode* exponent) {
  if (IsNumberExpression(exponent) && exponent->Number() == 1.0) return {base.first, base.last, base.last};
  ExprRange e = ParenthesizeIfCompound(exponent, true);
  ExprNode* power = NewOperatorNode(kNodePower);
  base.last->next = power;
  power->next = e.first;
  return {base.first, base.last, e.last};
}

ExprNode* ExponentCopy(const FactorSpan& f) {
  if (!f.HasPower()) return NewNumberNode(1.0);
  return StripOuterParentheses(CopyRange(f.Exponent(), f.last).first);
}

int CompareBases(const FactorSpan& a, const FactorSpan& b) {
  return CompareExpressions(a.first, a.baseLast, b.first, b.baseLast);
}

bool SameArgument(const FactorSpan& a, const FactorSpan& b) {
  ExprNode *af, *al, *bf, *bl;
  if (!FunctionArgument(a, &af, &al) || !FunctionArgument(b, &bf, &bl)) return false;
  return CompareExpressions(af, al, bf, bl) == 0;
}

// A copy of f's function with a new numeric exponent, sharing nothing with f.
FactorSpan TrigPower(const FactorSpan& f, uint8_t code, double exponent) {
  ExprRange base = CopyRange(f.first, f.baseLast);
  base.first->kind = code;
  if (exponent == 1.0) return {base.first, base.last, base.last};
  ExprRange r = BuildPower(base, exponent);
  return {r.first, base.last, r.last};
}

// Neighbouring sin, cos and tan of one argument with numeric exponents.
bool CombineTrigFactors(std::vector<FactorSpan>& factors) {
  bool changed = false;
  // Most terms hold no sine at all: then no pair combines.
  bool anySine = false;
  for (const FactorSpan& f : factors) anySine = anySine || f.first->kind == kFnSin || f.first->kind == kFnCos;
  if (!anySine) return false;
  for (size_t i = 0; i < factors.size(); ++i) {
    for (size_t j = 0; j < factors.size(); ++j) {
      if (i == j) continue;
      FactorSpan& a = factors[i];
      FactorSpan& b = factors[j];
      const uint8_t ka = a.first->kind, kb = b.first->kind;
      if (!((ka == kFnSin && (kb == kFnCos || kb == kFnTan)) || (ka == kFnCos && kb == kFnTan))) continue;
      double ea, eb;
      if (!NumericExponentOf(a, &ea) || !NumericExponentOf(b, &eb)) continue;
      if (!SameArgument(a, b)) continue;
      if (ka == kFnSin && kb == kFnCos) {
        if (ea != -eb) continue;
        a = TrigPower(a, kFnTan, ea);
        factors.erase(factors.begin() + static_cast<long>(j));
      } else if (ka == kFnSin) {  // sin^a tan^b = sin^(a+b) cos^-b
        FactorSpan s = TrigPower(a, kFnSin, ea + eb);
        FactorSpan c = TrigPower(b, kFnCos, -eb);
        factors[i] = s;
        factors[j] = c;
      } else {  // cos^a tan^b = cos^(a-b) sin^b
        FactorSpan c = TrigPower(a, kFnCos, ea - eb);
        FactorSpan s = TrigPower(b, kFnSin, eb);
        factors[i] = c;
        factors[j] = s;
      }
      changed = true;
      return changed;  // one rewrite per term and sweep keeps the indices simple
    }
  }
  return changed;
}

// Two of sin, cos and tan of one argument (source gives the argument) with numeric
// exponents, combined: sin^p cos^-p = tan^p, sin^a tan^b = sin^(a+b) cos^-b,
// cos^a tan^b = cos^(a-b) sin^b. False when the pair does not combine.
bool CombineTrigPair(const FactorSpan& source, uint8_t codeA, double a, uint8_t codeB, double b,
                     std::vector<FactorSpan>& out) {
  if (codeA > codeB) {
    std::swap(codeA, codeB);
    std::swap(a, b);
  }
  if (codeA == kFnSin && codeB == kFnCos) {
    if (a != -b) return false;
    out.push_back(TrigPower(source, kFnTan, a));
  } else if (codeA == kFnSin && codeB == kFnTan) {
    out.push_back(TrigPower(source, kFnSin, a + b));
    out.push_back(TrigPower(source, kFnCos, -b));
  } else if (codeA == kFnCos && codeB == kFnTan) {
    out.push_back(TrigPower(source, kFnCos, a - b));
    out.push_back(TrigPower(source, kFnSin, b));
  } else {
    return false;
  }
  return true;
}

// Most terms are products of single names and numbers, no two of them alike, often with one
// group beside them: that is found out by comparing the nodes themselves, without borrowing
// the key vectors below. A base of one node equals only another of one node, so one longer
// base has none to equal. False when some pair may share a base (or two bases are longer
// than one node): the full merge decides.
bool NoEqualSingleNodeBases(const std::vector<FactorSpan>& factors) {
  constexpr size_t kMostChecked = 16;
  const size_t n = factors.size();
  if (n > kMostChecked) return false;
  const ExprNode* base[kMostChecked];
  size_t count = 0;
  const FactorSpan* longer[kMostChecked];
  size_t longerCount = 0;
  for (const FactorSpan& f : factors) {
    if (f.first != f.baseLast) {
      longer[longerCount++] = &f;
      continue;
    }
    if (IsVectorFactor(f)) continue;  // vector factors are never merged
    base[count++] = f.first;
  }
  // Whether a longer base is a vector (never merged) matters only when there are two: a lone
  // one has no other longer base to equal, and its factor (a group of many terms, say) is not
  // walked to find out.
  if (longerCount >= 2) {
    bool one = false;
    for (size_t k = 0; k < longerCount; ++k) {
      if (IsVectorFactor(*longer[k])) continue;
      if (one) return false;
      one = true;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      if (CompareSingleNodes(base[i], base[j]) == 0) return false;
    }
  }
  return true;
}

// Equal bases merged by adding their exponents, every pair compared. False after a printed
// failure.
bool MergeEqualBasesOfAnyLength(std::vector<FactorSpan>& factors, bool* changed) {
  // Keys are made only for bases of several nodes, when first asked: a base of one node
  // equals only another of one node, and those two are compared as they stand.
  ScratchVector<ExprKey> keysScratch;
  std::vector<ExprKey>& keys = *keysScratch;
  ScratchVector<char> keyedScratch;
  std::vector<char>& keyed = *keyedScratch;
  keys.resize(factors.size());
  keyed.assign(factors.size(), 0);
  auto keyOf = [&](size_t k) -> const ExprKey& {
    if (!keyed[k]) {
      keys[k] = ComputeExprKey(factors[k].first, factors[k].baseLast);
      keyed[k] = 1;
    }
    return keys[k];
  };
  auto sameBase = [&](size_t a, size_t b) {
    const FactorSpan& x = factors[a];
    const FactorSpan& y = factors[b];
    const bool oneX = x.first == x.baseLast, oneY = y.first == y.baseLast;
    if (oneX != oneY) return false;
    if (oneX) return CompareSingleNodes(x.first, y.first) == 0;
    return SameWithKeys(x.first, x.baseLast, keyOf(a), y.first, y.baseLast, keyOf(b));
  };
  for (size_t i = 0; i < factors.size(); ++i) {
    if (IsVectorFactor(factors[i])) continue;
    for (size_t j = i + 1; j < factors.size();) {
      if (IsVectorFactor(factors[j]) || !sameBase(i, j)) {
        ++j;
        continue;
      }
      double ei, ej;
      ExprNode* exponent;
      if (NumericExponentOf(factors[i], &ei) && NumericExponentOf(factors[j], &ej)) {
        if (!std::isfinite(ei + ej)) {  // an exponent that overflows: the factors stay apart
          ++j;
          continue;
        }
        exponent = NewNumberNode(AddExponents(ei, ej));
      } else {
        exponent = AddExpressions(ExponentCopy(factors[i]), ExponentCopy(factors[j]), '+', false);
        if (!exponent) return false;
      }
      if (factors[i].first == factors[i].baseLast && IsZeroNumberNode(factors[i].first) &&
          IsNumberExpression(exponent) && exponent->Number() < 0) {
        PrintMessage("169");
        return false;
      }
      factors[i] = PowerFactor(CopyRange(factors[i].first, factors[i].baseLast), exponent);
      keyed[i] = 0;
      factors.erase(factors.begin() + static_cast<long>(j));
      keys.erase(keys.begin() + static_cast<long>(j));
      keyed.erase(keyed.begin() + static_cast<long>(j));
      *changed = true;
    }
  }
  return true;
}

bool MergeEqualBases(std::vector<FactorSpan>& factors, bool* changed) {
  if (!NoEqualSingleNodeBases(factors)) return MergeEqualBasesOfAnyLength(factors, changed);
  if constexpr (kCheckedSkips) {
    std::vector<FactorSpan> copy = factors;
    bool merged = false;
    if (!MergeEqualBasesOfAnyLength(copy, &merged) || merged) ReportWrongSkip("MergeEqualBases", factors.front().first);
  }
  return true;
}

// Class 0 ordinary, 1 negative numeric exponent, 2 vector-valued (kept in written order).
struct SortItem {
  FactorSpan factor;
  ExprKey key;
  int cls;
  double exponent;
  size_t index;
};

// How a product of single nodes (numbers, names, unit vectors) stands in the order. One that
// is in order pair by pair is in order: among single nodes the order below is a strict weak
// one, unless a number does not compare (NaN) or a reference has lost its Symbol, which are
// left to the sort. When each of its ordered neighbours sorts strictly after the one before,
// no two of those are equal either (equal single nodes would sit side by side).
enum class SingleNodeOrder { kUnknown, kInOrder, kStrictlyInOrder };

SingleNodeOrder SingleNodeFactorOrder(const std::vector<FactorSpan>& factors) {
  for (const FactorSpan& f : factors) {
    const ExprNode* n = f.first;
    if (n != f.last) return SingleNodeOrder::kUnknown;
    if (n->kind == kNodeNumber ? n->Number() != n->Number()
                               : IsSymbolNodeKind(n->kind) && !IsObjectNodeKind(n->kind) && !n->value.referent) {
      return SingleNodeOrder::kUnknown;
    }
  }
  auto cls = [](const ExprNode* n) { return n->kind >= kKindUnitVector && n->kind <= kNodeMatrix ? 2 : 0; };
  bool strictly = true;
  for (size_t i = 1; i < factors.size(); ++i) {
    const ExprNode* a = factors[i].first;  // the later one: out of order when it sorts first
    const ExprNode* b = factors[i - 1].first;
    const int ca = cls(a), cb = cls(b);
    if (ca != cb) {
      if (ca < cb) return SingleNodeOrder::kUnknown;
      continue;
    }
    if (ca == 2) continue;
    const int c = CompareSingleNodes(a, b);
    if (c < 0) return SingleNodeOrder::kUnknown;
    if (c == 0) strictly = false;
  }
  return strictly ? SingleNodeOrder::kStrictlyInOrder : SingleNodeOrder::kInOrder;
}

// order is SingleNodeFactorOrder(factors) when the caller knows it.
void SortFactors(std::vector<FactorSpan>& factors, bool* changed, SingleNodeOrder order) {
  if (order != SingleNodeOrder::kUnknown) return;
  ScratchVector<SortItem> itemsScratch;
  std::vector<SortItem>& items = *itemsScratch;
  items.reserve(factors.size());
  for (size_t i = 0; i < factors.size(); ++i) {
    const FactorSpan& f = factors[i];
    // The walk for the order key also tells whether the factor holds a vector.
    bool vector = false;
    SortItem item{f, ComputeOrderKeyNotingVectors(f.first, f.last, &vector), 0, 1.0, i};
    double e;
    if (vector) {
      item.cls = 2;
    } else if (f.HasPower() && NumericExponentOf(f, &e) && e < 0) {
      item.cls = 1;
      item.exponent = e;
    }
    items.push_back(item);
  }
  StableSortShort(items, [](const SortItem& a, const SortItem& b) {
    if (a.cls != b.cls) return a.cls < b.cls;
    if (a.cls == 2) return false;
    if (a.cls == 1 && a.exponent != b.exponent) return a.exponent > b.exponent;
    return CompareWithKeys(a.factor.first, a.factor.last, a.key, b.factor.first, b.factor.last, b.key) < 0;
  });
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].index != i) *changed = true;
    factors[i] = items[i].factor;
  }
}

bool IsGroupFactor(const FactorSpan& f) { return f.first->kind == kNodeOpen; }

// The contents of a group factor as a detached copy.
ExprNode* GroupContentsCopy(const FactorSpan& f) {
  ExprNode* inside = FindMatchingParen(f.first);
  return CopyRange(f.first->next, inside).first;
}

FactorSpan GroupOf(ExprNode* contents) {
  ExprRange g = WrapInParentheses(contents, nullptr);
  return {g.first, g.last, g.last};
}

FactorSpan WithExponentOf(FactorSpan base, const FactorSpan& source) {
  if (!source.HasPower()) return base;
  ExprRange e = CopyRange(source.Exponent(), source.last);
  ExprNode* power = NewOperatorNode(kNodePower);
  base.last->next = power;
  power->next = e.first;
  return {base.first, base.last, e.last};
}

// x^a * (x^b * y)^-n = x^(a - n b) * (1 * y)^-n.
bool CancelIntoNegativeGroupPower(std::vector<FactorSpan>& factors) {
  for (size_t g = 0; g < factors.size(); ++g) {
    const FactorSpan& group = factors[g];
    double d;
    if (!IsGroupFactor(group) || !group.HasPower() || !NumericExponentOf(group, &d) || d >= 0 ||
        !IsWhole(d)) {
      continue;
    }
    ExprNode* inside = FindMatchingParen(group.first);
    if (FindLowestTopLevelOperator(group.first->next) == kNodePlus) continue;
    ExprNode* saved = inside->next;
    inside->next = nullptr;
    ScratchVector<FactorSpan> innerScratch;
    std::vector<FactorSpan>& inner = *innerScratch;
    SplitFactors(group.first->next, inside, inner);
    inside->next = saved;
    for (size_t k = 0; k < inner.size(); ++k) {
      if (IsPlainNumber(inner[k]) || IsVectorFactor(inner[k])) continue;
      for (size_t o = 0; o < factors.size(); ++o) {
        if (o == g || IsPlainNumber(factors[o]) || IsVectorFactor(factors[o])) continue;
        if (CompareBases(inner[k], factors[o]) != 0) continue;
        // Outer exponent reduced by n times the inner one (d = -n).
        ExprNode* outerExponent = ExponentCopy(factors[o]);
        ExprNode* innerExponent = ExponentCopy(inner[k]);
        ExprNode* exponent;
        if (IsNumberExpression(outerExponent) && IsNumberExpression(innerExponent)) {
          const double reduced = outerExponent->Number() + d * innerExponent->Number();
          if (!std::isfinite(reduced)) continue;
          exponent = NewNumberNode(reduced);
        } else {
          exponent = AddExpressions(outerExponent, MultiplyInfixExpressionByNumber(innerExponent, d),
                                    '+', false);
          if (!exponent) return false;
        }
        // The inner factor becomes 1, in a copy of the group.
        ScratchVector<FactorSpan> innerCopyScratch;
        std::vector<FactorSpan>& innerCopy = *innerCopyScratch;
        for (size_t m = 0; m < inner.size(); ++m) {
          if (m == k) {
            innerCopy.push_back(SingleNodeFactor(NewNumberNode(1.0)));
          } else {
            ExprRange c = CopyRange(inner[m].first, inner[m].last);
            innerCopy.push_back(MakeFactorSpan(c.first));
          }
        }
        ExprRange joined = JoinFactors(innerCopy);
        factors[g] = WithExponentOf(GroupOf(joined.first), group);
        factors[o] = PowerFactor(CopyRange(factors[o].first, factors[o].baseLast), exponent);
        return true;
      }
      // sin, cos and tan of one argument inside and outside: combined as neighbours are,
      // the inner exponent counting d times.
      if (GetSettings().autoTrigonometry != kOn) continue;
      double innerExponent;
      const uint8_t innerCode = inner[k].first->kind;
      if ((innerCode != kFnSin && innerCode != kFnCos && innerCode != kFnTan) ||
          !IsFunctionFactor(inner[k], innerCode) || !NumericExponentOf(inner[k], &innerExponent)) {
        continue;
      }
      for (size_t o = 0; o < factors.size(); ++o) {
        double outerExponent;
        const uint8_t outerCode = factors[o].first->kind;
        if (o == g || outerCode == innerCode || (outerCode != kFnSin && outerCode != kFnCos && outerCode != kFnTan) ||
            !IsFunctionFactor(factors[o], outerCode) || !NumericExponentOf(factors[o], &outerExponent) ||
            !SameArgument(factors[o], inner[k])) {
          continue;
        }
        ScratchVector<FactorSpan> combinedScratch;
        std::vector<FactorSpan>& combined = *combinedScratch;
        if (!CombineTrigPair(factors[o], outerCode, outerExponent, innerCode, d * innerExponent, combined)) continue;
        ScratchVector<FactorSpan> innerCopyScratch;
        std::vector<FactorSpan>& innerCopy = *innerCopyScratch;
        for (size_t m = 0; m < inner.size(); ++m) {
          if (m == k) {
            innerCopy.push_back(SingleNodeFactor(NewNumberNode(1.0)));
          } else {
            innerCopy.push_back(MakeFactorSpan(CopyRange(inner[m].first, inner[m].last).first));
          }
        }
        factors[g] = WithExponentOf(GroupOf(JoinFactors(innerCopy).first), group);
        factors.erase(factors.begin() + static_cast<long>(o));
        factors.insert(factors.begin() + static_cast<long>(o), combined.begin(), combined.end());
        return true;
      }
    }
  }
  return false;
}

// Trailing factors with negative numeric exponents gathered into one group raised to -1,
// or a lone D^-e cancelled against a term of a group factor that begins with D^e.
bool GatherNegativePowers(std::vector<FactorSpan>& factors) {
  size_t start = factors.size();
  while (start > 0) {
    const FactorSpan& f = factors[start - 1];
    double e;
    if (IsVectorFactor(f) || !f.HasPower() || !NumericExponentOf(f, &e) || e >= 0) break;
    --start;
  }
  const size_t run = factors.size() - start;
  if (run == 0) return false;
  if (run >= 2) {
    ScratchVector<FactorSpan> innerScratch;
    std::vector<FactorSpan>& inner = *innerScratch;
    for (size_t k = start; k < factors.size(); ++k) {
      double e = 0.0;  // numeric: tested before
      NumericExponentOf(factors[k], &e);
      ExprRange base = CopyRange(factors[k].first, factors[k].baseLast);
      ExprRange f = BuildPower(base, -e);
      inner.push_back({f.first, base.last, f.last});
    }
    ExprRange joined = JoinFactors(inner);
    FactorSpan group = GroupOf(joined.first);
    ExprRange g = BuildPower({group.first, group.last}, -1.0);
    factors.resize(start);
    factors.push_back({g.first, group.last, g.last});
    return true;
  }
  const FactorSpan d = factors.back();
  double e = 0.0;  // numeric: tested before
  NumericExponentOf(d, &e);
  for (size_t k = 0; k + 1 < factors.size(); ++k) {
    const FactorSpan& group = factors[k];
    if (!IsGroupFactor(group) || group.HasPower()) continue;
    ExprNode* contents = GroupContentsCopy(group);
    ScratchVector<TermSpan> termsScratch;
    std::vector<TermSpan>& terms = *termsScratch;
    SplitTopLevelTerms(contents, terms);
    if (terms.size() < 2) continue;
    for (size_t t = 0; t < terms.size(); ++t) {
      // The factor D^e may stand anywhere in the inner term: the canonical order decides
      // where it sits.
      TermSpan part = TermPart(terms[t]);
      ScratchVector<FactorSpan> partFactorsScratch;
      std::vector<FactorSpan>& partFactors = *partFactorsScratch;
      SplitFactors(part.first, part.last, partFactors);
      FactorSpan lead{};
      bool found = false;
      for (const FactorSpan& f : partFactors) {
        double le;
        if (NumericExponentOf(f, &le) && le == -e && CompareBases(f, d) == 0) {
          lead = f;
          found = true;
          break;
        }
      }
      if (!found) continue;
      // Rebuild the group: term t loses its D^e, the other terms keep D^-e.
      ScratchVector<TermSpan> rebuiltScratch;
      std::vector<TermSpan>& rebuilt = *rebuiltScratch;
      for (size_t u = 0; u < terms.size(); ++u) {
        ScratchVector<FactorSpan> fsScratch;
        std::vector<FactorSpan>& fs = *fsScratch;
        SplitFactors(terms[u].first, terms[u].last, fs);
        if (u == t) {
          std::vector<FactorSpan> kept;
          for (const FactorSpan& f : fs) {
            if (f.first != lead.first) kept.push_back(f);
          }
          if (kept.empty()) kept.push_back(SingleNodeFactor(NewNumberNode(1.0)));
          ExprRange j = JoinFactors(kept);
          rebuilt.push_back({j.first, j.last});
        } else {
          ExprRange c = CopyRange(d.first, d.last);
          fs.push_back(MakeFactorSpan(c.first));
          ExprRange j = JoinFactors(fs);
          rebuilt.push_back({j.first, j.last});
        }
      }
      factors[k] = GroupOf(JoinTerms(rebuilt));
      factors.pop_back();
      return true;
    }
  }
  return false;
}

// x^2 * (x^-1 * a + b)^2 = (a + x * b)^2: a negative power inside a group power cancels
// against a factor before the group.
// A power B^c inside a term of a group: a factor of the term itself, or a factor B^d (d > 0)
// of a group factor (Q)^q of the term with q a negative whole number, counting d q.
struct InnerPower {
  size_t termFactor;  // index among the term's factors
  size_t groupFactor; // index inside Q, or SIZE_MAX for a direct factor
  FactorSpan power;   // the factor B^c or B^d
  double c;
};

void FindInnerPowers(const std::vector<FactorSpan>& termFactors, std::vector<InnerPower>& out) {
  out.clear();
  for (size_t k = 0; k < termFactors.size(); ++k) {
    const FactorSpan& f = termFactors[k];
    double c;
    if (f.HasPower() && NumericExponentOf(f, &c) && c < 0) {
      if (!IsGroupFactor(f)) {
        out.push_back({k, SIZE_MAX, f, c});
        continue;
      }
      if (!IsWhole(c)) continue;
      ExprNode* inside = FindMatchingParen(f.first);
      ExprNode* saved = inside->next;
      inside->next = nullptr;
      const bool product = FindLowestTopLevelOperator(f.first->next) != kNodePlus;
      ScratchVector<FactorSpan> innerScratch;
      std::vector<FactorSpan>& inner = *innerScratch;
      if (product) SplitFactors(f.first->next, inside, inner);
      inside->next = saved;
      for (size_t m = 0; m < inner.size(); ++m) {
        double d;
        if (NumericExponentOf(inner[m], &d) && d > 0 && !IsPlainNumber(inner[m])) {
          out.push_back({k, m, inner[m], d * c});
        }
      }
    }
  }
}

// The term's factors with the inner power made 1.
std::vector<FactorSpan> WithoutInnerPower(const std::vector<FactorSpan>& termFactors, const InnerPower& p) {
  std::vector<FactorSpan> kept;
  for (size_t k = 0; k < termFactors.size(); ++k) {
    const FactorSpan& f = termFactors[k];
    if (k != p.termFactor) {
      kept.push_back(f);
      continue;
    }
    if (p.groupFactor == SIZE_MAX) continue;
    ExprNode* inside = FindMatchingParen(f.first);
    ExprNode* saved = inside->next;
    inside->next = nullptr;
    ScratchVector<FactorSpan> innerScratch;
    std::vector<FactorSpan>& inner = *innerScratch;
    SplitFactors(f.first->next, inside, inner);
    inside->next = saved;
    ScratchVector<FactorSpan> copyScratch;
    std::vector<FactorSpan>& copy = *copyScratch;
    for (size_t m = 0; m < inner.size(); ++m) {
      copy.push_back(m == p.groupFactor ? SingleNodeFactor(NewNumberNode(1.0))
                                        : MakeFactorSpan(CopyRange(inner[m].first, inner[m].last).first));
    }
    kept.push_back(WithExponentOf(GroupOf(JoinFactors(copy).first), f));
  }
  if (kept.empty()) kept.push_back(SingleNodeFactor(NewNumberNode(1.0)));
  return kept;
}

// x^2 * (x^-1 * a + b)^2 = (a + x * b)^2: a negative power inside a group power cancels
// against a factor before the group.
bool CancelIntoGroupPower(std::vector<FactorSpan>& factors) {
  for (size_t g = 1; g < factors.size(); ++g) {
    const FactorSpan& group = factors[g];
    double n;
    if (!IsGroupFactor(group) || !group.HasPower() || !NumericExponentOf(group, &n) || n <= 0 ||
        !IsWhole(n)) {
      continue;
    }
    // Borrowed only for a term that has such a group: most have none.
    ScratchVector<InnerPower> powersScratch;
    std::vector<InnerPower>& powers = *powersScratch;
    ExprNode* contents = GroupContentsCopy(group);
    if (FindLowestTopLevelOperator(contents) != kNodePlus) continue;
    ScratchVector<TermSpan> termsScratch;
    std::vector<TermSpan>& terms = *termsScratch;
    SplitTopLevelTerms(contents, terms);
    for (size_t t = 0; t < terms.size(); ++t) {
      ScratchVector<FactorSpan> termFactorsScratch;
      std::vector<FactorSpan>& termFactors = *termFactorsScratch;
      SplitFactors(terms[t].first, terms[t].last, termFactors);
      FindInnerPowers(termFactors, powers);
      for (const InnerPower& p : powers) {
        const double c = p.c;
        if (!IsWhole(c * n)) continue;
        for (size_t o = 0; o < g; ++o) {
          double u;
          if (!NumericExponentOf(factors[o], &u) || u != -c * n || CompareBases(factors[o], p.power) != 0) {
            continue;
          }
          ScratchVector<TermSpan> rebuiltScratch;
          std::vector<TermSpan>& rebuilt = *rebuiltScratch;
          for (size_t v = 0; v < terms.size(); ++v) {
            ScratchVector<FactorSpan> fsScratch;
            std::vector<FactorSpan>& fs = *fsScratch;
            SplitFactors(terms[v].first, terms[v].last, fs);
            if (v == t) {
              fs = WithoutInnerPower(fs, p);
            } else {
              ExprRange base = CopyRange(p.power.first, p.power.baseLast);
              ExprRange power = BuildPower(base, -c);
              fs.push_back({power.first, base.last, power.last});
            }
            ExprRange j = JoinFactors(fs);
            rebuilt.push_back({j.first, j.last});
          }
          ExprNode* sum = SimplifyProtected(JoinTerms(rebuilt));
          if (!sum) return false;
          const int count = CountTopLevelTerms(sum);
          if (count > 3 || (u != 1.0 && count == 3)) {
            ExprRange base = CopyRange(p.power.first, p.power.baseLast);
            ExprRange power = BuildPower(base, -c);
            ExprNode* collected = CollectTermsWithFactor(sum, power.first, power.last, true);
            if (collected) sum = collected;
          }
          factors[g] = WithExponentOf(GroupOf(sum), group);
          factors.erase(factors.begin() + static_cast<long>(o));
          return true;
        }
      }
    }
  }
  return false;
}

bool ArgumentHasImaginaryUnit(const FactorSpan& f) {
  ExprNode *first, *last;
  if (!FunctionArgument(f, &first, &last)) return false;
  for (ExprNode* p = first; p != last->next; p = p->next) {
    if (IsImaginaryUnitNode(p)) return true;
  }
  return false;
}

// exp(c + x) = e^c exp(x); exp(x)^p = exp(x p); exp(a) exp(b) = exp(a + b);
// abs(a)^m abs(b)^n = abs(a^m b^n).
bool CombineExpAndAbs(std::vector<FactorSpan>& factors) {
  for (size_t k = 0; k < factors.size(); ++k) {
    FactorSpan& f = factors[k];
    if (!IsFunctionFactor(f, kFnExp)) continue;
    ExprNode *first, *last;
    if (!FunctionArgument(f, &first, &last)) continue;
    if (!f.HasPower()) {
      ExprNode* arg = CopyRange(first, last).first;
      ScratchVector<TermSpan> termsScratch;
      std::vector<TermSpan>& terms = *termsScratch;
      SplitTopLevelTerms(arg, terms);
      if (terms.size() < 2) continue;
      for (size_t t = 0; t < terms.size(); ++t) {
        if (terms[t].first != terms[t].last || terms[t].first->kind != kNodeNumber) continue;
        double v = terms[t].first->Number();
        if (!EvaluateNumericFunction(kFnExp, &v, 0.0, false)) break;
        terms.erase(terms.begin() + static_cast<long>(t));
        ExprNode* exp = NewOperatorNode(kFnExp);
        FactorSpan g = GroupOf(JoinTerms(terms));
        exp->next = g.first;
        factors[k] = {exp, g.last, g.last};
        factors.push_back(SingleNodeFactor(NewNumberNode(v)));
        std::rotate(factors.begin() + static_cast<long>(k), factors.end() - 1, factors.end());
        return true;
      }
      continue;
    }
    ExprNode* p = CopyRange(f.Exponent(), f.last).first;
    if (!IsKnownRealRange(p, nullptr)) continue;
    ExprNode* arg = MultiplyExpressions(CopyRange(first, last).first, StripOuterParentheses(p));
    if (!arg) return false;
    ExprNode* exp = NewOperatorNode(kFnExp);
    FactorSpan g = GroupOf(arg);
    exp->next = g.first;
    factors[k] = {exp, g.last, g.last};
    return true;
  }
  for (size_t i = 0; i < factors.size(); ++i) {
    if (!IsFunctionFactor(factors[i], kFnExp) || factors[i].HasPower()) continue;
    for (size_t j = i + 1; j < factors.size(); ++j) {
      if (!IsFunctionFactor(factors[j], kFnExp) || factors[j].HasPower()) continue;
      if (ArgumentHasImaginaryUnit(factors[i]) != ArgumentHasImaginaryUnit(factors[j])) continue;
      ExprNode *af, *al, *bf, *bl;
      FunctionArgument(factors[i], &af, &al);
      FunctionArgument(factors[j], &bf, &bl);
      ExprNode* sum = AddExpressions(CopyRange(af, al).first, CopyRange(bf, bl).first, '+', false);
      if (!sum) return false;
      ExprNode* exp = NewOperatorNode(kFnExp);
      FactorSpan g = GroupOf(sum);
      exp->next = g.first;
      factors[i] = {exp, g.last, g.last};
      factors.erase(factors.begin() + static_cast<long>(j));
      return true;
    }
  }
  size_t absCount = 0;
  for (const FactorSpan& f : factors) absCount += IsFunctionFactor(f, kFnAbs) ? 1 : 0;
  if (absCount < 2) return false;
  ScratchVector<size_t> absFactorsScratch;
  std::vector<size_t>& absFactors = *absFactorsScratch;
  for (size_t k = 0; k < factors.size(); ++k) {
    double e;
    if (IsFunctionFactor(factors[k], kFnAbs) && NumericExponentOf(factors[k], &e) && IsWhole(e)) {
      absFactors.push_back(k);
    }
  }
  if (absFactors.size() < 2) return false;
  ExprNode* product = nullptr;
  for (size_t k : absFactors) {
    ExprNode *first, *last;
    FunctionArgument(factors[k], &first, &last);
    double e = 0.0;  // numeric: tested before
    NumericExponentOf(factors[k], &e);
    ExprNode* part = CopyRange(first, last).first;
    if (e != 1.0) {
      part = RaiseToPower(part, NewNumberNode(e));
      if (!part) return false;
    } else {
      part = ParenthesizeIfCompound(part, true).first;
    }
    product = product ? MultiplyExpressions(product, part) : part;
    if (!product) return false;
  }
  ExprNode* abs = NewOperatorNode(kFnAbs);
  FactorSpan g = GroupOf(product);
  abs->next = g.first;
  const size_t at = absFactors.front();
  factors[at] = {abs, g.last, g.last};
  for (size_t k = absFactors.size(); k-- > 1;) factors.erase(factors.begin() + static_cast<long>(absFactors[k]));
  return true;
}

// What the factors of a term are made of. Each rewrite below looks for factors of one make
// (a sine or cosine, a power, a group with a power, exp, abs) and passes over every other
// factor at its first test: a term with none of them gives it nothing to do.
struct TermCensus {
  bool sineOrCosine = false;
  bool power = false;
  bool groupPower = false;
  bool exp = false;
  int abs = 0;
};

TermCensus TakeTermCensus(const std::vector<FactorSpan>& factors) {
  TermCensus c;
  for (const FactorSpan& f : factors) {
    const uint8_t kind = f.first->kind;
    if (kind == kFnSin || kind == kFnCos) c.sineOrCosine = true;
    if (kind == kFnExp) c.exp = true;
    if (kind == kFnAbs) ++c.abs;
    if (f.HasPower()) {
      c.power = true;
      if (kind == kNodeOpen) c.groupPower = true;
    }
  }
  return c;
}

// Checked builds: a rewrite the census passed by finds nothing in a copy of the factors either.
void CheckPassedBy(const char* step, const std::vector<FactorSpan>& factors, bool (*rewrite)(std::vector<FactorSpan>&)) {
  std::vector<FactorSpan> copy = factors;
  if (rewrite(copy)) ReportWrongSkip(step, factors.front().first);
}

// One term, whose factors as split are split[0] to split[count - 1]; returns false after a
// printed failure. t is updated to the rewritten range, and *rewritten says whether it was
// rewritten.
bool SimplifyTerm(TermSpan& t, ExprNode* prev, const FactorSpan* split, size_t count,
                  std::vector<FactorSpan>& factors, bool* rewritten) {
  if constexpr (kCheckedSkips) CheckHandedFactors("TermPass", t, split, count);
  factors.assign(split, split + count);
  ExprNode* after = t.last->next;
  bool changed = false;
  // The factors as split; the rewrites after the first block see them so only when that block
  // changed nothing.
  const TermCensus census = TakeTermCensus(factors);
  if (factors.size() >= 2) {
    if (census.sineOrCosine) {
      if (GetSettings().autoTrigonometry == kOn && CombineTrigFactors(factors)) changed = true;
    } else if constexpr (kCheckedSkips) {
      CheckPassedBy("CombineTrigFactors", factors, CombineTrigFactors);
    }
    // Single nodes strictly in order: no two of them are equal bases to merge (the vector
    // factors, never merged, stand apart), and the sort would leave each where it is.
    const SingleNodeOrder order = SingleNodeFactorOrder(factors);
    if (order == SingleNodeOrder::kStrictlyInOrder) {
      if constexpr (kCheckedSkips) {
        std::vector<FactorSpan> copy = factors;
        bool moved = false;
        if (!MergeEqualBasesOfAnyLength(copy, &moved) || moved) ReportWrongSkip("MergeEqualBases", factors.front().first);
        SortFactors(copy, &moved, SingleNodeFactorOrder(copy));
        if (moved) ReportWrongSkip("SortFactors", factors.front().first);
      }
    } else {
      // The merge changes the factors only when it merges something: else the order found
      // above is still theirs.
      bool merged = false;
      if (!MergeEqualBases(factors, &merged)) return false;
      if (merged) changed = true;
      SortFactors(factors, &changed, merged ? SingleNodeFactorOrder(factors) : order);
    }
    // Leading numbers.
    if (IsPlainNumber(factors[0]) && factors.size() >= 2) {
      const double c = factors[0].first->Number();
      if (c == 0.0) {
        factors.erase(factors.begin() + 1, factors.end());
        changed = true;
      } else if (c == 1.0) {
        factors.erase(factors.begin());
        changed = true;
      } else if (double product;
                 IsPlainNumber(factors[1]) && MultiplyWithinRange(c, factors[1].first->Number(), &product)) {
        factors[0] = SingleNodeFactor(NewNumberNode(product));
        factors.erase(factors.begin() + 1);
        changed = true;
      }
    }
  }
  if (!changed && factors.size() >= 2) {
    if constexpr (kCheckedSkips) {
      // On the factors each skipped rewrite would have seen: the first that rewrites ends
      // the chain, so every one reached sees them as they are here.
      if (!census.groupPower) {
        CheckPassedBy("CancelIntoNegativeGroupPower", factors, CancelIntoNegativeGroupPower);
        CheckPassedBy("CancelIntoGroupPower", factors, CancelIntoGroupPower);
      }
      if (!census.power) CheckPassedBy("GatherNegativePowers", factors, GatherNegativePowers);
    }
    if (census.groupPower && CancelIntoNegativeGroupPower(factors)) {
      changed = true;
    } else if (census.power && !GetSimplifierState().changed && GatherNegativePowers(factors)) {
      changed = true;
    } else if (census.groupPower && CancelIntoGroupPower(factors)) {
      changed = true;
    }
  }
  if (!changed) {
    if (census.exp || census.abs >= 2) {
      if (CombineExpAndAbs(factors)) changed = true;
    } else if constexpr (kCheckedSkips) {
      CheckPassedBy("CombineExpAndAbs", factors, CombineExpAndAbs);
    }
  }
  if (!changed) return true;
  const ExprRange joined = SpliceJoinedFactors(prev, after, factors);
  t = {joined.first, joined.last};
  MarkChanged();
  *rewritten = true;
  return true;
}

}  // namespace

bool TermPass(ExprNode*& list, SweepTerms& known) {
  ExprNode head{};
  head.next = list;
  std::vector<TermSpan>& terms = known.terms;
  if (!known.AreTermsOf(list)) known.Split(list);
  known.Forget();
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  ExprNode* prev = &head;
  bool rewritten = false;
  // Rewriting a term changes no node of the terms after it, whose factors stay as split.
  for (size_t k = 0; k < terms.size(); ++k) {
    TermSpan& t = terms[k];
    if (!SimplifyTerm(t, prev, known.FactorsOf(k), known.FactorCountOf(k), factors, &rewritten)) return false;
    prev = t.last->next;
  }
  list = head.next;
  if (!rewritten) known.head = list;
  return true;
}
