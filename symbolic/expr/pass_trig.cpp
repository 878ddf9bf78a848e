// The trigonometric identities of the function pass: tangent squares, cos^2 written as
// 1 - sin^2 where that shortens the list, powers of sin, cos and tan, angle addition and
// harmonic addition.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// One top-level term of the list, split into its numeric coefficient and the factors that remain;
// span still points into the list it was read from, so it stays valid only while that list is
// unchanged.
struct TermModel {
  TermSpan span;
  double coefficient;
  std::vector<FactorSpan> factors;  // without the leading number
};

// Clears models first, so callers may pass a reused vector, then records one model per top-level
// term in list order: the coefficient from TermCoefficient and the factors of the non-numeric part
// from TermPart.
void ModelTerms(ExprNode* list, std::vector<TermModel>& models) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(list, terms);
  models.clear();
  for (const TermSpan& t : terms) {
    TermModel m{t, TermCoefficient(t, nullptr), {}};
    const TermSpan part = TermPart(t);
    // A term that is a lone number has nothing beyond its coefficient, so its factor list stays
    // empty.
    if (!(t.first == t.last && t.first->kind == kNodeNumber)) SplitFactors(part.first, part.last, m.factors);
    models.push_back(m);
  }
}

// A fresh list: the factors of m except those skipped, times the coefficient when asked.
ExprNode* RestOf(const TermModel& m, size_t skip1, size_t skip2, bool withCoefficient) {
  // Passing SIZE_MAX for skip1 or skip2 skips nothing. Example: the term 3 x sin(u) with skip1 = 2
  // gives 3 x with the coefficient and x without it; a coefficient of exactly 1 is never written
  // out.
  ScratchVector<FactorSpan> fsScratch;
  std::vector<FactorSpan>& fs = *fsScratch;
  if (withCoefficient && m.coefficient != 1.0) {
    ExprNode* c = NewNumberNode(m.coefficient);
    fs.push_back({c, c, c});
  }
  for (size_t k = 0; k < m.factors.size(); ++k) {
    if (k == skip1 || k == skip2) continue;
    // Each kept factor is copied, so the result shares no nodes with the list the model was read
    // from.
    fs.push_back(MakeFactorSpan(CopyRange(m.factors[k].first, m.factors[k].last).first));
  }
  // When every factor was skipped, the result is the bare coefficient or 1. For example, 5 sin(u)
  // with its only factor skipped gives 5, or 1 without the coefficient.
  if (fs.empty()) {
    ExprNode* one = NewNumberNode(withCoefficient ? m.coefficient : 1.0);
    fs.push_back({one, one, one});
  }
  return JoinFactors(fs).first;
}

// A null on either side counts as different, so a failed SimplifyProtected result never matches
// anything.
bool Same(const ExprNode* a, const ExprNode* b) {
  return a && b && CompareExpressions(a, nullptr, b, nullptr) == 0;
}

// True only when f is a call of the function code and its exponent is a plain number, which is
// written to e.
bool TrigFactor(const FactorSpan& f, uint8_t code, double* e) {
  return IsFunctionFactor(f, code) && NumericExponentOf(f, e);
}

// False when either factor is not a function call with an argument; otherwise compares the two
// argument ranges.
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
  // Each kept term is made writable and joined with a new plus node; last is moved to the end of
  // the whole term, so the next plus attaches after it rather than inside it. An empty or all-null
  // vector gives the number 0.
  ExprNode* first = nullptr;
  ExprNode* last = nullptr;
  for (ExprNode* t : terms) {
    if (!t) continue;
    t = WritableList(t);
    if (last) {
      ExprNode* plus = NewOperatorNode(kNodePlus);
      last->next = plus;
      plus->next = t;
    } else {
      first = t;
    }
    last = FindLastNode(t);
  }
  return first ? first : NewNumberNode(0.0);
}

