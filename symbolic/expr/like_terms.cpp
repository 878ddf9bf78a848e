// Like terms across groups: every term of the list, and every term inside a group factor
// multiplied by its cofactor, is recorded as a virtual term; like virtual terms of different
// top-level terms are merged by rescaling one coefficient in place and zeroing the other,
// and sin(u)^2 against cos(u)^2 by sin^2 + cos^2 = 1. The groups stay as written; the
// following sweeps clean up the zero terms.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

struct TermRecord {
  ExprNode* start;     // first node of the term in the list
  ExprNode* part;      // the virtual term without its coefficient; null when cleared
  double coefficient;  // of the virtual term
  uint32_t nodeCount;
  ExprNode* source;    // first node of the enclosing top-level term
  ExprKey key;
};

using SymbolSet = std::vector<const Symbol*>;

// One bit per Symbol out of 64: a set that lacks a bit of another set's signature cannot
// contain that set, which turns most containment tests between the terms away unwalked.
uint64_t SignatureBit(const Symbol* s) {
  return uint64_t{1} << ((reinterpret_cast<uintptr_t>(s) * 0x9e3779b97f4a7c15ull) >> 58);
}
uint64_t SignatureOf(const SymbolSet& set) {
  uint64_t signature = 0;
  for (const Symbol* s : set) signature |= SignatureBit(s);
  return signature;
}

void CollectSymbolsInRange(const ExprNode* first, const ExprNode* stop, bool includeGroups, SymbolSet& out) {
  // A Symbol whose signature bit the set lacks is not in it: only the others are looked for.
  uint64_t signature = 0;
  for (const Symbol* s : out) signature |= SignatureBit(s);
  const ExprNode* before = nullptr;
  for (const ExprNode* p = first; p && p != stop; before = p, p = p->next) {
    if (!includeGroups && p->kind == kNodeOpen && !(before && IsFunctionNodeKind(before->kind))) {
      const ExprNode* close = FindCloseParen(const_cast<ExprNode*>(p));
      if (!close) return;
      p = close;
      continue;
    }
    const Symbol* s = GetNodeSymbol(p);
    if (!s) continue;
    const uint64_t bit = SignatureBit(s);
    if ((signature & bit) == 0 || std::find(out.begin(), out.end(), s) == out.end()) {
      out.push_back(s);
      signature |= bit;
    }
  }
}

bool Contains(const SymbolSet& big, const SymbolSet& small) {
  for (const Symbol* s : small) {
    if (std::find(big.begin(), big.end(), s) == big.end()) return false;
  }
  return true;
}

struct TopTerm {
  TermSpan span;
  SymbolSet all;      // groups included
  SymbolSet outside;  // outside group factors
  uint64_t allSignature = 0;
  uint64_t outsideSignature = 0;
};

struct Recorder {
  std::vector<TopTerm> top;
  std::vector<TermRecord> records;
  bool failed = false;

  bool OtherTermHas(const ExprNode* source, const SymbolSet& need, const SymbolSet* allowed) const {
    const uint64_t needSignature = SignatureOf(need);
    const uint64_t allowedSignature = allowed ? SignatureOf(*allowed) : 0;
    for (const TopTerm& u : top) {
      if (u.span.first == source) continue;
      if ((needSignature & ~u.allSignature) != 0 || !Contains(u.all, need)) continue;
      if (allowed && ((u.outsideSignature & ~allowedSignature) != 0 || !Contains(*allowed, u.outside))) continue;
      return true;
    }
    return false;
  }

  void Make(ExprNode* start, ExprNode* virtualTerm, ExprNode* source) {
    TermRecord r{start, virtualTerm, 1.0, 0, source, {}};
    if (IsNumberTimesSomething(virtualTerm) && FindLowestTopLevelOperator(virtualTerm) != kNodePlus) {
      r.coefficient = virtualTerm->Number();
      r.part = virtualTerm->next->next;
    }
    r.nodeCount = static_cast<uint32_t>(CountNodes(r.part));
    r.key = ComputeExprKey(r.part, nullptr);
    if (r.coefficient != 0.0) records.push_back(r);
  }

