/*
 * Arithmetic on infix expression lists: sums, differences, products, quotients, powers, expanded
 * products of sums, and scaling by numbers and units factors. Most operations first pass their
 * operands through WritableList. They then fold numbers when the result stays finite or in range,
 * or relink the operands' nodes in place around new operator nodes, wrapping operands in
 * parentheses where precedence needs it. Terms are walked with FindTermEnd and factors with
 * FindFactorEnd. Several rewrites overwrite a term's first node instead of relinking it, so
 * whatever pointed at that node still does. A null operand or a failed step gives null.
 */
#include "symbolic/expr/expr_arith.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "interpreter/input/input_units.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// True when the list opens with a number that is a whole term: 3 + x qualifies, 3 * x does not.
bool IsConstantTermStart(const ExprNode* term) {
  return IsNumberNode(term) && (!term->next || term->next->kind == kNodePlus);
}

// Counts nodes whose kind lies from kKindUnitVector to kKindVector in the first top-level term;
// the walk stops at the first top-level plus.
int CountUnitVectorsOfFirstTerm(const ExprNode* list) {
  int n = 0;
  for (const ExprNode* p = list; p && p->kind != kNodePlus; p = p->next) {
    if (p->kind == kNodeOpen) {
      // Jumps to the closing parenthesis so the loop step continues after the group; an unmatched
      // group ends the count.
      p = FindCloseParen(const_cast<ExprNode*>(p));
      if (!p) break;
      continue;
    }
    if (p->kind >= kKindUnitVector && p->kind <= kKindVector) ++n;
  }
  return n;
}

}  // namespace

// A zero shaped like the list: the shared zero node for a non-vector, else one zero-vector node
// per vector node of the first term, so a first term with two of them gives 0> * 0>.
ExprNode* NewZeroOfOrder(const ExprNode* list) {
  if (GetExpressionType(list) != kTypeVector) return GetZeroNode();
  const int vectors = CountUnitVectorsOfFirstTerm(list);
  if (vectors <= 1) return NewZeroVectorNode();
  ExprNode* zero = NewZeroVectorNode();
  ExprNode* last = zero;
  for (int i = 1; i < vectors; ++i) {
    last->next = NewOperatorNode(kNodeTimes);
    last->next->next = NewZeroVectorNode();
    last = last->next->next;
  }
  return zero;
}

// Multiplies the term first..last by x in place, keeping first as the term's first node so links
// into it stay valid, and returns the term's new range.
ExprRange MultiplyTermByNumber(ExprNode* first, ExprNode* last, double x) {
  // Read before any rewrite; the zero case links first straight to it, dropping the rest of the
  // term.
  ExprNode* after = last->next;
  if (x == 1.0) return {first, last};
  if (x == 0.0) {
    first->kind = kNodeNumber;
    first->value.number = 0.0;
    first->next = after;
    return {first, first};
  }
  // A product of numbers that overflows or underflows is not made: x becomes a factor of its
  // own.
  double product = 0.0;
  // 1e300 times 1e10 is not folded; the insertion below makes it 1e10 * 1e300.
  const bool foldable = first->kind == kNodeNumber && MultiplyWithinRange(first->Number(), x, &product);
  if (foldable && first == last) {
    first->value.number = product;
    return {first, last};
  }
  if (foldable && IsNumberTimesSomething(first)) {
    first->value.number = product;
    // A factor of 1 is dropped by copying the node after the times into first: 0.5 * y times 2
    // gives y, and when y ended the term, first is now also the last node.
    if (first->Number() == 1.0) {
      ExprNode* rest = first->next->next;
      const bool restIsLast = rest == last;
      CopyNodeInto(first, rest);
      return {first, restIsLast ? first : last};
    }
    return {first, last};
  }
  // InsertInFront frees first for x while old holds first's former content; a one-node term y thus
  // becomes 3 * y, ending at old.
  ExprNode* old = InsertInFront(first);
  ExprNode* times = NewOperatorNode(kNodeTimes);
  first->kind = kNodeNumber;
  first->value.number = x;
  first->next = times;
  times->next = old;
  return {first, last == first ? old : last};
}

