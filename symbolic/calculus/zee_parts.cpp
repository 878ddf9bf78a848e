// The replacement steps of AutoZee: function factors, and the constant parts of a sum.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "interpreter/memory/scratch_vector.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// Every Symbol of the range has a kind up to '6' (numbers, constants, constant
// expressions); predicate functions are skipped whole.
bool IsConstantRange(const ExprNode* first, const ExprNode* last) {
  return CheckSymbolKindsUpTo(first, '6', last->next, false, true);
}

ExprRange ZeeReference(const ExprNode* first, const ExprNode* last, bool& failed) {
  ExprRange copy = CopyRange(first, last);
  if (IsWholeGroup(copy.first, copy.last)) {
    ExprNode* inside = FindMatchingParen(copy.first);
    inside->next = nullptr;
    copy.first = copy.first->next;
  }
  Symbol* z = FindOrCreateZeeVariable(copy.first, nullptr);
  if (!z) {
    failed = true;
    return {};
  }
  ExprNode* ref = NewSymbolNode(z);
  return {ref, ref};
}

bool IsLeadingNumber(const FactorSpan& f) { return !f.HasPower() && f.first == f.last && f.first->kind == kNodeNumber; }

// The list rebuilt term by term: a term's leading run of constant factors replaced, groups
// treated recursively.
ExprNode* RebuildConstantFactorRuns(ExprNode* list, bool& any, bool& failed) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<FactorSpan> factors;
  std::vector<TermSpan> out;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    ExprRange term;
    size_t k = 0;
    if (!factors.empty() && IsLeadingNumber(factors[0])) {
      term = CopyRange(factors[0].first, factors[0].last);
      k = 1;
    }
    size_t end = k;
    uint64_t nodes = 0;
    while (end < factors.size() && IsConstantRange(factors[end].first, factors[end].last)) {
      nodes += CountNodes(factors[end].first, factors[end].last->next);
      ++end;
    }
    if (end - k > 1 || (end - k == 1 && nodes > 1)) {
      term = JoinWith(term, kNodeTimes, ZeeReference(factors[k].first, factors[end - 1].last, failed));
      if (failed) return nullptr;
      any = true;
      k = end;
    }
    for (; k < factors.size(); ++k) {
      const FactorSpan& f = factors[k];
      if (f.first->kind == kNodeOpen) {
        // The group's contents, then its power when it has one.
        ExprNode* inside = CopyRange(f.first->next, FindMatchingParen(f.first)).first;
        const bool inner = ZeeConstantParts(inside, failed);
        if (failed) return nullptr;
        any = any || inner;
        ExprRange group = WrapInParentheses(inside, FindLastNode(inside));
        if (f.HasPower()) group = JoinWith(group, kNodePower, CopyRange(f.Exponent(), f.last));
        term = JoinWith(term, kNodeTimes, group);
      } else {
        term = JoinWith(term, kNodeTimes, CopyRange(f.first, f.last));
      }
    }
    out.push_back({term.first, term.last});
  }
  return JoinTerms(out);
}

// Whether ZeeConstantParts would leave the list's tokens as they are: nothing to replace at
// any depth, and the rebuilding would copy every term and factor (it splits at the top-level
// plus and times tokens only). Read only: most lists that AutoZee gives whole have nothing
// constant to take out, and rebuilding them would copy them to find that out. A group's
// contents are read in place, ended for the while at the group's last node.
bool KeepsConstantParts(ExprNode* list) {
  // Borrowed vectors: most lists asked about are short, and a fresh vector for each (and for
  // each group within) would cost more than reading them.
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& allFactors = *factorsScratch;
  ScratchVector<uint32_t> startsScratch;
  std::vector<uint32_t>& starts = *startsScratch;
  // The terms and their factors in one walk (what splitting into terms, then each term into
  // factors, gives).
  SplitTermsAndFactors(list, terms, allFactors, starts);
  if (terms.empty() || terms.back().last->next) return false;
  size_t run = 0;
  while (run < terms.size() && IsConstantRange(terms[run].first, terms[run].last)) ++run;
  if (run > 1) return false;
  if (run == 1) {
    const TermSpan part = TermPart(terms[0]);
    if (part.first != part.last) return false;
  }
  for (size_t i = 0; i < terms.size(); ++i) {
    const TermSpan& t = terms[i];
    const std::span<const FactorSpan> factors(allFactors.data() + starts[i], starts[i + 1] - starts[i]);
    if (factors.empty() || factors.back().last != t.last) return false;
    size_t k = !factors.empty() && IsLeadingNumber(factors[0]) ? 1 : 0;
    size_t end = k;
    uint64_t nodes = 0;
    while (end < factors.size() && IsConstantRange(factors[end].first, factors[end].last)) {
      nodes += CountNodes(factors[end].first, factors[end].last->next);
      ++end;
    }
    if (end - k > 1 || (end - k == 1 && nodes > 1)) return false;
    for (; k < factors.size(); ++k) {
      const FactorSpan& f = factors[k];
      if (f.first->kind != kNodeOpen) continue;
      ExprNode* inside = FindMatchingParen(f.first);
      if (!inside || inside == f.first) return false;
      ExprNode* close = inside->next;
      inside->next = nullptr;
      const bool keeps = KeepsConstantParts(f.first->next);
      inside->next = close;
      if (!keeps) return false;
    }
  }
  return true;
}

}  // namespace

bool ZeeFunctionFactors(ExprNode*& list, bool& failed) {
  bool any = false;
  ExprNode head{};
  head.next = list;
  for (ExprNode* prev = &head; prev->next;) {
    ExprNode* p = prev->next;
    if (!IsFunctionNodeKind(p->kind) || !p->next || p->next->kind != kNodeOpen) {
      prev = p;
      continue;
    }
    ExprNode* close = FindCloseParen(p->next);
    if (!close) {
      failed = true;
      return any;
    }
    ExprNode* after = close->next;
    Symbol* z = FindOrCreateZeeVariable(CopyRange(p, close).first, nullptr);
    if (!z) {
      failed = true;
      return any;
    }
    ExprNode* ref = NewSymbolNode(z);
    ref->next = after;
    prev->next = ref;
    prev = ref;
    any = true;
  }
  list = head.next;
  return any;
}

bool ZeeLeadingConstantTerms(ExprNode*& list, bool& failed) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  size_t run = 0;
  while (run < terms.size() && IsConstantRange(terms[run].first, terms[run].last)) ++run;
  if (run == 0) return false;
  if (run == 1) {
    const TermSpan part = TermPart(terms[0]);
    if (part.first == part.last) return false;
  }
  ExprRange z = ZeeReference(terms[0].first, terms[run - 1].last, failed);
  if (failed) return false;
  if (run == terms.size()) {
    list = z.first;
    return true;
  }
  z.last->next = terms[run - 1].last->next;  // the plus before the next term
  list = z.first;
  return true;
}

bool ZeeConstantFactorRuns(ExprNode*& list, bool& failed) {
  bool any = false;
  ExprNode* rebuilt = RebuildConstantFactorRuns(list, any, failed);
  if (failed || !rebuilt) return false;
  list = rebuilt;
  return any;
}

bool ZeeConstantParts(ExprNode*& list, bool& failed) {
  if (!list || IsZeroSentinel(list) || KeepsConstantParts(list)) return false;
  const bool leading = ZeeLeadingConstantTerms(list, failed);
  if (failed) return false;
  const bool runs = ZeeConstantFactorRuns(list, failed);
  return leading || runs;
}