  void Record(ExprNode* first, const ExprNode* cofactor, ExprNode* source) {
    ScratchVector<TermSpan> termsScratch;
    std::vector<TermSpan>& terms = *termsScratch;
    // The sum runs to the matching ")" or the end; split a detached view.
    for (ExprNode* term = first; term && !failed;) {
      ExprNode* end = FindTermEnd(term);
      terms.push_back({term, end});
      ExprNode* separator = end->next;
      term = separator && separator->kind == kNodePlus ? separator->next : nullptr;
    }
    SymbolSet cofactorSymbols;
    CollectSymbolsInRange(cofactor, nullptr, true, cofactorSymbols);
    for (const TermSpan& t : terms) {
      ExprNode* src = source ? source : t.first;
      ScratchVector<const Symbol*> s1Scratch, s2Scratch, ownScratch;
      SymbolSet& s1 = *s1Scratch;
      SymbolSet& s2 = *s2Scratch;
      SymbolSet& own = *ownScratch;
      s1 = cofactorSymbols;
      CollectSymbolsInRange(t.first, t.last->next, false, s1);
      CollectSymbolsInRange(t.first, t.last->next, true, own);
      // The cofactor's symbols, then the term's own in the order they occur: what collecting
      // the term after the cofactor gives, without walking the term a third time.
      s2 = cofactorSymbols;
      for (const Symbol* o : own) {
        if (std::find(cofactorSymbols.begin(), cofactorSymbols.end(), o) == cofactorSymbols.end()) s2.push_back(o);
      }
      const bool loneNumber = t.first == t.last && t.first->kind == kNodeNumber;
      const bool candidate = s1.empty() ? !loneNumber : OtherTermHas(src, s1, &s2);
      if (candidate && OtherTermHas(src, own, nullptr)) {
        ExprNode* v = CopyRange(t.first, t.last).first;
        // A top-level term is already in normal form (the pass runs only after a sweep that
        // changed nothing); a term with a cofactor is simplified as a product.
        if (cofactor) {
          v = MultiplyExpressions(v, CopyExpression(cofactor, nullptr).first);
          if (v) v = SimplifyProtected(v);
        }
        if (v) Make(t.first, WritableList(v), src);
      }
      // Group factors: their terms with the cofactor relative to this term only.
      ScratchVector<FactorSpan> factorsScratch;
      std::vector<FactorSpan>& factors = *factorsScratch;
      SplitFactors(t.first, t.last, factors);
      for (size_t k = 0; k < factors.size() && !failed; ++k) {
        const FactorSpan& g = factors[k];
        if (g.first->kind != kNodeOpen || g.HasPower()) continue;
        ScratchVector<FactorSpan> othersScratch;
        std::vector<FactorSpan>& others = *othersScratch;
        for (size_t m = 0; m < factors.size(); ++m) {
          if (m != k) others.push_back(MakeFactorSpan(CopyRange(factors[m].first, factors[m].last).first));
        }
        ExprNode* local = others.empty() ? NewNumberNode(1.0) : JoinFactors(others).first;
        ExprNode* combined = cofactor ? MultiplyExpressions(CopyExpression(cofactor, nullptr).first, local) : local;
        if (!combined) {
          failed = true;
          return;
        }
        ExprNode* inside = FindMatchingParen(g.first);
        ExprNode* close = inside->next;
        inside->next = nullptr;
        Record(g.first->next, combined, src);
        inside->next = close;
      }
    }
  }
};

// The term's written leading number (1 when none) and a setter for it.
double LeadingNumber(const ExprNode* start) {
  if (start->kind == kNodeNumber &&
      (!start->next || start->next->kind == kNodeTimes || start->next->kind == kNodePlus ||
       start->next->kind == kNodeClose)) {
    return start->Number();
  }
  return 1.0;
}

void SetLeadingNumber(ExprNode* start, double value) {
  if (start->kind == kNodeNumber &&
      (!start->next || start->next->kind == kNodeTimes || start->next->kind == kNodePlus ||
       start->next->kind == kNodeClose)) {
    start->value.number = value;
    return;
  }
  ExprNode* old = InsertInFront(start);
  ExprNode* times = NewOperatorNode(kNodeTimes);
  start->kind = kNodeNumber;
  start->value.number = value;
  start->next = times;
  times->next = old;
}

// The single remaining factors after equal factors are cancelled, or false.
bool CancelCommonFactors(const ExprNode* a, const ExprNode* b, FactorSpan* restA, FactorSpan* restB) {
  ScratchVector<FactorSpan> faScratch;
  std::vector<FactorSpan>& fa = *faScratch;
  ScratchVector<FactorSpan> fbScratch;
  std::vector<FactorSpan>& fb = *fbScratch;
  ExprNode* ca = CopyExpression(a, nullptr).first;
  ExprNode* cb = CopyExpression(b, nullptr).first;
  if (FindLowestTopLevelOperator(ca) == kNodePlus || FindLowestTopLevelOperator(cb) == kNodePlus) return false;
  SplitFactors(ca, FindLastNode(ca), fa);
  SplitFactors(cb, FindLastNode(cb), fb);
  for (size_t i = 0; i < fa.size();) {
    bool removed = false;
    for (size_t j = 0; j < fb.size(); ++j) {
      if (CompareExpressions(fa[i].first, fa[i].last, fb[j].first, fb[j].last) == 0) {
        fa.erase(fa.begin() + static_cast<long>(i));
        fb.erase(fb.begin() + static_cast<long>(j));
        removed = true;
        break;
      }
    }
    if (!removed) ++i;
  }
  if (fa.size() != 1 || fb.size() != 1) return false;
  *restA = fa[0];
  *restB = fb[0];
  return true;
}

