#pragma once
// Stand-in until the console display writer lands: a plain infix text of a list, used where
// a message prints the expression it is about.
#include <string>

#include "symbolic/expr_node.h"

std::string ExpressionToText(const ExprNode* list);
// Writes the text to the console unless messages are suppressed.
void PrintExpression(const ExprNode* list);
