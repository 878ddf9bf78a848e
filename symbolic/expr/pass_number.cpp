// The number pass: functions and powers of numbers folded, number factors gathered into the
// leading coefficient, constant terms added.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <vector>

#include "symbolic/expr/atan2_node.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/wide_number_value.h"

namespace {

// The complex number re + im i as one factor: a number, im * i, or a group.
ExprRange ComplexFactor(double re, double im) {
  if (im == 0.0) return NumberRange(re);
  ExprNode* i = NewImaginaryUnitOfNumbersNode();
  ExprRange imaginary{i, i};
  if (im != 1.0) imaginary = JoinWith(NumberRange(im), kNodeTimes, imaginary);
  if (re == 0.0) return imaginary;
  ExprRange sum = JoinWith(NumberRange(re), kNodePlus, imaginary);
  return WrapInParentheses(sum.first, sum.last);
}

bool ComplexPartsOfGroupOrUnit(const FactorSpan& f, double* re, double* im) {
  const uint8_t kind = f.first->kind;
  if (f.first == f.baseLast && IsImaginaryUnitNode(f.first)) {
    *re = 0.0;
    *im = 1.0;
    return true;
  }
  if (kind != kNodeOpen) return false;
  // A complex number in parentheses, a + b*i at most, holds five nodes besides them: a longer
  // group (a sum of many terms, say) is turned away before it is walked to its end.
  int nodes = 0;
  for (const ExprNode* p = f.first; p != f.baseLast->next; p = p->next) {
    if (p->kind != kNodeOpen && p->kind != kNodeClose && ++nodes > 5) return false;
  }
  return GetComplexParts(f.first, f.baseLast, re, im) != 0;
}

// Most factors are names and numbers: one look at the kind, where the factor is asked,
// turns them away.
[[gnu::always_inline]] inline bool ComplexPartsOfBase(const FactorSpan& f, double* re, double* im) {
  const uint8_t kind = f.first->kind;
  if (kind != kNodeOpen && kind != kKindImaginary) return false;
  return ComplexPartsOfGroupOrUnit(f, re, im);
}

// atan2 of two numbers (not of two zeros): the node p becomes the number.
bool FoldAtan2OfNumbers(ExprNode* p, ExprNode* close, bool degrees) {
  ExprNode* y = nullptr;
  ExprNode* x = nullptr;
  if (!SplitAtan2Arguments(p->next, &y, &x)) return false;
  if (!(IsZeroSentinel(y) || IsNumberExpression(y)) || !IsNumberExpression(x)) return false;
  double v = IsZeroSentinel(y) ? 0.0 : y->Number();
  if (!EvaluateNumericFunction(kFnAtan2, &v, x->Number(), degrees)) return false;
  p->kind = kNodeNumber;
  p->value.number = v;
  p->next = close->next;
  MarkChanged();
  return true;
}

// A function of numbers alone that were kept as written for their range, when the function's
// value is a number again: log(1E+200^2) is 921.034, acos(1E-300^2) is pi/2.
void FoldFunctionOfWideNumber(ExprNode* p, ExprNode* close, ExprNode* arg, bool degrees) {
  if (!MayBeWideNumber(arg)) return;
  long double wide;
  double v;
  if (!WideNumberValue(p, close, &wide, degrees) || !NarrowToDouble(wide, &v)) return;
  p->kind = kNodeNumber;
  p->value.number = v;
  p->next = close->next;
  MarkChanged();
}

// Step 1: functions of one number or boolean, and atan2 of two numbers.
void FoldFunctionsOfNumbers(ExprNode* list, bool degrees) {
  for (ExprNode* p = list; p; p = p->next) {
    if (!IsFunctionNodeKind(p->kind)) {
      if (p->kind == kNodeOpen) {
        ExprNode* close = FindCloseParen(p);
        if (!close) return;
        p = close;
      }
      continue;
    }
    ExprNode* open = p->next;
    if (!open || open->kind != kNodeOpen) continue;
    ExprNode* arg = open->next;
    ExprNode* close = FindCloseParen(open);
    if (!close) return;
    if (p->kind == kFnAtan2) {
      if (!FoldAtan2OfNumbers(p, close, degrees)) p = close;
      continue;
    }
    if (arg->next != close || !IsNumberOrBooleanNode(arg)) {
      FoldFunctionOfWideNumber(p, close, arg, degrees);
      p = close;
      continue;
    }
    const double x = GetNumberOrBooleanValue(arg);
    if (IsPredicateFunctionNode(p)) {
      bool truth = false;
      switch (p->kind) {
        case kFnIsNegative: truth = x < 0; break;
        case kFnIsNegativeOr0: truth = x <= 0; break;
        case kFnIsPositiveOr0: truth = x >= 0; break;
        default: truth = x > 0; break;
      }
      ExprNode* value = truth ? NewTrueNode() : NewFalseNode();
      CopyNodeValue(p, value);
      p->next = close->next;
      MarkChanged();
      continue;
    }
    double v = x;
    if (!EvaluateNumericFunction(p->kind, &v, 0.0, degrees)) {
      p = close;
      continue;
    }
    p->kind = kNodeNumber;
    p->value.number = v;
    p->next = close->next;
    MarkChanged();
  }
}

// Step 2 on one factor; the factor may be replaced. False after a printed failure.
bool FoldPower(FactorSpan& f, ExprNode* prev) {
  if (!f.HasPower()) return true;
  ExprNode* exponent = f.Exponent();
  if (exponent != f.last || !IsNumberOrBooleanNode(exponent)) return true;
  const double e = GetNumberOrBooleanValue(exponent);
  ExprNode* after = f.last->next;
  const bool singleBase = f.first == f.baseLast;
  auto dropPower = [&]() {
    f.baseLast->next = after;
    f.last = f.baseLast;
    MarkChanged();
  };
  if (e == 1.0) return dropPower(), true;
  if (singleBase && (IsPlusOneNode(f.first) || IsTrueNode(f.first))) return dropPower(), true;
  if (singleBase && (IsZeroOrFalseNode(f.first)) && e > 0) return dropPower(), true;
  double re = 0.0, im = 0.0;
  bool complexBase = false;
  if (singleBase && IsNumberNode(f.first)) {
    double v = f.first->Number();
    const int folded = FoldNumericPower(&v, e);
    if (folded == kFoldFailed) return false;
    if (folded == kFolded) {
      f.first->value.number = v;
      return dropPower(), true;
    }
    re = f.first->Number();
    complexBase = true;
  }
  if (e == 0.0) {
    f.first->kind = kNodeNumber;
    f.first->value.number = 1.0;
    f.first->next = after;
    f.baseLast = f.last = f.first;
    MarkChanged();
    return true;
  }
  if (!complexBase) complexBase = ComplexPartsOfBase(f, &re, &im);
  if (!complexBase) return true;
  double outRe, outIm;
  const int folded = ComplexPower(re, im, e, &outRe, &outIm);
  if (folded == kFoldFailed) return false;
  if (folded != kFolded) return true;
  ExprRange r = ComplexFactor(outRe, outIm);
  prev->next = r.first;
  r.last->next = after;
  f = {r.first, r.last, r.last};
  MarkChanged();
  return true;
}

void MultiplyComplex(double& re, double& im, double r2, double i2) {
  const double nr = re * r2 - im * i2;
  const double ni = re * i2 + im * r2;
  re = nr;
  im = ni;
}

// A number, or true or false: in a product they are the numbers 1 and 0, as the programs
// written from the expression have them.
bool IsPlainNumberFactor(const FactorSpan& f) { return f.first == f.last && IsNumberOrBooleanNode(f.first); }
bool IsBooleanFactor(const FactorSpan& f) {
  return f.first == f.last && f.first->kind != kNodeNumber && IsNumberOrBooleanNode(f.first);
}

// The term made anew from the coefficient followed by the kept factors, between prev and
// after.
void JoinBehindCoefficient(TermSpan& t, ExprNode* prev, ExprNode* after, double coefficient,
                           std::vector<FactorSpan>& kept) {
  ExprNode* number = NewNumberNode(coefficient);
  kept.insert(kept.begin(), FactorSpan{number, number, number});
  const ExprRange joined = SpliceJoinedFactors(prev, after, kept);
  t = {joined.first, joined.last};
  MarkChanged();
}

// A factor that may be numbers alone kept as written for their range: a power of a number, or
// a group that begins like such a term (the full test is WideNumberValue).
bool MayBeWideFactor(const FactorSpan& f) {
  if (f.first->kind == kNodeNumber) return f.HasPower();
  // A function of a number whose value is beyond the doubles (exp(-1000), factorial(200));
  // not one that has no value there (a pole, an argument outside the domain).
  const uint8_t code = f.first->kind;
  if (code == kFnExp || code == kFnSinh || code == kFnCosh || code == kFnFactorial) {
    const ExprNode* open = f.first->next;
    return open && open->kind == kNodeOpen && open->next && open->next->kind == kNodeNumber &&
           open->next->next && open->next->next->kind == kNodeClose;
  }
  return f.first->kind == kNodeOpen && MayBeWideNumber(f.first->next);
}

// The number factors of the term and those kept as written for their range (1E+200^2, a
// group of such terms to a power), multiplied in long double: when the product is a number
// again they become that one number in front of the other factors. False when there is no
// such factor or the product is still out of range.
bool FoldWideNumberFactors(TermSpan& t, ExprNode* prev, const std::vector<FactorSpan>& factors) {
  bool any = false;
  for (const FactorSpan& f : factors) any = any || MayBeWideFactor(f);
  if (!any) return false;
  ScratchVector<FactorSpan> keptScratch;
  std::vector<FactorSpan>& kept = *keptScratch;
  long double product = 1;
  bool wide = false;
  for (const FactorSpan& f : factors) {
    long double v;
    if (IsPlainNumberFactor(f)) {
      v = GetNumberOrBooleanValue(f.first);
    } else if (MayBeWideFactor(f) && WideNumberValue(f.first, f.last, &v)) {
      wide = true;
    } else {
      kept.push_back(f);
      continue;
    }
    const long double next = product * v;
    if (!std::isfinite(next) || (next == 0 && product != 0 && v != 0)) return false;
    product = next;
  }
  double coefficient;
  if (!wide) return false;
  if (!NarrowToDouble(product, &coefficient)) {
    // A numeric run takes the double nearest to the product (a subnormal number, or 0).
    if (!FoldingAsComputed() || !(std::fabs(product) < static_cast<long double>(DBL_MIN))) return false;
    coefficient = static_cast<double>(product);
  }
  JoinBehindCoefficient(t, prev, t.last->next, coefficient, kept);
  return true;
}

// The product of the number factors when it can be represented, formed in long double when
// a partial product of doubles left the range, by overflow or by an underflow that took its
// digits though the next factor brought it back (1e-200*1e-200*1e300 is 1e-100).
bool ProductOfNumbers(const std::vector<FactorSpan>& factors, double* out) {
  double sequential = 1.0;
  bool zero = false;
  bool negative = false;
  bool inRange = true;
  for (const FactorSpan& f : factors) {
    if (!IsPlainNumberFactor(f)) continue;
    const double v = GetNumberOrBooleanValue(f.first);
    sequential *= v;
    zero = zero || v == 0.0;
    negative = negative != std::signbit(v);
    inRange = inRange && (v == 0.0 || IsRepresentableResult(sequential));
  }
  // A zero factor makes the product 0 (with the sign of the factors, as the arithmetic has
  // it), even where the others overflow.
  if (zero) {
    *out = negative ? -0.0 : 0.0;
    return true;
  }
  if (inRange || (std::isfinite(sequential) && FoldingAsComputed())) {
    *out = sequential;
    return true;
  }
  long double product = 1;
  for (const FactorSpan& f : factors) {
    if (IsPlainNumberFactor(f)) product *= GetNumberOrBooleanValue(f.first);
  }
  return NarrowToDouble(product, out);
}

// Steps 2 and 3 on one term, whose factors as split are split[0] to split[count - 1];
// returns false on failure.
bool FoldTerm(TermSpan& t, ExprNode* prev, const FactorSpan* split, size_t count,
              std::vector<FactorSpan>& factors) {
  // A group or a function among the factors: without one (and without a power) no factor can
  // be numbers kept as written for their range.
  if constexpr (kCheckedSkips) CheckHandedFactors("NumberPass", t, split, count);
  bool anyCompound = false;
  bool anyPower = false;
  for (size_t k = 0; k < count; ++k) {
    const uint8_t kind = split[k].first->kind;
    if (kind == kNodeOpen || IsFunctionNodeKind(kind)) anyCompound = true;
    if (split[k].HasPower()) anyPower = true;
  }
  if (!anyPower) {
    // The term ends where its last factor does (a times token that ends the list is left out).
    factors.assign(split, split + count);
    t.last = split[count - 1].last;
  } else {
    // Powers first, factor by factor, keeping the links valid; a folded power may have
    // reshaped the term, which is then split anew.
    ExprNode* before = prev;
    ExprNode* stop = t.last->next;
    ExprNode* newFirst = nullptr;
    ExprNode* newLast = nullptr;
    for (ExprNode* p = t.first; p && p != stop;) {
      FactorSpan f = MakeFactorSpan(p);
      if (f.HasPower() && !FoldPower(f, before)) return false;
      if (!newFirst) newFirst = f.first;
      newLast = f.last;
      ExprNode* next = f.last->next;
      if (!next || next == stop || next->kind != kNodeTimes) break;
      before = next;
      p = next->next;
    }
    t.first = newFirst;
    t.last = newLast;
    SplitFactors(t.first, t.last, factors);
  }
  if constexpr (kCheckedSkips) {
    if (!anyPower && !anyCompound) {
      for (const FactorSpan& f : factors) {
        if (MayBeWideFactor(f)) ReportWrongSkip("FoldWideNumberFactors", t.first);
      }
    }
  }
  if ((anyPower || anyCompound) && FoldWideNumberFactors(t, prev, factors)) return true;
  if (factors.size() < 2) return true;
  int numbers = 0;
  bool firstIsNumber = false;
  bool booleans = false;
  int complexCount = 0;
  for (size_t k = 0; k < factors.size(); ++k) {
    const FactorSpan& f = factors[k];
    if (IsPlainNumberFactor(f)) {
      ++numbers;
      if (k == 0) firstIsNumber = true;
      booleans = booleans || IsBooleanFactor(f);
    } else if (!f.HasPower()) {
      double re, im;
      if (ComplexPartsOfBase(f, &re, &im)) ++complexCount;
    }
  }
  const bool gatherNumbers = numbers >= 2 || (numbers == 1 && (!firstIsNumber || booleans));
  if (!gatherNumbers && complexCount < 2) return true;
  ExprNode* after = t.last->next;
  double coefficient = 1.0;
  double re = 1.0, im = 0.0;
  bool firstComplex = true;
  ScratchVector<FactorSpan> keptScratch;
  std::vector<FactorSpan>& kept = *keptScratch;
  // A product that cannot be represented is not made: the factors stay as they are.
  if (!ProductOfNumbers(factors, &coefficient)) return true;
  for (const FactorSpan& f : factors) {
    if (IsPlainNumberFactor(f)) continue;
    double r2, i2;
    if (complexCount >= 2 && !f.HasPower() && ComplexPartsOfBase(f, &r2, &i2)) {
      if (firstComplex) {
        re = r2;
        im = i2;
        firstComplex = false;
      } else {
        MultiplyComplex(re, im, r2, i2);
      }
      continue;
    }
    kept.push_back(f);
  }
  double scaledRe, scaledIm;
  if (!std::isfinite(re) || !std::isfinite(im) || !MultiplyWithinRange(coefficient, re, &scaledRe) ||
      !MultiplyWithinRange(coefficient, im, &scaledIm)) {
    return true;
  }
  if (complexCount >= 2) {
    if (im == 0.0) {
      coefficient = scaledRe;
    } else if (re == 0.0) {
      coefficient = scaledIm;
      ExprNode* i = NewImaginaryUnitNode();
      kept.insert(kept.begin(), FactorSpan{i, i, i});
    } else {
      ExprRange c = ComplexFactor(re, im);
      kept.insert(kept.begin(), FactorSpan{c.first, c.last, c.last});
    }
  }
  JoinBehindCoefficient(t, prev, after, coefficient, kept);
  return true;
}

// The constant terms of the sum together with those kept as written for their range
// (1E-200^2, 3E+140*4E+210), added in long double: when the sum is a number again they become
// that one number where the first of them stood (1 + 1E-200^2 is 1). False when none of them
// has a value or the sum is still out of range.
bool FoldWideConstantTerms(ExprNode*& list, const std::vector<TermSpan>& terms) {
  ScratchVector<TermSpan> keptScratch;
  std::vector<TermSpan>& kept = *keptScratch;
  long double sum = 0;
  bool wide = false;
  size_t at = SIZE_MAX;
  for (const TermSpan& t : terms) {
    long double v;
    if (t.first == t.last && t.first->kind == kNodeNumber) {
      v = t.first->Number();
    } else if (MayBeWideNumber(t.first) && WideNumberValue(t.first, t.last, &v)) {
      wide = true;
    } else {
      kept.push_back(t);
      continue;
    }
    if (at == SIZE_MAX) {
      at = kept.size();
      kept.push_back(t);
    }
    sum += v;
    if (!std::isfinite(sum)) return false;
  }
  double value;
  if (!wide || !NarrowToDouble(sum, &value)) return false;
  ExprNode* number = NewNumberNode(value);
  kept[at] = {number, number};
  list = JoinTerms(kept);
  MarkChanged();
  return true;
}

}  // namespace

