// The sum pass: like terms merged and terms put in canonical order, leading constants
// tidied, a number distributed over one group, common factors taken out. Also the
// common-denominator pass.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/stable_sort_short.h"

namespace {

constexpr size_t kContiguousCopyTerms = 512;

struct SumItem {
  TermSpan term;
  TermSpan part;
  double coefficient;
  bool written;
  bool constant;
  bool modified;
  ExprKey wholeKey;
  size_t index;
};

bool IsConstantTerm(const TermSpan& t) { return t.first == t.last && t.first->kind == kNodeNumber; }

// The items whose parts share one key, in the order they came: one slot per key (open
// addressing), each item linked to the next item of its key.
struct PartChain {
  uint64_t key;
  uint32_t first;
  uint32_t last;
};
constexpr uint32_t kNoItem = UINT32_MAX;

// Step 1. Returns the new head; terms are then the terms of that list (those of the list
// before it when a long sum was copied into new nodes).
ExprNode* MergeAndOrderTerms(ExprNode* list, std::vector<TermSpan>& terms) {
  if (terms.size() < 2) return list;
  ScratchVector<SumItem> itemsScratch;
  std::vector<SumItem>& items = *itemsScratch;
  items.reserve(terms.size());
  bool changed = false;
  ScratchVector<ExprKey> partKeysScratch;
  std::vector<ExprKey>& partKeys = *partKeysScratch;
  partKeys.reserve(terms.size());
  size_t slots = 16;
  while (slots < 2 * terms.size()) slots *= 2;
  ScratchVector<PartChain> chainsScratch;
  std::vector<PartChain>& chains = *chainsScratch;
  chains.assign(slots, PartChain{0, kNoItem, kNoItem});
  ScratchVector<uint32_t> nextOfKeyScratch;
  std::vector<uint32_t>& nextOfKey = *nextOfKeyScratch;  // per item
  size_t firstConstant = SIZE_MAX;
  for (const TermSpan& t : terms) {
    SumItem item{};
    item.term = t;
    item.constant = IsConstantTerm(t);
    item.coefficient = TermCoefficient(t, &item.written);
    item.part = TermPart(t);
    const size_t index = items.size();
    item.index = index;
    if (item.constant) {
      partKeys.push_back({});
      if (firstConstant != SIZE_MAX) {
        SumItem& into = items[firstConstant];
        const double sum = AddNumbersSnapToZero(into.coefficient, item.coefficient);
        if (std::isfinite(sum)) {  // a sum that overflows is not made
          into.coefficient = sum;
          into.modified = true;
          changed = true;
          partKeys.pop_back();
          continue;
        }
      } else {
        firstConstant = index;
      }
      items.push_back(item);
      nextOfKey.push_back(kNoItem);
      continue;
    }
    const ExprKey key = ComputeExprKey(item.part.first, item.part.last);
    const uint64_t chainKey = key.hash ^ (uint64_t{key.length} << 40);
    size_t slot = static_cast<size_t>((chainKey * 0x9e3779b97f4a7c15ull) >> 32) & (slots - 1);
    while (chains[slot].first != kNoItem && chains[slot].key != chainKey) slot = (slot + 1) & (slots - 1);
    PartChain& chain = chains[slot];
    bool merged = false;
    for (uint32_t j = chain.first; j != kNoItem; j = nextOfKey[j]) {
      SumItem& other = items[j];
      if (SameWithKeys(other.part.first, other.part.last, partKeys[j], item.part.first, item.part.last, key)) {
        const double sum = AddNumbersSnapToZero(other.coefficient, item.coefficient);
        if (!std::isfinite(sum)) continue;
        other.coefficient = sum;
        other.modified = true;
        merged = true;
        break;
      }
    }
    if (merged) {
      changed = true;
      continue;
    }
    if (chain.first == kNoItem) {
      chain = {chainKey, static_cast<uint32_t>(index), static_cast<uint32_t>(index)};
    } else {
      nextOfKey[chain.last] = static_cast<uint32_t>(index);
      chain.last = static_cast<uint32_t>(index);
    }
    partKeys.push_back(key);
    items.push_back(item);
    nextOfKey.push_back(kNoItem);
  }
  bool orderable = true;
  for (SumItem& item : items) {
    if (std::isnan(item.coefficient) || (!item.constant && partKeys[item.index].unordered)) orderable = false;
    if (item.modified) {
      if (item.written) {
        item.term.first->value.number = item.coefficient;
      } else {
        ExprNode* number = NewNumberNode(item.coefficient);
        ExprNode* times = NewOperatorNode(kNodeTimes);
        number->next = times;
        times->next = item.term.first;
        item.term.first = number;
        item.written = true;
      }
    }
    // The term is its part with "c *" in front or the part itself: its order key follows from
    // the part's without walking the term again.
    if (item.constant) {
      item.wholeKey = ComputeOrderKey(item.term.first, item.term.last);
    } else {
      const ExprKey& part = partKeys[item.index];
      item.wholeKey = {0, part.length, part.highestKind};
      if (item.term.first != item.part.first) {
        item.wholeKey.length += 2;
        if (item.wholeKey.highestKind < kNodeNumber) item.wholeKey.highestKind = kNodeNumber;
      }
    }
  }
  auto less = [](const SumItem& a, const SumItem& b) {
    const bool na = a.coefficient < 0, nb = b.coefficient < 0;
    if (na != nb) return !na;
    return CompareWithKeys(a.term.first, a.term.last, a.wholeKey, b.term.first, b.term.last,
                           b.wholeKey) < 0;
  };
  // Most sums come back in order (a sweep that only checks a list, a sum settled before):
  // when every neighbouring pair is in order and the order is a strict weak one here, the sort
  // would leave every term where it is.
  bool ordered = orderable;
  size_t firstOutOfOrder = 0;
  for (size_t i = 1; i < items.size() && ordered; ++i) {
    ordered = !less(items[i], items[i - 1]);
    if (!ordered) firstOutOfOrder = i;
  }
  // Else they mostly come as two runs in order (two settled sums added): merged, they are in
  // the order the sort gives them.
  if (!ordered) {
    ScratchVector<SumItem> runScratch;
    if (!orderable || !MergeTwoRunsInOrder(items, firstOutOfOrder, less, *runScratch)) StableSortShort(items, less);
  }
  terms.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].index != i) changed = true;
    terms.push_back(items[i].term);
  }
  if (!changed) return list;
  MarkChanged();
  ExprNode* joined = JoinTerms(terms);
  // A long reordered sum is copied into consecutive nodes: the following passes walk it
  // in list order, and scattered nodes would cost a cache miss each.
  if (terms.size() >= kContiguousCopyTerms) joined = CopyExpression(joined, nullptr).first;
  return joined;
}

