/*
 * Answers questions about node lists and the Symbols their nodes refer to: number and boolean
 * values, zero vectors, matrix shapes and cells, complex constants, kind letters and symbol
 * dependencies. The value tests build on IsNumberNode and IsTrueNode, and the matrix tests read a
 * Symbol's rows, cols and cells. Range scans take an exclusive stop, where null means to the end
 * of the list, and skip a function's argument group through FindCloseParen. Only
 * EvaluateToConstantNumber builds anything: it copies a range, writes numeric values into the copy
 * and simplifies it.
 */
#include "symbolic/expr/expr_predicates.h"

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"

// A lone number node equal to 0, so -0 counts as well.
bool IsZeroExpression(const ExprNode* list) { return IsNumberExpression(list) && list->Number() == 0.0; }
bool IsZeroNumberNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() == 0.0; }
bool IsPlusOneNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() == 1.0; }
bool IsMinusOneNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() == -1.0; }
bool IsTwoNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() == 2.0; }
bool IsNegativeNumberNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() < 0.0; }
bool IsPositiveNumberNode(const ExprNode* node) { return IsNumberNode(node) && node->Number() > 0.0; }
bool IsWholeNumberNode(const ExprNode* node) {
  // NaN fails this test because it never equals itself; an infinite value passes, so
  // GetIntegerValueOfNode rejects it by range.
  return IsNumberNode(node) && node->Number() == std::trunc(node->Number());
}
bool GetIntegerValueOfNode(const ExprNode* node, int32_t* value) {
  if (!IsWholeNumberNode(node)) return false;
  const double v = node->Number();
  // The check comes before the cast because converting an out-of-range double to int32_t is
  // undefined; for example 3e9 returns false. value may be null when only the test is wanted.
  if (v < -2147483648.0 || v > 2147483647.0) return false;
  if (value) *value = static_cast<int32_t>(v);
  return true;
}
// A node that is not a number also gives 0.0, so callers cannot tell it apart from a zero node by
// this value.
double GetNumberNodeValue(const ExprNode* node) { return IsNumberNode(node) ? node->Number() : 0.0; }
double GetNegativeNumberValue(const ExprNode* node) {
  return IsNegativeNumberNode(node) ? node->Number() : 0.0;
}
bool IsTrueNode(const ExprNode* node) {
  // True and false are boolean nodes whose referent is the matching builtin Symbol.
  return node && node->kind == kKindBoolean && node->value.referent == GetTrueSymbol();
}
bool IsFalseNode(const ExprNode* node) {
  return node && node->kind == kKindBoolean && node->value.referent == GetFalseSymbol();
}
double GetNumberOrBooleanValue(const ExprNode* node) {
  if (IsNumberNode(node)) return node->Number();
  return IsTrueNode(node) ? 1.0 : 0.0;
}
bool IsTrueExpression(const ExprNode* list) { return IsTrueNode(list) && !list->next; }
bool IsZeroOrFalseNode(const ExprNode* node) { return IsZeroNumberNode(node) || IsFalseNode(node); }
bool IsZeroOrFalseExpression(const ExprNode* list) { return IsZeroOrFalseNode(list) && !list->next; }
bool IsZeroVectorExpression(const ExprNode* list) {
  return list && !list->next && list->kind == kKindUnitVector &&
         list->value.referent == GetZeroVectorPointer();
}
bool IsUnitDyadicExpression(const ExprNode* list) {
  return list && !list->next && IsSymbolNodeKind(list->kind) &&
         list->value.referent == GetUnitDyadicPointer();
}
// Reads the list as zero vector, times, zero vector and so on: "0> * 0>" gives 2, and "0> * x"
// gives 0 because of the second factor. An empty list also gives 0.
int CountZeroVectorProduct(const ExprNode* list) {
  int n = 0;
  for (const ExprNode* p = list; p; p = p->next) {
    if (p->kind != kKindUnitVector || p->value.referent != GetZeroVectorPointer()) return 0;
    ++n;
    if (!p->next) break;
    if (p->next->kind != kNodeTimes) return 0;
    p = p->next;
  }
  return n;
}
bool IsZeroValuedExpression(const ExprNode* list) {
  return IsZeroOrFalseExpression(list) || CountZeroVectorProduct(list) > 0;
}
bool IsPredicateFunctionNode(const ExprNode* node) {
  // Relies on the predicate function kinds lying next to one another, from kFnIsNegative to
  // kFnIsPositive.
  return node && node->kind >= kFnIsNegative && node->kind <= kFnIsPositive;
}
void* GetNodeObject(const ExprNode* node) {
  return node && IsObjectNodeKind(node->kind) ? node->value.referent : nullptr;
}
Symbol* GetMatrixSymbolOfNode(const ExprNode* node) {
  return node && node->kind == kNodeMatrix ? node->GetSymbol() : nullptr;
}
bool IsEmptyMatrixMarkerNode(const ExprNode* node) {
  return node && IsSymbolNodeKind(node->kind) && node->value.referent == GetEmptyMatrixSymbol();
}
bool IsRowOrColumnMatrix(const Symbol& m) { return m.rows == 1 || m.cols == 1; }
// The product is taken in 64 bits, so large row and column counts cannot overflow before the
// compare.
bool IsMultiCellMatrix(const Symbol& m) { return uint64_t{m.rows} * m.cols > 1; }
bool IsOneByOneZeroMatrix(const Symbol& m) {
  return m.rows == 1 && m.cols == 1 && m.value.cells && IsZeroExpression(m.value.cells[0]);
}
bool IsEmptyOrZeroMatrix(const Symbol& m) {
  // A matrix with no cells or a zero dimension counts as empty. A 1x1 matrix counts as zero when
  // its cell is null, the number 0, or a lone empty-matrix marker.
  if (m.rows == 0 || m.cols == 0 || !m.value.cells) return true;
  if (m.rows != 1 || m.cols != 1) return false;
  const ExprNode* cell = m.value.cells[0];
  return !cell || IsZeroExpression(cell) || (IsEmptyMatrixMarkerNode(cell) && !cell->next);
}
ExprNode* GetOneByOneMatrixElement(const ExprNode* node) {
  const Symbol* m = GetMatrixSymbolOfNode(node);
  if (!m || m->rows != 1 || m->cols != 1 || !m->value.cells) return nullptr;
  return m->value.cells[0];
}
ExprNode* GetSoleMatrixElementOfKind(const ExprNode* node, char wanted, bool notice) {
  ExprNode* cell = GetOneByOneMatrixElement(node);
  if (!cell) return nullptr;
  // wanted is compared with GetExpressionType of the cell, and 0 accepts any type.
  if (wanted && GetExpressionType(cell) != wanted) return nullptr;
  if (notice) {
    const std::string text = ExpressionToText(cell);
    PrintMessage("382", {text.c_str()});
  }
  return cell;
}
bool IsSpecifiedOrVariableSpeedKind(const Symbol& s) {
  return s.kind == kKindSpeedFromSpecified || s.kind == kKindSpeedFromVariable;
}

