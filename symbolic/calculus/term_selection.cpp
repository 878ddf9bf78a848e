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
  // The matching part K of each group G that holds the symbols. With one such group the term
  // keeps K in its place. With several, the term is F * G1 * G2 ..., and what the other
  // terms leave (F * (G1-K1) * (G2-K2) ...) must not be counted twice: the kept part is the
  // sum over i of F * (G1-K1) ... (G(i-1)-K(i-1)) * Ki * G(i+1) ..., which is their
  // difference.
  std::vector<ExprNode*> kept(factors.size(), nullptr);
  bool any = false;
  for (size_t k = 0; k < factors.size(); ++k) {
    const FactorSpan& f = factors[k];
    if (f.first->kind == kNodeOpen && !f.HasPower()) {
      kept[k] = Keep(f.first->next, f.baseLast, symbols, second);
      any = any || kept[k];
    }
  }
  if (!any) return nullptr;
  auto group = [](ExprNode* list) { return WrapInParentheses(list, FindLastNode(list)); };
  ExprRange sum;
  for (size_t i = 0; i < factors.size(); ++i) {
    if (!kept[i]) continue;
    ExprRange piece;
    for (size_t k = 0; k < factors.size(); ++k) {
      const FactorSpan& f = factors[k];
      if (k == i) {
        piece = JoinWith(piece, kNodeTimes, group(CopyExpression(kept[k], nullptr).first));
      } else if (k < i && kept[k]) {
        // G - K: the group's own terms, then the matching ones taken away.
        ExprRange rest = CopyRange(f.first->next, FindMatchingParen(f.first));
        ExprNode* minus = MultiplyInfixExpressionByNumber(CopyExpression(kept[k], nullptr).first, -1.0);
        rest = JoinWith(rest, kNodePlus, {minus, FindLastNode(minus)});
        piece = JoinWith(piece, kNodeTimes, group(rest.first));
      } else {
        piece = JoinWith(piece, kNodeTimes, CopyRange(f.first, f.last));
      }
    }
    sum = JoinWith(sum, kNodePlus, piece);
  }
  return sum.first;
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
