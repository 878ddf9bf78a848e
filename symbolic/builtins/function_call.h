#pragma once
// Built-in function calls inside expressions: Dt(x), GetMagnitude(v>), Evaluate(...), ...
#include "symbolic/expr_node.h"

// Evaluates the call of the built-in function `name` whose argument text starts after the
// "(" and runs to the matching ")". The argument text is cut in place (it must be
// writable). Returns the result as one factor, or null after a numbered message.
ExprNode* EvaluateFunctionCall(const char* name, char* argumentText);
// The same on arguments already cut (count NUL-terminated, writable texts).
ExprNode* EvaluateBuiltinFunction(const char* name, char** arguments, unsigned count);
// The last step of every call: a null result gives message 077 with the name; the shared
// zero node becomes a number node 0.
ExprNode* FinishCallResult(const char* name, ExprNode* result);
// The generalized speed and coordinate words alone (Set, Reset and Get forms, also for the
// System method evaluator): *handled is cleared, without a message, when the name is none
// of them.
ExprNode* EvaluateGeneralizedVariableFunction(const char* name, char** arguments, unsigned count, bool* handled);
