#include "symbolic/expr/expr_coefficients.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interpreter/memory/scratch_vector.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_reports.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

bool RangeHolds(const ExprNode* first, const ExprNode* stop, const Symbol* symbol) {
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    if (GetNodeSymbol(p) == symbol) return true;
  }
  return false;
}

// A copy of the product of the factors but the one at the given place (1 when none).
ExprNode* CopyOtherFactors(const std::vector<FactorSpan>& factors, size_t at) {
  ScratchVector<FactorSpan> restScratch;
  std::vector<FactorSpan>& rest = *restScratch;
  for (size_t k = 0; k < factors.size(); ++k) {
    if (k != at) rest.push_back(MakeFactorSpan(CopyRange(factors[k].first, factors[k].last).first));
  }
  return rest.empty() ? NewNumberNode(1.0) : JoinFactors(rest).first;
}

// The coefficient of symbol in a sum; *bad when an occurrence is not a linear factor.
ExprNode* CoefficientInSum(ExprNode* list, const Symbol* symbol, bool* bad) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  // The contributions are joined through a kept tail: adding each to the sum would walk
  // the sum so far every time.
  ExprRange sum;
  std::vector<FactorSpan> factors;
  for (const TermSpan& t : terms) {
    if (!RangeHolds(t.first, t.last->next, symbol)) continue;
    SplitFactors(t.first, t.last, factors);
    // The symbol itself as a factor makes the term its coefficient times the symbol, whatever
    // the other factors hold. Otherwise one group (without power) may hold it, its
    // coefficient times the other factors; a second factor holding it, a power or a
    // function argument leaves no linear coefficient. The terms left by the split keep what
    // the group keeps, so the two parts always add up to the term.
    size_t at = SIZE_MAX;
    size_t holding = 0;
    for (size_t k = 0; k < factors.size(); ++k) {
      const FactorSpan& f = factors[k];
      if (!RangeHolds(f.first, f.last->next, symbol)) continue;
      ++holding;
      if (f.first == f.last && GetNodeSymbol(f.first) == symbol) {
        at = k;
        break;
      }
    }
    ExprNode* inner = nullptr;
    if (at == SIZE_MAX) {
      for (size_t k = 0; k < factors.size() && at == SIZE_MAX; ++k) {
        const FactorSpan& f = factors[k];
        if (RangeHolds(f.first, f.last->next, symbol)) at = k;
      }
      if (at == SIZE_MAX) continue;
      const FactorSpan& f = factors[at];
      if (holding > 1 || f.HasPower() || f.first->kind != kNodeOpen) {
        *bad = true;
        return nullptr;
      }
      ExprNode* inside = FindMatchingParen(f.first);
      ExprNode* contents = CopyRange(f.first->next, inside).first;
      inner = CoefficientInSum(contents, symbol, bad);
      if (*bad) return nullptr;
    }
    ExprNode* contribution = CopyOtherFactors(factors, at);
    if (inner) contribution = MultiplyExpressions(inner, contribution);
    if (!contribution) return nullptr;
    if (IsZeroValuedExpression(contribution)) continue;
    sum = JoinWith(sum, kNodePlus, {contribution, FindLastNode(contribution)});
  }
  return sum.first ? sum.first : GetZeroNode();
}

}  // namespace

ExprNode* GetCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol) {
  if (!list || !symbol) return nullptr;
  ExprNode* copy = CopyExpression(list, nullptr).first;
  bool bad = false;
  ExprNode* coefficient = CoefficientInSum(copy, symbol, &bad);
  if (bad) {
    PrintExpressionLine(list);
    PrintMessage("121");
    return nullptr;
  }
  if (!coefficient) return nullptr;
  WarnIfCoefficientHoldsSymbol(coefficient, symbol);
  return coefficient;
}

void WarnIfCoefficientHoldsSymbol(const ExprNode* coefficient, const Symbol* symbol) {
  if (symbol->kind > kKindUnassignedScalar || !RangeHolds(coefficient, nullptr, symbol)) return;
  const std::string name = GetSymbolName(*symbol);
  if (name.find('>') == std::string::npos) PrintMessage("002", {name.c_str()});
}

