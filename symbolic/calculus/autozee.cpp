// AutoZee: what is replaced by intermediate variables, by hint, keep list and ZEE_NOT.
#include "symbolic/calculus/autozee.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/taylor_series.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// The zero-vector Symbol in keep means "replace everything", so InKeep treats it as keeping no
// Symbol at all.
bool IsReplaceAllMarker(const Symbol* keep) { return keep && keep == GetZeroVectorPointer(); }

// ZEE_NOT when it names anything, else null. Read anew at every use: an assignment made
// while zeeing may replace its cells.
const Symbol* NonEmptyZeeNot() {
  const Symbol* zeeNot = GetZeeNotSymbol();
  // Null cells, an empty list or a lone 1x1 zero matrix all count as naming nothing, so callers
  // receive null.
  if (!zeeNot || !zeeNot->value.cells || IsEmptyList(*zeeNot) || IsOneByOneZeroMatrix(*zeeNot)) return nullptr;
  return zeeNot;
}

bool InKeep(const Symbol& s, const Symbol* keep) {
  if (!keep || IsReplaceAllMarker(keep)) return false;
  // A nonzero index from FindSymbolIndexInMatrix counts as listed; a matrix without cells keeps
  // nothing.
  if (keep->kind == kKindMatrix) return keep->value.cells && FindSymbolIndexInMatrix(s, *keep) != 0;
  return &s == keep;
}

bool KeptByHint(const Symbol& s, char hint) {
  if (!IsScalarKind(s.kind)) return false;
  // Kinds compare as characters, so a scalar of kind 'C' is kept under 'D' but not under 'I'.
  // Non-scalar Symbols are never kept by a hint.
  if (hint == 'D') return s.kind >= 'B' && s.kind <= 'M';
  if (hint == 'I') return s.kind >= 'H' && s.kind <= 'M';
  return false;
}

ExprNode* FailZee() {
  PrintMessage("077", {"Zee"});
  return nullptr;
}

ExprNode* ReferenceTo(Symbol* s) { return NewSymbolNode(s); }

// z or c * z for the list as a whole.
ExprNode* ReplaceWhole(ExprNode* list) {
  // A one-node list (a lone number or reference) is returned as it is; it needs no z variable.
  if (!list || IsZeroSentinel(list) || !list->next) return list;
  double c = 1.0;
  ExprNode* body = list;
  // For a single term such as 3*(a+b), the number stays outside and only the rest is named, giving
  // 3*z rather than a z for the whole product.
  if (CountTopLevelTerms(list) == 1 && IsNumberTimesSomething(list)) {
    c = list->Number();
    body = list->next->next;
  }
  // If only one node remains after the number, the list is returned unchanged.
  if (!body->next) return list;
  // An outer group is stripped: the opening node is skipped and the list is cut after the node
  // FindMatchingParen returns, so z is assigned the inside.
  if (IsWholeGroup(body, nullptr)) {
    ExprNode* inside = FindMatchingParen(body);
    inside->next = nullptr;
    body = body->next;
  }
  Symbol* z = FindOrCreateZeeVariable(body, nullptr);
  if (!z) return nullptr;
  ExprNode* ref = ReferenceTo(z);
  if (c == 1.0) return ref;
  return JoinWith(NumberRange(c), kNodeTimes, {ref, ref}).first;
}

// Simplifies first, then tries function factors and then constant parts, simplifying again after
// each step that replaced something. Any failure prints 077 through FailZee. Whatever remains
// becomes one z, or c*z, through ReplaceWhole.
ExprNode* ZeeWhole(ExprNode* list) {
  list = EvaluateAndSimplify(list);
  if (!list) return FailZee();
  if (IsZeroSentinel(list) || !list->next) return list;
  bool failed = false;
  if (ZeeFunctionFactors(list, failed) && !failed) list = EvaluateAndSimplify(list);
  if (failed || !list) return FailZee();
  if (ZeeConstantParts(list, failed) && !failed) list = EvaluateAndSimplify(list);
  if (failed || !list) return FailZee();
  return ReplaceWhole(list);
}

