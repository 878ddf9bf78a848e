/*
 * Splits a vector, dyadic or triadic expression into terms, each a scalar coefficient times a
 * tuple of unit vectors, then rebuilds it with equal tuples collected. SplitRange walks the
 * top-level terms; SplitTerm multiplies out each term's factors, splitting parenthesized groups
 * and named vectors' values recursively and forming each cartesian product through
 * MultiplyByTerms. CommonOrder checks that every nonzero term has the same order.
 * BuildCollectedVector then sums, simplifies and optionally sorts the groups. Most failures print
 * a message and come back as false or null.
 */
#include "symbolic/expr/vector_terms.h"

#include <algorithm>
#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/matrix_among_vectors.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/stable_sort_short.h"

int VectorTerm::Order() const {
  int order = 0;
  // A unit dyadic counts for two, anything else for one: units {i, unit dyadic} give order 3, a
  // triadic term.
  for (uint8_t i = 0; i < count; ++i) order += units[i] == GetUnitDyadicPointer() ? 2 : 1;
  return order;
}

bool VectorTerm::HasZeroVector() const {
  for (uint8_t i = 0; i < count; ++i) {
    if (units[i] == GetZeroVectorPointer()) return true;
  }
  return false;
}

namespace {

// Bounds how deeply parentheses and named values may nest inside one another while splitting.
constexpr int kSplitDepthLimit = 200;

bool IsVectorLikeKind(uint8_t kind) { return kind >= kKindUnitVector && kind <= kKindTriadic; }

// Reads from first through last, or to the list's end when last is null.
bool RangeHasVectorNode(const ExprNode* first, const ExprNode* last) {
  for (const ExprNode* p = first; p; p = p->next) {
    if (IsVectorLikeKind(p->kind)) return true;
    if (p == last) break;
  }
  return false;
}

bool RangeHasMatrixNode(const ExprNode* first, const ExprNode* last) {
  for (const ExprNode* p = first; p; p = p->next) {
    if (p->kind == kNodeMatrix) return true;
    if (p == last) break;
  }
  return false;
}

ExprNode* CopyOf(const ExprNode* first, const ExprNode* last) { return CopyRange(first, last).first; }

// coefficient * factor, the absent coefficient read as 1 (the factor is consumed).
ExprNode* TimesFactor(ExprNode* coefficient, ExprNode* factor) {
  return coefficient ? MultiplyExpressions(coefficient, factor) : factor;
}

ExprNode* CopyCoefficient(const ExprNode* coefficient) {
  return coefficient ? CopyExpression(coefficient, nullptr).first : nullptr;
}

// Always false, so a caller can return it at once.
bool ReportBadVectorFactor(const ExprNode* first, const ExprNode* last) {
  const std::string text = ExpressionToText(CopyOf(first, last));
  return PrintMessage("988", {text.c_str()}), false;
}

// Every partial term times the terms of a group (the cartesian product).
bool MultiplyByTerms(std::vector<VectorTerm>& partial, const std::vector<VectorTerm>& group) {
  ScratchVector<VectorTerm> productScratch;
  std::vector<VectorTerm>& product = *productScratch;
  product.reserve(partial.size() * group.size());
  for (const VectorTerm& p : partial) {
    for (const VectorTerm& g : group) {
      // Past kMaxTermUnitVectors the product is abandoned and partial keeps its old terms.
      if (p.count + g.count > kMaxTermUnitVectors) return false;
      VectorTerm t = p;
      // Each product gets its own coefficient copies: partial {a: i, b: j} times group {c: k}
      // gives {a*c: i k} and {b*c: j k}.
      t.coefficient = CopyCoefficient(p.coefficient);
      if (g.coefficient) t.coefficient = TimesFactor(t.coefficient, CopyCoefficient(g.coefficient));
      for (uint8_t i = 0; i < g.count; ++i) t.units[t.count++] = g.units[i];
      product.push_back(t);
    }
  }
  partial.swap(product);
  return true;
}

bool SplitRange(const ExprNode* list, std::vector<VectorTerm>& terms, int depth);

bool SplitTerm(ExprNode* first, ExprNode* last, std::vector<VectorTerm>& out, int depth) {
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(first, last, factors);
  ScratchVector<VectorTerm> partialScratch;
  std::vector<VectorTerm>& partial = *partialScratch;
  // One empty term, with no coefficient (read as 1) and no unit vectors, is where the product
  // starts.
  partial.resize(1);
  for (const FactorSpan& f : factors) {
    const bool vectorInside = RangeHasVectorNode(f.first, f.last);
    if (!vectorInside) {
      // A factor without a vector token multiplies every partial term's coefficient, each with its
      // own copy.
      for (VectorTerm& p : partial) p.coefficient = TimesFactor(p.coefficient, CopyOf(f.first, f.last));
      continue;
    }
    // A vector under a power or inside a function cannot be multiplied out.
    if (f.HasPower() || IsFunctionNodeKind(f.first->kind)) return ReportBadVectorFactor(first, last);
    ScratchVector<VectorTerm> groupScratch;
    std::vector<VectorTerm>& group = *groupScratch;
    if (f.first->kind == kNodeOpen) {
      ExprNode* inner = FindMatchingParen(f.first);
      // An unmatched parenthesis reports the whole term.
      if (!inner || inner == f.first) return ReportBadVectorFactor(first, last);
      if (!SplitRange(CopyOf(f.first->next, inner), group, depth + 1)) return false;
    } else if (f.first->kind == kKindUnitVector) {
      VectorTerm unit;
      unit.units[unit.count++] = f.first->GetSymbol();
      group.push_back(unit);
    } else {
      // A named vector, dyadic or triadic: its value stands for it.
      Symbol* s = f.first->GetSymbol();
      const ExprNode* value = s ? GetSymbolValue(*s) : nullptr;
      if (!value) {
        const std::string name = s ? GetSymbolName(*s) : std::string("?");
        return PrintMessage("966", {name.c_str()}), false;
      }
      // The value is split in place of the name, one level deeper.
      if (!SplitRange(value, group, depth + 1)) return false;
    }
    if (!MultiplyByTerms(partial, group)) return ReportBadVectorFactor(first, last);
  }
  out.insert(out.end(), partial.begin(), partial.end());
  return true;
}

bool SplitRange(const ExprNode* list, std::vector<VectorTerm>& terms, int depth) {
  if (depth > kSplitDepthLimit) return PrintMessage("988", {"(nested too deeply)"}), false;
  // Null or the zero sentinel adds no terms and succeeds.
  if (!list || IsZeroSentinel(list)) return true;
  // The terms and their factors are only read where they stand: every piece a term keeps is
  // copied out of the list on its own.
  ScratchVector<TermSpan> spansScratch;
  std::vector<TermSpan>& spans = *spansScratch;
  SplitTopLevelTerms(const_cast<ExprNode*>(list), spans);
  // A matrix anywhere in a list that also holds a vector token is refused before any term is
  // split.
  if (RangeHasMatrixNode(list, nullptr) && RangeHasVectorNode(list, nullptr)) return ReportMatrixAmongVectors(list);
  for (const TermSpan& t : spans) {
    if (!SplitTerm(t.first, t.last, terms, depth)) return false;
  }
  return true;
}

// The unit vectors of a tuple joined by times tokens.
ExprRange UnitTupleList(const VectorTerm& t) {
  ExprRange r;
  for (uint8_t i = 0; i < t.count; ++i) {
    ExprNode* n = NewSymbolNode(t.units[i]);
    if (!r.first) {
      r.first = r.last = n;
    } else {
      ExprNode* times = NewOperatorNode(kNodeTimes);
      r.last->next = times;
      times->next = n;
      r.last = n;
    }
  }
  return r;
}

bool SameTuple(const VectorTerm& a, const VectorTerm& b) {
  if (a.count != b.count) return false;
  for (uint8_t i = 0; i < a.count; ++i) {
    if (a.units[i] != b.units[i]) return false;
  }
  return true;
}

// The message for a term of another order among terms of the expected order.
int ReportMixedOrders(const ExprNode* list, int expected, int other) {
  // The message depends on the two orders: expected 1 with another of 2 gives 900, expected 2 with
  // another of 1 gives 904, and a scalar among orders of 1 or less gives 899.
  const std::string text = list ? ExpressionToText(list) : std::string();
  const char* number = "153";
  if (expected <= 1) {
    number = (expected == 0 || other == 0) ? "899" : other == 2 ? "900" : "901";
  } else {
    number = other == 0 ? "903" : other == 1 ? "904" : "153";
  }
  return PrintMessage(number, {text.c_str()});
}

// A null coefficient is read as 1, so it is never zero.
bool IsZeroNumberCoefficient(const ExprNode* c) { return c && IsZeroOrFalseExpression(c); }

// The expected order of a split expression: the order of its first term that is not a plain
// number 0; -1 after a message for mixed orders.
int CommonOrder(const ExprNode* list, const std::vector<VectorTerm>& terms) {
  // Stays -1 when there are no terms or all are zero scalars; a mismatch returns -2 after the
  // message, which Collect takes as failure.
  int expected = -1;
  for (const VectorTerm& t : terms) {
    const int order = t.Order();
    if (order == 0 && IsZeroNumberCoefficient(t.coefficient)) continue;
    if (expected < 0) {
      expected = order;
    } else if (order != expected) {
      ReportMixedOrders(list, expected, order);
      return -2;
    }
  }
  return expected;
}

}  // namespace

