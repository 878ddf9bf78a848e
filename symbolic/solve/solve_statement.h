#pragma once
// The Solve words as built-in functions and as statements.
#include <cstdint>

#include "symbolic/expr_node.h"

// False when the name is no Solve word. Otherwise true, with *result the solutions (or the
// unknown list of an assigning statement) as a matrix node, or null after a message. As a
// statement SolveDt and SolveDtSetDt are Solve words too; in function form they are not.
// arguments is the NUL-separated list of count items (cut in place).
bool ParseSolveCommandName(const char* name, char* arguments, unsigned count, bool statement, ExprNode** result);

// A Solve-family statement: name is the word, arguments the text after its '(' with the
// closing ')'. 1 when it produced a value, else 0 (255 for a word that is no Solve word).
uint8_t ExecuteSolveStatement(const char* name, char* arguments);