// One fresh copy per term, at the same index as its model, so a rewrite replaces or nulls entries
// i and j and SumOf rebuilds the rest unchanged.
std::vector<ExprNode*> CopiesOf(const std::vector<TermModel>& models) {
  std::vector<ExprNode*> out;
  out.reserve(models.size());
  for (const TermModel& m : models) out.push_back(CopyRange(m.span.first, m.span.last).first);
  return out;
}

// Mixes v into h; the mix is not symmetric, so the order in which values are combined changes the
// result.
uint64_t Combine(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// A factor without a function argument gets a value-initialized key, whose zero length
// AngleAddition reads as "not a sin or cos factor".
ExprKey ArgumentKey(const FactorSpan& f) {
  ExprNode *af, *al;
  if (!FunctionArgument(f, &af, &al)) return {};
  return ComputeExprKey(af, al);
}

// True only for a call of code that carries no power at all.
bool IsPlainTrig(const FactorSpan& f, uint8_t code) { return !f.HasPower() && IsFunctionFactor(f, code); }

// The simplified rest of each term without its coefficient, made when first asked.
struct RestCache {
  // Borrowed, not owned: the models must outlive the cache.
  const std::vector<TermModel>& models;
  std::vector<ExprNode*> rest;
  std::vector<ExprKey> keys;
  // Tells a rest not yet computed from one that was computed and came back null.
  std::vector<bool> made;
  explicit RestCache(const std::vector<TermModel>& m)
      : models(m), rest(m.size(), nullptr), keys(m.size()), made(m.size(), false) {}
  // Computes the rest of term j, without its coefficient and with no factor removed, at most once.
  // On failure *failed is set and null is returned, so the caller must check failed after each
  // call.
  ExprNode* Get(size_t j, bool* failed) {
    if (!made[j]) {
      made[j] = true;
      rest[j] = SimplifyProtected(RestOf(models[j], SIZE_MAX, SIZE_MAX, false));
      if (!rest[j]) *failed = true;
      else keys[j] = ComputeExprKey(rest[j], nullptr);
    }
    return rest[j];
  }
};

// 9.1: tan^2 = cos^-2 - 1 and tan^-2 = sin^-2 - 1. Returns 1 changed, 0 nothing, -1 failure.
int TangentSquares(ExprNode*& list) {
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  // Both identities need a partner term, so a single term cannot change.
  if (models.size() < 2) return 0;
  RestCache cache(models);
  bool failed = false;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& ti = models[i];
    for (size_t k = 0; k < ti.factors.size(); ++k) {
      double e;
      if (!TrigFactor(ti.factors[k], kFnTan, &e) || (e != 2.0 && e != -2.0)) continue;
      // tan^2 pairs with cos^-2, and tan^-2 pairs with sin^-2.
      const uint8_t partner = e > 0 ? kFnCos : kFnSin;
      // W leaves out the tangent factor and the coefficient, and is simplified so that it compares
      // with the partners' rests in the same form.
      ExprNode* w = SimplifyProtected(RestOf(ti, k, SIZE_MAX, false));
      if (!w) return -1;
      const ExprKey wKey = ComputeExprKey(w, nullptr);
      const double a = ti.coefficient;
      // A term B W partner(u)^-2.
      for (size_t j = 0; j < models.size(); ++j) {
        if (j == i) continue;
        const TermModel& tj = models[j];
        for (size_t m = 0; m < tj.factors.size(); ++m) {
          double pe;
          if (!TrigFactor(tj.factors[m], partner, &pe) || pe != -2.0 || !SameArgument(tj.factors[m], ti.factors[k])) continue;
          // The partner's rest leaves out its own cos^-2 or sin^-2 factor, so it cannot come from
          // the cache, which holds only whole rests.
          ExprNode* wj = SimplifyProtected(RestOf(tj, m, SIZE_MAX, false));
          if (!Same(w, wj)) continue;
          // Every other term is copied unchanged; only entries i and j are replaced.
          std::vector<ExprNode*> terms = CopiesOf(models);
          terms[i] = MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, -a);
          terms[j] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, a + tj.coefficient),
                           TrigOf(ti.factors[k], partner, -2.0));
          list = SumOf(terms);
          return 1;
        }
      }
      // A term C W.
      for (size_t j = 0; j < models.size(); ++j) {
        if (j == i) continue;
        // The partner's whole rest must equal W. A bare number term such as 5 has a rest of 1, so
        // it matches W = 1.
        ExprNode* wj = cache.Get(j, &failed);
        if (failed) return -1;
        if (!SameWithKeys(w, nullptr, wKey, wj, nullptr, cache.keys[j])) continue;
        std::vector<ExprNode*> terms = CopiesOf(models);
        terms[i] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, a),
                         TrigOf(ti.factors[k], partner, -2.0));
        terms[j] = MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, models[j].coefficient - a);
        list = SumOf(terms);
        return 1;
      }
    }
  }
  return 0;
}

