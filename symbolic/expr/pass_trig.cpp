// The trigonometric identities of the function pass: tangent squares, cos^2 written as
// 1 - sin^2 where that shortens the list, powers of sin, cos and tan, angle addition and
// harmonic addition.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/collect_standin.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

struct TermModel {
  TermSpan span;
  double coefficient;
  std::vector<FactorSpan> factors;  // without the leading number
};

void ModelTerms(ExprNode* list, std::vector<TermModel>& models) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  models.clear();
  for (const TermSpan& t : terms) {
    TermModel m{t, TermCoefficient(t, nullptr), {}};
    const TermSpan part = TermPart(t);
    if (!(t.first == t.last && t.first->kind == kNodeNumber)) SplitFactors(part.first, part.last, m.factors);
    models.push_back(m);
  }
}

// A fresh list: the factors of m except those skipped, times the coefficient when asked.
ExprNode* RestOf(const TermModel& m, size_t skip1, size_t skip2, bool withCoefficient) {
  std::vector<FactorSpan> fs;
  if (withCoefficient && m.coefficient != 1.0) {
    ExprNode* c = NewNumberNode(m.coefficient);
    fs.push_back({c, c, c});
  }
  for (size_t k = 0; k < m.factors.size(); ++k) {
    if (k == skip1 || k == skip2) continue;
    fs.push_back(MakeFactorSpan(CopyRange(m.factors[k].first, m.factors[k].last).first));
  }
  if (fs.empty()) {
    ExprNode* one = NewNumberNode(withCoefficient ? m.coefficient : 1.0);
    fs.push_back({one, one, one});
  }
  return JoinFactors(fs).first;
}

bool Same(const ExprNode* a, const ExprNode* b) {
  return a && b && CompareExpressions(a, nullptr, b, nullptr) == 0;
}

bool TrigFactor(const FactorSpan& f, uint8_t code, double* e) {
  return IsFunctionFactor(f, code) && NumericExponentOf(f, e);
}

bool SameArgument(const FactorSpan& a, const FactorSpan& b) {
  ExprNode *af, *al, *bf, *bl;
  if (!FunctionArgument(a, &af, &al) || !FunctionArgument(b, &bf, &bl)) return false;
  return CompareExpressions(af, al, bf, bl) == 0;
}

// f(argument of source) ^ e as a fresh factor.
ExprNode* TrigOf(const FactorSpan& source, uint8_t code, double e) {
  ExprNode *af, *al;
  FunctionArgument(source, &af, &al);
  ExprNode* fn = NewOperatorNode(code);
  ExprRange g = WrapInParentheses(CopyRange(af, al).first, nullptr);
  fn->next = g.first;
  return BuildPower({fn, g.last}, e).first;
}

ExprNode* Times(ExprNode* a, ExprNode* b) { return MultiplyExpressions(a, b); }

// Rebuilds the sum from fresh terms (null entries are dropped).
ExprNode* SumOf(std::vector<ExprNode*>& terms) {
  ExprNode* sum = GetZeroNode();
  for (ExprNode* t : terms) {
    if (t) sum = AddExpressions(sum, t, '+', false);
    if (!sum) return nullptr;
  }
  return sum;
}

std::vector<ExprNode*> CopiesOf(const std::vector<TermModel>& models) {
  std::vector<ExprNode*> out;
  for (const TermModel& m : models) out.push_back(CopyRange(m.span.first, m.span.last).first);
  return out;
}

