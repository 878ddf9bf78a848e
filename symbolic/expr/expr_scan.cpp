/*
 * Walks the singly linked expression lists node by node to find where groups, factors and terms
 * end, and reads top-level operators, term counts, exponents and coefficients. Every walk skips a
 * parenthesised group whole through FindCloseParen, which uses the open node's partner link when
 * it is set and otherwise walks to the ")" and stores the link. An unclosed group counts as
 * running to the end of the list, and most scans then stop there or report the list's last node.
 */
#include "symbolic/expr/expr_scan.h"

#include <cmath>

#include "symbolic/expr/paren_links.h"

// An unclosed group runs to the end of the list.
ExprNode* FindLastNodeOfOpenGroup(ExprNode* node) {
  while (node->next) node = node->next;
  return node;
}

ExprNode* WalkAndLinkCloseParen(ExprNode* open) {
  ExprNode* close = WalkToCloseParen(open);
  // Only a found ")" is linked, so an unclosed group is walked again on every later call.
  if (close) LinkParens(open, close);
  return close;
}

ExprNode* FindMatchingParen(ExprNode* open) {
  ExprNode* close = FindCloseParen(open);
  if (!close) return nullptr;
  // The list has no way back from ")": the group's own level is walked, inner groups are
  // stepped over.
  ExprNode* prev = open;
  // Example: for ( a ( b ) c ), prev becomes a, then the inner ")", then c, and c is returned as
  // the node just before the outer ")".
  for (ExprNode* p = open->next; p != close;) {
    if (!p) return nullptr;
    if (p->kind == kNodeOpen) {
      ExprNode* inner = FindCloseParen(p);
      if (!inner) return nullptr;
      prev = inner;
      p = inner->next;
    } else {
      prev = p;
      p = p->next;
    }
  }
  return prev;
}

ExprNode* NextTermSeparator(ExprNode* node) {
  // The scan starts after node, so node itself is never returned, even when it is a plus or ")".
  for (ExprNode* p = node ? node->next : nullptr; p; p = p->next) {
    if (p->kind == kNodeOpen) {
      p = FindCloseParen(p);
      if (!p) return nullptr;
      continue;  // the group's own ")" is stepped over
    }
    if (p->kind == kNodePlus || p->kind == kNodeClose) return p;
  }
  return nullptr;
}

int FindLowestTopLevelOperator(ExprNode* list, ExprNode** lastOut) {
  int lowest = kNodeNoOperator;
  ExprNode* last = nullptr;
  for (ExprNode* p = list; p; p = p->next) {
    last = p;
    if (p->kind == kNodeOpen) {
      ExprNode* close = FindCloseParen(p);
      // On an unclosed group, last jumps to the final node and the scan stops, so operators after
      // the group are not seen.
      if (!close) {
        while (last->next) last = last->next;
        break;
      }
      p = close;
      last = p;
      continue;
    }
    // Operators are compared by their numeric kind codes, so the result depends on the order of
    // kNodePlus through kNodePower in the kind enum.
    if (p->kind >= kNodePlus && p->kind <= kNodePower && p->kind < lowest) lowest = p->kind;
  }
  if (lastOut) *lastOut = last;
  return lowest;
}

