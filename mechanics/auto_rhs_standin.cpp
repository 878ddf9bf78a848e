// Stand-in for AutoRhs.
#include "mechanics/auto_rhs_standin.h"

ExprNode* ApplyAutoRhs(ExprNode* value, int, char) { return value; }