// 9.1: tan^2 = cos^-2 - 1 and tan^-2 = sin^-2 - 1. Returns 1 changed, 0 nothing, -1 failure.
int TangentSquares(ExprNode*& list) {
  std::vector<TermModel> models;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& ti = models[i];
    for (size_t k = 0; k < ti.factors.size(); ++k) {
      double e;
      if (!TrigFactor(ti.factors[k], kFnTan, &e) || (e != 2.0 && e != -2.0)) continue;
      const uint8_t partner = e > 0 ? kFnCos : kFnSin;
      ExprNode* w = SimplifyProtected(RestOf(ti, k, SIZE_MAX, false));
      if (!w) return -1;
      const double a = ti.coefficient;
      // A term B W partner(u)^-2.
      for (size_t j = 0; j < models.size(); ++j) {
        if (j == i) continue;
        const TermModel& tj = models[j];
        for (size_t m = 0; m < tj.factors.size(); ++m) {
          double pe;
          if (!TrigFactor(tj.factors[m], partner, &pe) || pe != -2.0 || !SameArgument(tj.factors[m], ti.factors[k])) continue;
          ExprNode* wj = SimplifyProtected(RestOf(tj, m, SIZE_MAX, false));
          if (!Same(w, wj)) continue;
          std::vector<ExprNode*> terms = CopiesOf(models);
          terms[i] = MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, -a);
          terms[j] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, a + tj.coefficient),
                           TrigOf(ti.factors[k], partner, -2.0));
          ExprNode* sum = SumOf(terms);
          if (!sum) return -1;
          list = sum;
          return 1;
        }
      }
      // A term C W.
      for (size_t j = 0; j < models.size(); ++j) {
        if (j == i) continue;
        ExprNode* wj = SimplifyProtected(RestOf(models[j], SIZE_MAX, SIZE_MAX, false));
        if (!Same(w, wj)) continue;
        std::vector<ExprNode*> terms = CopiesOf(models);
        terms[i] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, a),
                         TrigOf(ti.factors[k], partner, -2.0));
        terms[j] = MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, models[j].coefficient - a);
        ExprNode* sum = SumOf(terms);
        if (!sum) return -1;
        list = sum;
        return 1;
      }
    }
  }
  return 0;
}

int CountSquares(ExprNode* list, const FactorSpan& sinFactor) {
  std::vector<TermModel> models;
  ModelTerms(list, models);
  int n = 0;
  for (const TermModel& m : models) {
    for (const FactorSpan& f : m.factors) {
      double e;
      if ((TrigFactor(f, kFnSin, &e) || TrigFactor(f, kFnCos, &e)) && std::fabs(e) >= 2.0 &&
          e == std::trunc(e) && SameArgument(f, sinFactor)) {
        ++n;
      }
    }
  }
  return n;
}

// 9.2: cos(u)^n = cos(u)^(n-2) (1 - sin(u)^2) where that shortens the list.
int CosineSquaresIntoSine(ExprNode*& list) {
  SimplifierState& state = GetSimplifierState();
  if (state.trigCollectRunning) return 0;
  std::vector<TermModel> models;
  ModelTerms(list, models);
  std::vector<FactorSpan> tried;
  for (const TermModel& tm : models) {
    for (const FactorSpan& sf : tm.factors) {
      double m;
      if (!TrigFactor(sf, kFnSin, &m) || m < 2.0 || m != std::trunc(m)) continue;
      bool seen = false;
      for (const FactorSpan& t : tried) seen = seen || SameArgument(t, sf);
      if (seen) continue;
      tried.push_back(sf);
      bool anyCos = false;
      std::vector<ExprNode*> terms;
      for (const TermModel& t : models) {
        size_t at = SIZE_MAX;
        double n = 0;
        for (size_t k = 0; k < t.factors.size(); ++k) {
          double e;
          if (TrigFactor(t.factors[k], kFnCos, &e) && e >= 2.0 && e == std::trunc(e) &&
              SameArgument(t.factors[k], sf)) {
            at = k;
            n = e;
          }
        }
        if (at == SIZE_MAX) {
          terms.push_back(CopyRange(t.span.first, t.span.last).first);
          continue;
        }
        anyCos = true;
        ExprNode* reduced = RestOf(t, at, SIZE_MAX, true);
        if (n > 2.0) reduced = Times(reduced, TrigOf(t.factors[at], kFnCos, n - 2.0));
        ExprNode* second = Times(MultiplyInfixExpressionByNumber(CopyExpression(reduced, nullptr).first, -1.0),
                                 TrigOf(sf, kFnSin, 2.0));
        terms.push_back(reduced);
        terms.push_back(second);
      }
      if (!anyCos) continue;
      ExprNode* copy = SumOf(terms);
      if (!copy) return -1;
      ExprNode* square = TrigOf(sf, kFnSin, 2.0);
      if (ExprNode* collected = CollectTermsWithFactor(copy, square)) copy = collected;
      state.trigCollectRunning = true;
      copy = SimplifyProtected(copy);
      state.trigCollectRunning = false;
      if (!copy) return -1;
      const uint64_t before = CountNodes(list), after = CountNodes(copy);
      bool take;
      if (GetSettings().autoFactor == kOn) {
        take = before >= after + 1;
      } else {
        take = before >= after + 5 && CountSquares(copy, sf) <= CountSquares(list, sf);
      }
      if (take) {
        list = copy;
        return 1;
      }
    }
  }
  return 0;
}

