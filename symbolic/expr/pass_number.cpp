// The number pass: functions and powers of numbers folded, number factors gathered into the
// leading coefficient, constant terms added.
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

namespace {

// The complex number re + im i as one factor: a number, im * i, or a group.
ExprRange ComplexFactor(double re, double im) {
  if (im == 0.0) return NumberRange(re);
  ExprNode* i = NewImaginaryUnitNode();
  ExprRange imaginary{i, i};
  if (im != 1.0) imaginary = JoinWith(NumberRange(im), kNodeTimes, imaginary);
  if (re == 0.0) return imaginary;
  ExprRange sum = JoinWith(NumberRange(re), kNodePlus, imaginary);
  return WrapInParentheses(sum.first, sum.last);
}

bool ComplexPartsOfBase(const FactorSpan& f, double* re, double* im) {
  if (f.first == f.baseLast && IsImaginaryUnitNode(f.first)) {
    *re = 0.0;
    *im = 1.0;
    return true;
  }
  if (f.first->kind != kNodeOpen) return false;
  return GetComplexParts(f.first, f.baseLast, re, im) != 0;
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

// Steps 2 and 3 on one term; returns false on failure.
bool FoldTerm(TermSpan& t, ExprNode* prev, std::vector<FactorSpan>& factors) {
  // Powers first, factor by factor, keeping the links valid.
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
  if (factors.size() < 2) return true;
  int numbers = 0;
  bool firstIsNumber = false;
  int complexCount = 0;
  for (size_t k = 0; k < factors.size(); ++k) {
    const FactorSpan& f = factors[k];
    if (f.first == f.last && f.first->kind == kNodeNumber) {
      ++numbers;
      if (k == 0) firstIsNumber = true;
    } else if (!f.HasPower()) {
      double re, im;
      if (ComplexPartsOfBase(f, &re, &im)) ++complexCount;
    }
  }
  const bool gatherNumbers = numbers >= 2 || (numbers == 1 && !firstIsNumber);
  if (!gatherNumbers && complexCount < 2) return true;
  ExprNode* after = t.last->next;
  double coefficient = 1.0;
  double re = 1.0, im = 0.0;
  bool firstComplex = true;
  ScratchVector<FactorSpan> keptScratch;
  std::vector<FactorSpan>& kept = *keptScratch;
  for (const FactorSpan& f : factors) {
    if (f.first == f.last && f.first->kind == kNodeNumber) {
      coefficient *= f.first->Number();
      continue;
    }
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
  // A product that overflows is not made: the factors stay as they are.
  if (!std::isfinite(coefficient) || !std::isfinite(re) || !std::isfinite(im) ||
      !std::isfinite(coefficient * re) || !std::isfinite(coefficient * im)) {
    return true;
  }
  if (complexCount >= 2) {
    if (im == 0.0) {
      coefficient *= re;
    } else if (re == 0.0) {
      coefficient *= im;
      ExprNode* i = NewImaginaryUnitNode();
      kept.insert(kept.begin(), FactorSpan{i, i, i});
    } else {
      ExprRange c = ComplexFactor(re, im);
      kept.insert(kept.begin(), FactorSpan{c.first, c.last, c.last});
    }
  }
  ExprNode* number = NewNumberNode(coefficient);
  kept.insert(kept.begin(), FactorSpan{number, number, number});
  const ExprRange joined = SpliceJoinedFactors(prev, after, kept);
  t = {joined.first, joined.last};
  MarkChanged();
  return true;
}

}  // namespace

bool NumberPass(ExprNode*& list) {
  FoldFunctionsOfNumbers(list, AnglesInDegrees());
  ExprNode head{};
  head.next = list;
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(list, terms);
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  ExprNode* prev = &head;
  for (TermSpan& t : terms) {
    if (!FoldTerm(t, prev, factors)) return false;
    prev = t.last->next;  // the plus token, or null at the end
  }
  list = head.next;
  // Step 4: constant terms, and the terms i and c * i, added into the first of each.
  SplitTopLevelTerms(list, terms);
  if (terms.size() < 2) return true;
  int constants = 0, imaginaries = 0;
  for (const TermSpan& t : terms) {
    double b;
    if (t.first == t.last && t.first->kind == kNodeNumber) ++constants;
    else if (GetImaginaryCoefficient(t.first, t.last, &b)) ++imaginaries;
  }
  if (constants < 2 && imaginaries < 2) return true;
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
  if (!added) return true;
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
