// Term and factor views shared by the simplifier passes.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

// A fresh vector gets room for a typical term at once instead of growing by doubling.
constexpr size_t kTypicalCount = 16;

void SplitTopLevelTerms(ExprNode* list, std::vector<TermSpan>& terms) {
  terms.clear();
  terms.reserve(kTypicalCount);
  for (ExprNode* term = list; term;) {
    ExprNode* end = FindTermEnd(term);
    terms.push_back({term, end});
    ExprNode* separator = end->next;
    term = separator && separator->kind == kNodePlus ? separator->next : nullptr;
  }
}

ExprNode* JoinTerms(const std::vector<TermSpan>& terms) {
  if (terms.empty()) return nullptr;
  for (size_t i = 0; i + 1 < terms.size(); ++i) {
    ExprNode* plus = terms[i].last->next;
    if (!plus || plus->kind != kNodePlus) plus = NewOperatorNode(kNodePlus);
    terms[i].last->next = plus;
    plus->next = terms[i + 1].first;
  }
  terms.back().last->next = nullptr;
  return terms.front().first;
}

FactorSpan MakeFactorSpan(ExprNode* first) {
  ExprNode* baseLast = FindFactorEnd(first, false);
  // The walk with the power goes on where the base ends: only a power token after the base
  // takes it further.
  ExprNode* power = baseLast ? baseLast->next : nullptr;
  ExprNode* last = power && power->kind == kNodePower ? FindFactorEnd(power, true) : baseLast;
  return {first, baseLast, last};
}

void SplitFactors(ExprNode* first, ExprNode* last, std::vector<FactorSpan>& factors) {
  factors.clear();
  factors.reserve(kTypicalCount);
  ExprNode* stop = last->next;
  for (ExprNode* p = first; p && p != stop;) {
    FactorSpan f = MakeFactorSpan(p);
    factors.push_back(f);
    ExprNode* next = f.last->next;
    if (next == stop || !next || next->kind != kNodeTimes) break;
    p = next->next;
  }
}

// Flattened: the walk and the appends to the vectors are one loop, with no call per factor.
[[gnu::flatten]] void SplitTermsAndFactors(ExprNode* list, std::vector<TermSpan>& terms,
                                           std::vector<FactorSpan>& factors, std::vector<uint32_t>& starts) {
  terms.clear();
  factors.clear();
  starts.clear();
  terms.reserve(kTypicalCount);
  factors.reserve(4 * kTypicalCount);
  starts.reserve(kTypicalCount + 1);
  starts.push_back(0);
  // A term ends where its factors do: after a factor that no times token follows, or at a
  // times token that ends the list (the factors stop before it). A divide token ends the
  // factors but not the term, which the term walk takes on to its end.
  for (ExprNode* term = list; term;) {
    ExprNode* end;
    for (ExprNode* p = term;;) {
      const FactorSpan f = MakeFactorSpan(p);
      factors.push_back(f);
      ExprNode* next = f.last->next;
      if (next && next->kind == kNodeTimes) {
        if (!next->next) {
          end = next;
          break;
        }
        p = next->next;
        continue;
      }
      end = f.last;
      if (next && next->kind == kNodeDivide) end = next->next ? FindTermEnd(next->next) : next;
      break;
    }
    terms.push_back({term, end});
    starts.push_back(static_cast<uint32_t>(factors.size()));
    ExprNode* separator = end->next;
    term = separator && separator->kind == kNodePlus ? separator->next : nullptr;
  }
}

void CheckHandedFactors(const char* step, const TermSpan& t, const FactorSpan* split, size_t count) {
  std::vector<FactorSpan> fresh;
  SplitFactors(t.first, t.last, fresh);
  bool same = fresh.size() == count;
  for (size_t k = 0; same && k < count; ++k) {
    same = fresh[k].first == split[k].first && fresh[k].baseLast == split[k].baseLast && fresh[k].last == split[k].last;
  }
  if (same) return;
  ExprRange copy = CopyRange(t.first, t.last);
  copy.last->next = nullptr;
  std::fprintf(stderr, "\nSimplifier split check failed: %s was handed other factors than %s has\n", step,
               ExpressionToText(copy.first).c_str());
  std::fflush(stderr);
  std::abort();
}