// Counts, over all terms, the sin and cos factors of sinFactor's argument whose exponent is whole
// with magnitude at least 2, negative powers included. CosineSquaresIntoSine uses it to check that
// a trial adds no squares.
int CountSquares(ExprNode* list, const FactorSpan& sinFactor) {
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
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

// Marks the trial simplification of the cos^2-into-sin^2 copy, on every path.
class TrialGuard {
 public:
  // Saves the flag as found and sets it; the destructor restores the saved value, so nested trials
  // and early exits leave the state as it was. Copying is disabled so that the restore happens
  // once.
  explicit TrialGuard(SimplifierState& state) : state_(state), saved_(state.trigCollectRunning) {
    state.trigCollectRunning = true;
  }
  ~TrialGuard() { state_.trigCollectRunning = saved_; }
  TrialGuard(const TrialGuard&) = delete;
  TrialGuard& operator=(const TrialGuard&) = delete;

 private:
  SimplifierState& state_;
  bool saved_;
};

// Whole exponents of 2 or more pass, such as 2 or 3; 1.5, 1 and -2 fail.
bool IsWholeSquareOrMore(const FactorSpan& f, uint8_t code, double* e) {
  return TrigFactor(f, code, e) && *e >= 2.0 && *e == std::trunc(*e);
}

// 9.2: cos(u)^n = cos(u)^(n-2) (1 - sin(u)^2) where that shortens the list.
int CosineSquaresIntoSine(ExprNode*& list) {
  SimplifierState& state = GetSimplifierState();
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  // Arguments that have a cos^n somewhere: only those can change.
  ScratchVector<std::pair<ExprKey, const FactorSpan*>> cosinesScratch;
  std::vector<std::pair<ExprKey, const FactorSpan*>>& cosines = *cosinesScratch;
  for (const TermModel& t : models) {
    for (const FactorSpan& f : t.factors) {
      double e;
      // The stored pointers point into models, which is not resized after this, so they stay valid
      // for the whole call.
      if (IsWholeSquareOrMore(f, kFnCos, &e)) cosines.push_back({ArgumentKey(f), &f});
    }
  }
  if (cosines.empty()) return 0;
  ScratchVector<FactorSpan> triedScratch;
  std::vector<FactorSpan>& tried = *triedScratch;
  for (const TermModel& tm : models) {
    for (const FactorSpan& sf : tm.factors) {
      double m;
      if (!IsWholeSquareOrMore(sf, kFnSin, &m)) continue;
      bool seen = false;
      // Each sin argument is tried once, even when several terms hold a sin power of it.
      for (const FactorSpan& t : tried) seen = seen || SameArgument(t, sf);
      if (seen) continue;
      tried.push_back(sf);
      const ExprKey key = ArgumentKey(sf);
      bool anyCos = false;
      for (const auto& [cosKey, cosFactor] : cosines) {
        // The hash compare is a cheap filter, and SameArgument confirms the match.
        anyCos = anyCos || (cosKey.hash == key.hash && SameArgument(*cosFactor, sf));
      }
      if (!anyCos) continue;
      ScratchVector<ExprNode*> termsScratch;
      std::vector<ExprNode*>& terms = *termsScratch;
      for (const TermModel& t : models) {
        size_t at = SIZE_MAX;
        double n = 0;
        // When a term has several matching cos(u) powers, the last one found is the one rewritten.
        for (size_t k = 0; k < t.factors.size(); ++k) {
          double e;
          if (IsWholeSquareOrMore(t.factors[k], kFnCos, &e) && SameArgument(t.factors[k], sf)) {
            at = k;
            n = e;
          }
        }
        if (at == SIZE_MAX) {
          terms.push_back(CopyRange(t.span.first, t.span.last).first);
          continue;
        }
        // The coefficient is kept. Example: 4 y cos(u)^3 gives reduced 4 y cos(u) and second (-(4
        // y cos(u))) sin(u)^2.
        ExprNode* reduced = RestOf(t, at, SIZE_MAX, true);
        if (n > 2.0) reduced = Times(reduced, TrigOf(t.factors[at], kFnCos, n - 2.0));
        ExprNode* second = Times(MultiplyInfixExpressionByNumber(CopyExpression(reduced, nullptr).first, -1.0),
                                 TrigOf(sf, kFnSin, 2.0));
        terms.push_back(reduced);
        terms.push_back(second);
      }
      ExprNode* copy = SumOf(terms);
      ExprNode* square = TrigOf(sf, kFnSin, 2.0);
      // When collecting by sin(u)^2 yields nothing, the uncollected copy is kept.
      if (ExprNode* collected = CollectTermsWithFactor(copy, square, FindLastNode(square), true)) copy = collected;
      {
        // The scope sets the flag for exactly this one simplification.
        TrialGuard trial(state);
        copy = SimplifyProtected(copy);
      }
      if (!copy) return -1;
      const uint64_t before = CountNodes(list), after = CountNodes(copy);
      bool take;
      // With autoFactor on, any saving of one node or more is taken. Otherwise the copy needs at
      // least 5 fewer nodes and no more sin or cos squares of u. Example: 20 nodes before and 16
      // after is rejected, because 20 >= 21 is false.
      if (GetSettings().autoFactor == kOn) {
        take = before >= after + 1;
      } else {
        take = before >= after + 5 && CountSquares(copy, sf) <= CountSquares(list, sf);
      }
      // The first accepted argument ends the call; later arguments wait for another call.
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
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  std::unordered_map<uint64_t, std::vector<size_t>> byKey;
  ScratchVector<ExprKey> keysScratch;
  std::vector<ExprKey>& keys = *keysScratch;
  keys.resize(models.size());
  bool indexed = false;
  // Every term takes part in at most one rewrite per call; disjoint pairs go together.
  ScratchVector<bool> usedScratch;
  std::vector<bool>& used = *usedScratch;
  used.assign(models.size(), false);
  ScratchVector<ExprNode*> termsScratch;
  std::vector<ExprNode*>& terms = *termsScratch;
  bool any = false;
  for (size_t i = 0; i < models.size(); ++i) {
    if (used[i]) continue;
    for (size_t k = 0; k < models[i].factors.size() && !used[i]; ++k) {
      const FactorSpan& f = models[i].factors[k];
      // A function factor starts with its function node, so the node kind is the function code.
      uint8_t code = f.first->kind;
      double n;
      if ((code != kFnSin && code != kFnCos && code != kFnTan) || !IsWholeSquareOrMore(f, code, &n)) continue;
      // The index is built only once some term has a qualifying power. It hashes whole term spans,
      // coefficients included, because the target carries the coefficient too.
      if (!indexed) {
        for (size_t j = 0; j < models.size(); ++j) {
          keys[j] = ComputeExprKey(models[j].span.first, models[j].span.last);
          byKey[keys[j].hash].push_back(j);
        }
        indexed = true;
      }
      ExprNode* target = RestOf(models[i], k, SIZE_MAX, true);
      if (n > 2.0) target = Times(target, TrigOf(f, code, n - 2.0));
      if (code != kFnTan) target = MultiplyInfixExpressionByNumber(target, -1.0);
      target = SimplifyProtected(target);
      if (!target) return -1;
      const ExprKey targetKey = ComputeExprKey(target, nullptr);
      // A bucket groups equal hashes only; SameWithKeys confirms each candidate.
      auto bucket = byKey.find(targetKey.hash);
      if (bucket == byKey.end()) continue;
      for (size_t j : bucket->second) {
        if (j == i || used[j] ||
            !SameWithKeys(models[j].span.first, models[j].span.last, keys[j], target, nullptr, targetKey)) {
          continue;
        }
        // Terms are copied on the first match only, so every later rewrite in this call edits the
        // same vector.
        if (!any) terms = CopiesOf(models);
        any = true;
        ExprNode* multiplier = code == kFnSin ? TrigOf(f, kFnCos, 2.0)
                               : code == kFnCos ? TrigOf(f, kFnSin, 2.0) : TrigOf(f, kFnCos, -2.0);
        terms[j] = Times(terms[j], multiplier);
        // Term i is absorbed into term j, and SumOf drops the null.
        terms[i] = nullptr;
        used[i] = used[j] = true;
        // One partner per factor; the !used[i] loop condition then stops the search over term i's
        // other factors.
        break;
      }
    }
  }
  if (!any) return 0;
  list = SumOf(terms);
  return 1;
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

uint8_t Swapped(uint8_t code) { return code == kFnSin ? kFnCos : kFnSin; }

// 9.4: angle addition.
int AngleAddition(ExprNode*& list) {
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  // Every ordered pair of plain sin or cos factors of distinct arguments, by functions and
  // argument keys, so that a partner is found without comparing all pairs of terms.
  struct Pair {
    size_t term, first, second;
  };
  std::unordered_map<uint64_t, std::vector<Pair>> pairs;
  // Factors that are not plain sin or cos keep a zero-length key, which keeps them out of the
  // pairs.
  std::vector<std::vector<ExprKey>> argKeys(models.size());
  for (size_t j = 0; j < models.size(); ++j) {
    const TermModel& t = models[j];
    argKeys[j].resize(t.factors.size());
    for (size_t m = 0; m < t.factors.size(); ++m) {
      if (IsPlainTrig(t.factors[m], kFnSin) || IsPlainTrig(t.factors[m], kFnCos)) argKeys[j][m] = ArgumentKey(t.factors[m]);
    }
    for (size_t m1 = 0; m1 < t.factors.size(); ++m1) {
      for (size_t m2 = 0; m2 < t.factors.size(); ++m2) {
        if (m1 == m2 || !argKeys[j][m1].length || !argKeys[j][m2].length) continue;
        // The hash combines the function of the first factor, its argument key, then the function
        // and argument key of the second, in that order. The lookup below builds the same chain
        // with the functions swapped.
        const uint64_t h = Combine(Combine(Combine(t.factors[m1].first->kind, argKeys[j][m1].hash),
                                           t.factors[m2].first->kind), argKeys[j][m2].hash);
        pairs[h].push_back({j, m1, m2});
      }
    }
  }
  if (pairs.empty()) return 0;
  ScratchVector<bool> usedScratch;
  std::vector<bool>& used = *usedScratch;
  used.assign(models.size(), false);
  ScratchVector<ExprNode*> termsScratch;
  std::vector<ExprNode*>& terms = *termsScratch;
  bool any = false;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& ti = models[i];
    for (size_t k1 = 0; k1 < ti.factors.size() && !used[i]; ++k1) {
      for (size_t k2 = 0; k2 < ti.factors.size() && !used[i]; ++k2) {
        if (k1 == k2 || !argKeys[i][k1].length || !argKeys[i][k2].length) continue;
        const FactorSpan& a = ti.factors[k1];
        const FactorSpan& b = ti.factors[k2];
        const uint8_t fa = a.first->kind, fb = b.first->kind;
        // With equal functions, the orders (k1, k2) and (k2, k1) describe the same product and the
        // same partner, so only one is tried.
        if (fa == fb && k1 > k2) continue;  // each unordered equal pair once
        // Equal arguments are not an angle sum, so they are skipped.
        if (SameArgument(a, b)) continue;
        const uint8_t ga = Swapped(fa), gb = Swapped(fb);
        auto found = pairs.find(Combine(Combine(Combine(ga, argKeys[i][k1].hash), gb), argKeys[i][k2].hash));
        if (found == pairs.end()) continue;
        ExprNode* w = nullptr;
        ExprNode* negW = nullptr;
        for (const Pair& p : found->second) {
          if (p.term == i || used[p.term] || used[i]) continue;
          const TermModel& tj = models[p.term];
          const FactorSpan& f1 = tj.factors[p.first];
          const FactorSpan& f2 = tj.factors[p.second];
          if (f1.first->kind != ga || f2.first->kind != gb || !SameArgument(f1, a) || !SameArgument(f2, b)) continue;
          // W and -W are made once per factor pair, when the first candidate partner is found.
          if (!w) {
            w = SimplifyProtected(RestOf(ti, k1, k2, true));
            if (!w) return -1;
            negW = SimplifyProtected(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, -1.0));
            if (!negW) return -1;
          }
          ExprNode* wj = SimplifyProtected(RestOf(tj, p.first, p.second, true));
          const bool same = Same(wj, w);
          const bool opposite = !same && Same(wj, negW);
          if (!same && !opposite) continue;
          uint8_t code;
          double sign = 1.0;
          char op;
          // cos a cos b with sin a sin b: the same rest gives cos(a - b), the opposite rest cos(a
          // + b). For sin a sin b first, the opposite rest gives -W cos(a + b).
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
          ExprNode* argument = AddExpressions(ArgumentCopy(a), ArgumentCopy(b), op, false);
          if (!argument) return -1;
          if (!any) terms = CopiesOf(models);
          any = true;
          // Term i becomes sign times W times the new call on the combined argument, and the
          // partner term is dropped.
          terms[i] = Times(MultiplyInfixExpressionByNumber(CopyExpression(w, nullptr).first, sign), Call(code, argument));
          terms[p.term] = nullptr;
          used[i] = used[p.term] = true;
        }
      }
    }
  }
  if (!any) return 0;
  list = SumOf(terms);
  return 1;
}

// Each candidate is read as amplitude times W times sin(x + phase); a cos call is stored with its
// phase shifted by a quarter turn.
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
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  if (models.size() < 2) return 0;
  const bool degrees = AnglesInDegrees();
  ScratchVector<Harmonic> candidatesScratch;
  std::vector<Harmonic>& candidates = *candidatesScratch;
  std::unordered_map<uint64_t, std::vector<size_t>> buckets;
  for (size_t i = 0; i < models.size(); ++i) {
    const TermModel& t = models[i];
    size_t at = SIZE_MAX;
    int count = 0;
    for (size_t k = 0; k < t.factors.size(); ++k) {
      if (IsPlainTrig(t.factors[k], kFnSin) || IsPlainTrig(t.factors[k], kFnCos)) {
        at = k;
        ++count;
      }
    }
    // Terms with no plain sin or cos factor, or with more than one, are skipped.
    if (count != 1) continue;
    const FactorSpan& f = t.factors[at];
    ExprNode* argument = ArgumentCopy(f);
    ScratchVector<TermSpan> termsScratch;
    std::vector<TermSpan>& terms = *termsScratch;
    SplitTopLevelTerms(argument, terms);
    double p = 0.0;
    // Only the first bare-number term of the argument becomes the phase; any other stays in x.
    // With none, the phase is 0.
    for (size_t k = 0; k < terms.size(); ++k) {
      if (terms[k].first == terms[k].last && terms[k].first->kind == kNodeNumber) {
        p = terms[k].first->Number();
        terms.erase(terms.begin() + static_cast<long>(k));
        break;
      }
    }
    // A constant argument such as sin(2) leaves no x, so the term is skipped.
    if (terms.empty()) continue;
    // Uses cos(y) = sin(y + 90) in degrees, or sin(y + pi/2) in radians.
    if (f.first->kind == kFnCos) p += degrees ? 90.0 : kHalfPi;
    ExprNode* w = SimplifyProtected(RestOf(t, at, SIZE_MAX, false));
    if (!w) return -1;
    ExprNode* x = JoinTerms(terms);
    // Candidates that share both x and W fall in one bucket; Same rechecks both below, so hash
    // collisions cause no false merges.
    const uint64_t h = Combine(ComputeExprKey(x, nullptr).hash, ComputeExprKey(w, nullptr).hash);
    buckets[h].push_back(candidates.size());
    candidates.push_back({i, at, t.coefficient, p, x, w});
  }
  ScratchVector<uint64_t> hashesScratch;
  std::vector<uint64_t>& hashes = *hashesScratch;
  hashes.resize(candidates.size());
  // Records each candidate's bucket hash, so the pairing loop can reach its bucket by index.
  for (auto& [hash, members] : buckets) {
    for (size_t member : members) hashes[member] = hash;
  }
  // In term order: the first term pairs with the first later partner.
  ScratchVector<bool> usedScratch;
  std::vector<bool>& used = *usedScratch;
  used.assign(candidates.size(), false);
  ScratchVector<ExprNode*> termsScratch;
  std::vector<ExprNode*>& terms = *termsScratch;
  bool any = false;
  for (size_t ia = 0; ia < candidates.size(); ++ia) {
    const std::vector<size_t>& members = buckets[hashes[ia]];
    for (size_t ib : members) {
      // ib > ia tries each pair once, and in term order.
      if (ib <= ia || used[ia] || used[ib]) continue;
      {
        const Harmonic& h1 = candidates[ia];
        const Harmonic& h2 = candidates[ib];
        if (h1.phase == h2.phase || !Same(h1.x, h2.x) || !Same(h1.w, h2.w)) continue;
        // Phases are in degrees when that setting holds, so they are turned into radians for cos
        // and sin, and the result phase is turned back by dividing by u.
        const double u = degrees ? kDegreesToRadians : 1.0;
        const double m = h1.amplitude * std::cos(h1.phase * u) + h2.amplitude * std::cos(h2.phase * u);
        const double n = h1.amplitude * std::sin(h1.phase * u) + h2.amplitude * std::sin(h2.phase * u);
        const double r = std::sqrt(m * m + n * n);
        const double phase = std::atan2(n, m) / u;
        ExprNode* argument = CopyExpression(h1.x, nullptr).first;
        // A zero phase adds no constant to the argument.
        if (phase != 0.0) argument = AddExpressions(argument, NewNumberNode(phase), '+', false);
        if (!any) terms = CopiesOf(models);
        any = true;
        // W carries no coefficient, so r is the whole new amplitude.
        terms[h1.term] = Times(MultiplyInfixExpressionByNumber(CopyExpression(h1.w, nullptr).first, r),
                               Call(kFnSin, argument));
        terms[h2.term] = nullptr;
        used[ia] = used[ib] = true;
      }
    }
  }
  if (!any) return 0;
  list = SumOf(terms);
  return 1;
}

// The cos or sin node an intermediate variable of AutoZee stands for when the factor is its
// square (z1^2 with z1 = cos(u)), with the argument's range; else null.
const ExprNode* ZeeTrigSquare(const FactorSpan& f, ExprNode** first, ExprNode** last) {
  double e = 0;
  if (f.first != f.baseLast || !NumericExponentOf(f, &e) || e != 2.0) return nullptr;
  const ExprNode* node = f.first;
  if (node->kind < kNodeSymbolFirst || node->kind >= kNodeMatrix) return nullptr;
  const Symbol* s = node->GetSymbol();
  if (!s || !s->zeeMadeValue) return nullptr;
  ExprNode* value = GetSymbolValue(*s);
  if (!value || (value->kind != kFnSin && value->kind != kFnCos) || !value->next || value->next->kind != kNodeOpen) {
    return nullptr;
  }
  ExprNode* close = FindCloseParen(value->next);
  // close->next must be null, so the call is the whole value; close right after the open
  // parenthesis would mean the parentheses are empty.
  if (!close || close->next || close == value->next->next) return nullptr;
  const FactorSpan function{value, close, close};
  return FunctionArgument(function, first, last) ? value : nullptr;
}

bool HasZeeSquare(const ExprNode* list) {
  // A quick scan of the flat node list for a zee-made symbol followed by a power node. It stops
  // before the last node, because each test reads p->next.
  for (const ExprNode* p = list; p && p->next; p = p->next) {
    if (p->kind < kNodeSymbolFirst || p->kind >= kNodeMatrix || p->next->kind != kNodePower) continue;
    const Symbol* s = p->GetSymbol();
    if (s && s->zeeMadeValue) return true;
  }
  return false;
}

}  // namespace