ExprNode* AutoTaylorExpansion(ExprNode* list) {
  CalculusState& state = GetCalculusState();
  const AutoTaylorSeriesArguments& args = state.autoTaylor;
  ExprNode* result;
  {
    // The flag covers both TaylorSeries and the simplification, so ApplyAutoZee calls made inside
    // them pass their lists through instead of starting another expansion. A TaylorSeries failure
    // prints only 246, while a simplification failure prints 077.
    ScopedFlag reentrancy(state.zeeReentrancy);
    result = TaylorSeries(list, args.variables, args.values, args.resultSymbols, args.lowest, args.highest);
    if (!result) {
      PrintMessage("246");
      return nullptr;
    }
    result = SimplifyByKind(result, GetExpressionKind(result));
  }
  if (!result) return FailZee();
  return result;
}

}  // namespace

bool IsAutoTaylorSeriesActive() {
  // The reentrancy test makes nested callers store values unexpanded while an expansion is under
  // way.
  return GetSettings().autoTaylorSeries == kOn && !GetCalculusState().zeeReentrancy;
}

ExprNode* ApplyAutoZee(ExprNode* list, char hint, const Symbol* keep) {
  // The list passes through unchanged while an expansion runs, and also when both
  // SetAutoTaylorSeries and SetAutoZee are off.
  if (!list || GetCalculusState().zeeReentrancy) return list;
  if (GetSettings().autoTaylorSeries != kOn && GetSettings().autoZee != kOn) return list;
  return ZeeExpression(list, hint, keep);
}

ExprNode* ApplyAutoZeeToCopy(ExprNode* list, char hint, const Symbol* keep) {
  // Only SetAutoZee enables this path. The copy leaves the caller's list intact, because
  // ApplyAutoZee consumes its input.
  if (!list || GetSettings().autoZee != kOn || IsZeroSentinel(list)) return list;
  return ApplyAutoZee(CopyExpression(list, nullptr).first, hint, keep);
}

ExprNode* ZeeExpression(ExprNode* list, char hint, const Symbol* keep) {
  if (!list || IsZeroSentinel(list)) return list;
  // A list that is a single matrix reference has each nonzero cell zeed from a copy and stored
  // back in place. If a cell fails, the function returns null, and the cells already replaced stay
  // replaced.
  if (Symbol* m = list->next ? nullptr : GetMatrixSymbolOfNode(list)) {
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      ExprNode* cell = m->value.cells[i];
      if (!cell || IsZeroSentinel(cell)) continue;
      cell = ZeeExpression(CopyExpression(cell, nullptr).first, hint, keep);
      if (!cell) return nullptr;
      m->value.cells[i] = cell;
    }
    return list;
  }
  if (GetExpressionType(list) == kTypeVector) return ZeeVectorCoefficients(list, false, hint, keep, 0, 0);
  if (IsAutoTaylorSeriesActive()) {
    // In Taylor mode only hint 'D' survives and ZEE_NOT is not consulted. With no hint and no
    // keep, or with the replace-all marker, the whole list is expanded.
    if (hint != 'D') hint = 0;
    if (IsReplaceAllMarker(keep) || (!hint && !keep)) return AutoTaylorExpansion(list);
    return ZeeCoefficientsOfSymbols(list, hint, keep, nullptr);
  }
  // Outside Taylor mode the list is replaced whole only when nothing is to be kept: no hint, no
  // keep and an empty ZEE_NOT.
  const Symbol* zeeNot = NonEmptyZeeNot();
  if (IsReplaceAllMarker(keep) || (!hint && !keep && !zeeNot)) return ZeeWhole(list);
  return ZeeCoefficientsOfSymbols(list, hint, keep, zeeNot);
}