bool IsNumberOrBooleanTerm(const TermSpan& t) { return t.first == t.last && IsNumberOrBooleanNode(t.first); }

// Whether every coefficient of the sum times c can be represented.
bool ProductsStayFinite(ExprNode* sum, double c) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(sum, terms);
  double product;
  for (const TermSpan& t : terms) {
    if (!MultiplyWithinRange(TermCoefficient(t, nullptr), c, &product)) return false;
  }
  return true;
}

// Step 3: c * (a + b) = c * a + c * b.
bool DistributeNumberOverGroup(std::vector<TermSpan>& terms) {
  bool changed = false;
  ScratchVector<TermSpan> outScratch;
  std::vector<TermSpan>& out = *outScratch;
  for (const TermSpan& t : terms) {
    if (IsNumberTimesSomething(t.first) && t.first->next->next->kind == kNodeOpen &&
        FindCloseParen(t.first->next->next) == t.last) {
      ExprNode* open = t.first->next->next;
      ExprNode* inside = FindMatchingParen(open);
      inside->next = nullptr;
      if (FindLowestTopLevelOperator(open->next) == kNodePlus &&
          ProductsStayFinite(open->next, t.first->Number())) {
        // A zero factor gives the shared zero node, which must not be linked into the sum.
        ExprNode* scaled = WritableList(MultiplyInfixExpressionByNumber(open->next, t.first->Number()));
        std::vector<TermSpan> inner;
        SplitTopLevelTerms(scaled, inner);
        out.insert(out.end(), inner.begin(), inner.end());
        changed = true;
        continue;
      }
      inside->next = t.last;
    }
    out.push_back(t);
  }
  if (changed) terms = out;
  return changed;
}

struct BaseInfo {
  FactorSpan factor;
  ExprNode* matchLast;  // a factor with a numeric exponent is matched by its base, any other
                        // by the whole factor: the range it is matched by ends here
  ExprKey key;          // of that range, made when first needed
  bool keyed;
  bool numeric;
  double exponent;
};

