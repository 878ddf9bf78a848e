#include "symbolic/expr/expr_coefficients.h"

#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

bool RangeHolds(const ExprNode* first, const ExprNode* stop, const Symbol* symbol) {
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    if (GetNodeSymbol(p) == symbol) return true;
  }
  return false;
}

// The coefficient of symbol in a sum; *bad when an occurrence is not a linear factor.
ExprNode* CoefficientInSum(ExprNode* list, const Symbol* symbol, bool* bad) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  // The contributions are joined through a kept tail: adding each to the sum would walk
  // the sum so far every time.
  ExprRange sum;
  std::vector<FactorSpan> factors;
  for (const TermSpan& t : terms) {
    if (!RangeHolds(t.first, t.last->next, symbol)) continue;
    SplitFactors(t.first, t.last, factors);
    size_t at = SIZE_MAX;
    ExprNode* inner = nullptr;
    for (size_t k = 0; k < factors.size() && at == SIZE_MAX; ++k) {
      const FactorSpan& f = factors[k];
      if (!RangeHolds(f.first, f.last->next, symbol)) continue;
      if (f.HasPower()) {
        *bad = true;
        return nullptr;
      }
      if (f.first == f.last && GetNodeSymbol(f.first) == symbol) {
        at = k;
      } else if (f.first->kind == kNodeOpen) {
        ExprNode* inside = FindMatchingParen(f.first);
        ExprNode* contents = CopyRange(f.first->next, inside).first;
        inner = CoefficientInSum(contents, symbol, bad);
        if (*bad) return nullptr;
        at = k;
      } else {
        *bad = true;  // inside a function argument
        return nullptr;
      }
    }
    std::vector<FactorSpan> rest;
    for (size_t k = 0; k < factors.size(); ++k) {
      if (k != at) rest.push_back(MakeFactorSpan(CopyRange(factors[k].first, factors[k].last).first));
    }
    ExprNode* contribution = rest.empty() ? NewNumberNode(1.0) : JoinFactors(rest).first;
    if (inner) contribution = MultiplyExpressions(inner, contribution);
    if (!contribution) return nullptr;
    if (IsZeroValuedExpression(contribution)) continue;
    sum = JoinWith(sum, kNodePlus, {contribution, FindLastNode(contribution)});
  }
  return sum.first ? sum.first : GetZeroNode();
}

}  // namespace

ExprNode* GetCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol) {
  if (!list || !symbol) return nullptr;
  ExprNode* copy = CopyExpression(list, nullptr).first;
  bool bad = false;
  ExprNode* coefficient = CoefficientInSum(copy, symbol, &bad);
  if (bad) {
    PrintExpression(list);
    PrintMessage("121");
    return nullptr;
  }
  if (!coefficient) return nullptr;
  const std::string name = GetSymbolName(*symbol);
  if (symbol->kind <= kKindUnassignedScalar && name.find('>') == std::string::npos &&
      RangeHolds(coefficient, nullptr, symbol)) {
    PrintMessage("002", {name.c_str()});
  }
  return coefficient;
}

ExprNode* SplitCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol, ExprNode** rest) {
  ExprNode* coefficient = GetCoefficientOfSymbol(list, symbol);
  if (!coefficient) return nullptr;
  bool changed = false, failed = false;
  ExprNode* remaining = RemoveTermsContainingSymbol(CopyExpression(list, nullptr).first, false, false,
                                                    symbol, &changed, &failed);
  if (failed) return nullptr;
  if (rest) *rest = remaining ? remaining : GetZeroNode();
  return coefficient;
}