bool SplitVectorTerms(const ExprNode* list, std::vector<VectorTerm>& terms) {
  return SplitRange(list, terms, 0);
}

// Order 2 gives two zero vectors joined by a times token; order 0 or less gives the scalar zero
// node.
ExprNode* MakeZeroOfOrder(int order) {
  if (order <= 0) return GetZeroNode();
  ExprNode* head = NewZeroVectorNode();
  ExprNode* last = head;
  for (int i = 1; i < order; ++i) {
    ExprNode* times = NewOperatorNode(kNodeTimes);
    last->next = times;
    times->next = NewZeroVectorNode();
    last = times->next;
  }
  return head;
}

char GetTypeOfOrder(int order) {
  return order <= 0 ? kTypeScalar : order == 1 ? kTypeVector : order == 2 ? kTypeDyadic : kTypeTriadic;
}

ExprNode* BuildCollectedVector(std::vector<VectorTerm>& terms, int order, bool canonicalOrder) {
  struct Group {
    VectorTerm term;
    ExprNode* sum;
    ExprRange units;
  };
  ScratchVector<Group> groupsScratch;
  std::vector<Group>& groups = *groupsScratch;
  for (VectorTerm& t : terms) {
    // Terms holding the zero vector or a zero coefficient are dropped; an absent coefficient
    // becomes an explicit 1 so that it can be summed.
    if (t.HasZeroVector() || IsZeroNumberCoefficient(t.coefficient)) continue;
    ExprNode* c = t.coefficient ? t.coefficient : NewNumberNode(1.0);
    // Tuples match in order, so i j and j i stay in separate groups.
    auto found = std::find_if(groups.begin(), groups.end(), [&t](const Group& g) { return SameTuple(g.term, t); });
    if (found == groups.end()) {
      groups.push_back({t, c, {}});
    } else {
      found->sum = AddExpressions(found->sum, c, '+', false);
      if (!found->sum) return nullptr;
    }
  }
  ScratchVector<Group> keptScratch;
  std::vector<Group>& kept = *keptScratch;
  for (Group& g : groups) {
    // Each sum is simplified once; a group whose sum becomes zero, as a - a does, is dropped.
    ExprNode* c = EvaluateAndSimplify(g.sum);
    if (!c) return nullptr;
    if (IsZeroOrFalseExpression(c)) continue;
    g.sum = c;
    g.units = UnitTupleList(g.term);
    kept.push_back(g);
  }
  // When everything cancels, the zero of the expected order comes back, so a dyadic stays dyadic.
  if (kept.empty()) return MakeZeroOfOrder(order);
  if (canonicalOrder) {
    // Groups are ordered by comparing their unit-vector lists as expressions.
    StableSortShort(kept, [](const Group& a, const Group& b) {
      return CompareExpressions(a.units.first, a.units.last, b.units.first, b.units.last) < 0;
    });
  }
  ExprNode* result = nullptr;
  for (Group& g : kept) {
    // With no unit vectors the scalar sum stands alone; a sum that is just the number 1 leaves the
    // unit vectors alone; otherwise the sum multiplies them.
    ExprNode* term = !g.term.count                            ? g.sum
                     : IsPlusOneNode(g.sum) && !g.sum->next ? g.units.first
                                                            : MultiplyExpressions(g.sum, g.units.first);
    if (!term) return nullptr;
    result = result ? AddExpressions(result, term, '+', false) : term;
    if (!result) return nullptr;
  }
  return result;
}

