/*
 * Classifies expressions by kind and by how many unit vectors a term multiplies, and gathers small
 * shared operations on expressions and matrix Symbols. GetExpressionKind takes the kind from
 * GetExpressionType and, only for a vector, refines it through TermOrder, which walks one term,
 * skipping function arguments and exponents and recursing into groups up to kOrderDepthLimit. The
 * remaining helpers build nodes and matrices through the node constructors, scale values cell by
 * cell, find the parentheses of a name call and follow stored values to detect a dependency on a
 * Symbol.
 */
#include "symbolic/expr/expr_helpers.h"

#include <unordered_set>
#include <vector>

#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Groups nested deeper than this are not looked into for the order of a term.
constexpr int kOrderDepthLimit = 256;

// The unit dyadic lies in the vector kind range but counts as order 2; any node outside the listed
// kinds, such as an operator or a scalar, adds 0.
int UnitVectorOrderOfNode(const ExprNode* node) {
  if (node->kind >= kKindUnitVector && node->kind <= kKindVector) {
    return node->GetSymbol() == GetUnitDyadicPointer() ? 2 : 1;
  }
  if (node->kind == kKindInertiaDyadic || node->kind == kKindDyadic) return 2;
  if (node->kind == kKindTriadic) return 3;
  return 0;
}

// The number of unit vectors multiplied in the term that starts at first (a group counts
// with the order of its own first term).
int TermOrder(const ExprNode* first, int depth) {
  int order = 0;
  // The walk ends at a "+" or a ")", so inside a group only its first term is counted before the
  // caller jumps to that group's ")".
  for (const ExprNode* p = first; p && p->kind != kNodePlus && p->kind != kNodeClose; p = p->next) {
    if (IsFunctionNodeKind(p->kind)) {
      // A function of anything is a scalar: skip its argument group.
      const ExprNode* open = p->next;
      const ExprNode* close = open ? FindCloseParen(const_cast<ExprNode*>(open)) : nullptr;
      // A function token without a matching group ends the walk with the order counted so far.
      if (!close) break;
      p = close;
      continue;
    }
    if (p->kind == kNodePower) {
      // An exponent is scalar: skip it.
      const ExprNode* exponent = p->next;
      if (!exponent) break;
      // p becomes the exponent's last node, and the loop's p->next then moves past it.
      p = FindFactorEnd(const_cast<ExprNode*>(exponent), false);
      continue;
    }
    if (p->kind == kNodeOpen) {
      // Example: for a> * (b> * c> + d>), a> gives 1 and the group's first term b> * c> gives 2,
      // so the order is 3. Past the depth limit a group adds 0 but is still skipped.
      if (depth < kOrderDepthLimit) order += TermOrder(p->next, depth + 1);
      const ExprNode* close = FindCloseParen(const_cast<ExprNode*>(p));
      if (!close) break;
      p = close;
      continue;
    }
    order += UnitVectorOrderOfNode(p);
  }
  return order;
}

}  // namespace

// Null gives 0; every type other than a vector is returned as GetExpressionType gives it.
char GetExpressionKind(const ExprNode* list) {
  if (!list) return 0;
  const char type = GetExpressionType(list);
  if (type != kTypeVector) return type;
  const int order = TermOrder(list, 0);
  if (order >= 3) return kTypeTriadic;
  if (order == 2) return kTypeDyadic;
  return kTypeVector;
}

