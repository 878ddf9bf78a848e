// The group pass: every parenthesis group simplified, parentheses removed where the
// operators allow, powers of groups distributed, a common coefficient taken out of a sum.
#include <cmath>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/power_of_power.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

bool IsWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }
bool IsEvenWhole(double v) { return IsWhole(v) && std::fmod(v, 2.0) == 0.0; }

bool IsPositiveSignedSymbol(const ExprNode* first, const ExprNode* last) {
  return first == last && HasPositiveSign(GetNodeSymbol(first));
}
bool IsAbsFactor(const ExprNode* first) { return first->kind == kFnAbs; }

// Context of one group at the top level of the list.
struct GroupContext {
  ExprNode* prev;      // node before "(" (the dummy head at the start)
  ExprNode* open;
  ExprNode* close;
  ExprNode* inside;    // the last node inside the group (its contents are not changed until
                       // a rewrite succeeds)
  ExprNode* exponent;  // after a power token behind ")", else null
  ExprNode* exponentLast;
};

// (c * x) ^ d: c^d goes in front of the group. Returns 1 changed, 0 nothing, -1 failure.
int FoldLeadingNumberOutOfPower(GroupContext& g, double d) {
  ExprNode* c = g.open->next;
  if (!IsNumberTimesSomething(c) || d == 0.0) return 0;
  double value = c->Number();
  const int folded = FoldNumericPower(&value, d);
  if (folded == kFoldFailed) return -1;
  if (folded == kNotFolded) {
    if (c->Number() == -1.0 || c->Number() >= 0.0) return 0;
    value = -c->Number();
    if (FoldNumericPower(&value, d) != kFolded) return 0;
    c->value.number = -1.0;  // the sign stays inside
  } else {
    g.open->next = c->next->next;
  }
  ExprNode* number = NewNumberNode(value);
  ExprNode* times = NewOperatorNode(kNodeTimes);
  g.prev->next = number;
  number->next = times;
  times->next = g.open;
  g.prev = times;
  return 1;
}

// (X ^ e) ^ d for a group holding one factor with a power. Returns true when combined.
bool CombinePowerOfPower(GroupContext& g) {
  ExprNode* contents = g.open->next;
  ExprNode* inside = g.inside;
  FactorSpan f = MakeFactorSpan(contents);
  if (f.last != inside || !f.HasPower()) return false;
  ExprNode* e = f.Exponent();
  const bool eNumber = e == f.last && e->kind == kNodeNumber;
  const bool dNumber = g.exponent == g.exponentLast && g.exponent->kind == kNodeNumber;
  const double ev = eNumber ? e->Number() : 0.0;
  const double dv = dNumber ? g.exponent->Number() : 0.0;
  if (eNumber && dNumber && !std::isfinite(ev * dv)) return false;  // an exponent that overflows
  const PowerOfPower how = DecidePowerOfPower(f.first, f.baseLast, e, f.last, g.exponent, g.exponentLast);
  if (how == PowerOfPower::kKeep) return false;
  // The new exponent e * d; a zero one (either exponent 0) is the number 0, which the
  // number pass turns into 1.
  ExprRange exponent;
  if ((eNumber && ev == 0.0) || (dNumber && dv == 0.0)) {
    exponent = NumberRange(0.0);
  } else if (eNumber && dNumber) {
    exponent = NumberRange(ev * dv);
  } else {
    ExprNode* product = MultiplyExpressions(CopyRange(e, f.last).first,
                                            CopyRange(g.exponent, g.exponentLast).first);
    if (!product) return false;
    exponent = IsZeroSentinel(product) ? NumberRange(0.0) : WrapInParentheses(product, nullptr);
  }
  ExprNode* after = g.exponentLast->next;
  ExprNode* power = g.close->next;  // the outer power token is reused
  ExprRange base{f.first, f.baseLast};
  if (how == PowerOfPower::kMergeAbs) {
    ExprNode* abs = NewOperatorNode(kFnAbs);
    ExprRange wrapped = WrapInParentheses(f.first, f.baseLast);
    abs->next = wrapped.first;
    base = {abs, wrapped.last};
  }
  g.prev->next = base.first;
  base.last->next = power;
  power->next = exponent.first;
  exponent.last->next = after;
  return true;
}