bool HoldsVector(const FactorSpan& f) {
  for (const ExprNode* p = f.first; p != f.last->next; p = p->next) {
    if (p->kind >= kKindUnitVector && p->kind <= kNodeMatrix) return true;
  }
  return false;
}

const ExprKey& KeyOf(BaseInfo& b) {
  if (!b.keyed) {
    b.key = ComputeExprKey(b.factor.first, b.matchLast);
    b.keyed = true;
  }
  return b.key;
}

// Whether two candidate factors are one common factor: both with a numeric exponent and the
// same base, or both without one and the same whole factor. Ranges that are the same walk
// alike side by side: most pairs differ at their first nodes (a name against a group, say)
// or soon after, and their keys, a walk over each whole range, are made only for pairs that
// walk alike to the end.
bool SameCandidate(BaseInfo& a, BaseInfo& b) {
  if (a.numeric != b.numeric) return false;
  if (WalkFindsDifference(a.factor.first, a.matchLast, b.factor.first, b.matchLast)) return false;
  return SameWithKeys(a.factor.first, a.matchLast, KeyOf(a), b.factor.first, b.matchLast, KeyOf(b));
}

// Appends what the term's candidate factors are to out.
void DescribeFactors(const TermSpan& t, std::vector<BaseInfo>& out) {
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(t.first, t.last, factors);
  for (const FactorSpan& f : factors) {
    // Numbers are no candidates, and neither are factors holding a vector. Whether a factor
    // holds one is asked only of a factor found in every term: a factor holding a vector is
    // the same as another only when that one holds the same vector, so the matches of the
    // others do not change by it, and a long group is not walked for it.
    if (f.first == f.last && f.first->kind == kNodeNumber) continue;
    BaseInfo b{f, f.last, {}, false, false, 1.0};
    b.numeric = NumericExponentOf(f, &b.exponent);
    if (b.numeric) b.matchLast = f.baseLast;
    out.push_back(b);
  }
}

