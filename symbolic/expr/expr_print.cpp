/*
 * Turns an expression list into the console display's text and writes it to the console. Each
 * print call adds one to printRequests before it checks quietMessages, so suppressed prints are
 * still counted.
 */
#include "symbolic/expr/expr_print.h"

#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/display/screen_syntax_writer.h"

std::string ExpressionToText(const ExprNode* list) {
  // A null list becomes a fixed placeholder and is never passed to the writer.
  if (!list) return "(no result)";
  // Writing only reads the list; the writer's interface takes it unqualified.
  return GetScreenSyntaxWriter().WriteExpressionToText(const_cast<ExprNode*>(list));
}

void PrintExpression(const ExprNode* list) {
  ++GetMessageState().printRequests;
  if (GetMessageState().quietMessages) return;
  PutConsoleText(ExpressionToText(list));
}

void PrintExpressionLine(const ExprNode* list) {
  ++GetMessageState().printRequests;
  if (GetMessageState().quietMessages) return;
  PutConsoleText(ExpressionToText(list) + "\n");
}
