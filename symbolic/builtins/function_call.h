#pragma once
// Built-in function calls inside expressions: Dt(x), GetMagnitude(v>), Evaluate(...), ...
#include "symbolic/expr_node.h"

// Evaluates the call of the built-in function `name` whose argument text starts after the
// "(" and runs to the matching ")". The argument text is cut in place (it must be
// writable). Returns the result as one factor, or null after a numbered message.
ExprNode* EvaluateFunctionCall(const char* name, char* argumentText);