ExprNode* ZeeCoefficientsOfSymbols(ExprNode* list, char hint, const Symbol* keep, const Symbol* zeeNot) {
  if (!list || IsZeroSentinel(list)) return list;
  std::vector<Symbol*> kept;
  for (const ExprNode* p = list; p; p = p->next) {
    // Every node of the flat list is scanned, including nodes inside groups and arguments. Only
    // references to non-matrix Symbols that have a referent are candidates.
    if (p->kind < kNodeSymbolFirst || p->kind >= kNodeMatrix || !p->value.referent) continue;
    Symbol* s = p->GetSymbol();
    if (!KeptByHint(*s, hint) && !InKeep(*s, keep) && !(zeeNot && FindSymbolIndexInMatrix(*s, *zeeNot) != 0)) continue;
    bool seen = false;
    for (const Symbol* k : kept) seen = seen || k == s;
    // Kept Symbols are recorded once each, in order of first appearance. That order fixes the
    // order of the result's terms and decides which Symbol a failure message names.
    if (!seen) kept.push_back(s);
  }
  // When nothing is to be kept, the list is zeed with the replace-all marker, so it is replaced as
  // a whole.
  if (kept.empty()) return ZeeExpression(list, 0, GetZeroVectorPointer());
  ExprRange result;
  // All coefficients come from one pass over the terms; where that pass meets an occurrence
  // it cannot split, the symbols are split off one at a time, so that the messages name the
  // first symbol that fails, after what the symbols before it printed.
  // The splits and the zeeing leave copies behind; they are compacted away as they pile up
  // (so the arena holds a few copies of the list, not one per kept Symbol).
  const uint64_t mark = GetNodeArenaMark();
  uint64_t compacted = 0;
  std::vector<ExprNode*> coefficients;
  ExprNode* rest = nullptr;
  const bool split = SplitCoefficientsOfSymbols(list, kept, coefficients, &rest);
  // If the single pass fails, rest starts as the whole list, and the loop peels each kept Symbol
  // from it in turn.
  if (!split) rest = list;
  for (size_t k = 0; k < kept.size(); ++k) {
    Symbol* s = kept[k];
    // Compaction runs once the arena has grown 65536 nodes past twice what the last compaction
    // left. For example, if 10000 nodes were left, the next compaction comes after 85536.
    if (GetNodeArenaMark() - mark > 2 * compacted + 65536) {
      // The coefficients still to be zeed are kept with the result and the rest.
      std::vector<ExprNode*> lists{result.first, rest};
      // With a successful split, the coefficients before k are already consumed, so only those
      // from k onward are live. In the peeling case none are passed.
      const size_t pending = split ? k : coefficients.size();
      lists.insert(lists.end(), coefficients.begin() + static_cast<std::ptrdiff_t>(pending), coefficients.end());
      CompactExpressionArray(lists.data(), lists.size(), mark);
      result = {lists[0], lists[0] ? FindLastNode(lists[0]) : nullptr};
      rest = lists[1];
      // The result, rest and pending coefficients are reloaded from the compacted array, and the
      // result's last node is looked up again.
      std::copy(lists.begin() + 2, lists.end(), coefficients.begin() + static_cast<std::ptrdiff_t>(pending));
      // Recording the size after compaction makes the threshold grow with the data that is still
      // live.
      compacted = GetNodeArenaMark() - mark;
    }
    ExprNode* coefficient = nullptr;
    if (split) {
      coefficient = coefficients[k];
      WarnIfCoefficientHoldsSymbol(coefficient, s);
    } else {
      ExprNode* remaining = nullptr;
      // On success, rest loses s, so the next Symbol is split from the remainder. A null
      // coefficient prints 157 naming s, and also 295 if s is in ZEE_NOT.
      coefficient = SplitCoefficientOfSymbol(rest, s, &remaining);
      if (!coefficient) {
        const std::string name = GetSymbolName(*s);
        PrintMessage("157", {name.c_str()});
        // ZEE_NOT is looked up again: the zeeing so far may have assigned.
        const Symbol* currentZeeNot = NonEmptyZeeNot();
        if (currentZeeNot && FindSymbolIndexInMatrix(*s, *currentZeeNot) != 0) {
          PrintMessage("295", {name.c_str(), "SetNoZeeSymbol"});
        }
        return nullptr;
      }
      rest = remaining;
    }
    // A Symbol whose coefficient is zero, before or after zeeing, adds no term.
    if (IsZeroSentinel(coefficient)) continue;
    // Coefficients are zeed with hint 0, so only keep, and ZEE_NOT outside Taylor mode, can keep
    // Symbols explicit inside them.
    coefficient = ZeeExpression(coefficient, 0, keep);
    if (!coefficient) return nullptr;
    if (IsZeroSentinel(coefficient) || IsZeroExpression(coefficient)) continue;
    ExprRange term;
    ExprNode* ref = ReferenceTo(s);
    // A coefficient of exactly 1 yields the bare reference; any other coefficient is multiplied by
    // the reference.
    if (IsNumberExpression(coefficient) && GetNumberNodeValue(coefficient) == 1.0) {
      term = {ref, ref};
    } else {
      term = JoinWith(ParenthesizeIfCompound(coefficient, true), kNodeTimes, {ref, ref});
    }
    result = JoinWith(result, kNodePlus, term);
  }
  if (rest && !IsZeroSentinel(rest) && !IsZeroExpression(rest)) {
    // The remainder holds no kept Symbol, so it is zeed with keep, or with the replace-all marker
    // when keep is null. A failure here prints 077.
    ExprNode* zeed = ZeeExpression(rest, 0, keep ? keep : GetZeroVectorPointer());
    if (!zeed) return FailZee();
    if (!IsZeroSentinel(zeed)) result = JoinWith(result, kNodePlus, {zeed, FindLastNode(zeed)});
  }
  return result.first ? result.first : GetZeroNode();
}