int GetComplexParts(const ExprNode* first, const ExprNode* last, double* re, double* im) {
  if (!first) return 0;
  const ExprNode* stop = last ? last->next : nullptr;
  // One group holding a constant.
  if (first->kind == kNodeOpen) {
    ExprNode* inside = FindMatchingParen(const_cast<ExprNode*>(first));
    // The group must close exactly where the range ends, otherwise the result is 0. The recursion
    // then reads what lies between the first node and inside.
    if (!inside || inside->next->next != stop || inside == first) return 0;
    return GetComplexParts(first->next, inside, re, im);
  }
  double a = 0.0, b = 0.0;
  int parts = 0;
  const ExprNode* p = first;
  // Optional real part: a number standing alone as the first term.
  if (p->kind == kNodeNumber && (p->next == stop || p->next->kind == kNodePlus)) {
    a = p->Number();
    parts |= 1;
    p = p->next;
    // A lone number such as "3" returns 1, with im set to 0.
    if (p == stop) {
      *re = a;
      *im = 0.0;
      return parts;
    }
    p = p->next;  // the plus
    // A trailing plus with nothing after it is not a constant.
    if (p == stop) return 0;
  }
  if (p->kind == kNodeNumber && p->next != stop && p->next->kind == kNodeTimes) {
    b = p->Number();
    p = p->next->next;
    if (p == stop) return 0;
  } else {
    // A bare "i" has coefficient 1. A form like "3 - i" falls through to this branch with p still
    // on 3, and then fails the unit test.
    b = 1.0;
  }
  // Trace of "3 + 2 * i": a is 3, p passes the plus, b is 2, and p lands on i at the stop, giving
  // 1|2 = 3. re and im are written only on success.
  if (!IsImaginaryUnitNode(p) || p->next != stop) return 0;
  *re = a;
  *im = b;
  return parts | 2;
}

