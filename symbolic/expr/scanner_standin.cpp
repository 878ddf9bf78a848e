// Stand-in until the expression scanner lands.
#include "symbolic/expr/scanner_standin.h"

#include "interpreter/messages/print_message.h"

ExprNode* EvaluateScalarText(std::string_view) {
  PrintLiteralMessage("\nNote: expressions cannot be read from text yet.\n");
  return nullptr;
}
