/*
 * Finds a group's ")" by counting nesting and, in checked builds, compares the links that "(" and
 * ")" keep in value.partner against that nesting, aborting the process on any mismatch.
 * CheckParenLinkAtUse tests one pair when it is used; CheckAllParenLinks replays a whole list with
 * a stack of open nodes. In other builds both checks do nothing.
 */
#include "symbolic/expr/paren_links.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

ExprNode* WalkToCloseParen(const ExprNode* open) {
  // Depth starts at 1 for open itself: in "( a ( b ) )" the inner "(" raises it to 2, its ")"
  // lowers it to 1, and the outer ")" reaches 0 and is returned.
  int depth = 1;
  for (ExprNode* p = open->next; p; p = p->next) {
    if (p->kind == kNodeOpen) {
      ++depth;
    } else if (p->kind == kNodeClose && --depth == 0) {
      return p;
    }
  }
  return nullptr;
}

namespace {

[[noreturn]] void ReportBrokenLink(const char* where, const char* what) {
  std::fprintf(stderr, "\nParenthesis link check failed (%s): %s\n", where, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void CheckParenLinkAtUse(const ExprNode* open, const ExprNode* close) {
  if constexpr (kCheckedParenLinks) {
    if (WalkToCloseParen(open) != close) ReportBrokenLink("use", "a \"(\" names another node than its \")\"");
    if (close->kind != kNodeClose || close->value.partner != open) {
      ReportBrokenLink("use", "the \")\" does not name its \"(\"");
    }
  } else {
    (void)open;
    (void)close;
  }
}

void CheckAllParenLinks(const ExprNode* list, const char* where) {
  if constexpr (kCheckedParenLinks) {
    // Only the links of "(" nodes are followed by the scans; a ")" that names a "(" dropped
    // from the list is harmless (nothing reachable names it).
    std::vector<const ExprNode*> opens;
    for (const ExprNode* p = list; p; p = p->next) {
      if (p->kind == kNodeOpen) {
        opens.push_back(p);
      } else if (p->kind == kNodeClose && !opens.empty()) {
        const ExprNode* open = opens.back();
        opens.pop_back();
        // A null link means "not known" and passes; only a link that is set must name this ")".
        if (open->value.partner && open->value.partner != p) {
          ReportBrokenLink(where, "a \"(\" names another node than its \")\"");
        }
        if (open->value.partner && p->value.partner != open) {
          ReportBrokenLink(where, "a \")\" does not name its \"(\"");
        }
      }
    }
    // The nodes still on the stack here are the "(" nodes that no ")" closed.
    for (const ExprNode* open : opens) {  // groups that are not closed
      if (open->value.partner) ReportBrokenLink(where, "a \"(\" that is not closed names a node");
    }
  } else {
    (void)list;
    (void)where;
  }
}