// Scales the list by x in place, term by term, or scales each cell of a lone matrix node.
ExprNode* MultiplyInfixExpressionByNumber(ExprNode* list, double x) {
  if (!list) return nullptr;
  list = WritableList(list);
  // A matrix node must stand alone; anything after it is reported as an internal error and gives
  // null.
  if (list->kind == kNodeMatrix) {
    if (list->next) {
      PrintLiteralMessage("\n\nInternal program error: Please contact us.\n");
      PrintLiteralMessage("Programming error in MultiplyInfixExpressionByNumber");
      PrintMessage(nullptr, {"\\n\\p"});
      return nullptr;
    }
    Symbol* matrix = list->GetSymbol();
    // The cell count is formed in 64 bits. Null cells are skipped, and a failing cell stops the
    // walk with null while the cells already scaled stay scaled.
    const uint64_t cells = uint64_t{matrix->rows} * matrix->cols;
    for (uint64_t i = 0; i < cells; ++i) {
      ExprNode* cell = matrix->value.cells[i];
      if (!cell) continue;
      cell = MultiplyInfixExpressionByNumber(cell, x);
      if (!cell) return nullptr;
      matrix->value.cells[i] = cell;
    }
    return list;
  }
  // Numeric lists fold here before the x == 1 and x == 0 cases are looked at.
  if (double product; IsNumberExpression(list) && MultiplyWithinRange(list->Number(), x, &product)) {
    list->value.number = product;
    return list;
  }
  if (x == 1.0) return list;
  // Any other list times zero is replaced by a fresh zero of its order; its own nodes are not
  // reused.
  if (x == 0.0) return NewZeroOfOrder(list);
  for (ExprNode* term = list; term;) {
    ExprNode* end = FindTermEnd(term);
    // Read before the term is rewritten, so the walk goes on from the plus that followed the term.
    ExprNode* separator = end->next;
    MultiplyTermByNumber(term, end, x);
    term = separator ? separator->next : nullptr;
  }
  return list;
}

// The constant merges into a leading constant term when the sum is finite, else goes in front: x *
// y plus 3 gives 3 + x * y.
ExprNode* AddNumberToExpression(ExprNode* list, double x) {
  if (!list) return nullptr;
  list = WritableList(list);
  if (x == 0.0) return list;
  if (IsConstantTermStart(list) && std::isfinite(list->Number() + x)) {
    list->value.number = AddNumbersSnapToZero(list->Number(), x);
    // A constant that cancels is dropped with its plus: 2 + y plus -2 gives y, while a lone number
    // stays even at 0.
    if (list->Number() == 0.0 && list->next && list->next->next) return list->next->next;
    return list;
  }
  ExprNode* number = NewNumberNode(x);
  ExprNode* plus = NewOperatorNode(kNodePlus);
  number->next = plus;
  plus->next = list;
  return number;
}