// 9.3: T sin^n - T sin^(n-2) = -T sin^(n-2) cos^2 (likewise cos); T tan^n + T tan^(n-2) =
// T tan^(n-2) cos^-2.
int PowersOfTrig(ExprNode*& list) {
  std::vector<TermModel> models;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  for (size_t i = 0; i < models.size(); ++i) {
    for (size_t k = 0; k < models[i].factors.size(); ++k) {
      const FactorSpan& f = models[i].factors[k];
      uint8_t code = f.first->kind;
      double n;
      if ((code != kFnSin && code != kFnCos && code != kFnTan) || !TrigFactor(f, code, &n) || n < 2.0 ||
          n != std::trunc(n)) {
        continue;
      }
      ExprNode* target = RestOf(models[i], k, SIZE_MAX, true);
      if (n > 2.0) target = Times(target, TrigOf(f, code, n - 2.0));
      if (code != kFnTan) target = MultiplyInfixExpressionByNumber(target, -1.0);
      target = SimplifyProtected(target);
      if (!target) return -1;
      for (size_t j = 0; j < models.size(); ++j) {
        if (j == i) continue;
        if (CompareExpressions(models[j].span.first, models[j].span.last, target, nullptr) != 0) continue;
        std::vector<ExprNode*> terms = CopiesOf(models);
        ExprNode* multiplier = code == kFnSin ? TrigOf(f, kFnCos, 2.0)
                               : code == kFnCos ? TrigOf(f, kFnSin, 2.0) : TrigOf(f, kFnCos, -2.0);
        terms[j] = Times(terms[j], multiplier);
        terms[i] = nullptr;
        ExprNode* sum = SumOf(terms);
        if (!sum) return -1;
        list = sum;
        return 1;
      }
    }
  }
  return 0;
}

ExprNode* ArgumentCopy(const FactorSpan& f) {
  ExprNode *af, *al;
  FunctionArgument(f, &af, &al);
  return CopyRange(af, al).first;
}

ExprNode* Call(uint8_t code, ExprNode* argument) {
  ExprNode* fn = NewOperatorNode(code);
  ExprRange g = WrapInParentheses(argument, nullptr);
  fn->next = g.first;
  return fn;
}

// 9.4: angle addition.
int AngleAddition(ExprNode*& list) {
  std::vector<TermModel> models;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& ti = models[i];
    for (size_t k1 = 0; k1 < ti.factors.size(); ++k1) {
      for (size_t k2 = 0; k2 < ti.factors.size(); ++k2) {
        if (k1 == k2) continue;
        const FactorSpan& a = ti.factors[k1];
        const FactorSpan& b = ti.factors[k2];
        const uint8_t fa = a.first->kind, fb = b.first->kind;
        if ((fa != kFnSin && fa != kFnCos) || (fb != kFnSin && fb != kFnCos) || a.HasPower() ||
            b.HasPower() || !IsFunctionFactor(a, fa) || !IsFunctionFactor(b, fb) || SameArgument(a, b)) {
          continue;
        }
        if (fa == fb && k1 > k2) continue;  // each unordered equal pair once
        const uint8_t ga = fa == kFnSin ? kFnCos : kFnSin;
        const uint8_t gb = fb == kFnSin ? kFnCos : kFnSin;
        ExprNode* w = SimplifyProtected(RestOf(ti, k1, k2, true));
        if (!w) return -1;
        ExprNode* negW = SimplifyProtected(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, -1.0));
        if (!negW) return -1;
        for (size_t j = 0; j < models.size(); ++j) {
          if (j == i) continue;
          const TermModel& tj = models[j];
          size_t m1 = SIZE_MAX, m2 = SIZE_MAX;
          for (size_t m = 0; m < tj.factors.size(); ++m) {
            const FactorSpan& f = tj.factors[m];
            if (f.HasPower()) continue;
            if (m1 == SIZE_MAX && IsFunctionFactor(f, ga) && SameArgument(f, a)) m1 = m;
            else if (m2 == SIZE_MAX && IsFunctionFactor(f, gb) && SameArgument(f, b)) m2 = m;
          }
          if (m1 == SIZE_MAX || m2 == SIZE_MAX) continue;
          ExprNode* wj = SimplifyProtected(RestOf(tj, m1, m2, true));
          const bool same = Same(wj, w);
          const bool opposite = !same && Same(wj, negW);
          if (!same && !opposite) continue;
          ExprNode* argA = ArgumentCopy(a);
          ExprNode* argB = ArgumentCopy(b);
          uint8_t code;
          double sign = 1.0;
          char op;
          if (fa == kFnCos && fb == kFnCos) {
            code = kFnCos;
            op = opposite ? '+' : '-';
          } else if (fa == kFnSin && fb == kFnSin) {
            code = kFnCos;
            op = same ? '-' : '+';
            if (opposite) sign = -1.0;
          } else {
            code = kFnSin;
            op = same ? '+' : '-';
            if (fa == kFnCos && opposite) sign = -1.0;  // cos a sin b - sin a cos b = sin(b - a)
          }
          ExprNode* argument = AddExpressions(argA, argB, op, false);
          if (!argument) return -1;
          std::vector<ExprNode*> terms = CopiesOf(models);
          terms[i] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, sign), Call(code, argument));
          terms[j] = nullptr;
          ExprNode* sum = SumOf(terms);
          if (!sum) return -1;
          list = sum;
          return 1;
        }
      }
    }
  }
  return 0;
}

