#pragma once
// The link between the two parentheses of a group. A "(" and its ")" name each other in
// their value field, so that scanning steps over a group in constant time. A link is
// either right or null; null means "not known": the group is walked once and the link is
// remembered. Every operation that builds, copies or splices parentheses keeps the pair
// right; checked builds (the tests' build) verify each link where it is used and all links
// of a list after every simplifier pass.
#include "symbolic/expr_node.h"

#ifdef KINETRA_CHECKED_LINKS
inline constexpr bool kCheckedParenLinks = true;
#else
inline constexpr bool kCheckedParenLinks = false;
#endif

inline bool IsParenNode(const ExprNode* node) {
  return node->kind == kNodeOpen || node->kind == kNodeClose;
}

inline void LinkParens(ExprNode* open, ExprNode* close) {
  open->value.partner = close;
  close->value.partner = open;
}

// Before node stops being the parenthesis it is: its partner forgets it.
inline void ForgetParenLink(ExprNode* node) {
  if (!IsParenNode(node)) return;
  ExprNode* partner = node->value.partner;
  if (partner && IsParenNode(partner) && partner->value.partner == node) partner->value.partner = nullptr;
}

// node has just taken source's kind and value, replacing source in the list: when source is
// a parenthesis, node becomes its partner's partner.
inline void TakeOverParenLink(ExprNode* node, const ExprNode* source) {
  if (!IsParenNode(source)) return;
  ExprNode* partner = source->value.partner;
  if (partner && partner->value.partner == source) {
    partner->value.partner = node;
  } else {
    node->value.partner = nullptr;
  }
}

// The matching ")" of open found by walking the nodes, ignoring every link; null when the
// group is not closed.
ExprNode* WalkToCloseParen(const ExprNode* open);

// Checked builds: reports a wrong link of a "(" in list to the error stream, naming where,
// and aborts. Other builds: nothing.
void CheckAllParenLinks(const ExprNode* list, const char* where);
inline void CheckParenLinks(const ExprNode* list, const char* where) {
  if constexpr (kCheckedParenLinks) CheckAllParenLinks(list, where);
}
// Checked builds: aborts unless close is what walking from open finds.
void CheckParenLinkAtUse(const ExprNode* open, const ExprNode* close);