namespace {

// a + b or a - b; lastA is a's last node when the caller knows it (else null: a is walked
// where its end is needed). With last given, *last is the sum's last node.
ExprNode* AddKnowingLast(ExprNode* a, ExprNode* lastA, ExprNode* b, char op, bool checkTypes, ExprNode** last) {
  if (!a || !b) return nullptr;
  ExprNode* writable = WritableList(a);  // the zero sentinel gives a node of its own
  if (writable != a) lastA = writable;
  a = writable;
  b = WritableList(b);
  auto lastOf = [last](ExprNode* list, ExprNode* known) {
    if (last) *last = known ? known : FindLastNode(list);
    return list;
  };
  if (IsZeroValuedExpression(b)) return lastOf(a, lastA);
  // Subtraction negates b before the zero test on a, so 0 - b gives -b.
  if (op == '-') {
    b = MultiplyInfixExpressionByNumber(b, -1.0);
    if (!b) return nullptr;
  }
  // When a is zero the result is b, whose end is found by walking it.
  if (IsZeroValuedExpression(a)) return lastOf(b, nullptr);
  if (IsNumberExpression(a) && IsNumberExpression(b) && std::isfinite(a->Number() + b->Number())) {
    a->value.number = AddNumbersSnapToZero(a->Number(), b->Number());
    return lastOf(a, a);
  }
  // Differing types are refused only with checkTypes, which prints both operands around the
  // message.
  if (checkTypes && GetExpressionType(a) != GetExpressionType(b)) {
    PrintExpressionLine(a);
    PrintMessage(nullptr, {"Cannot add expressions of different types\n"});
    PrintExpressionLine(b);
    return nullptr;
  }
  if (!lastA) lastA = FindLastNode(a);
  // Two leading constants are merged: (2 + x) + (3 + y) gives 5 + x + y, and b's first node is
  // left out of the result.
  if (IsConstantTermStart(a) && IsConstantTermStart(b) && std::isfinite(a->Number() + b->Number())) {
    lastA->next = b->next;  // b's first plus token, or nothing
    // The constant goes into a's first term: the end stays b's end, or a's without b's rest.
    ExprNode* bLast = b->next ? FindLastNode(b->next) : lastA;
    return lastOf(AddNumberToExpression(a, b->Number()), bLast);
  }
  // Otherwise b follows a after a new plus, and the sum ends at b's last node.
  ExprNode* plus = NewOperatorNode(kNodePlus);
  lastA->next = plus;
  plus->next = b;
  if (last) *last = FindLastNode(b);
  return a;
}

}  // namespace

ExprNode* AddExpressions(ExprNode* a, ExprNode* b, char op, bool checkTypes) {
  return AddKnowingLast(a, nullptr, b, op, checkTypes, nullptr);
}

// Passes the known end of the sum, so appending many terms never walks the sum again; only b is
// walked. On failure the range is empty.
ExprRange AddToSum(ExprRange sum, ExprNode* b) {
  ExprNode* last = nullptr;
  ExprNode* first = AddKnowingLast(sum.first, sum.last, b, '+', false, &last);
  return first ? ExprRange{first, last} : ExprRange{};
}

// Consumes both operands; a numeric operand scales the other instead of becoming a factor.
ExprNode* MultiplyExpressions(ExprNode* a, ExprNode* b) {
  if (!a || !b) return nullptr;
  a = WritableList(a);
  b = WritableList(b);
  if (IsNumberExpression(a)) return MultiplyInfixExpressionByNumber(b, a->Number());
  if (IsNumberExpression(b)) return MultiplyInfixExpressionByNumber(a, b->Number());
  ExprNode* f = a;
  ExprNode* s = b;
  // A scalar goes before a vector: vector a times scalar b is written b * a.
  if (GetExpressionType(a) == kTypeVector && GetExpressionType(b) == kTypeScalar) {
    f = b;
    s = a;
  }
  ExprNode* fLast = nullptr;
  // A sum on the left is parenthesized; FindLowestTopLevelOperator also yields its last node,
  // which the links below use.
  if (FindLowestTopLevelOperator(f, &fLast) == kNodePlus) {
    ExprRange wrapped = WrapInParentheses(f, fLast);
    f = wrapped.first;
    fLast = wrapped.last;
  }
  ExprNode* sLast = nullptr;
  if (FindLowestTopLevelOperator(s, &sLast) == kNodePlus) {
    if (GetExpressionType(s) == kTypeVector) {
      // A vector stays a sum of unit-vector terms: the scalar goes into every term.
      ExprNode* sum = nullptr;
      ExprNode* sumLast = nullptr;
      for (ExprNode* term = s; term;) {
        ExprNode* end = FindTermEnd(term);
        ExprNode* separator = end->next;
        end->next = nullptr;
        // Each term is cut off and multiplied by its own copy of f, so a scalar times a two-term
        // vector sum gives two product terms; f's own nodes stay unused.
        ExprNode* product = MultiplyExpressions(CopyExpression(f, nullptr).first, term);
        if (!product) return nullptr;
        if (sum) {
          ExprNode* plus = NewOperatorNode(kNodePlus);
          sumLast->next = plus;
          plus->next = product;
        } else {
          sum = product;
        }
        sumLast = FindLastNode(product);
        term = separator ? separator->next : nullptr;
      }
      return sum;
    }
    ExprRange wrapped = WrapInParentheses(s, sLast);
    s = wrapped.first;
  } else if (IsNumberTimesSomething(s)) {
    ExprNode* sTimes = s->next;
    ExprNode* rest = sTimes->next;
    if (double product; IsNumberTimesSomething(f) && MultiplyWithinRange(f->Number(), s->Number(), &product)) {
      f->value.number = product;
      fLast->next = sTimes;
      return f;
    }
    // The number moves to the front: number * f * rest.
    ExprNode* times = NewOperatorNode(kNodeTimes);
    // Otherwise the result starts at s's number: f = x and s = 3 * y give 3 * x * y.
    s->next = sTimes;
    sTimes->next = f;
    fLast->next = times;
    times->next = rest;
    return s;
  }
  ExprNode* times = NewOperatorNode(kNodeTimes);
  fLast->next = times;
  times->next = s;
  return f;
}

