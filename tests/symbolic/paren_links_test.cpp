// The links between the two parentheses of a group: made by the operations that build and
// copy groups, kept right by the splices, and checked in the tests' build.
#include <gtest/gtest.h>

#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/expr/simplifier.h"

namespace {

using ParenLinksTest = SimplifierTest;

// Every "(" of the list either names its own ")" (which names it back) or nothing; counts
// the linked groups. Walks the list itself, independent of the checker under test.
int ExpectLinksRight(const ExprNode* list) {
  std::vector<const ExprNode*> opens;
  int linked = 0;
  for (const ExprNode* p = list; p; p = p->next) {
    if (p->kind == kNodeOpen) opens.push_back(p);
    if (p->kind != kNodeClose || opens.empty()) continue;
    const ExprNode* open = opens.back();
    opens.pop_back();
    if (!open->value.partner) continue;
    EXPECT_EQ(open->value.partner, p);
    EXPECT_EQ(p->value.partner, open);
    ++linked;
  }
  for (const ExprNode* open : opens) EXPECT_EQ(open->value.partner, nullptr) << "unclosed group";
  return linked;
}

int CountGroups(const ExprNode* list) {
  int n = 0;
  for (const ExprNode* p = list; p; p = p->next) n += p->kind == kNodeOpen;
  return n;
}

ExprNode* NodeAt(ExprNode* list, int index) {
  while (index-- > 0) list = list->next;
  return list;
}

TEST_F(ParenLinksTest, ScanningRemembersTheGroupAndCopiesAreLinkedAtOnce) {
  ExprNode* list = Build("a * ( b + ( c * d ) ^ 2 ) + sin ( ( x ) ) * u");
  EXPECT_EQ(ExpectLinksRight(list), 0);  // the builder links nothing
  ExprNode* open = NodeAt(list, 2);
  ExprNode* close = FindCloseParen(open);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(open->value.partner, close);  // remembered by the first walk
  EXPECT_EQ(FindMatchingParen(open)->next, close);
  EXPECT_EQ(FindTermEnd(list)->kind, kNodeClose);
  ExprNode* copy = CopyExpression(list, nullptr).first;
  EXPECT_EQ(ExpectLinksRight(copy), CountGroups(copy));  // every copied group linked
  ExprNode* block = MakePersistentExpression(list);
  EXPECT_EQ(ExpectLinksRight(block), CountGroups(block));
  FreeExpression(block);
  // A range that cuts groups: the halves keep no link.
  ExprRange part = CopyExpression(NodeAt(list, 5), nullptr);  // from inside the first group
  ExpectLinksRight(part.first);
  for (ExprNode* p = part.first; p; p = p->next) {
    if (p->kind == kNodeClose && p->value.partner) {
      EXPECT_EQ(p->value.partner->value.partner, p);
    }
  }
  ExprRange front = CopyRange(list, NodeAt(list, 6));  // "a * ( b + ( c"
  ExpectLinksRight(front.first);
  EXPECT_EQ(NodeAt(front.first, 2)->value.partner, nullptr);
  EXPECT_EQ(FindCloseParen(NodeAt(front.first, 2)), nullptr);
}

TEST_F(ParenLinksTest, SplicesMoveTheLinkWithTheParenthesis) {
  // A number put in front of a term that begins with a group: the group's "(" moves to a
  // new node.
  ExprNode* list = CopyExpression(Build("( a + b ) * c"), nullptr).first;
  ExprNode* close = FindCloseParen(list);
  ExprNode* moved = InsertInFront(list);
  EXPECT_EQ(moved->value.partner, close);
  EXPECT_EQ(close->value.partner, moved);
  list->kind = kNodeNumber;
  list->value.number = 2.0;
  list->next = NewOperatorNode(kNodeTimes);
  list->next->next = moved;
  EXPECT_EQ(ExpectLinksRight(list), 1);
  EXPECT_EQ(FindFactorEnd(moved, true), close);
  // The node before a group spliced out by copying the group's "(" over it.
  ExprNode* x = CopyExpression(Build("1 * ( a + b ) * c"), nullptr).first;
  ExprNode* xClose = FindCloseParen(NodeAt(x, 2));
  CopyNodeInto(x, NodeAt(x, 2));
  EXPECT_EQ(x->value.partner, xClose);
  EXPECT_EQ(xClose->value.partner, x);
  EXPECT_EQ(ExpectLinksRight(x), 1);
  // A node replaced by a longer list: the list is wrapped and its "(" copied into the node.
  ExprNode* y = CopyExpression(Build("u * v"), nullptr).first;
  ExprNode* last = ReplaceNodeBy(NodeAt(y, 2), Build("a + b"));
  EXPECT_EQ(NodeAt(y, 2)->value.partner, last);
  EXPECT_EQ(ExpectLinksRight(y), 1);
  // A ")" copied over the node before it: its "(" names the node that now holds it.
  ExprNode* z = CopyExpression(Build("( a + b ) * c"), nullptr).first;
  ExprNode* b = NodeAt(z, 3);
  CopyNodeInto(b, b->next);
  NodeAt(z, 1)->next = b;  // ( a ) * c, the ")" now held by the former b
  EXPECT_EQ(z->value.partner, b);
  EXPECT_EQ(ExpectLinksRight(z), 1);
  // A parenthesis overwritten by another token forgets its partner.
  ExprNode* w = CopyExpression(Build("( a ) * c"), nullptr).first;
  ExprNode* wClose = FindCloseParen(w);
  CopyNodeValue(w, NodeAt(w, 1));
  EXPECT_EQ(wClose->value.partner, nullptr);
}

TEST_F(ParenLinksTest, SimplifiedGroupsStayLinkedRight) {
  // Rewrites that merge, distribute, negate and remove groups.
  for (const char* tokens : {"( a + b ) * ( a + b ) ^ 2 * c", "2 * ( ( a + b ) * c + ( a + b ) * d )",
                             "( -2 * a + 4 * b ) * x + sin ( ( x + y ) ) ^ 2 + ( ( u ) )",
                             "( ( a + b ) * ( c + ( d * ( x + y ) ^ 2 ) ) + u ) * ( v + w ) ^ -2 * v"}) {
    ExprNode* list = SimplifyExpression(Build(tokens));
    ASSERT_NE(list, nullptr) << tokens;
    ExpectLinksRight(list);
    CheckParenLinks(list, "test");
  }
}

TEST_F(ParenLinksTest, CheckedBuildsStopAtAWrongLink) {
  if (!kCheckedParenLinks) GTEST_SKIP() << "links are checked in the tests' build only";
  ExprNode* list = CopyExpression(Build("( a ) * ( b )"), nullptr).first;
  ExprNode* second = NodeAt(list, 4);
  // The first "(" made to name the second group's ")".
  LinkParens(list, FindCloseParen(second));
  EXPECT_DEATH(CheckParenLinks(list, "test"), "Parenthesis link check failed \\(test\\)");
  EXPECT_DEATH(FindFactorEnd(list, false), "Parenthesis link check failed \\(use\\)");
}

}  // namespace
