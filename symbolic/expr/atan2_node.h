#pragma once
// The two-argument arc tangent as a function node. Its one argument group holds both
// arguments: atan2(y, x) is atan2 ( y + S ( x ) ), S being the node kFnSecondArgument. The
// passes treat S(x) as an opaque factor of its own, so the group stays y plus S(x) through
// every rewrite that keeps values; the writers take it apart again.
#include "symbolic/expr_node.h"

// atan2 ( y + S ( x ) ), or atan2 ( S ( x ) ) for a zero y. Consumes both operands.
ExprNode* MakeAtan2Expression(ExprNode* y, ExprNode* x);
// The two arguments of the atan2 node whose argument group opens at open, as fresh copies
// (y the shared zero node when the group holds no other term). False when the group holds
// no second argument of that form.
bool SplitAtan2Arguments(const ExprNode* open, ExprNode** y, ExprNode** x);