// (a * b) ^ d distributed over the factors. Returns true when distributed.
bool DistributePower(GroupContext& g, double d) {
  ExprNode* contents = g.open->next;
  ExprNode* inside = g.inside;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(contents, inside, factors);
  if (factors.size() < 2) return false;
  const bool complexOn = GetSettings().complex == kOn;
  if (d == -1.0) {
    bool someNegative = false;
    for (const FactorSpan& f : factors) {
      double e;
      if (f.HasPower() && NumericExponentOf(f, &e) && e < 0) someNegative = true;
    }
    if (!someNegative) return false;
  } else if (!IsWhole(d)) {
    int oddUnsigned = 0;
    for (const FactorSpan& f : factors) {
      double e;
      if (!NumericExponentOf(f, &e)) return false;
      const bool safe = IsPositiveSignedSymbol(f.first, f.baseLast) || IsAbsFactor(f.first);
      if (safe) continue;
      if (complexOn && !(f.first == f.last && IsMinusOneNode(f.first))) return false;
      if (IsWhole(e) && !IsEvenWhole(e)) ++oddUnsigned;
    }
    if (oddUnsigned > 1) return false;
  }
  for (const FactorSpan& f : factors) {
    double e;
    if (NumericExponentOf(f, &e) && !std::isfinite(e * d)) return false;  // an exponent that overflows
  }
  ScratchVector<FactorSpan> outScratch;
  std::vector<FactorSpan>& out = *outScratch;
  for (const FactorSpan& f : factors) {
    double e;
    ExprRange base = CopyRange(f.first, f.baseLast);
    if (NumericExponentOf(f, &e)) {
      const double product = e * d;
      if (product == 0.0) {
        ExprNode* one = NewNumberNode(1.0);
        out.push_back({one, one, one});
        continue;
      }
      if (DecideNumericPowerOfPower(base.first, base.last, e, d) == PowerOfPower::kMergeAbs) {
        ExprNode* abs = NewOperatorNode(kFnAbs);
        ExprRange wrapped = WrapInParentheses(base.first, base.last);
        abs->next = wrapped.first;
        base = {abs, wrapped.last};
      }
      ExprRange factor = BuildPower(base, product);
      out.push_back({factor.first, base.last, factor.last});
      continue;
    }
    // Another exponent E becomes the group (d * E).
    ExprNode* number = NewNumberNode(d);
    ExprNode* times = NewOperatorNode(kNodeTimes);
    ExprRange exponentCopy = CopyRange(f.Exponent(), f.last);
    number->next = times;
    times->next = exponentCopy.first;
    ExprRange group = WrapInParentheses(number, exponentCopy.last);
    ExprNode* power = NewOperatorNode(kNodePower);
    base.last->next = power;
    power->next = group.first;
    out.push_back({base.first, base.last, group.last});
  }
  ExprNode* after = g.exponentLast->next;
  SpliceJoinedFactors(g.prev, after, out);
  return true;
}

// Whether the coefficient of smallest magnitude can go in front of the group; false when it
// is 1 (or -1 beside a positive one), 0, too small to divide by, or under a power that
// keeps its sign inside.
bool MayTakeOutCoefficient(const GroupContext& g, double smallest, double smallestMagnitude, bool anyPositive) {
  if (smallestMagnitude < 0.00001) return false;
  if (g.exponent && !IsWhole(g.exponent->Number()) && smallest < 0) smallest = -smallest;
  if (smallest == 0.0 || smallest == 1.0) return false;
  if (smallest == -1.0 && anyPositive) return false;
  return true;
}

// A sum standing in a product: its coefficient of smallest magnitude goes in front. known
// holds the coefficients of the contents as the walk after their simplification read them.
bool FactorCoefficientOutOfSum(GroupContext& g, const TopLevelCoefficients& known) {
  // Most sums have a coefficient 1 or one that may not leave: told from the walk's reading
  // without splitting the sum.
  const bool rejected =
      known.complete && !MayTakeOutCoefficient(g, known.smallest, known.smallestMagnitude, known.anyPositive);
  if (rejected && !kCheckedSkips) return false;
  ExprNode* contents = g.open->next;
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  ExprNode* inside = g.inside;
  inside->next = nullptr;
  SplitTopLevelTerms(contents, terms);
  inside->next = g.close;
  if constexpr (kCheckedSkips) {
    // The walk's reading must be what the split terms give.
    if (known.complete) {
      TopLevelCoefficients split;
      for (const TermSpan& t : terms) {
        const double c = TermCoefficient(t, nullptr);
        if (c > 0) split.anyPositive = true;
        if (std::fabs(c) < split.smallestMagnitude) {
          split.smallestMagnitude = std::fabs(c);
          split.smallest = c;
        }
      }
      if (split.anyPositive != known.anyPositive || !(split.smallestMagnitude == known.smallestMagnitude) ||
          std::signbit(split.smallest) != std::signbit(known.smallest) || !(split.smallest == known.smallest)) {
        ReportWrongSkip("FactorCoefficientOutOfSum", contents);
      }
    }
    if (rejected) return false;
  }
  double smallest = 0.0;
  double smallestMagnitude = INFINITY;
  bool anyPositive = false;
  for (const TermSpan& t : terms) {
    const double c = TermCoefficient(t, nullptr);
    const double m = std::fabs(c);
    if (m < 0.00001) return false;
    if (c > 0) anyPositive = true;
    if (m < smallestMagnitude) {
      smallestMagnitude = m;
      smallest = c;
    }
  }
  double d = 1.0;
  const bool hasExponent = g.exponent != nullptr;
  if (hasExponent) d = g.exponent->Number();
  // Under a non-whole power only the magnitude may leave the group: (-2a - 4b)^0.5 is not
  // (-2)^0.5 (a + 2b)^0.5 when a + 2b < 0.
  if (hasExponent && !IsWhole(d) && smallest < 0) smallest = -smallest;
  if (smallest == 0.0 || smallest == 1.0) return false;
  if (smallest == -1.0 && anyPositive) return false;
  double front = smallest;
  if (hasExponent && FoldNumericPower(&front, d) != kFolded) return false;
  // Dividing by a coefficient below 1 may overflow: then nothing is taken out.
  for (const TermSpan& t : terms) {
    if (!std::isfinite(TermCoefficient(t, nullptr) / smallest)) return false;
  }
  for (const TermSpan& t : terms) {
    bool written;
    TermCoefficient(t, &written);
    if (written) {
      t.first->value.number /= smallest;
      if (t.first->Number() == 1.0 && t.first != t.last) {
        ExprNode* rest = t.first->next->next;
        CopyNodeInto(t.first, rest);
      }
    } else {
      MultiplyTermByNumber(t.first, t.last, 1.0 / smallest);
    }
  }
  ExprNode* number = NewNumberNode(front);
  ExprNode* times = NewOperatorNode(kNodeTimes);
  g.prev->next = number;
  number->next = times;
  times->next = g.open;
  g.prev = times;
  return true;
}

}  // namespace