ExprNode* SplitCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol, ExprNode** rest) {
  ExprNode* coefficient = GetCoefficientOfSymbol(list, symbol);
  if (!coefficient) return nullptr;
  bool changed = false, failed = false;
  ExprNode* remaining = RemoveTermsContainingSymbol(CopyExpression(list, nullptr).first, false, false,
                                                    symbol, &changed, &failed);
  if (failed) return nullptr;
  if (rest) *rest = remaining ? remaining : GetZeroNode();
  return coefficient;
}

namespace {

struct RemoveContext {
  bool followValues;
  bool onlyVariables;
  const Symbol* symbol;
  std::vector<Symbol*> marked;
  bool failed = false;
};

bool IsTarget(const Symbol* s, const Symbol* symbol) {
  if (s == symbol) return true;
  if (symbol && symbol->kind == kKindMatrix && symbol->value.cells) {
    const uint64_t cells = uint64_t{symbol->rows} * symbol->cols;
    for (uint64_t i = 0; i < cells; ++i) {
      if (GetNodeSymbol(symbol->value.cells[i]) == s) return true;
    }
  }
  return false;
}

bool CanVary(const Symbol* s) { return s->kind >= kKindVariable && s->kind <= kKindUnassignedScalar; }

ExprNode* RemoveIn(ExprNode* list, RemoveContext& c, bool* changed);

// 0 keep the reference, 1 it depends (the term goes), 2 replaced by its reduced value. A
// reference that is not a whole factor of its term (it is raised to a power, or stands in a
// function's argument) cannot be split: one whose value involves the symbol at all takes the
// term with it, as the value written there would.
int ExamineSymbol(ExprNode* node, RemoveContext& c, bool wholeFactor) {
  Symbol* s = GetNodeSymbol(node);
  if (!s) return 0;
  if (IsTarget(s, c.symbol)) return 1;
  if (!c.followValues || s->kind == kKindMatrix || !s->value.expr || IsZeroSentinel(s->value.expr)) return 0;
  if (c.onlyVariables && !CanVary(s)) return 0;
  switch (s->dependenceState) {
    case 1: return 0;
    case 2: return 1;
    case 3: {
      ReportRecursiveDefinition(*s);
      c.failed = true;
      return 0;
    }
    default: break;
  }
  s->dependenceState = 3;
  c.marked.push_back(s);
  bool changed = false;
  ExprNode* reduced = RemoveIn(CopyExpression(s->value.expr, nullptr).first, c, &changed);
  if (c.failed) return 0;
  if (!changed) {
    s->dependenceState = 1;
    return 0;
  }
  if (!reduced) {
    s->dependenceState = 2;
    return 1;
  }
  s->dependenceState = 0;  // partly dependent: examined again where it occurs
  if (!wholeFactor) return 1;
  if (!reduced->next) {
    CopyNodeValue(node, reduced);
  } else {
    ExprRange group = WrapInParentheses(reduced, nullptr);
    group.last->next = node->next;
    CopyNodeInto(node, group.first);
  }
  return 2;
}

ExprNode* RemoveIn(ExprNode* list, RemoveContext& c, bool* changed) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(list, terms);
  ScratchVector<TermSpan> keptScratch;
  std::vector<TermSpan>& kept = *keptScratch;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  for (TermSpan t : terms) {
    bool drop = false;
    SplitFactors(t.first, t.last, factors);
    for (const FactorSpan& f : factors) {
      if (drop || c.failed) break;
      if (f.first->kind == kNodeOpen && !f.HasPower()) {
        ExprNode* inside = FindMatchingParen(f.first);
        ExprNode* close = inside->next;
        inside->next = nullptr;
        bool innerChanged = false;
        ExprNode* rest = RemoveIn(f.first->next, c, &innerChanged);
        if (innerChanged) *changed = true;
        if (!rest) {
          drop = true;
          break;
        }
        f.first->next = rest;
        FindLastNode(rest)->next = close;
        continue;
      }
      const bool wholeFactor = f.first == f.last;
      for (ExprNode* p = f.first; p != f.last->next; p = p->next) {
        const int verdict = ExamineSymbol(p, c, wholeFactor);
        if (verdict == 1) {
          drop = true;
          break;
        }
        if (verdict == 2) *changed = true;
      }
    }
    if (c.failed) return nullptr;
    if (drop) {
      *changed = true;
      continue;
    }
    t.last = FindTermEnd(t.first);
    kept.push_back(t);
  }
  if (kept.empty()) return nullptr;
  return JoinTerms(kept);
}

}  // namespace

