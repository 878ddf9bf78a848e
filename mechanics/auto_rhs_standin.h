#pragma once
// Stand-in for AutoRhs until the speed constraints land: the value passes unchanged.
struct ExprNode;

// AutoRhs at a level with an AutoZee class; consumes the value, null after a message.
ExprNode* ApplyAutoRhs(ExprNode* value, int level, char zeeClass);