bool GroupPass(ExprNode*& list) {
  ExprNode head{};
  head.next = list;
  ExprNode* prev = &head;
  for (ExprNode* p = list; p;) {
    if (p->kind != kNodeOpen) {
      prev = p;
      p = p->next;
      continue;
    }
    ExprNode* open = p;
    ExprNode* inside = FindMatchingParen(open);
    if (!inside || inside == open) return true;  // malformed: left alone
    ExprNode* close = inside->next;
    // 1. The contents first.
    inside->next = nullptr;
    ExprNode* contents = RunSimplifierPasses(open->next);
    if (!contents) return false;
    contents = WritableList(contents);
    ExprNode* last = nullptr;
    TopLevelCoefficients coefficients;
    const int inner = FindLowestTopLevelOperatorAndCoefficients(contents, &last, &coefficients);
    open->next = contents;
    last->next = close;
    const uint8_t before = prev == &head ? 0 : prev->kind;
    const uint8_t after = close->next ? close->next->kind : 0;
    if (IsFunctionNodeKind(before)) {
      prev = close;
      p = close->next;
      continue;
    }
    // 2. Parentheses the operators do not need.
    const int outer = before > after ? before : after;
    if (outer < inner || (inner == outer && inner != kNodePower)) {
      prev->next = contents;
      last->next = close->next;
      MarkChanged();
      prev = last;
      p = last->next;
      continue;
    }
    GroupContext g{prev, open, close, last, nullptr, nullptr};
    if (after == kNodePower && close->next->next) {
      g.exponent = close->next->next;
      g.exponentLast = FindFactorEnd(g.exponent, false);
    }
    const bool numericExponent = g.exponent && g.exponent == g.exponentLast &&
                                 g.exponent->kind == kNodeNumber;
    bool rewritten = false;
    if (before != kNodePower && g.exponent && inner >= kNodeTimes) {
      // 3. A one-term group raised to a power.
      if (numericExponent) {
        const int r = FoldLeadingNumberOutOfPower(g, g.exponent->Number());
        if (r < 0) return false;
        rewritten = r > 0;
      }
      if (!rewritten && inner == kNodePower) rewritten = CombinePowerOfPower(g);
      if (!rewritten && numericExponent && inner == kNodeTimes) {
        rewritten = DistributePower(g, g.exponent->Number());
      }
      if (rewritten) {
        MarkChanged();
        // Go on after the rewritten region.
        prev = g.prev;
        p = prev->next;
        while (p && p != (g.exponentLast ? g.exponentLast->next : nullptr)) {
          prev = p;
          p = p->next;
        }
        continue;
      }
    }
    // 4. A common coefficient out of a sum in a product. Under a power that is not one
    // number (a symbol, or an exponent still in parentheses) the coefficient could not be
    // raised with the group, so it stays inside.
    if (before != kNodePower && inner == kNodePlus && (!g.exponent || numericExponent) &&
        (before == kNodeTimes || after == kNodeTimes || numericExponent)) {
      if (FactorCoefficientOutOfSum(g, coefficients)) MarkChanged();
    }
    prev = close;
    p = close->next;
  }
  list = head.next;
  return true;
}