ExprNode* RemoveTermsContainingSymbol(ExprNode* list, bool followValues, bool onlyVariables,
                                      const Symbol* symbol, bool* changed, bool* failed) {
  if (!list) return nullptr;
  list = WritableList(list);
  RemoveContext c{followValues, onlyVariables, symbol, {}};
  bool any = false;
  ExprNode* result = RemoveIn(list, c, &any);
  if (changed) *changed = any;
  if (failed) *failed = c.failed;
  // Marks of an unfinished examination are not left behind.
  for (Symbol* s : c.marked) {
    if (s->dependenceState == 3) s->dependenceState = 0;
  }
  return c.failed ? nullptr : result;
}

ExprNode* ExcludeTermsWithSymbol(ExprNode* list, bool onlyVariables, const Symbol* symbol) {
  if (!list) return nullptr;
  ExprNode* zero = NewZeroOfOrder(list);
  RemoveContext c{true, onlyVariables, symbol, {}};
  bool any = false;
  ExprNode* result = RemoveIn(WritableList(list), c, &any);
  for (Symbol* s : c.marked) s->dependenceState = 0;
  if (c.failed) return nullptr;
  return result ? result : zero;
}

ExprNode* ExtractFactorsWithSymbol(ExprNode* list, const Symbol* symbol, bool simplifyFirst) {
  for (int depth = 0; list && depth < 64; ++depth) {
    list = simplifyFirst ? EvaluateAndSimplifyKeeping(list, symbol) : StripOuterParentheses(list);
    if (!list) return nullptr;
    ScratchVector<TermSpan> termsScratch;
    std::vector<TermSpan>& terms = *termsScratch;
    SplitTopLevelTerms(list, terms);
    ScratchVector<TermSpan> keptScratch;
    std::vector<TermSpan>& kept = *keptScratch;
    for (const TermSpan& t : terms) {
      if (FindSymbolOrDependentInRange(t.first, t.last->next, symbol, true)) kept.push_back(t);
    }
    if (kept.empty()) return GetZeroNode();
    list = JoinTerms(kept);
    const Symbol* s = GetNodeSymbol(list);
    if (list->next || !s || s == symbol || s->kind == kKindMatrix || !s->value.expr) return list;
    list = CopyExpression(s->value.expr, nullptr).first;
  }
  return list;
}

namespace {

// The symbols of a one-pass split, numbered in the order they are split off. The walk asks
// for the number of every symbol node of the list, so they sit in a small open-addressed
// table (at most half full) rather than a node-based map.
class SplitSymbols {
 public:
  explicit SplitSymbols(const std::vector<Symbol*>& list) : symbols(list) {
    size_t size = 16;
    while (size < 2 * list.size()) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (size_t k = 0; k < list.size(); ++k) {
      size_t i = SlotOf(list[k]);
      while (slots_[i].symbol && slots_[i].symbol != list[k]) i = (i + 1) & mask_;
      if (!slots_[i].symbol) slots_[i] = {list[k], k};  // a repeated symbol keeps its first number
    }
  }

  // The number of the symbol a node refers to, or SIZE_MAX.
  size_t NumberOf(const ExprNode* node) const {
    const Symbol* s = GetNodeSymbol(node);
    if (!s) return SIZE_MAX;  // most nodes: no lookup
    for (size_t i = SlotOf(s);; i = (i + 1) & mask_) {
      if (slots_[i].symbol == s) return slots_[i].number;
      if (!slots_[i].symbol) return SIZE_MAX;
    }
  }

  size_t Count() const { return symbols.size(); }