bool NumberPass(ExprNode*& list, SweepTerms& known) {
  known.Forget();
  FoldFunctionsOfNumbers(list, AnglesInDegrees());
  ExprNode head{};
  head.next = list;
  // The terms are split where the next pass looks for them; they are its terms only once
  // this pass has kept them.
  std::vector<TermSpan>& terms = known.terms;
  known.Split(list);
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  ExprNode* prev = &head;
  // Whether the folding changed anything is watched on its own (it does not read the flag).
  SimplifierState& state = GetSimplifierState();
  const uint8_t changedBefore = state.changed;
  state.changed = 0;
  // Folding a term changes no node of the terms after it, whose factors stay as split.
  for (size_t k = 0; k < terms.size(); ++k) {
    TermSpan& t = terms[k];
    if (!FoldTerm(t, prev, known.FactorsOf(k), known.FactorCountOf(k), factors)) {
      state.changed |= changedBefore;
      return false;
    }
    prev = t.last->next;  // the plus token, or null at the end
  }
  const bool folded = state.changed != 0;
  state.changed |= changedBefore;
  list = head.next;
  // Step 4: constant terms, and the terms i and c * i, added into the first of each. Terms the
  // folding left alone are the terms split above, and so are their factors.
  if (folded) known.Split(list);
  // The terms of the list when this pass does not join them anew below.
  auto keep = [&] {
    known.head = list;
    return true;
  };
  if (terms.size() < 2) return keep();
  int constants = 0, imaginaries = 0, wide = 0;
  for (const TermSpan& t : terms) {
    double b;
    if (t.first == t.last && t.first->kind != kNodeNumber && IsNumberOrBooleanNode(t.first)) {
      // true or false as a term of a sum is the number 1 or 0, as in a product.
      const double v = GetNumberOrBooleanValue(t.first);
      t.first->kind = kNodeNumber;
      t.first->value.number = v;
      MarkChanged();
    }
    if (t.first == t.last && t.first->kind == kNodeNumber) ++constants;
    else if (t.first->kind == kNodeNumber && MayBeWideNumber(t.first)) ++wide;
    else if (MayBeImaginaryTerm(t) && GetImaginaryCoefficient(t.first, t.last, &b)) ++imaginaries;
  }
  if (wide > 0 && constants + wide >= 2 && FoldWideConstantTerms(list, terms)) return true;
  if (constants < 2 && imaginaries < 2) return keep();
  ScratchVector<TermSpan> keptScratch;
  std::vector<TermSpan>& kept = *keptScratch;
  ExprNode* constantNode = nullptr;
  size_t firstImaginary = SIZE_MAX;
  double imaginarySum = 0.0;
  bool added = false;
  // A sum that overflows is not made: the term stays a term of its own.
  for (const TermSpan& t : terms) {
    double b;
    if (constants >= 2 && t.first == t.last && t.first->kind == kNodeNumber) {
      if (constantNode) {
        const double sum = AddNumbersSnapToZero(constantNode->Number(), t.first->Number());
        if (std::isfinite(sum)) {
          constantNode->value.number = sum;
          added = true;
          continue;
        }
      } else {
        constantNode = t.first;
      }
    } else if (imaginaries >= 2 && GetImaginaryCoefficient(t.first, t.last, &b)) {
      if (firstImaginary != SIZE_MAX) {
        const double sum = AddNumbersSnapToZero(imaginarySum, b);
        if (std::isfinite(sum)) {
          imaginarySum = sum;
          added = true;
          continue;
        }
      } else {
        imaginarySum = b;
        firstImaginary = kept.size();
      }
    }
    kept.push_back(t);
  }
  if (!added) return keep();
  if (firstImaginary != SIZE_MAX) {
    ExprNode* number = NewNumberNode(imaginarySum);
    if (imaginarySum == 0.0) {
      kept[firstImaginary] = {number, number};
    } else {
      ExprNode* i = NewImaginaryUnitNode();
      ExprRange r = JoinWith({number, number}, kNodeTimes, {i, i});
      kept[firstImaginary] = {r.first, r.last};
    }
  }
  list = JoinTerms(kept);
  MarkChanged();
  return true;
}
