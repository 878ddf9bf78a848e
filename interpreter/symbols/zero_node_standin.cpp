// Stand-in until the expression engine provides the shared zero node.
#include "interpreter/symbols/zero_node_standin.h"

namespace {
ExprNode gZeroNode{nullptr, {0.0}, kNodeNumber};
}

ExprNode* GetZeroNode() {
  // Someone may have linked it into a list by mistake; it always stands alone.
  gZeroNode.next = nullptr;
  gZeroNode.value.number = 0.0;
  return &gZeroNode;
}