namespace {

struct RemoveContext {
  bool followValues;
  bool onlyVariables;
  const Symbol* symbol;
  std::vector<Symbol*> marked;
  bool failed = false;
};

bool IsTarget(const Symbol* s, const Symbol* symbol) {
  if (s == symbol) return true;
  if (symbol && symbol->kind == kKindMatrix && symbol->value.cells) {
    const uint64_t cells = uint64_t{symbol->rows} * symbol->cols;
    for (uint64_t i = 0; i < cells; ++i) {
      if (GetNodeSymbol(symbol->value.cells[i]) == s) return true;
    }
  }
  return false;
}

bool CanVary(const Symbol* s) { return s->kind >= kKindVariable && s->kind <= kKindUnassignedScalar; }

ExprNode* RemoveIn(ExprNode* list, RemoveContext& c, bool* changed);

// 0 keep the reference, 1 it depends (the term goes), 2 replaced by its reduced value.
int ExamineSymbol(ExprNode* node, RemoveContext& c) {
  Symbol* s = GetNodeSymbol(node);
  if (!s) return 0;
  if (IsTarget(s, c.symbol)) return 1;
  if (!c.followValues || s->kind == kKindMatrix || !s->value.expr || IsZeroSentinel(s->value.expr)) return 0;
  if (c.onlyVariables && !CanVary(s)) return 0;
  switch (s->dependenceState) {
    case 1: return 0;
    case 2: return 1;
    case 3: {
      const std::string name = GetSymbolName(*s);
      PrintMessage("093", {name.c_str()});
      c.failed = true;
      return 0;
    }
    default: break;
  }
  s->dependenceState = 3;
  c.marked.push_back(s);
  bool changed = false;
  ExprNode* reduced = RemoveIn(CopyExpression(s->value.expr, nullptr).first, c, &changed);
  if (c.failed) return 0;
  if (!changed) {
    s->dependenceState = 1;
    return 0;
  }
  if (!reduced) {
    s->dependenceState = 2;
    return 1;
  }
  s->dependenceState = 0;  // partly dependent: examined again where it occurs
  if (!reduced->next) {
    CopyNodeValue(node, reduced);
  } else {
    ExprRange group = WrapInParentheses(reduced, nullptr);
    group.last->next = node->next;
    CopyNodeInto(node, group.first);
  }
  return 2;
}

ExprNode* RemoveIn(ExprNode* list, RemoveContext& c, bool* changed) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<TermSpan> kept;
  std::vector<FactorSpan> factors;
  for (TermSpan t : terms) {
    bool drop = false;
    SplitFactors(t.first, t.last, factors);
    for (const FactorSpan& f : factors) {
      if (drop || c.failed) break;
      if (f.first->kind == kNodeOpen && !f.HasPower()) {
        ExprNode* inside = FindMatchingParen(f.first);
        ExprNode* close = inside->next;
        inside->next = nullptr;
        bool innerChanged = false;
        ExprNode* rest = RemoveIn(f.first->next, c, &innerChanged);
        if (innerChanged) *changed = true;
        if (!rest) {
          drop = true;
          break;
        }
        f.first->next = rest;
        FindLastNode(rest)->next = close;
        continue;
      }
      for (ExprNode* p = f.first; p != f.last->next; p = p->next) {
        const int verdict = ExamineSymbol(p, c);
        if (verdict == 1) {
          drop = true;
          break;
        }
        if (verdict == 2) *changed = true;
      }
    }
    if (c.failed) return nullptr;
    if (drop) {
      *changed = true;
      continue;
    }
    t.last = FindTermEnd(t.first);
    kept.push_back(t);
  }
  if (kept.empty()) return nullptr;
  return JoinTerms(kept);
}

}  // namespace

ExprNode* RemoveTermsContainingSymbol(ExprNode* list, bool followValues, bool onlyVariables,
                                      const Symbol* symbol, bool* changed, bool* failed) {
  if (!list) return nullptr;
  list = WritableList(list);
  RemoveContext c{followValues, onlyVariables, symbol, {}};
  bool any = false;
  ExprNode* result = RemoveIn(list, c, &any);
  if (changed) *changed = any;
  if (failed) *failed = c.failed;
  // Marks of an unfinished examination are not left behind.
  for (Symbol* s : c.marked) {
    if (s->dependenceState == 3) s->dependenceState = 0;
  }
  return c.failed ? nullptr : result;
}

ExprNode* ExcludeTermsWithSymbol(ExprNode* list, bool onlyVariables, const Symbol* symbol) {
  if (!list) return nullptr;
  ExprNode* zero = NewZeroOfOrder(list);
  RemoveContext c{true, onlyVariables, symbol, {}};
  bool any = false;
  ExprNode* result = RemoveIn(WritableList(list), c, &any);
  for (Symbol* s : c.marked) s->dependenceState = 0;
  if (c.failed) return nullptr;
  return result ? result : zero;
}

ExprNode* ExtractFactorsWithSymbol(ExprNode* list, const Symbol* symbol, bool simplifyFirst) {
  for (int depth = 0; list && depth < 64; ++depth) {
    list = simplifyFirst ? EvaluateAndSimplifyKeeping(list, symbol) : StripOuterParentheses(list);
    if (!list) return nullptr;
    std::vector<TermSpan> terms;
    SplitTopLevelTerms(list, terms);
    std::vector<TermSpan> kept;
    for (const TermSpan& t : terms) {
      if (FindSymbolOrDependentInRange(t.first, t.last->next, symbol, true)) kept.push_back(t);
    }
    if (kept.empty()) return GetZeroNode();
    list = JoinTerms(kept);
    const Symbol* s = GetNodeSymbol(list);
    if (list->next || !s || s == symbol || s->kind == kKindMatrix || !s->value.expr) return list;
    list = CopyExpression(s->value.expr, nullptr).first;
  }
  return list;
}