  const std::vector<Symbol*>& symbols;
  // No vector or matrix in the list split, so none in any coefficient found in it (they
  // hold its nodes, numbers, operators and parentheses only).
  bool scalarOnly = false;

 private:
  struct Slot {
    const Symbol* symbol = nullptr;
    size_t number = 0;
  };
  size_t SlotOf(const Symbol* s) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(s) >> 4) * 0x9e3779b97f4a7c15ull >> 32) & mask_;
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

// What a sum gives each symbol, indexed by the symbol's number (only the numbers of the
// symbols it holds are touched): the sum of its contributions, and whether any term still
// held the symbol at its turn, with the numbers so marked in the order they were. The
// storage is borrowed, so that nested groups cost no allocation.
class SplitShare {
 public:
  explicit SplitShare(size_t count) {
    (*sums_).resize(count);
    (*present_).resize(count);
  }
  ExprRange& Sum(size_t number) { return (*sums_)[number]; }
  void MarkPresent(size_t number) {
    char& present = (*present_)[number];
    if (present) return;
    present = 1;
    (*marked_).push_back(number);
  }
  std::vector<size_t>& Marked() { return *marked_; }

  // Adds a contribution (its last node known) to the symbol's sum.
  void Add(size_t number, ExprRange contribution) {
    ExprRange& sum = Sum(number);
    sum = JoinWith(sum, kNodePlus, contribution);
  }

 private:
  ScratchVector<ExprRange> sums_;
  ScratchVector<char> present_;
  ScratchVector<size_t> marked_;
};

// A group without power: a term whose only factor holding the symbols is one is split
// through it.
bool IsPlainGroup(const FactorSpan& f) { return f.first->kind == kNodeOpen && !f.HasPower(); }

// A copy of the product of the factors but the one at the given place (1 when none), with
// its last node. The factors are those of one term, each joined to the next by one times
// token, so what stays is copied as at most two runs of the term (a product of the factors
// copied one by one, token for token).
ExprRange CopyFactorsAround(std::span<const FactorSpan> factors, size_t at) {
  const size_t n = factors.size();
  if (n == 1) {
    ExprNode* one = NewNumberNode(1.0);
    return {one, one};
  }
  if (at == 0) return CopyRange(factors[1].first, factors[n - 1].last);
  if (at == n - 1) return CopyRange(factors[0].first, factors[n - 2].last);
  const ExprRange before = CopyRange(factors[0].first, factors[at - 1].last);
  const ExprRange after = CopyRange(factors[at + 1].first, factors[n - 1].last);
  return JoinWith(before, kNodeTimes, after);
}

// What MultiplyExpressions(coefficient, others) gives when both are scalar, neither is a
// lone number and others is a product of factors: a coefficient that is a sum goes in
// parentheses, and a number leading others goes to the front of the product, or into the
// coefficient's own leading number. Null when that is not the case, for MultiplyExpressions
// to take. Consumes both when it multiplies; *last is the product's last node.
ExprNode* MultiplyScalarCoefficient(ExprNode* coefficient, ExprRange others, ExprNode** last) {
  ExprNode* s = others.first;
  const bool leadingNumber = s->kind == kNodeNumber;
  if (IsZeroSentinel(coefficient) || (coefficient->kind == kNodeNumber && !coefficient->next) ||
      (leadingNumber && !s->next)) {
    return nullptr;
  }
  ExprNode* coefficientLast = nullptr;
  ExprRange f{coefficient, nullptr};
  if (FindLowestTopLevelOperator(coefficient, &coefficientLast) == kNodePlus) {
    f = WrapInParentheses(coefficient, coefficientLast);
  } else {
    f.last = coefficientLast;
  }
  *last = others.last;
  if (!leadingNumber || s->next->kind != kNodeTimes) return JoinWith(f, kNodeTimes, others).first;
  ExprNode* sTimes = s->next;
  ExprNode* rest = sTimes->next;
  if (!rest) return nullptr;
  if (double product; IsNumberTimesSomething(f.first) && MultiplyWithinRange(f.first->Number(), s->Number(), &product)) {
    f.first->value.number = product;
    f.last->next = sTimes;
    return f.first;
  }
  ExprNode* times = NewOperatorNode(kNodeTimes);
  sTimes->next = f.first;
  f.last->next = times;
  times->next = rest;
  return s;
}

