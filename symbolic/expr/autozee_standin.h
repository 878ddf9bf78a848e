#pragma once
// Stand-in until AutoZee lands: the hook that keeps long results short through
// intermediate z variables. zeeHint: 0 none, 'D' velocity level, 'I' acceleration level.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// Consumes the list; the stand-in simplifies it and makes no z variables.
ExprNode* ApplyAutoZee(ExprNode* list, char zeeHint);
// The same with a Symbol that must stay explicit.
ExprNode* ApplyAutoZeeKeeping(ExprNode* list, char zeeHint, const Symbol* keep);
