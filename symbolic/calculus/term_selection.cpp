// Selection of the terms that involve given Symbols.
#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// The listed Symbols a range refers to directly, in list order.
void ListedIn(const ExprNode* first, const ExprNode* stop, const Symbol& symbols, std::vector<const Symbol*>& out) {
  for (uint64_t i = 0; i < CountMatrixCells(symbols); ++i) {
    const Symbol* s = GetMatrixCellSymbol(symbols, i);
    if (!s) continue;
    for (const ExprNode* p = first; p && p != stop; p = p->next) {
      if (GetNodeSymbol(p) == s) {
        out.push_back(s);
        break;
      }
    }
  }
}

ExprNode* Keep(const ExprNode* first, const ExprNode* stop, const Symbol& symbols, const Symbol** second);

// A term with its groups reduced to their matching terms; null when nothing in it matches.
ExprNode* KeepInTerm(const TermSpan& t, const Symbol& symbols, const Symbol** second) {
  std::vector<FactorSpan> factors;
  SplitFactors(t.first, t.last, factors);
  std::vector<const Symbol*> direct;
  for (const FactorSpan& f : factors) {
    if (f.first->kind != kNodeOpen || f.HasPower()) ListedIn(f.first, f.last->next, symbols, direct);
  }
  if (direct.size() > 1 && !*second) *second = direct[1];
  if (!direct.empty()) return CopyRange(t.first, t.last).first;
  ExprRange out;
  bool any = false;
  for (const FactorSpan& f : factors) {
    if (f.first->kind == kNodeOpen && !f.HasPower()) {
      ExprNode* inner = Keep(f.first->next, f.baseLast, symbols, second);
      if (inner) {
        any = true;
        out = JoinWith(out, kNodeTimes, WrapInParentheses(inner, FindLastNode(inner)));
        continue;
      }
    }
    out = JoinWith(out, kNodeTimes, CopyRange(f.first, f.last));
  }
  return any ? out.first : nullptr;
}

ExprNode* Keep(const ExprNode* first, const ExprNode* stop, const Symbol& symbols, const Symbol** second) {
  ExprRange sum;
  for (const ExprNode* t = first; t && t != stop;) {
    ExprNode* last = FindTermEnd(const_cast<ExprNode*>(t));
    if (ExprNode* kept = KeepInTerm({const_cast<ExprNode*>(t), last}, symbols, second)) {
      sum = JoinWith(sum, kNodePlus, {kept, FindLastNode(kept)});
    }
    const ExprNode* next = last->next;
    if (!next || next == stop || next->kind != kNodePlus) break;
    t = next->next;
  }
  return sum.first;
}

}  // namespace

ExprNode* KeepTermsWithSymbols(ExprNode* list, const Symbol* symbols, const Symbol** stop) {
  if (!list || !symbols || IsZeroSentinel(list)) return nullptr;
  return Keep(list, nullptr, *symbols, stop);
}

ExprNode* GetTermsWithSymbols(ExprNode* list, const Symbol* symbols) {
  if (!list) return nullptr;
  const Symbol* second = nullptr;
  ExprNode* kept = KeepTermsWithSymbols(list, symbols, &second);
  if (second) {
    const std::string name = GetSymbolName(*second);
    PrintMessage("511", {name.c_str()});
  }
  return kept ? kept : NewZeroOfOrder(list);
}