bool SplitSum(ExprNode* list, const SplitSymbols& all, SplitShare& share, ExprNode** rest);

// A term whose only factor holding the symbols is a group: the group's sum is split once for
// all of them, each coefficient found there taking a copy of the other factors, as the
// symbol-by-symbol splits multiply it. The term stays with what the group keeps.
bool SplitTermThroughGroup(const TermSpan& t, std::span<const FactorSpan> factors, size_t group,
                           const SplitSymbols& all, SplitShare& share, std::vector<TermSpan>& kept) {
  ExprNode* open = factors[group].first;
  ExprNode* inside = FindMatchingParen(open);
  ExprNode* close = inside->next;
  inside->next = nullptr;
  SplitShare inner(all.Count());
  ExprNode* innerRest = nullptr;
  if (!SplitSum(open->next, all, inner, &innerRest)) return false;
  // Each symbol gets one contribution here, so the order the symbols are taken in changes
  // no coefficient: they go in the order the group's terms met them.
  for (const size_t number : inner.Marked()) {
    share.MarkPresent(number);
    ExprNode* coefficient = inner.Sum(number).first ? inner.Sum(number).first : GetZeroNode();
    const ExprRange others = CopyFactorsAround(factors, group);
    if (all.scalarOnly) {
      // A scalar product of at least three nodes is never zero-valued.
      ExprNode* last = nullptr;
      if (ExprNode* product = MultiplyScalarCoefficient(coefficient, others, &last)) {
        share.Add(number, {product, last});
        continue;
      }
    }
    ExprNode* contribution = MultiplyExpressions(coefficient, others.first);
    if (!contribution) return false;
    if (!IsZeroValuedExpression(contribution)) share.Add(number, {contribution, FindLastNode(contribution)});
  }
  if (!innerRest) return true;
  open->next = innerRest;
  FindLastNode(innerRest)->next = close;
  kept.push_back({t.first, FindLastNode(t.first)});
  return true;
}

// Any other term: split by one symbol after another, as the sequential splits do.
bool SplitTermBySymbols(const TermSpan& t, const std::vector<size_t>& held, const SplitSymbols& all,
                        SplitShare& share, std::vector<TermSpan>& kept) {
  ExprNode* term = t.first;
  for (size_t k = 0; k < held.size() && term; ++k) {
    const Symbol* symbol = all.symbols[held[k]];
    if (k > 0 && !RangeHolds(term, nullptr, symbol)) continue;  // went with an earlier split
    share.MarkPresent(held[k]);
    bool bad = false;
    ExprNode* contribution = CoefficientInSum(term, symbol, &bad);
    if (bad || !contribution) return false;
    if (!IsZeroSentinel(contribution)) share.Add(held[k], {contribution, FindLastNode(contribution)});
    bool failed = false;
    term = RemoveTermsContainingSymbol(term, false, false, symbol, nullptr, &failed);
    if (failed) return false;
  }
  if (term) kept.push_back({term, FindLastNode(term)});
  return true;
}