bool GetImaginaryCoefficient(const ExprNode* first, const ExprNode* last, double* b) {
  double re = 0.0, im = 0.0;
  if (!first || first->kind == kNodeOpen) return false;
  // The result must be exactly 2, so "3 + 2 * i" (which gives 3) is rejected, and so is a group.
  if (GetComplexParts(first, last, &re, &im) != 2) return false;
  *b = im;
  return true;
}

bool IsComplexNumberExpression(const ExprNode* list) {
  double re, im;
  return list && list->kind != kNodeOpen && GetComplexParts(list, nullptr, &re, &im) != 0;
}

bool IsKnownRealRange(const ExprNode* first, const ExprNode* stop) {
  const bool complexOn = GetSettings().complex == kOn;
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    // An abs call is taken as real whatever it holds, so the loop jumps past its argument group.
    // If no closing paren is found, the range counts as real.
    if (p->kind == kFnAbs && p->next && p->next->kind == kNodeOpen) {
      p = FindCloseParen(const_cast<ExprNode*>(p->next));
      if (!p) return true;
      continue;
    }
    if (IsImaginaryUnitNode(p)) return false;
    // With complex off, only an imaginary unit makes the range unknown. With it on, any
    // non-boolean Symbol that has no sign attribute does too.
    if (complexOn) {
      const Symbol* s = GetNodeSymbol(p);
      if (s && s->kind != kKindBoolean && s->signAttribute == 0) return false;
    }
  }
  return true;
}

uint8_t GetHighestKindInRange(const ExprNode* first, const ExprNode* stop, bool byValueClass) {
  uint8_t highest = 0;
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    uint8_t k = GetNodeKindLetter(p, true);
    if (byValueClass) {
      const Symbol* s = GetNodeSymbol(p);
      // A nonzero value class replaces the kind letter; a zero class keeps the letter.
      if (s && s->valueClass) k = static_cast<uint8_t>(s->valueClass);
    }
    if (k > highest) highest = k;
  }
  return highest;
}

uint8_t GetHighestScalarKind(const ExprNode* list) {
  uint8_t highest = 0;
  for (const ExprNode* p = list; p; p = p->next) {
    const uint8_t k = GetNodeKindLetter(p, true);
    // Only letters from kNodeSymbolFirst to kKindUnassignedScalar count; the result is 0 when
    // there are none.
    if (k >= kNodeSymbolFirst && k <= kKindUnassignedScalar && k > highest) highest = k;
  }
  return highest;
}

bool CheckSymbolKindsUpTo(const ExprNode* list, uint8_t limit, const ExprNode* stop, bool report,
                          bool skipPredicates) {
  for (const ExprNode* p = list; p && p != stop; p = p->next) {
    // A predicate function and its argument group are stepped over whole. If the group never
    // closes, the loop stops and the result is true.
    if (skipPredicates && IsPredicateFunctionNode(p) && p->next && p->next->kind == kNodeOpen) {
      p = FindCloseParen(const_cast<ExprNode*>(p->next));
      if (!p) break;
      continue;
    }
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k >= kNodeSymbolFirst && k <= kKindUnassignedScalar && k > limit) {
      if (report) {
        const Symbol* s = GetNodeSymbol(p);
        // Message 479 gets the Symbol's name, or empty text when there is none.
        PrintMessage("479", {s && s->name ? s->name : ""});
      }
      return false;
    }
  }
  return true;
}

bool AreAllSymbolKindsAtMost(const ExprNode* list, uint8_t limit) {
  return CheckSymbolKindsUpTo(list, limit, nullptr, false, false);
}

namespace {

// Searches depth first through the stored values. visiting holds only the current chain, because
// each entry is popped on return. For example, with a = b + 1 and b = c, ValueDependsOn(a, c) is
// true through b. Matrices, Symbols with no value and zero-sentinel values add nothing.
bool ValueDependsOn(const Symbol* s, const Symbol* target, std::vector<const Symbol*>& visiting) {
  if (!s || s->kind == kKindMatrix || !s->value.expr || IsZeroSentinel(s->value.expr)) return false;
  for (const Symbol* v : visiting) {
    if (v == s) return false;  // a cycle answers nothing new
  }
  visiting.push_back(s);
  bool found = false;
  for (const ExprNode* p = s->value.expr; p && !found; p = p->next) {
    const Symbol* r = GetNodeSymbol(p);
    if (!r) continue;
    found = r == target || ValueDependsOn(r, target, visiting);
  }
  visiting.pop_back();
  return found;
}

}  // namespace