ExprNode* ConcatenateExpressions(std::optional<ExprNode*> a, std::optional<ExprNode*> b) {
  if (a && b) return MultiplyExpressions(*a, *b);
  if (a) return *a;
  if (b) return *b;
  return nullptr;
}

// Consumes both. An exponent of zero or false gives a new 1, an exponent of true gives the base,
// and a base accepted by IsTrueExpression is kept whatever the exponent.
ExprNode* RaiseToPower(ExprNode* base, ExprNode* exponent) {
  if (!base || !exponent) return nullptr;
  base = WritableList(base);
  exponent = WritableList(exponent);
  if (IsTrueExpression(base)) return base;
  if (IsNumberExpression(base) && IsNumberExpression(exponent)) {
    double value = base->Number();
    const int folded = FoldNumericPower(&value, exponent->Number());
    // Failed folding gives null; a numeric power that is neither folded nor failed is built from
    // nodes below.
    if (folded == kFoldFailed) return nullptr;
    if (folded == kFolded) {
      base->value.number = value;
      return base;
    }
  }
  if (IsZeroOrFalseExpression(exponent)) return NewNumberNode(1.0);
  if (IsTrueExpression(exponent)) return base;
  ExprNode* baseLast = nullptr;
  // Any top-level operator calls for parentheses: a + b to the power 2 * c gives (a + b) ^ (2 *
  // c).
  if (FindLowestTopLevelOperator(base, &baseLast) != kNodeNoOperator) {
    ExprRange wrapped = WrapInParentheses(base, baseLast);
    base = wrapped.first;
    baseLast = wrapped.last;
  }
  ExprNode* exponentLast = nullptr;
  if (FindLowestTopLevelOperator(exponent, &exponentLast) != kNodeNoOperator) {
    exponent = WrapInParentheses(exponent, exponentLast).first;
  }
  ExprNode* power = NewOperatorNode(kNodePower);
  baseLast->next = power;
  power->next = exponent;
  return base;
}

ExprNode* RaiseToPowerWithAutoZee(ExprNode* base, ExprNode* exponent, bool zee) {
  ExprNode* result = RaiseToPower(base, exponent);
  if (result && zee) result = ApplyAutoZee(result, 0);
  return result;
}

ExprNode* RaiseToNumericPower(ExprNode* base, double x, bool zee) {
  return RaiseToPowerWithAutoZee(base, NewNumberNode(x), zee);
}

// A numeric divisor with a reciprocal in range becomes that number, so a / 4 is a scaled by 0.25;
// any other divisor is multiplied in as b ^ -1.
ExprNode* DivideExpressions(ExprNode* a, ExprNode* b) {
  if (!a || !b) return nullptr;
  b = WritableList(b);
  if (double reciprocal; IsNumberExpression(b) && ReciprocalWithinRange(b->Number(), &reciprocal)) {
    b->value.number = reciprocal;
  } else {
    b = RaiseToNumericPower(b, -1.0, false);
    if (!b) return nullptr;
  }
  return MultiplyExpressions(a, b);
}

