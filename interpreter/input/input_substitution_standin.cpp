// Stand-in until the substitution of Input values lands.
#include "interpreter/input/input_substitution_standin.h"

#include "interpreter/messages/print_message.h"

// Walks the node list by next links. At the first symbol-kind node it prints a note and returns
// null; a list with no such node, or a null one, is returned unchanged. The mode is ignored.
ExprNode* SubstituteInputValues(ExprNode* expression, int) {
  for (const ExprNode* n = expression; n; n = n->next) {
    if (n->kind >= kNodeSymbolFirst && n->kind <= kNodeSymbolLast) {
      PrintLiteralMessage("\nNote: Input values cannot be substituted into expressions yet.\n");
      return nullptr;
    }
  }
  return expression;
}