// Step 4: factors common to all terms taken out with their smallest exponent.
bool TakeOutCommonFactors(ExprNode*& list, const std::vector<TermSpan>& terms) {
  if (terms.size() < 2) return false;
  // The terms' descriptions in one borrowed vector, each term's run [first, second) made
  // the first time it is needed (in term order); a term not yet described has no run.
  ScratchVector<BaseInfo> describedScratch;
  std::vector<BaseInfo>& described = *describedScratch;
  ScratchVector<std::pair<size_t, size_t>> runsScratch;
  std::vector<std::pair<size_t, size_t>>& runs = *runsScratch;
  constexpr size_t kNotDescribed = SIZE_MAX;
  runs.assign(terms.size(), {kNotDescribed, kNotDescribed});
  auto describe = [&](size_t t) {
    if (runs[t].first != kNotDescribed) return;
    runs[t].first = described.size();
    DescribeFactors(terms[t], described);
    runs[t].second = described.size();
  };
  describe(0);
  if (runs[0].first == runs[0].second) return false;
  struct Common {
    BaseInfo info;
    double smallest;
    size_t takenFrom;  // the last term it was taken from (SIZE_MAX: none yet)
  };
  ScratchVector<Common> commonScratch;
  std::vector<Common>& common = *commonScratch;
  // Two factors of one term with the same base (x * x^-2 on the way to x^-1 in the term
  // pass) count as one candidate, and each common factor is taken from one factor of each
  // term only: so what is taken out is what is put in front.
  for (size_t c = runs[0].first; c < runs[0].second; ++c) {
    BaseInfo candidate = described[c];  // a copy: describing more terms may move it
    bool repeated = false;
    for (Common& earlier : common) repeated = repeated || SameCandidate(earlier.info, candidate);
    if (repeated) continue;
    double smallest = candidate.exponent;
    bool everywhere = true;
    for (size_t t = 1; t < terms.size() && everywhere; ++t) {
      describe(t);
      bool found = false;
      for (size_t i = runs[t].first; i < runs[t].second; ++i) {
        BaseInfo& b = described[i];
        if (SameCandidate(candidate, b)) {
          if (candidate.numeric) smallest = std::min(smallest, b.exponent);
          found = true;
          break;
        }
      }
      everywhere = found;
    }
    if (everywhere && !HoldsVector(candidate.factor)) common.push_back({candidate, smallest, SIZE_MAX});
  }
  // The walk over the whole sum for its type comes once a factor common to every term is
  // found: most sums have none.
  if (common.empty() || GetExpressionType(list) != kTypeScalar) return false;
  for (size_t t = 1; t < terms.size(); ++t) describe(t);
  // Each term without the common factors (copies, so the list stays whole on the way).
  ScratchVector<TermSpan> restScratch;
  std::vector<TermSpan>& rest = *restScratch;
  for (size_t t = 0; t < terms.size(); ++t) {
    ScratchVector<FactorSpan> factorsScratch;
    std::vector<FactorSpan>& factors = *factorsScratch;
    SplitFactors(terms[t].first, terms[t].last, factors);
    ScratchVector<FactorSpan> keptScratch;
    std::vector<FactorSpan>& kept = *keptScratch;
    for (const FactorSpan& f : factors) {
      BaseInfo* match = nullptr;
      Common* which = nullptr;
      for (size_t i = runs[t].first; i < runs[t].second; ++i) {
        if (described[i].factor.first == f.first) match = &described[i];
      }
      if (match) {
        for (Common& c : common) {
          if (SameCandidate(c.info, *match)) {
            which = &c;
            break;
          }
        }
      }
      if (which && which->takenFrom == t) which = nullptr;
      if (which) which->takenFrom = t;
      if (!which) {
        ExprRange copy = CopyRange(f.first, f.last);
        kept.push_back(MakeFactorSpan(copy.first));
        continue;
      }
      if (!which->info.numeric) continue;
      const double left = match->exponent - which->smallest;
      if (left == 0.0) continue;
      ExprRange base = CopyRange(f.first, f.baseLast);
      ExprRange p = BuildPower(base, left);
      kept.push_back({p.first, base.last, p.last});
    }
    if (kept.empty()) {
      ExprNode* one = NewNumberNode(1.0);
      kept.push_back({one, one, one});
    }
    ExprRange j = JoinFactors(kept);
    rest.push_back({j.first, j.last});
  }
  ScratchVector<FactorSpan> frontScratch;
  std::vector<FactorSpan>& front = *frontScratch;
  for (const Common& c : common) {
    ExprRange base = CopyRange(c.info.factor.first, c.info.factor.baseLast);
    if (c.info.numeric) {
      ExprRange p = BuildPower(base, c.smallest);
      front.push_back({p.first, base.last, p.last});
    } else {
      ExprRange whole = CopyRange(c.info.factor.first, c.info.factor.last);
      front.push_back(MakeFactorSpan(whole.first));
    }
  }
  ExprRange group = WrapInParentheses(JoinTerms(rest), nullptr);
  front.push_back({group.first, group.last, group.last});
  list = JoinFactors(front).first;
  MarkChanged();
  return true;
}

}  // namespace

bool SumPass(ExprNode*& list, SweepTerms& known) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  if (known.AreTermsOf(list)) {
    terms.assign(known.terms.begin(), known.terms.end());
  } else {
    SplitTopLevelTerms(list, terms);
  }
  known.Forget();
  if (terms.size() < 2) {
    // A lone term that is a number times a sum is distributed like any term of a sum.
    if (DistributeNumberOverGroup(terms)) {
      list = JoinTerms(terms);
      MarkChanged();
    }
    return true;
  }
  list = MergeAndOrderTerms(list, terms);
  // Step 2: leading constants. The merge leaves the terms of the list it returns, unless it
  // moved a long sum into new nodes: then they are split off the copy.
  if (terms.empty() || terms.front().first != list) SplitTopLevelTerms(list, terms);
  while (terms.size() >= 2 && IsNumberOrBooleanTerm(terms[0])) {
    if (IsZeroNumberNode(terms[0].first)) {
      terms.erase(terms.begin());
    } else if (IsNumberOrBooleanTerm(terms[1])) {
      const double value = AddNumbersSnapToZero(GetNumberOrBooleanValue(terms[0].first),
                                                GetNumberOrBooleanValue(terms[1].first));
      if (!std::isfinite(value)) break;
      ExprNode* sum = NewNumberNode(value);
      terms.erase(terms.begin());
      terms[0] = {sum, sum};
    } else {
      break;
    }
    list = JoinTerms(terms);
    MarkChanged();
  }
  if (terms.size() < 2) return true;
  if (DistributeNumberOverGroup(terms)) {
    list = JoinTerms(terms);
    MarkChanged();
    return true;
  }
  if (GetSettings().autoFactor == kOn) TakeOutCommonFactors(list, terms);
  return true;
}