// A missing numerator counts as 1; a missing denominator leaves the numerator as it is.
ExprNode* MakeQuotient(std::optional<ExprNode*> numerator, std::optional<ExprNode*> denominator) {
  ExprNode* top = numerator ? *numerator : NewNumberNode(1.0);
  if (!denominator) return top;
  return DivideExpressions(top, *denominator);
}

// Simplifies the quotient. Only with the autoZee setting on, the base of a trailing factor raised
// to -1 is handed to ApplyAutoZee.
ExprNode* MakeSimplifiedQuotient(std::optional<ExprNode*> numerator,
                                 std::optional<ExprNode*> denominator) {
  ExprNode* result = EvaluateAndSimplify(MakeQuotient(numerator, denominator));
  if (!result || GetSettings().autoZee != kOn) return result;
  // The trailing factor raised to -1 (the denominator) gets an intermediate variable.
  ExprNode* lastFactor = result;
  ExprNode* beforeLast = nullptr;
  // Walks the top-level factors, each with its exponent, and stops at the first one not followed
  // by a times; beforeLast is the times in front of it.
  for (ExprNode* p = result; p;) {
    ExprNode* end = FindFactorEnd(p, true);
    if (!end->next || end->next->kind != kNodeTimes) {
      lastFactor = p;
      break;
    }
    beforeLast = end->next;
    p = end->next->next;
  }
  // A lone factor, or a last factor whose numeric exponent is not -1, leaves the result as
  // simplified.
  if (!beforeLast || GetNumericExponent(lastFactor) != -1.0) return result;
  // The base is cut from its power and stripped of outer parentheses for ApplyAutoZee. Its result
  // is parenthesized when compound and relinked before the same power node, so a * (b + c) ^ -1
  // keeps its shape around the new base.
  ExprNode* baseEnd = FindFactorEnd(lastFactor, false);
  ExprNode* power = baseEnd->next;
  baseEnd->next = nullptr;
  ExprNode* zee = ApplyAutoZee(StripOuterParentheses(lastFactor), 0);
  if (!zee) return nullptr;
  ExprRange factor = ParenthesizeIfCompound(zee, true);
  factor.last->next = power;
  beforeLast->next = factor.first;
  return result;
}

// Expands the product of two sums term by term and consumes both; an operand accepted by
// IsTrueExpression gives the other.
ExprNode* MultiplySumsExpanded(ExprNode* a, ExprNode* b) {
  if (!a || !b) return nullptr;
  if (IsTrueExpression(a)) return b;
  if (IsTrueExpression(b)) return a;
  // If any product fails, the arena returns to this mark, dropping every node made since.
  const uint64_t mark = GetNodeArenaMark();
  std::vector<ExprNode*> termsA, termsB;
  // Cuts each term off at its end, so every entry is a list of its own.
  auto split = [](ExprNode* list, std::vector<ExprNode*>& terms) {
    for (ExprNode* term = list; term;) {
      ExprNode* end = FindTermEnd(term);
      ExprNode* separator = end->next;
      end->next = nullptr;
      terms.push_back(term);
      term = separator ? separator->next : nullptr;
    }
  };
  split(WritableList(a), termsA);
  split(WritableList(b), termsB);
  ExprNode* sum = nullptr;
  ExprNode* sumLast = nullptr;
  const size_t m = termsA.size(), n = termsB.size();
  // Products come in order of i + j, with k running to m + n - 2: (a1 + a2)(b1 + b2) gives a1 b1,
  // a1 b2, a2 b1, a2 b2.
  for (size_t k = 0; k + 1 < m + n; ++k) {
    for (size_t i = 0; i < m; ++i) {
      if (k < i || k - i >= n) continue;
      // Both terms are copied because each one takes part in several products.
      ExprNode* product = MultiplyExpressions(CopyExpression(termsA[i], nullptr).first,
                                              CopyExpression(termsB[k - i], nullptr).first);
      if (!product) {
        SetNodeArenaMark(mark);
        return nullptr;
      }
      // Zero-valued products are left out; if all are, the result is a zero of the first term's
      // order.
      if (IsZeroValuedExpression(product)) continue;
      if (sum) {
        ExprNode* plus = NewOperatorNode(kNodePlus);
        sumLast->next = plus;
        plus->next = product;
      } else {
        sum = product;
      }
      sumLast = FindLastNode(product);
    }
  }
  if (!sum) sum = NewZeroOfOrder(termsA.empty() ? nullptr : termsA[0]);
  return CompactExpression(sum, mark);
}

