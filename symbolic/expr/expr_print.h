#pragma once
// An expression as the console display spells it, for messages that show the expression
// they are about.
#include <string>

#include "symbolic/expr_node.h"

std::string ExpressionToText(const ExprNode* list);
// Writes the text to the console unless messages are suppressed.
void PrintExpression(const ExprNode* list);
// The same with a line end, for an expression shown above the message about it.
void PrintExpressionLine(const ExprNode* list);