Symbol* FindSymbolOrDependentInRange(const ExprNode* first, const ExprNode* stop,
                                     const Symbol* symbol, bool followValues) {
  std::vector<const Symbol*> visiting;
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    Symbol* s = GetNodeSymbol(p);
    if (!s) continue;
    // The direct match is tested first. The Symbol returned is the one found in the range, not the
    // target.
    if (s == symbol || (followValues && ValueDependsOn(s, symbol, visiting))) return s;
  }
  return nullptr;
}

Symbol* FindSymbolInRangeOrMatrix(const ExprNode* first, const ExprNode* stop,
                                  const Symbol* symbol, bool followValues) {
  if (symbol && symbol->kind == kKindMatrix && symbol->value.cells) {
    const uint64_t cells = uint64_t{symbol->rows} * symbol->cols;
    for (uint64_t i = 0; i < cells; ++i) {
      // Only the first node of each cell is read, and a cell that does not start with a Symbol
      // reference is skipped.
      const Symbol* cellSymbol = GetNodeSymbol(symbol->value.cells[i]);
      if (!cellSymbol) continue;
      if (Symbol* s = FindSymbolOrDependentInRange(first, stop, cellSymbol, followValues)) return s;
    }
    return nullptr;
  }
  return FindSymbolOrDependentInRange(first, stop, symbol, followValues);
}

Symbol* FindSymbolOfKindInRange(const ExprNode* first, const ExprNode* stop, char kind) {
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    Symbol* s = GetNodeSymbol(p);
    if (s && s->kind == kind) return s;
  }
  return nullptr;
}

char GetExpressionType(const ExprNode* list) {
  for (const ExprNode* p = list; p; p = p->next) {
    // The first vector-kind or matrix node decides, and the scan stops there; "x * v" is a vector
    // once it reaches v.
    if (p->kind >= kKindUnitVector && p->kind <= kKindVector) return kTypeVector;
    if (p->kind == kNodeMatrix) return kTypeMatrix;
  }
  return kTypeScalar;
}

bool IsRealScalarExpression(const ExprNode* list) {
  if (GetExpressionType(list) != kTypeScalar) return false;
  // With complex off, any scalar counts as real without scanning the list.
  if (GetSettings().complex != kOn) return true;
  for (const ExprNode* p = list; p; p = p->next) {
    if (IsImaginaryUnitNode(p)) return false;
  }
  return true;
}

char GetKindForAssignedExpression(const ExprNode* list) {
  return GetKindForAssignedExpression(static_cast<char>(GetHighestKindInRange(list, nullptr, false)));
}

ExprNode* GetStartFactorInSoleTermAfterRealNumericalFollowedByTimes(ExprNode* list, bool report,
                                                                     double* number) {
  if (CountTopLevelTerms(list) != 1) {
    if (report) PrintMessage("549", {"GetStartFactorInSoleTermAfterRealNumericalFollowedByTimes()"});
    return nullptr;
  }
  // For "2 * x * y" the result is x with *number set to 2. For "x * y" the list itself is
  // returned, with 1.0.
  if (IsNumberTimesSomething(list)) {
    if (number) *number = list->Number();
    return list->next->next;
  }
  if (number) *number = 1.0;
  return list;
}

double EvaluateToConstantNumber(const ExprNode* list, const ExprNode* stop) {
  for (const ExprNode* p = list; p && p != stop; p = p->next) {
    const uint8_t k = GetNodeKindLetter(p, true);
    // Any node whose kind letter is above kKindAssignedNumeric rules out a constant before any
    // copy is made.
    if (k > kKindAssignedNumeric) return kNotANumberMarker;
  }
  // The substitution below writes into this copy, so the caller's nodes keep their Symbol
  // references.
  ExprRange copy = CopyExpression(list, stop);
  for (ExprNode* p = copy.first; p; p = p->next) {
    const Symbol* s = GetNodeSymbol(p);
    if (!s || s->kind == kKindImaginary || s->kind == kKindBoolean) continue;
    const double v = s->numericValue;
    // Symbols that hold one of these marker values stay as references, so the simplified result is
    // then not a lone number.
    if (v == kNoValueMarker || v == kNotANumberMarker || v == kEvaluationInProgressMarker ||
        v == -kEvaluationInProgressMarker || v == kNoInputValueMarker) {
      continue;
    }
    p->kind = kNodeNumber;
    p->value.number = v;
  }
  // Simplification runs under a QuietMessagesScope. A result that does not reduce to one number
  // gives kNotANumberMarker.
  QuietMessagesScope quiet;
  ExprNode* result = SimplifyExpression(copy.first);
  return IsNumberExpression(result) ? result->Number() : kNotANumberMarker;
}