struct Harmonic {
  size_t term;
  size_t factor;
  double amplitude;
  double phase;
  ExprNode* x;  // the argument without its constant
  ExprNode* w;  // the rest of the term without its coefficient
};

// 9.5: A W sin(x + p) + B W sin(x + q) = R W sin(x + f).
int HarmonicAddition(ExprNode*& list) {
  std::vector<TermModel> models;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  const bool degrees = AnglesInDegrees();
  std::vector<Harmonic> candidates;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& t = models[i];
    size_t at = SIZE_MAX;
    int count = 0;
    for (size_t k = 0; k < t.factors.size(); ++k) {
      const FactorSpan& f = t.factors[k];
      if ((IsFunctionFactor(f, kFnSin) || IsFunctionFactor(f, kFnCos)) && !f.HasPower()) {
        at = k;
        ++count;
      }
    }
    if (count != 1) continue;
    const FactorSpan& f = t.factors[at];
    ExprNode* argument = ArgumentCopy(f);
    std::vector<TermSpan> terms;
    SplitTopLevelTerms(argument, terms);
    double p = 0.0;
    for (size_t k = 0; k < terms.size(); ++k) {
      if (terms[k].first == terms[k].last && terms[k].first->kind == kNodeNumber) {
        p = terms[k].first->Number();
        terms.erase(terms.begin() + static_cast<long>(k));
        break;
      }
    }
    if (terms.empty()) continue;
    if (f.first->kind == kFnCos) p += degrees ? 90.0 : kHalfPi;
    ExprNode* w = SimplifyProtected(RestOf(t, at, SIZE_MAX, false));
    if (!w) return -1;
    candidates.push_back({i, at, t.coefficient, p, JoinTerms(terms), w});
  }
  for (size_t a = 0; a < candidates.size(); ++a) {
    for (size_t b = a + 1; b < candidates.size(); ++b) {
      const Harmonic& h1 = candidates[a];
      const Harmonic& h2 = candidates[b];
      if (h1.phase == h2.phase || !Same(h1.x, h2.x) || !Same(h1.w, h2.w)) continue;
      const double u = degrees ? kDegreesToRadians : 1.0;
      const double m = h1.amplitude * std::cos(h1.phase * u) + h2.amplitude * std::cos(h2.phase * u);
      const double n = h1.amplitude * std::sin(h1.phase * u) + h2.amplitude * std::sin(h2.phase * u);
      const double r = std::sqrt(m * m + n * n);
      const double phase = std::atan2(n, m) / u;
      ExprNode* argument = CopyExpression(h1.x, nullptr).first;
      if (phase != 0.0) argument = AddExpressions(argument, NewNumberNode(phase), '+', false);
      std::vector<ExprNode*> terms = CopiesOf(models);
      terms[h1.term] = Times(MultiplyInfixExpressionByNumber(CopyExpression(h1.w, nullptr).first, r),
                             Call(kFnSin, argument));
      terms[h2.term] = nullptr;
      ExprNode* sum = SumOf(terms);
      if (!sum) return -1;
      list = sum;
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool TrigonometricRewrites(ExprNode*& list) {
  if (GetSettings().autoSimplifyV4 != kOff) {
    for (int round = 0; round < 16; ++round) {
      const int r = TangentSquares(list);
      if (r < 0) return false;
      if (r == 0) break;
      MarkChanged();
      list = SimplifyProtected(list);
      if (!list) return false;
    }
  }
  for (int (*step)(ExprNode*&) : {CosineSquaresIntoSine, PowersOfTrig, AngleAddition, HarmonicAddition}) {
    const int r = step(list);
    if (r < 0) return false;
    if (r > 0) {
      MarkChanged();
      return true;
    }
  }
  return true;
}