bool IsSquareOf(const FactorSpan& f, uint8_t code) {
  double e;
  return IsFunctionFactor(f, code) && NumericExponentOf(f, &e) && e == 2.0;
}

bool SameArgumentOf(const FactorSpan& a, const FactorSpan& b) {
  ExprNode *af, *al, *bf, *bl;
  if (!FunctionArgument(a, &af, &al) || !FunctionArgument(b, &bf, &bl)) return false;
  return CompareExpressions(af, al, bf, bl) == 0;
}

// Replaces a factor equal to target in the term starting at start by the number 1.
bool ReplaceFactorByOne(ExprNode* start, const FactorSpan& target) {
  ExprNode* end = FindTermEnd(start);
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(start, end, factors);
  for (const FactorSpan& f : factors) {
    if (CompareExpressions(f.first, f.last, target.first, target.last) == 0) {
      f.first->kind = kNodeNumber;
      f.first->value.number = 1.0;
      f.first->next = f.last->next;
      return true;
    }
  }
  return false;
}

// 1 when the range holds a sin(...)^2 factor, 2 a cos(...)^2, 3 both.
uint8_t TrigSquaresIn(const ExprNode* part) {
  uint8_t found = 0;
  for (const ExprNode* p = part; p; p = p->next) {
    if ((p->kind != kFnSin && p->kind != kFnCos) || !p->next || p->next->kind != kNodeOpen) continue;
    const ExprNode* close = FindCloseParen(const_cast<ExprNode*>(p->next));
    if (!close) break;
    if (close->next && close->next->kind == kNodePower && IsTwoNode(close->next->next)) {
      found |= p->kind == kFnSin ? 1 : 2;
    }
  }
  return found;
}