// Splits each top-level term at its first factor that is a lone unit-vector reference. The factors
// from there on are copied as the vector part, and the factors before it form the coefficient. A
// term with no unit vector is all coefficient, with an empty vector part.
ExprNode* ZeeVectorCoefficients(ExprNode* list, bool taylor, char hint, const Symbol* keep, long lowOrder,
                                long highOrder) {
  if (!list || IsZeroSentinel(list)) return list;
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<FactorSpan> factors;
  ExprRange result;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    size_t firstVector = factors.size();
    for (size_t k = 0; k < factors.size(); ++k) {
      const Symbol* s = factors[k].first == factors[k].last ? GetNodeSymbol(factors[k].first) : nullptr;
      if (s && s->kind == kKindUnitVector) {
        firstVector = k;
        break;
      }
    }
    ExprRange vectors;
    for (size_t k = firstVector; k < factors.size(); ++k) {
      vectors = JoinWith(vectors, kNodeTimes, CopyRange(factors[k].first, factors[k].last));
    }
    ExprRange coefficient;
    uint64_t coefficientNodes = 0;
    for (size_t k = 0; k < firstVector; ++k) {
      coefficient = JoinWith(coefficient, kNodeTimes, CopyRange(factors[k].first, factors[k].last));
      coefficientNodes += CountNodes(factors[k].first, factors[k].last->next);
    }
    // An empty coefficient stands for 1.
    ExprNode* c = coefficient.first ? coefficient.first : NewNumberNode(1.0);
    // In zee mode a one-node coefficient is left alone, since no shorter replacement exists.
    // Taylor mode expands every coefficient between lowOrder and highOrder.
    if (taylor || coefficientNodes > 1) {
      c = taylor ? TaylorSeriesOfCoefficient(c, lowOrder, highOrder) : ZeeExpression(c, hint, keep);
      if (!c) return nullptr;
    }
    // Terms whose coefficient becomes zero are dropped. If every term drops, NewZeroOfOrder builds
    // the zero from the original list.
    if (IsZeroSentinel(c) || IsZeroExpression(c)) continue;
    ExprRange term = vectors;
    if (!(IsNumberExpression(c) && GetNumberNodeValue(c) == 1.0)) {
      ExprNode* last = FindLastNode(c);
      // A coefficient with several terms is wrapped before the vectors are appended, so a+b
      // becomes (a+b) times them rather than a plus b times them.
      ExprRange factor = CountTopLevelTerms(c) > 1 ? WrapInParentheses(c, last) : ExprRange{c, last};
      term = JoinWith(factor, kNodeTimes, vectors);
    }
    result = JoinWith(result, kNodePlus, term);
  }
  if (!result.first) return NewZeroOfOrder(list);
  return result.first;
}
