// The sign-of-groups pass: a group with mixed signs whose greatest term is positive is
// negated, the negation compensated by its context, so that equal groups look alike.
#include <cmath>
#include <vector>

#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// True when the contents of the group open .. close (not empty) have mixed signs and their
// greatest term is positive.
bool WantsNegation(ExprNode* open, ExprNode* close) {
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  // The terms of the contents are the terms of the list from the first node inside when that
  // walk stops at the group's ")": it then read the ")" only where the contents cut off there
  // would have ended. Contents ending in a plus or times token take the ")" into a term, and
  // are split cut off.
  SplitTopLevelTerms(open->next, terms);
  if (terms.back().last->next != close) {
    ExprNode* inside = FindMatchingParen(open);
    inside->next = nullptr;
    SplitTopLevelTerms(open->next, terms);
    inside->next = close;
  }
  if (terms.size() < 2) return false;
  bool anyPositive = false, anyNegative = false;
  for (const TermSpan& t : terms) {
    const bool constant = t.first == t.last && t.first->kind == kNodeNumber;
    const double c = constant ? 1.0 : TermCoefficient(t, nullptr);
    if (c > 0) anyPositive = true;
    if (c < 0) anyNegative = true;
  }
  // Most groups have terms of one sign: then no term needs to be compared with the others.
  if (!anyPositive || !anyNegative) return false;
  const TermSpan* greatest = nullptr;
  TermSpan greatestPart{};
  double greatestCoefficient = 1.0;
  for (const TermSpan& t : terms) {
    const bool constant = t.first == t.last && t.first->kind == kNodeNumber;
    const double c = constant ? 1.0 : TermCoefficient(t, nullptr);
    const TermSpan part = constant ? t : TermPart(t);
    if (!greatest || CompareExpressions(part.first, part.last, greatestPart.first, greatestPart.last) > 0) {
      greatest = &t;
      greatestPart = part;
      greatestCoefficient = c;
    }
  }
  return anyPositive && anyNegative && greatestCoefficient > 0;
}

void NegateContents(ExprNode* open, ExprNode* close) {
  ExprNode* inside = FindMatchingParen(open);
  inside->next = nullptr;
  ExprNode* negated = MultiplyInfixExpressionByNumber(open->next, -1.0);
  open->next = negated;
  FindLastNode(negated)->next = close;
}

}  // namespace

bool SignOfGroupsPass(ExprNode*& list) {
  ExprNode head{};
  head.next = list;
  ExprNode* beforePrev = nullptr;  // node before prev
  ExprNode* prev = &head;
  for (ExprNode* p = list; p;) {
    if (p->kind != kNodeOpen) {
      beforePrev = prev;
      prev = p;
      p = p->next;
      continue;
    }
    ExprNode* open = p;
    ExprNode* close = FindCloseParen(open);
    if (!close || open->next == close) break;
    ExprNode* after = close->next;
    if (WantsNegation(open, close)) {
      const uint8_t before = prev == &head ? 0 : prev->kind;
      if (before == kFnSin || before == kFnTan) {
        // f(-u) = -f(u): the function node becomes ( -1 * f(...) ).
        NegateContents(open, close);
        ExprNode* open2 = NewOperatorNode(kNodeOpen);
        ExprNode* minusOne = NewNumberNode(-1.0);
        ExprNode* times = NewOperatorNode(kNodeTimes);
        ExprNode* close2 = NewOperatorNode(kNodeClose);
        beforePrev->next = open2;
        open2->next = minusOne;
        minusOne->next = times;
        times->next = prev;
        close->next = close2;
        close2->next = after;
        MarkChanged();
        prev = close2;
        p = after;
        continue;
      }
      if (before == kFnCos) {
        NegateContents(open, close);
        MarkChanged();
      } else if (!IsFunctionNodeKind(before) && before != kNodePower) {
        bool negate = false, compensate = false;
        if (!after || after->kind == kNodePlus || after->kind == kNodeTimes) {
          negate = compensate = true;
        } else if (after->kind == kNodePower && after->next && after->next->kind == kNodeNumber &&
                   FindFactorEnd(after->next, false) == after->next) {
          const double e = after->next->Number();
          if (e == std::trunc(e)) {
            negate = true;
            compensate = std::fmod(e, 2.0) != 0.0;
          }
        }
        if (negate) {
          NegateContents(open, close);
          if (compensate) {
            ExprNode* minusOne = NewNumberNode(-1.0);
            ExprNode* times = NewOperatorNode(kNodeTimes);
            prev->next = minusOne;
            minusOne->next = times;
            times->next = open;
          }
          MarkChanged();
        }
      }
    }
    beforePrev = nullptr;
    prev = close;
    p = close->next;
  }
  list = head.next;
  return true;
}