// Splits a sum (consumed) by the symbols it holds; *rest is what no split took (null when
// no term is left). Terms never mix in a split, so each is taken on its own, its
// contributions added in term order.
bool SplitSum(ExprNode* list, const SplitSymbols& all, SplitShare& share, ExprNode** rest) {
  // The terms and their factors in one walk, before any term is cut off or changed: each
  // term's factors lie within it, and a term changes only inside its own groups.
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  ScratchVector<FactorSpan> allFactorsScratch;
  std::vector<FactorSpan>& allFactors = *allFactorsScratch;
  ScratchVector<uint32_t> startsScratch;
  std::vector<uint32_t>& starts = *startsScratch;
  SplitTermsAndFactors(list, terms, allFactors, starts);
  ScratchVector<TermSpan> keptScratch;
  std::vector<TermSpan>& kept = *keptScratch;
  ScratchVector<size_t> heldScratch;
  std::vector<size_t>& held = *heldScratch;
  for (size_t i = 0; i < terms.size(); ++i) {
    const TermSpan& t = terms[i];
    t.last->next = nullptr;
    const std::span<const FactorSpan> factors(allFactors.data() + starts[i], starts[i + 1] - starts[i]);
    held.clear();
    size_t holders = 0;
    size_t holder = 0;
    // Of a group without power only whether it holds any symbol is asked at first: when it is
    // the only factor that does, the split through it finds its symbols itself.
    bool gathered = true;
    for (size_t f = 0; f < factors.size(); ++f) {
      const FactorSpan& factor = factors[f];
      const ExprNode* stop = factor.last->next;
      if (IsPlainGroup(factor)) {
        const ExprNode* p = factor.first;
        while (p != stop && all.NumberOf(p) == SIZE_MAX) p = p->next;
        if (p != stop) {
          ++holders;
          holder = f;
          gathered = false;
        }
        continue;
      }
      const size_t before = held.size();
      for (const ExprNode* p = factor.first; p != stop; p = p->next) {
        const size_t number = all.NumberOf(p);
        if (number != SIZE_MAX) held.push_back(number);
      }
      if (held.size() > before) {
        ++holders;
        holder = f;
      }
    }
    const bool covered = !factors.empty() && factors.back().last == t.last;
    if (!covered) {
      held.clear();
      gathered = true;
      for (const ExprNode* p = t.first; p; p = p->next) {
        const size_t number = all.NumberOf(p);
        if (number != SIZE_MAX) held.push_back(number);
      }
    }
    if (covered ? holders == 0 : held.empty()) {
      kept.push_back(t);
      continue;
    }
    const FactorSpan* group = covered && holders == 1 ? &factors[holder] : nullptr;
    if (group && IsPlainGroup(*group)) {
      if (!SplitTermThroughGroup(t, factors, holder, all, share, kept)) return false;
      continue;
    }
    if (!gathered) {
      // Split symbol by symbol after all: every symbol of the term is wanted.
      held.clear();
      for (const ExprNode* p = t.first; p; p = p->next) {
        const size_t number = all.NumberOf(p);
        if (number != SIZE_MAX) held.push_back(number);
      }
    }
    if (held.size() > 1) {
      std::sort(held.begin(), held.end());
      held.erase(std::unique(held.begin(), held.end()), held.end());
    }
    if (group && held.size() == 1 && group->first == group->last &&
        GetNodeSymbol(group->first) == all.symbols[held[0]]) {
      // The symbol itself is the only factor holding any of them: its coefficient is the
      // product of the other factors, and nothing of the term stays (what splitting it off
      // symbol by symbol gives).
      share.MarkPresent(held[0]);
      const ExprRange contribution = CopyFactorsAround(factors, holder);
      // A scalar list of more than one node is never zero-valued.
      const bool longScalar = all.scalarOnly && contribution.first != contribution.last;
      if (longScalar || !IsZeroValuedExpression(contribution.first)) share.Add(held[0], contribution);
      continue;
    }
    if (!SplitTermBySymbols(t, held, all, share, kept)) return false;
  }
  *rest = kept.empty() ? nullptr : JoinTerms(kept);
  return true;
}

}  // namespace

bool SplitCoefficientsOfSymbols(const ExprNode* list, const std::vector<Symbol*>& symbols,
                                std::vector<ExprNode*>& coefficients, ExprNode** rest) {
  coefficients.assign(symbols.size(), GetZeroNode());
  *rest = GetZeroNode();
  if (!list) return false;
  for (const Symbol* s : symbols) {
    if (s->kind == kKindMatrix) return false;
  }
  SplitSymbols all(symbols);
  all.scalarOnly = GetExpressionType(list) == kTypeScalar;
  SplitShare share(symbols.size());
  ExprNode* remaining = nullptr;
  if (!SplitSum(CopyExpression(list, nullptr).first, all, share, &remaining)) return false;
  for (size_t k = 0; k < symbols.size(); ++k) {
    if (share.Sum(k).first) coefficients[k] = share.Sum(k).first;
  }
  if (remaining) *rest = remaining;
  return true;
}