// Finds c R z1^2 and c R z2^2 with z1 = cos(u) and z2 = sin(u) of the same u, the same exact
// coefficient c and the same rest R, and replaces the pair with c R. The other terms keep their
// order and c R goes last. Example: 2 y z1^2 + 2 y z2^2 + 1 becomes 1 + 2 y. Only the first pair
// found is rewritten.
int ZeeSquaresOfOneAngle(ExprNode*& list) {
  if (!list || !HasZeeSquare(list)) return 0;
  ScratchVector<TermModel> modelsScratch;
  std::vector<TermModel>& models = *modelsScratch;
  ModelTerms(list, models);
  for (size_t i = 0; i < models.size(); ++i) {
    for (size_t k = 0; k < models[i].factors.size(); ++k) {
      ExprNode *cf, *cl;
      const ExprNode* c = ZeeTrigSquare(models[i].factors[k], &cf, &cl);
      if (!c || c->kind != kFnCos) continue;
      for (size_t j = 0; j < models.size(); ++j) {
        // Coefficients must be exactly equal as doubles.
        if (j == i || models[j].coefficient != models[i].coefficient) continue;
        for (size_t l = 0; l < models[j].factors.size(); ++l) {
          ExprNode *sf, *sl;
          const ExprNode* sn = ZeeTrigSquare(models[j].factors[l], &sf, &sl);
          if (!sn || sn->kind != kFnSin || CompareExpressions(cf, cl, sf, sl) != 0) continue;
          if (!Same(RestOf(models[i], k, SIZE_MAX, false), RestOf(models[j], l, SIZE_MAX, false))) continue;
          // c*R*z1^2 + c*R*z2^2 = c*R.
          ScratchVector<ExprNode*> termsScratch;
          std::vector<ExprNode*>& terms = *termsScratch;
          for (size_t t = 0; t < models.size(); ++t) {
            if (t == i || t == j) continue;
            terms.push_back(CopyRange(models[t].span.first, models[t].span.last).first);
          }
          // With coefficient, so the result is c R, or just c when R is empty.
          terms.push_back(RestOf(models[i], k, SIZE_MAX, true));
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

// Returns false only when a step fails. A change is signalled through MarkChanged, not through the
// return value.
bool TrigonometricRewrites(ExprNode*& list) {
  // Unless autoSimplifyV4 is off, tangent squares are rewritten and the list is simplified after
  // each change, until nothing changes or 1000 rounds have run.
  if (GetSettings().autoSimplifyV4 != kOff) {
    for (int round = 0; round < 1000; ++round) {
      const int r = TangentSquares(list);
      if (r < 0) return false;
      if (r == 0) break;
      MarkChanged();
      list = SimplifyProtected(list);
      if (!list) return false;
    }
  }
  // The steps run in this order, and the first one that changes the list ends the call; the later
  // steps wait for another call.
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