ExprNode* MakeZeroOfExpressionOrder(ExprNode* list, const Symbol* reference) {
  std::vector<ExprNode*> units;
  if (list && !IsZeroSentinel(list)) {
    const ExprNode* termEnd = FindTermEnd(list);
    // Only the first term is searched: the walk stops once it has passed termEnd.
    for (ExprNode* p = list; p; p = p->next) {
      if (p->kind >= kKindUnitVector && p->kind <= kKindVector) units.push_back(p);
      if (p == termEnd) break;
    }
  }
  size_t first = 0;
  // Example: with units a> and b>, a vector reference sets first to 1 and returns b> alone; the
  // unit dyadic sets it to 2, which leaves nothing, so the number 0 is returned.
  if (reference && reference->kind >= kKindUnitVector && reference->kind <= '\\') {
    first = reference == GetUnitDyadicPointer() ? 2 : 1;
  }
  // The number 0 is a fresh node and the list is left as it was.
  if (units.size() <= first) return NewNumberNode(0.0);
  // The unit vectors are relinked in place, joined by fresh times tokens.
  for (size_t i = first; i + 1 < units.size(); ++i) {
    ExprNode* times = NewOperatorNode(kNodeTimes);
    // The unit vectors' next fields are overwritten, so any other nodes of the term drop out of
    // the result.
    units[i]->next = times;
    times->next = units[i + 1];
  }
  // Cutting after the last unit vector keeps the rest of the original list out of the result.
  units.back()->next = nullptr;
  return units[first];
}

char CombineOperandKinds(char a, char b) {
  // The tests compare character codes, so each range covers every kind code between its bounds.
  // Example: 'X' with 'Y' passes none of them and gives 0.
  if (a <= 'M' && b <= 'M') return kTypeScalar;
  if (a >= 'N' && a <= 'X' && b >= 'N' && b <= 'X') return kTypeVector;
  if ((a == kTypeTriadic || a == kTypeMatrix) && a == b) return a;
  if ((a == 'Y' || a == 'Z') && (b == 'Y' || b == 'Z')) return kTypeDyadic;
  return 0;
}

const char* FindNameCallParentheses(const char* text, const char** open) {
  if (!text || !IsAsciiLetter(static_cast<unsigned char>(*text))) return nullptr;
  const char* p = text;
  while (IsLetterOrDigit(static_cast<unsigned char>(*p)) || *p == '_' || *p == '\'' || *p == '>') ++p;
  if (*p != '(') return nullptr;
  const char* close = FindClosingBracket(p, '(');
  // *open is written only when a matching ")" was found.
  if (close && open) *open = p;
  return close;
}

char* FindNameCallParentheses(char* text, char** open) {
  const char* o = nullptr;
  // The writable overload runs the const search and casts its results back.
  const char* close = FindNameCallParentheses(static_cast<const char*>(text), &o);
  if (close && open) *open = const_cast<char*>(o);
  return const_cast<char*>(close);
}

bool IsMemberObjectName(const char* text) {
  if (!text || !*text) return false;
  ObjectLookup& lookup = GetObjectLookup();
  if (lookup.FindPointOrParticle(text)) return true;
  const ObjectRef frame = lookup.FindBodyOrFrame(text);
  // A body-or-frame match counts only when it is a body.
  return frame && frame.kind == kNodeBody;
}

const char* GetDefaultSystemName() { return kSystem; }

ExprNode* NewMatrixReferenceNode(Symbol* matrix) {
  ExprNode* node = AllocateExprNode(kNodeMatrix);
  node->value.referent = matrix;
  return node;
}

Symbol* MakeOneByOneSymbolMatrix(Symbol& symbol) {
  Symbol* matrix = NewMatrix(1, 1);
  matrix->value.cells[0] = NewSymbolNode(&symbol);
  return matrix;
}

bool HaveSameMatrixShape(const Symbol& a, const Symbol& b) { return a.rows == b.rows && a.cols == b.cols; }

Symbol* NewColumnMatrix(uint32_t n) { return NewMatrix(n, 1); }

ExprNode* MakeSymbolListMatrixNode(const Symbol& list) {
  // An empty list is the empty matrix, as "[]" is: the 1 x 1 zero that stands for an empty
  // list inside the workspace is no entry of it.
  if (IsEmptyList(list)) return NewMatrixReferenceNode(NewMatrix(0, 0));
  return NewMatrixReferenceNode(CopyMatrix(list));
}

