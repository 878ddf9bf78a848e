/*
 * Allocates every expression node from the exprNodeArena, fills its kind and value, and builds the
 * nodes for the built-in Symbols and a few fixed small expressions. The zero node is the one node
 * in static storage: code that writes into a list passes it through WritableList, which swaps the
 * sentinel for a fresh arena node, and RestoreZeroNodeSentinel puts the sentinel back to a lone 0
 * when it was altered.
 */
#include "symbolic/expr/expr_nodes.h"

#include "interpreter/memory/memory_pools.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {
// The zero sentinel is constant-initialised, so it exists before any code runs.
ExprNode gZeroNodeSentinel{nullptr, {0.0}, kNodeNumber};
}  // namespace

ExprNode* AllocateExprNode(uint8_t kind) {
  // Next and value are cleared here, so each constructor below only sets what it needs.
  auto* node = AppendElement<ExprNode>(GetMemoryPools().exprNodeArena);
  node->next = nullptr;
  node->value.referent = nullptr;
  node->kind = kind;
  return node;
}

ExprNode* NewExprNode(double value, uint8_t kind, void* referent) {
  ExprNode* node = AllocateExprNode(kind);
  // Only the number kind keeps the double; every other kind keeps the pointer and ignores the
  // double.
  if (kind == kNodeNumber) {
    node->value.number = value;
  } else {
    node->value.referent = referent;
  }
  return node;
}

ExprNode* NewNumberNode(double value) {
  ExprNode* node = AllocateExprNode(kNodeNumber);
  node->value.number = value;
  return node;
}

ExprNode* NewOperatorNode(uint8_t kind) { return AllocateExprNode(kind); }

ExprNode* NewSymbolNode(Symbol* symbol) {
  ExprNode* node = AllocateExprNode(static_cast<uint8_t>(symbol->kind));
  node->value.referent = symbol;
  return node;
}

ExprNode* NewObjectNode(void* object, uint8_t kind) { return NewExprNode(0.0, kind, object); }

ExprNode* NewZeroVectorNode() { return NewSymbolNode(GetZeroVectorPointer()); }
ExprNode* NewEmptyMatrixMarkerNode() { return NewSymbolNode(GetEmptyMatrixSymbol()); }
ExprNode* NewTrueNode() { return NewSymbolNode(GetTrueSymbol()); }
ExprNode* NewFalseNode() { return NewSymbolNode(GetFalseSymbol()); }
ExprNode* NewImaginaryUnitNode() { return NewSymbolNode(GetImaginaryUnitSymbol()); }
ExprNode* NewIndependentVariableNode() { return NewSymbolNode(GetIndependentVariableSymbol()); }
ExprNode* NewUnitDyadicNode() { return NewSymbolNode(GetUnitDyadicPointer()); }
ExprNode* NewSplitUnitDyadNode() { return NewSymbolNode(GetSplitUnitDyadPointer()); }

ExprNode* NewZeroDyadicExpression() {
  ExprNode* first = NewZeroVectorNode();
  first->next = NewOperatorNode(kNodeTimes);
  first->next->next = NewZeroVectorNode();
  return first;
}

ExprNode* NewZeroOneByOneMatrixNode() {
  Symbol* matrix = NewMatrix(1, 1);
  matrix->value.cells[0] = NewNumberNode(0.0);
  return NewSymbolNode(matrix);
}

ExprNode* GetZeroNode() { return &gZeroNodeSentinel; }

void RestoreZeroNodeSentinel() {
  ExprNode& zero = gZeroNodeSentinel;
  // The sentinel is rewritten only when its next, kind or number differs from a lone 0.
  if (zero.next || zero.kind != kNodeNumber || zero.value.number != 0.0) zero = ExprNode{nullptr, {0.0}, kNodeNumber};
}

ExprNode* WritableList(ExprNode* list) {
  // The test is by pointer: another node holding 0 is returned as it is.
  return list == &gZeroNodeSentinel ? NewNumberNode(0.0) : list;
}

ExprNode* FindLastNode(ExprNode* list) {
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

uint64_t CountNodes(const ExprNode* first, const ExprNode* stop, uint64_t limit) {
  uint64_t n = 0;
  // Counting stops at null, at stop or at limit; a stop not in the list counts to the end.
  for (const ExprNode* p = first; p && p != stop && n < limit; p = p->next) ++n;
  return n;
}
