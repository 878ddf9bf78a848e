#pragma once
// Stand-in until the expression engine provides persistent expression copies.
#include "symbolic/expr_node.h"

// A copy of the whole list in one heap block of its own (the head is the block). The shared
// zero node is returned as it is.
ExprNode* MakePersistentExpression(const ExprNode* expression);
// Frees a block made by MakePersistentExpression; the zero node and null are ignored.
void FreePersistentExpression(ExprNode* expression);
