#pragma once
// Stand-in until time differentiation and assignment land: the two operations that define a
// derivative Symbol from its primitive's value.
#include "interpreter/symbols/symbol.h"

// The simplified time derivative of a copy of the expression (node arena); null when it
// cannot be formed. No message.
ExprNode* DifferentiateCopyWithRespectToTime(const ExprNode* expression);
// Confirms the overwrite of an existing value and stores a persistent copy of the value in
// the Symbol; null when refused.
ExprNode* ConfirmAndAssignSymbol(Symbol& symbol, ExprNode* value, int noticeType);
