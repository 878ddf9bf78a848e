#pragma once
// Stand-in for the substitution of Input values into expressions until it lands.
#include "symbolic/expr_node.h"

// The expression with every quantity replaced by its Input value: substitution mode 11 as
// typed, 10 converted into the unit system, 12 as typed where no conversion is needed. The
// stand-in handles expressions without quantities (returned as they are) and reports that
// it cannot substitute into any other (null).
ExprNode* SubstituteInputValues(ExprNode* expression, int substitutionMode);