namespace {

// A power token outside every group: the factor of a term with a power has one.
bool HasTopLevelPower(ExprNode* list) {
  for (ExprNode* p = list; p; p = p->next) {
    if (p->kind == kNodePower) return true;
    if (p->kind == kNodeOpen) {
      p = FindCloseParen(p);
      if (!p) return true;  // unclosed: the full walk decides
    }
  }
  return false;
}

// The terms that share a last factor with a negative power, over one denominator.
bool GatherCommonDenominator(ExprNode*& list) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(list, terms);
  if (terms.size() < 2) return true;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  std::unordered_map<uint64_t, size_t> firstWith;
  ScratchVector<FactorSpan> lastFactorsScratch;
  std::vector<FactorSpan>& lastFactors = *lastFactorsScratch;
  lastFactors.resize(terms.size());
  ScratchVector<ExprKey> lastKeysScratch;
  std::vector<ExprKey>& lastKeys = *lastKeysScratch;
  lastKeys.resize(terms.size());
  for (size_t i = 0; i < terms.size(); ++i) {
    SplitFactors(terms[i].first, terms[i].last, factors);
    const FactorSpan f = factors.back();
    double e;
    lastFactors[i] = f;
    if (!f.HasPower() || !NumericExponentOf(f, &e) || e >= 0) continue;
    lastKeys[i] = ComputeExprKey(f.first, f.last);
    auto it = firstWith.find(lastKeys[i].hash);
    if (it == firstWith.end()) {
      firstWith.emplace(lastKeys[i].hash, i);
      continue;
    }
    const size_t k = it->second;
    if (!SameWithKeys(lastFactors[k].first, lastFactors[k].last, lastKeys[k], f.first, f.last, lastKeys[i])) {
      continue;
    }
    // Collect every term that holds this factor.
    const FactorSpan denominator = lastFactors[k];
    const ExprKey key = lastKeys[k];
    ScratchVector<TermSpan> keptScratch;
    std::vector<TermSpan>& kept = *keptScratch;
    ScratchVector<TermSpan> cofactorsScratch;
    std::vector<TermSpan>& cofactors = *cofactorsScratch;
    size_t at = SIZE_MAX;
    for (size_t t = 0; t < terms.size(); ++t) {
      SplitFactors(terms[t].first, terms[t].last, factors);
      size_t hit = SIZE_MAX;
      for (size_t m = 0; m < factors.size(); ++m) {
        const ExprKey fk = ComputeExprKey(factors[m].first, factors[m].last);
        if (SameWithKeys(factors[m].first, factors[m].last, fk, denominator.first, denominator.last, key)) {
          hit = m;
          break;
        }
      }
      if (hit == SIZE_MAX) {
        kept.push_back(terms[t]);
        continue;
      }
      ScratchVector<FactorSpan> restScratch;
      std::vector<FactorSpan>& rest = *restScratch;
      for (size_t m = 0; m < factors.size(); ++m) {
        if (m == hit) continue;
        ExprRange copy = CopyRange(factors[m].first, factors[m].last);
        rest.push_back(MakeFactorSpan(copy.first));
      }
      if (rest.empty()) {
        ExprNode* one = NewNumberNode(1.0);
        rest.push_back({one, one, one});
      }
      ExprRange j = JoinFactors(rest);
      cofactors.push_back({j.first, j.last});
      if (at == SIZE_MAX) {
        at = kept.size();
        kept.push_back(terms[t]);
      }
    }
    ExprRange d = CopyRange(denominator.first, denominator.last);
    ExprRange group = WrapInParentheses(JoinTerms(cofactors), nullptr);
    ExprRange term = JoinWith(d, kNodeTimes, group);
    kept[at] = {term.first, term.last};
    list = JoinTerms(kept);
    MarkChanged();
    return true;
  }
  return true;
}

}  // namespace

bool CommonDenominatorPass(ExprNode*& list) {
  // A common denominator is a last factor with a negative power; a sum without a power
  // outside its groups has none to gather.
  if (!HasTopLevelPower(list)) {
    if constexpr (kCheckedSkips) CheckSkippedStep("CommonDenominatorPass", list, GatherCommonDenominator);
    return true;
  }
  return GatherCommonDenominator(list);
}
