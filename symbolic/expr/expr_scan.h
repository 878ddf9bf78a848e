#pragma once
// Scanning helpers: where a group, factor or term ends. Each takes the first node of a
// factor, term or group; parenthesis groups are skipped whole.
#include <cmath>
#include <cstdint>

#include "symbolic/expr/paren_links.h"
#include "symbolic/expr_node.h"

// The last node inside the group that open starts (the node whose next is the matching
// ")"); null when the group is not closed.
ExprNode* FindMatchingParen(ExprNode* open);
// The matching ")" of open; null when the group is not closed.
inline ExprNode* FindCloseParen(ExprNode* open);
// The last node of the factor that starts at node. A group, or a function node with its
// group, is one factor; stops before ")", plus, times and divide, and before power unless
// includePower is set.
inline ExprNode* FindFactorEnd(ExprNode* node, bool includePower);
// The last node of the term that starts at node (stops before ")" or plus).
inline ExprNode* FindTermEnd(ExprNode* node);
// The next plus or ")" at this level after node, or null.
ExprNode* NextTermSeparator(ExprNode* node);
// The smallest operator code among plus, times, divide and power outside groups, or
// kNodeNoOperator; lastOut (when given) receives the last node.
int FindLowestTopLevelOperator(ExprNode* list, ExprNode** lastOut = nullptr);
// The leading coefficients of the top-level terms (a written number, else 1) as the walk of
// FindLowestTopLevelOperator passes the terms' first nodes.
struct TopLevelCoefficients {
  bool complete = false;  // every term was read (false after an unclosed group)
  bool anyPositive = false;
  double smallest = 0.0;  // the first coefficient of the smallest magnitude
  double smallestMagnitude = INFINITY;
};
// FindLowestTopLevelOperator, gathering the coefficients on the way.
int FindLowestTopLevelOperatorAndCoefficients(ExprNode* list, ExprNode** lastOut, TopLevelCoefficients* out);
int CountTopLevelTerms(ExprNode* list);
int CountCloseParens(ExprNode* node);
// The node after the factor's power token, or null when the factor has no power.
ExprNode* GetPowerExponent(ExprNode* factor);
// The last node of that exponent, or null.
ExprNode* GetPowerExponentEnd(ExprNode* factor);
// The exponent's value when it is a number, 1 without power, 0 for any other exponent.
double GetNumericExponent(ExprNode* factor);
// The same, also reading a number inside one exponent group; 0 without power.
double GetNumericExponentThroughGroup(ExprNode* factor);
// A term's leading number when followed by times, the value of a lone number, else 1.
double GetLeadingCoefficient(const ExprNode* term);
// True when the node starts a group (an open parenthesis).
inline bool IsOpenNode(const ExprNode* n) { return n && n->kind == kNodeOpen; }

// ---- The scanners every pass runs over every factor, inline ----------------------------

// The ")" of a group whose link is not known yet, found by walking; the link is kept.
ExprNode* WalkAndLinkCloseParen(ExprNode* open);
// The last node of the list: where an unclosed group ends.
ExprNode* FindLastNodeOfOpenGroup(ExprNode* node);

inline ExprNode* FindCloseParen(ExprNode* open) {
  if (ExprNode* close = open->value.partner) {
    if constexpr (kCheckedParenLinks) CheckParenLinkAtUse(open, close);
    return close;
  }
  return WalkAndLinkCloseParen(open);
}

inline ExprNode* FindFactorEnd(ExprNode* node, bool includePower) {
  if (!node) return nullptr;
  ExprNode* current = node;
  if (current->kind == kNodeOpen) {
    ExprNode* close = FindCloseParen(current);
    if (!close) return FindLastNodeOfOpenGroup(current);
    current = close;
  }
  while (ExprNode* next = current->next) {
    const uint8_t k = next->kind;
    if (k == kNodeOpen) {
      ExprNode* close = FindCloseParen(next);
      if (!close) {
        current = FindLastNodeOfOpenGroup(next);
        break;
      }
      current = close;
      continue;
    }
    if (k == kNodeClose || k == kNodePlus || k == kNodeTimes || k == kNodeDivide) break;
    if (k == kNodePower && !includePower) break;
    current = next;
  }
  return current;
}

inline ExprNode* FindTermEnd(ExprNode* node) {
  ExprNode* current = node;
  while (current) {
    ExprNode* end = FindFactorEnd(current, true);
    ExprNode* next = end->next;
    if (!next || (next->kind != kNodeTimes && next->kind != kNodeDivide)) return end;
    if (!next->next) return next;
    current = next->next;
  }
  return current;
}