int MergeLikeTermPairs(std::vector<TermRecord>& records, ExprNode* list) {
  int merges = 0;
  auto invalidate = [&records](ExprNode* s1, ExprNode* s2) {
    for (TermRecord& r : records) {
      if (r.source == s1 || r.source == s2) r.part = nullptr;
    }
  };
  // Pairs that can merge: equal keys (like terms), or a sin^2 against a cos^2 of some
  // argument. Only those are compared, in record order.
  std::unordered_map<uint64_t, std::vector<size_t>> byKey;
  ScratchVector<size_t> withSinScratch;
  std::vector<size_t>& withSin = *withSinScratch;
  ScratchVector<size_t> withCosScratch;
  std::vector<size_t>& withCos = *withCosScratch;
  ScratchVector<uint8_t> squaresScratch;
  std::vector<uint8_t>& squares = *squaresScratch;
  squares.assign(records.size(), 0);
  for (size_t i = 0; i < records.size(); ++i) {
    byKey[records[i].key.hash].push_back(i);
    squares[i] = TrigSquaresIn(records[i].part);
    if (squares[i] & 1) withSin.push_back(i);
    if (squares[i] & 2) withCos.push_back(i);
  }
  ScratchVector<size_t> candidatesScratch;
  std::vector<size_t>& candidates = *candidatesScratch;
  for (size_t i = 0; i < records.size(); ++i) {
    candidates.clear();
    for (size_t j : byKey[records[i].key.hash]) {
      if (j > i) candidates.push_back(j);
    }
    if (squares[i] & 1) {
      for (size_t j : withCos) {
        if (j > i) candidates.push_back(j);
      }
    }
    if (squares[i] & 2) {
      for (size_t j : withSin) {
        if (j > i) candidates.push_back(j);
      }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (size_t j : candidates) {
      TermRecord& ri = records[i];
      TermRecord& rj = records[j];
      if (!ri.part || !rj.part || !ri.start || !rj.start || ri.source == rj.source) continue;
      if (ri.nodeCount == rj.nodeCount && SameWithKeys(ri.part, nullptr, ri.key, rj.part, nullptr, rj.key)) {
        const double m = LeadingNumber(ri.start);
        SetLeadingNumber(ri.start, (ri.coefficient + rj.coefficient) / (ri.coefficient / m));
        SetLeadingNumber(rj.start, 0.0);
        ExprNode* si = ri.source;
        ExprNode* sj = rj.source;
        invalidate(si, sj);
        MarkChanged();
        ++merges;
        break;
      }
      // Not like terms (equal node counts included): the Pythagorean pair.
      FactorSpan a, b;
      if (!CancelCommonFactors(ri.part, rj.part, &a, &b)) continue;
      TermRecord* p = nullptr;
      TermRecord* q = nullptr;
      FactorSpan cosFactor, sinFactor;
      if (IsSquareOf(a, kFnSin) && IsSquareOf(b, kFnCos) && SameArgumentOf(a, b)) {
        p = &ri;
        q = &rj;
        sinFactor = a;
        cosFactor = b;
      } else if (IsSquareOf(a, kFnCos) && IsSquareOf(b, kFnSin) && SameArgumentOf(a, b)) {
        p = &rj;
        q = &ri;
        sinFactor = b;
        cosFactor = a;
      } else {
        continue;
      }
      ExprNode* sp = p->source;
      ExprNode* sq = q->source;
      if (ReplaceFactorByOne(q->start, cosFactor)) {
        // a sin^2 + b cos^2 = b + (a - b) sin^2
        const double m = LeadingNumber(p->start);
        SetLeadingNumber(p->start, (p->coefficient - q->coefficient) / (p->coefficient / m));
      } else if (p->coefficient == q->coefficient) {
        // The cos^2 lies outside the start term: both go and c W is added as a new term.
        // W is the sine term without the sin^2 of the pair (another sin^2 of the term, of
        // another argument, stays).
        ExprNode* partCopy = CopyExpression(p->part, nullptr).first;
        ScratchVector<FactorSpan> fsScratch;
        std::vector<FactorSpan>& fs = *fsScratch;
        SplitFactors(partCopy, FindLastNode(partCopy), fs);
        bool replaced = false;
        for (FactorSpan& f : fs) {
          if (!replaced && IsSquareOf(f, kFnSin) && SameArgumentOf(f, sinFactor)) {
            ExprNode* one = NewNumberNode(1.0);
            f = {one, one, one};
            replaced = true;
          }
        }
        if (!replaced) continue;
        ExprNode* added = MultiplyInfixExpressionByNumber(JoinFactors(fs).first, p->coefficient);
        const uint64_t budget = CountNodes(p->start) + CountNodes(q->start) + 11;
        if (!added || CountNodes(added) > budget) continue;
        ExprNode* sourceEnd = FindTermEnd(sp);
        ExprNode* plus = NewOperatorNode(kNodePlus);
        ExprNode* addedLast = FindLastNode(added);
        addedLast->next = sourceEnd->next;
        plus->next = added;
        sourceEnd->next = plus;
        SetLeadingNumber(p->start, 0.0);
        SetLeadingNumber(q->start, 0.0);
      } else {
        continue;
      }
      (void)list;
      invalidate(sp, sq);
      MarkChanged();
      ++merges;
      break;
    }
  }
  return merges;
}

bool HasGroupFactor(ExprNode* list) {
  ExprNode* before = nullptr;
  for (ExprNode* p = list; p; before = p, p = p->next) {
    if (p->kind == kNodeOpen) {
      if (!(before && IsFunctionNodeKind(before->kind))) return true;
      p = FindCloseParen(p);
      if (!p) return false;
    }
  }
  return false;
}

class EnableFlagGuard {
 public:
  EnableFlagGuard() { GetSimplifierState().likeTermsEnabled = false; }
  ~EnableFlagGuard() { GetSimplifierState().likeTermsEnabled = true; }
  EnableFlagGuard(const EnableFlagGuard&) = delete;
  EnableFlagGuard& operator=(const EnableFlagGuard&) = delete;
};

}  // namespace

ExprNode* CombineLikeTerms(ExprNode* list, bool* changed) {
  if (!list || !GetSimplifierState().likeTermsEnabled || GetSettings().autoSimplifyV4 == kOff) return list;
  if (CountTopLevelTerms(list) < 2 || !HasGroupFactor(list)) return list;
  const uint64_t mark = GetNodeArenaMark();
  EnableFlagGuard guard;
  Recorder recorder;
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(list, terms);
  for (const TermSpan& t : terms) {
    TopTerm top{t, {}, {}};
    CollectSymbolsInRange(t.first, t.last->next, true, top.all);
    CollectSymbolsInRange(t.first, t.last->next, false, top.outside);
    top.allSignature = SignatureOf(top.all);
    top.outsideSignature = SignatureOf(top.outside);
    recorder.top.push_back(top);
  }
  recorder.Record(list, nullptr, nullptr);
  if (recorder.failed || recorder.records.size() < 2) {
    SetNodeArenaMark(mark);
    return list;
  }
  const uint8_t saved = GetSimplifierChanged();
  const int merges = MergeLikeTermPairs(recorder.records, list);
  SetSimplifierChanged(saved);
  if (merges == 0) {
    SetNodeArenaMark(mark);
    return list;
  }
  *changed = true;
  return CompactExpression(list, mark);
}
