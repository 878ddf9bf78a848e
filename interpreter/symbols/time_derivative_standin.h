#pragma once
// Stand-in until time differentiation lands: the derivative a derivative Symbol takes from
// its primitive's value.
#include "interpreter/symbols/symbol.h"

// The simplified time derivative of a copy of the expression (node arena); null when it
// cannot be formed. No message.
ExprNode* DifferentiateCopyWithRespectToTime(const ExprNode* expression);
