#pragma once
// Stand-in until the expression engine provides the shared zero node.
#include "symbolic/expr_node.h"

// The one shared node holding the number 0; recognised by identity, never freed.
ExprNode* GetZeroNode();
