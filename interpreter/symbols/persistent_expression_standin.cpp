// Stand-in until the expression engine provides persistent expression copies.
#include "interpreter/symbols/persistent_expression_standin.h"

#include "interpreter/memory/segmented_array.h"
#include "interpreter/symbols/zero_node_standin.h"

ExprNode* MakePersistentExpression(const ExprNode* expression) {
  if (!expression) return nullptr;
  // The shared zero node is never copied, so FreePersistentExpression can recognize it and skip
  // it.
  if (expression == GetZeroNode()) return GetZeroNode();
  uint64_t count = 0;
  // The nodes are counted first so that the whole copy fits in one block.
  for (const ExprNode* n = expression; n; n = n->next) ++count;
  auto* block = static_cast<ExprNode*>(AllocateMemory(count * sizeof(ExprNode), true));
  uint64_t i = 0;
  for (const ExprNode* n = expression; n; n = n->next, ++i) {
    block[i] = *n;
    // Each copy's link is pointed to the next copy inside the block, and the last one to null, so
    // the copy never points into the source.
    block[i].next = n->next ? &block[i + 1] : nullptr;
  }
  return block;
}

void FreePersistentExpression(ExprNode* expression) {
  if (expression && expression != GetZeroNode()) FreeMemory(expression);
}