int FindLowestTopLevelOperatorAndCoefficients(ExprNode* list, ExprNode** lastOut, TopLevelCoefficients* out) {
  *out = TopLevelCoefficients{};
  int lowest = kNodeNoOperator;
  ExprNode* last = nullptr;
  // A term begins the list and follows each plus outside the groups; its coefficient is a
  // number followed by times, or a number that is the whole term (followed by plus or the end).
  bool termStart = true;
  for (ExprNode* p = list; p; p = p->next) {
    last = p;
    if (termStart) {
      termStart = false;
      const ExprNode* next = p->next;
      // Example: 3*x and a lone 3 read 3; 3^2 and x read 1, because the number is not followed by
      // times, plus or the end.
      const bool written = p->kind == kNodeNumber &&
                           (!next || next->kind == kNodeTimes || next->kind == kNodePlus);
      const double c = written ? p->Number() : 1.0;
      const double m = std::fabs(c);
      // A zero coefficient is not counted as positive, but its magnitude 0 makes it the smallest.
      if (c > 0) out->anyPositive = true;
      // The strict comparison keeps the first of equal magnitudes: with -2 before 2, smallest is
      // -2.
      if (m < out->smallestMagnitude) {
        out->smallestMagnitude = m;
        out->smallest = c;
      }
    }
    if (p->kind == kNodeOpen) {
      ExprNode* close = FindCloseParen(p);
      if (!close) {
        while (last->next) last = last->next;
        if (lastOut) *lastOut = last;
        return lowest;  // the terms after the group are not known
      }
      p = close;
      last = p;
      continue;
    }
    if (p->kind == kNodePlus) termStart = true;
    if (p->kind >= kNodePlus && p->kind <= kNodePower && p->kind < lowest) lowest = p->kind;
  }
  // Reached only when no unclosed group cut the walk short.
  out->complete = true;
  if (lastOut) *lastOut = last;
  return lowest;
}

int CountTopLevelTerms(ExprNode* list) {
  if (!list) return 0;
  // A non-null list has one term plus one for each top-level plus; an unclosed group ends the
  // count there.
  int terms = 1;
  for (ExprNode* p = list; p; p = p->next) {
    if (p->kind == kNodeOpen) {
      p = FindCloseParen(p);
      if (!p) break;
    } else if (p->kind == kNodePlus) {
      ++terms;
    }
  }
  return terms;
}

int CountCloseParens(ExprNode* node) {
  int n = 0;
  // Counts the run of ")" nodes beginning at node itself, giving 0 when node is not ")".
  for (ExprNode* p = node; p && p->kind == kNodeClose; p = p->next) ++n;
  return n;
}

ExprNode* GetPowerExponent(ExprNode* factor) {
  ExprNode* base = FindFactorEnd(factor, false);
  // The factor's end is found without power, so the node after it is the place where "^" would be.
  if (!base || !base->next || base->next->kind != kNodePower) return nullptr;
  return base->next->next;
}

ExprNode* GetPowerExponentEnd(ExprNode* factor) {
  ExprNode* exponent = GetPowerExponent(factor);
  return exponent ? FindFactorEnd(exponent, false) : nullptr;
}

double GetNumericExponent(ExprNode* factor) {
  ExprNode* base = FindFactorEnd(factor, false);
  if (!base || !base->next || base->next->kind != kNodePower) return 1.0;
  ExprNode* exponent = base->next->next;
  // An exponent that is present but is not a plain number, such as x or (2), reads as 0.
  return exponent && exponent->kind == kNodeNumber ? exponent->Number() : 0.0;
}

double GetNumericExponentThroughGroup(ExprNode* factor) {
  ExprNode* exponent = GetPowerExponent(factor);
  // Unlike GetNumericExponent, a factor with no power gives 0 here, and an exponent written as (2)
  // gives 2.
  if (!exponent) return 0.0;
  if (exponent->kind == kNodeNumber) return exponent->Number();
  if (exponent->kind == kNodeOpen && exponent->next && exponent->next->kind == kNodeNumber &&
      exponent->next->next && exponent->next->next->kind == kNodeClose) {
    return exponent->next->Number();
  }
  return 0.0;
}

double GetLeadingCoefficient(const ExprNode* term) {
  if (!term || term->kind != kNodeNumber) return 1.0;
  // A number followed by plus, ")" or the end is the whole term, so its value is the coefficient.
  if (!term->next || term->next->kind == kNodePlus || term->next->kind == kNodeClose) {
    return term->Number();
  }
  if (term->next->kind == kNodeTimes) return term->Number();
  // A number followed by power or divide, as in 2^x, is not taken as a coefficient.
  return 1.0;
}