namespace {

ExprNode* Collect(ExprNode* list, char* kindOut, bool canonicalOrder) {
  if (kindOut) *kindOut = 0;
  if (!list) return nullptr;
  ScratchVector<VectorTerm> termsScratch;
  std::vector<VectorTerm>& terms = *termsScratch;
  if (!SplitVectorTerms(list, terms)) return nullptr;
  const int order = CommonOrder(list, terms);
  if (order < -1) return nullptr;
  if (order == 0) {
    // Only scalars: nothing to collect.
    if (kindOut) *kindOut = kTypeScalar;
    return list;
  }
  // An order of -1 (no nonzero term) is treated as a vector, so the result is the zero vector.
  const int effective = order < 0 ? 1 : order;
  ExprNode* result = BuildCollectedVector(terms, effective, canonicalOrder);
  if (result && kindOut) *kindOut = GetTypeOfOrder(effective);
  return result;
}

}  // namespace

// Groups keep the order in which their tuples first appear.
ExprNode* CollectVectorByUnitVectors(ExprNode* list, char* kindOut) { return Collect(list, kindOut, false); }

ExprNode* OrderVectorTerms(ExprNode* list) { return Collect(list, nullptr, true); }

ExprNode* CollectAndOrderVectorTerms(ExprNode* list, char zeeClass, bool noZee) {
  list = CollectVectorByUnitVectors(list, nullptr);
  // Auto-zee runs between collecting and ordering, so the ordering sees what it returns.
  if (list && !noZee && GetSettings().autoZee == kOn) list = ApplyAutoZee(list, zeeClass);
  return list ? OrderVectorTerms(list) : nullptr;
}
