/*
 * Makes and takes apart the atan2 node. MakeAtan2Expression links y, a plus and the marked group S
 * ( x ) inside one pair of parentheses after the function node. SplitAtan2Arguments copies that
 * group, splits it into top-level terms, takes the first marked term as x and joins the rest as y.
 */
#include "symbolic/expr/atan2_node.h"

#include <vector>

#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// The term is exactly S ( ... ).
bool IsSecondArgumentTerm(const TermSpan& t) {
  // False unless the term opens with the marker followed at once by an open parenthesis whose
  // closing parenthesis ends the term, so S ( x ) * 2 is not taken.
  if (t.first->kind != kFnSecondArgument || !t.first->next || t.first->next->kind != kNodeOpen) return false;
  return FindCloseParen(t.first->next) == t.last;
}

}  // namespace

ExprNode* MakeAtan2Expression(ExprNode* y, ExprNode* x) {
  if (!y || !x) return nullptr;
  // x is wrapped before the marker goes in front of it, so the marker's next node is the open
  // parenthesis that IsSecondArgumentTerm looks for.
  ExprRange second = WrapInParentheses(WritableList(x), nullptr);
  ExprNode* marker = AllocateExprNode(kFnSecondArgument);
  marker->next = second.first;
  ExprRange contents{marker, second.last};
  if (!IsZeroSentinel(y) && !IsZeroExpression(y)) {
    ExprNode* first = WritableList(y);
    ExprNode* plus = NewOperatorNode(kNodePlus);
    FindLastNode(first)->next = plus;
    plus->next = marker;
    contents.first = first;
  }
  ExprRange group = WrapInParentheses(contents.first, contents.last);
  ExprNode* atan2 = AllocateExprNode(kFnAtan2);
  atan2->next = group.first;
  return atan2;
}

bool SplitAtan2Arguments(const ExprNode* open, ExprNode** y, ExprNode** x) {
  if (!open || open->kind != kNodeOpen) return false;
  ExprNode* inside = FindMatchingParen(const_cast<ExprNode*>(open));
  if (!inside || inside == open) return false;
  ExprNode* contents = CopyRange(open->next, inside).first;
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(contents, terms);
  std::vector<TermSpan> first;
  ExprNode* second = nullptr;
  for (const TermSpan& t : terms) {
    // Only the first marked term becomes x; any later one stays among y's terms.
    if (!second && IsSecondArgumentTerm(t)) {
      second = CopyRange(t.first->next->next, FindMatchingParen(t.first->next)).first;
    } else {
      first.push_back(t);
    }
  }
  if (!second) return false;
  *x = second;
  *y = first.empty() ? GetZeroNode() : JoinTerms(first);
  return true;
}