// Scales a quantity list by a units factor; a null list or the zero sentinel comes back unchanged.
ExprNode* ScaleByUnitsFactor(ExprNode* list, double factor, bool perQuantity) {
  if (!list || IsZeroSentinel(list)) return list;
  // factor 0 with perQuantity gives each quantity Symbol its own factor instead of one factor for
  // the whole list.
  if (perQuantity && factor == 0.0) {
    for (ExprNode* p = list; p; p = p->next) {
      Symbol* s = GetNodeSymbol(p);
      // Only Symbols of a kind above kKindBoolean and up to kKindUnassignedScalar are scaled; a
      // Symbol without a factor prints message 462 and gives null.
      if (!s || s->kind > kKindUnassignedScalar || s->kind <= kKindBoolean) continue;
      double own = 1.0;
      if (!GetQuantityUnitsFactor(*s, &own)) {
        const std::string name = GetSymbolName(*s);
        PrintMessage("462", {name.c_str()});
        return nullptr;
      }
      if (own == 0.0 || own == 1.0) continue;
      // s becomes ( s * factor ).
      ExprNode* symbolNode = CopyExprNode(p);
      ExprNode* times = NewOperatorNode(kNodeTimes);
      ExprNode* number = NewNumberNode(own);
      ExprNode* close = NewOperatorNode(kNodeClose);
      symbolNode->next = times;
      times->next = number;
      number->next = close;
      close->next = p->next;
      // The Symbol's own node becomes the open parenthesis, so the node before it still links into
      // the group; moving p to the close resumes the walk after the group.
      p->kind = kNodeOpen;
      LinkParens(p, close);
      p->next = symbolNode;
      p = close;
    }
    return list;
  }
  if (factor == 0.0 || factor == 1.0) return list;
  // A lone 1 or -1 takes the factor into its value, so -1 with factor 1000 gives -1000; anything
  // else becomes (list) * factor.
  if (IsNumberExpression(list) && (list->Number() == 1.0 || list->Number() == -1.0)) {
    list->value.number *= factor;
    return list;
  }
  ExprRange whole = ParenthesizeIfCompound(list, true);
  ExprNode* times = NewOperatorNode(kNodeTimes);
  whole.last->next = times;
  times->next = NewNumberNode(factor);
  return whole.first;
}

// Evaluates text as a scalar, then applies units. With unitsText empty, *factor is 0 and each
// quantity uses its own factor; otherwise the whole value is scaled by the factor of unitsText,
// which is reported through factor when given.
ExprNode* EvaluateQuantityWithUnitsFactor(std::string_view text, std::string_view unitsText, double* factor) {
  // Copied so EvaluateScalarText gets text ended by a null character.
  const std::string scalarText(text);
  ExprNode* value = EvaluateScalarText(scalarText.c_str());
  if (!value) return nullptr;
  if (unitsText.empty()) {
    if (factor) *factor = 0.0;
    return ScaleByUnitsFactor(value, 0.0, true);
  }
  double f = 1.0;
  // Units text without a factor gives null and leaves *factor untouched.
  if (!GetUnitsTextFactor(unitsText, &f)) return nullptr;
  if (factor) *factor = f;
  return ScaleByUnitsFactor(value, f, false);
}
