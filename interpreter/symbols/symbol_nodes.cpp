/*
 * Makes one-node expressions: symbol references in the command's node arena or in persistent
 * memory, and numbers in the node arena. GetSingleReferencedSymbol is the matching test on a lone
 * node.
 */
#include "interpreter/symbols/symbol_nodes.h"

#include "interpreter/memory/memory_pools.h"

namespace {
ExprNode* InitNode(ExprNode* node, uint8_t kind) {
  node->next = nullptr;
  node->value.referent = nullptr;
  node->kind = kind;
  return node;
}
}  // namespace

// The node's kind byte is the Symbol's kind letter at creation, so it keeps that letter if the
// Symbol's kind changes later.
ExprNode* MakeSymbolReferenceNode(Symbol& symbol) {
  ExprNode* node = InitNode(AppendElement<ExprNode>(GetMemoryPools().exprNodeArena),
                            static_cast<uint8_t>(symbol.kind));
  node->value.referent = &symbol;
  return node;
}

ExprNode* MakeNumberNode(double number) {
  ExprNode* node = InitNode(AppendElement<ExprNode>(GetMemoryPools().exprNodeArena), kNodeNumber);
  node->value.number = number;
  return node;
}

ExprNode* MakePersistentSymbolReferenceNode(Symbol& symbol) {
  auto* node = static_cast<ExprNode*>(AllocatePersistentBytes(sizeof(ExprNode)));
  InitNode(node, static_cast<uint8_t>(symbol.kind));
  node->value.referent = &symbol;
  return node;
}

Symbol* GetSingleReferencedSymbol(const ExprNode* expression) {
  if (!expression || expression->next) return nullptr;
  const uint8_t k = expression->kind;
  if (k < kNodeSymbolFirst || k > kNodeSymbolLast) return nullptr;
  return expression->GetSymbol();
}