ExprRange JoinFactors(const std::vector<FactorSpan>& factors) {
  if (factors.empty()) return {};
  // The times tokens that followed the factors are reused: rebuilding a term then costs no
  // new nodes (each factor is followed by at most one token, so none is taken twice).
  ScratchVector<ExprNode*> spareScratch;
  std::vector<ExprNode*>& spare = *spareScratch;
  for (const FactorSpan& f : factors) {
    if (f.last->next && f.last->next->kind == kNodeTimes) spare.push_back(f.last->next);
  }
  for (size_t i = 0; i + 1 < factors.size(); ++i) {
    ExprNode* times = spare.empty() ? NewOperatorNode(kNodeTimes) : spare.back();
    if (!spare.empty()) spare.pop_back();
    factors[i].last->next = times;
    times->next = factors[i + 1].first;
  }
  factors.back().last->next = nullptr;
  return {factors.front().first, factors.back().last};
}

ExprRange SpliceJoinedFactors(ExprNode* prev, ExprNode* after, const std::vector<FactorSpan>& factors) {
  ExprRange joined = JoinFactors(factors);
  prev->next = joined.first;
  joined.last->next = after;
  return joined;
}

bool IsFunctionFactor(const FactorSpan& f, uint8_t code) {
  return f.first->kind == code && f.first->next && f.first->next->kind == kNodeOpen;
}

bool FunctionArgument(const FactorSpan& f, ExprNode** first, ExprNode** last) {
  if (!IsFunctionNodeKind(f.first->kind) || !f.first->next || f.first->next->kind != kNodeOpen) {
    return false;
  }
  ExprNode* inside = FindMatchingParen(f.first->next);
  if (!inside || inside == f.first->next) return false;
  *first = f.first->next->next;
  *last = inside;
  return true;
}

ExprRange CopyFactor(const FactorSpan& f) { return CopyRange(f.first, f.last); }

ExprRange BuildPower(ExprRange base, double exponent) {
  if (exponent == 1.0) return base;
  ExprNode* power = NewOperatorNode(kNodePower);
  ExprNode* number = NewNumberNode(exponent);
  base.last->next = power;
  power->next = number;
  return {base.first, number};
}

ExprRange JoinWith(ExprRange a, uint8_t op, ExprRange b) {
  if (!a.first) return b;
  if (!b.first) return a;
  ExprNode* node = NewOperatorNode(op);
  a.last->next = node;
  node->next = b.first;
  return {a.first, b.last};
}

void ReportWrongSkip(const char* step, const ExprNode* list) {
  ExprRange copy = CopyExpression(list, nullptr);
  std::fprintf(stderr, "\nSimplifier skip check failed: %s had work in %s\n", step,
               ExpressionToText(copy.first).c_str());
  std::fflush(stderr);
  std::abort();
}

void CheckSkippedStep(const char* step, const ExprNode* list, bool (*run)(ExprNode*&)) {
  SimplifierState& state = GetSimplifierState();
  const uint8_t changed = state.changed;
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* copy = CopyExpression(list, nullptr).first;
  const ListDigest before = state.memo.DigestOf(copy, state);
  state.changed = 0;
  const bool ran = run(copy);
  const bool same = ran && !state.changed && state.memo.DigestOf(copy, state) == before;
  state.changed = changed;
  if (!same) ReportWrongSkip(step, list);
  SetNodeArenaMark(mark);  // the copy and whatever the step made are dropped
}

ExprNode* SimplifyProtected(ExprNode* list) {
  const uint8_t saved = GetSimplifierChanged();
  ExprNode* result = RunSimplifierPasses(list);
  SetSimplifierChanged(saved);
  return result;
}

ExprNode* SimplifiedCopy(const ExprNode* first, const ExprNode* last) {
  ExprRange copy = CopyRange(first, last);
  if (!copy.first) return nullptr;
  return SimplifyProtected(copy.first);
}

int KnownFactorSign(const FactorSpan& f) {
  int baseSign = 0;
  const ExprNode* b = f.first;
  if (b == f.baseLast) {
    if (b->kind == kNodeNumber) {
      baseSign = b->Number() >= 0 ? 1 : -1;
    } else if (const Symbol* s = GetNodeSymbol(b)) {
      baseSign = HasPositiveSign(s) ? 1 : (HasNegativeSign(s) ? -1 : 0);
    }
  } else if (b->kind == kFnAbs) {
    baseSign = 1;
  }
  if (!f.HasPower()) return baseSign;
  const char* complexSetting = GetSettings().complex;
  double e;
  if (!NumericExponentOf(f, &e)) {
    // A symbolic exponent keeps a known sign only for a non-negative base in real mode.
    return complexSetting == kOff && baseSign == 1 ? 1 : 0;
  }
  if (e == std::trunc(e)) {
    const bool even = std::fmod(e, 2.0) == 0.0;
    if (even) return baseSign != 0 || complexSetting == kOff ? 1 : 0;
    return baseSign;
  }
  return baseSign == 1 ? 1 : 0;
}