ExprNode* NewFunctionNode(uint8_t code) { return AllocateExprNode(code); }
ExprNode* NewPowerNode() { return NewOperatorNode(kNodePower); }
ExprNode* NewAbsoluteValueNode() { return AllocateExprNode(kFnAbs); }
ExprNode* NewMinusOneNode() { return NewNumberNode(-1.0); }
ExprNode* NewTruthNode(bool value) { return value ? NewTrueNode() : NewFalseNode(); }

ExprNode* SquareExpression(ExprNode* list) { return RaiseToNumericPower(list, 2.0, false); }
ExprNode* SquareRootExpression(ExprNode* list) { return RaiseToNumericPower(list, 0.5, false); }
ExprNode* MagnitudeFromDotProduct(ExprNode* dotProduct) { return RaiseToNumericPower(dotProduct, 0.5, false); }

ExprNode* FailWithMessage(const char* number, const char* a) {
  PrintMessage(number, {a});
  return nullptr;
}
ExprNode* FailWithMessage(const char* number, const char* a, const char* b) {
  PrintMessage(number, {a, b});
  return nullptr;
}
ExprNode* FailWithMessage(const char* number, const char* a, const char* b, const char* c) {
  PrintMessage(number, {a, b, c});
  return nullptr;
}

Symbol* GetStoredValueSymbol(const ExprNode* list) {
  // A list of more than one node, or one whose Symbol is a matrix, gives null.
  if (!list || list->next) return nullptr;
  Symbol* s = GetNodeSymbol(list);
  return s && s->kind != kKindMatrix ? s : nullptr;
}

ExprNode* MultiplyByNumberAndSimplify(ExprNode* value, double factor, char type) {
  // A factor of 1 returns the value itself, unsimplified.
  if (!value || factor == 1.0) return value;
  if (type == kTypeMatrix) {
    Symbol* source = GetMatrixSymbolOfNode(value);
    if (!source) return nullptr;
    Symbol* result = CopyMatrix(*source);
    if (!result) return nullptr;
    for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) {
      ExprNode* cell = result->value.cells[i];
      // Sentinel cells are skipped, since zero times any factor stays zero.
      if (!cell || IsZeroSentinel(cell)) continue;
      cell = MultiplyInfixExpressionByNumber(cell, factor);
      // Each cell is simplified by its own kind rather than by the type passed in; any cell that
      // fails makes the whole call return null.
      cell = cell ? SimplifyByKind(cell, GetExpressionKind(cell)) : nullptr;
      if (!cell) return nullptr;
      result->value.cells[i] = cell;
    }
    return NewMatrixReferenceNode(result);
  }
  ExprNode* scaled = MultiplyInfixExpressionByNumber(value, factor);
  return scaled ? SimplifyByKind(scaled, type) : nullptr;
}

bool ExpressionDependsOnSymbol(const ExprNode* expression, const Symbol& symbol) {
  std::vector<const ExprNode*> pending{expression};
  // The visited set stops cycles between Symbol values and repeated walks of a shared value; the
  // target is compared before this check, so it is found even when reached twice.
  std::unordered_set<const Symbol*> visited;
  while (!pending.empty()) {
    const ExprNode* list = pending.back();
    pending.pop_back();
    for (const ExprNode* n = list; n; n = n->next) {
      if (n->kind < kNodeSymbolFirst || n->kind > kNodeSymbolLast) continue;
      const Symbol* s = n->GetSymbol();
      if (!s) continue;
      if (s == &symbol) return true;
      if (!visited.insert(s).second) continue;
      if (s->kind == kKindMatrix) {
        // Every cell is pushed, null ones included; the inner loop's condition skips a null list.
        for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) pending.push_back(s->value.cells[i]);
      } else if (const ExprNode* v = GetSymbolValue(*s)) {
        pending.push_back(v);
      }
    }
  }
  return false;
}
