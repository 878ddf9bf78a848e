// Stand-in until the console display writer lands.
#include "symbolic/expr/expr_print_standin.h"

#include <cstdio>

#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol.h"

namespace {
// Indexed by a node kind minus kNodeFunctionFirst, so the order has to follow the function node
// kinds exactly; the two "?" entries fill kinds that have no name here.
const char* const kNames[] = {
    "ceil", "floor", "int", "round", "sign", "sign0IsPositive1", "sign0IsNegative1",
    "signDerivative", "IsNegative", "IsNegativeOr0", "IsPositiveOr0", "IsPositive", "?", "?",
    "factorial", "abs", "sin", "cos", "tan", "exp", "asin", "acos", "atan", "atan2", "log",
    "log10", "sinh", "cosh", "tanh"};
}  // namespace

// Builds the text in one pass over the next links, one token per node. Only plus gets spaces
// around it, and a group prints through its own "(" and ")" nodes.
std::string ExpressionToText(const ExprNode* list) {
  if (!list) return "(no result)";
  std::string out;
  for (const ExprNode* n = list; n; n = n->next) {
    switch (n->kind) {
      case kNodeOpen: out += '('; break;
      case kNodeClose: out += ')'; break;
      case kNodePlus: out += " + "; break;
      case kNodeTimes: out += '*'; break;
      case kNodeDivide: out += '/'; break;
      case kNodePower: out += '^'; break;
      case kNodeNumber: {
        char text[40];
        // %.15g keeps up to 15 significant digits; if formatting fails or the result would not fit
        // in the 40-byte buffer, the number adds nothing.
        const int length = std::snprintf(text, sizeof text, "%.15g", n->Number());
        if (length > 0 && length < static_cast<int>(sizeof text)) out += text;
        break;
      }
      default:
        if (IsFunctionNodeKind(n->kind)) {
          out += kNames[n->kind - kNodeFunctionFirst];
        } else if (IsSymbolNodeKind(n->kind) && !IsObjectNodeKind(n->kind) && n->value.referent &&
                   n->GetSymbol()->name) {
          out += n->GetSymbol()->name;
        } else {
          out += '?';
        }
    }
  }
  return out;
}

void PrintExpression(const ExprNode* list) {
  // Returns before any text is built, so quiet mode formats nothing.
  if (GetMessageState().quietMessages) return;
  PutConsoleText(ExpressionToText(list));
}
