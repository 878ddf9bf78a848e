// Stand-in until the expression scanner lands: numbers, names of existing symbols, pi, and
// the operators ( ) + - * / ^ in the forms the syntax check admits. Vectors, dyadics and
// triadics are substituted by their values; anything else is reported as not readable yet.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Links the chain first..last after the current tail; an empty list takes first as its head.
void Append(ExprRange& list, ExprNode* first, ExprNode* last) {
  if (!list.first) {
    list.first = first;
  } else {
    list.last->next = first;
  }
  list.last = last;
}

void AppendNode(ExprRange& list, ExprNode* node) { Append(list, node, node); }

// Prints the not-readable error quoting the text; callers discard its value with the comma
// operator and return null.
int NotReadable(const char* text) {
  const std::string message = std::string("\\nError: Unable to read  ") + text + "  (not available yet).\\n";
  return PrintLiteralMessage(message.c_str());
}

}  // namespace

// Builds a flat node list from left to right, then runs the division conversion and kind
// normalisation on it; *expandOut is only ever set false here.
ExprNode* ParseExpression(char* text, char* kindOut, bool* expandOut) {
  if (expandOut) *expandOut = false;
  // Null or empty text gives null with no message.
  if (!text || !*text) return nullptr;
  ExprRange list;
  bool division = false;
  const char* p = text;
  while (*p) {
    const char c = *p;
    if (IsAsciiLetter(static_cast<unsigned char>(c))) {
      const char* start = p;
      while (IsIdentifierChar(static_cast<unsigned char>(*p))) ++p;
      const std::string name(start, p);
      // A name followed by '(', '[', '{' or '.' refuses the whole text.
      if (*p == '(' || *p == '[' || *p == '{' || *p == '.') return NotReadable(text), nullptr;
      // pi in any letter case becomes the number before any symbol lookup, so a symbol named pi is
      // never used.
      if (CompareNoCase(name.c_str(), "pi") == 0) {
        AppendNode(list, NewNumberNode(3.141592653589793));
        continue;
      }
      Symbol* symbol = FindSymbol(name.c_str(), false, true);
      // Unknown names and matrix symbols are refused by name.
      if (!symbol || symbol->kind == kKindMatrix) return NotReadable(name.c_str()), nullptr;
      const ExprNode* value = GetSymbolValue(*symbol);
      // A symbol whose kind char lies above 'N' up to '[' is replaced by a parenthesised copy of
      // its value; one without a value is refused, and an empty copy becomes 0.
      if (symbol->kind > 'N' && symbol->kind <= '[' ) {
        if (!value) return NotReadable(name.c_str()), nullptr;
        ExprRange copy = CopyExpression(value, nullptr);
        ExprRange group = WrapInParentheses(copy.first, copy.last);
        if (group.first) {
          Append(list, group.first, group.last);
        } else {
          AppendNode(list, NewNumberNode(0));
        }
        continue;
      }
      // Any other symbol stays in the list as a reference to itself.
      AppendNode(list, NewSymbolNode(symbol));
      continue;
    }
    // strtod reads the whole number, exponent included, and scanning resumes after it; text it
    // cannot read, such as a lone '.', is refused.
    if ((c >= '0' && c <= '9') || c == '.') {
      char* end = nullptr;
      const double number = std::strtod(p, &end);
      if (end == p) return NotReadable(text), nullptr;
      AppendNode(list, NewNumberNode(number));
      p = end;
      continue;
    }
    switch (c) {
      case '(': AppendNode(list, NewOperatorNode(kNodeOpen)); break;
      case ')': AppendNode(list, NewOperatorNode(kNodeClose)); break;
      case '+': AppendNode(list, NewOperatorNode(kNodePlus)); break;
      case '*': AppendNode(list, NewOperatorNode(kNodeTimes)); break;
      case '^': AppendNode(list, NewOperatorNode(kNodePower)); break;
      case '/':
        AppendNode(list, NewOperatorNode(kNodeDivide));
        division = true;
        break;
      // Minus becomes a multiplication by -1, with a plus before it unless it starts the text or
      // follows '('; for example a-b becomes a + -1 * b, and (-b) becomes ( -1 * b ).
      case '-':
        if (list.last && list.last->kind != kNodeOpen) AppendNode(list, NewOperatorNode(kNodePlus));
        AppendNode(list, NewNumberNode(-1));
        AppendNode(list, NewOperatorNode(kNodeTimes));
        break;
      default:
        return NotReadable(text), nullptr;
    }
    ++p;
  }
  // The division pass runs only when a '/' was seen, and its failure gives null.
  if (division && !ConvertDivisionToPowers(list.first)) return nullptr;
  char kind = GetExpressionType(list.first);
  ExprNode* result = NormalizeResultByKind(list.first, &kind, false);
  if (kindOut) *kindOut = kind;
  return result;
}

// Accepts any kind when expected is 0; each listed letter accepts a range or a pair of kind chars
// (for example 'Z' accepts 'Y' and 'Z'), and any other letter needs an exact match.
bool CheckExpressionKind(char kind, char expected) {
  switch (expected) {
    case 0: return true;
    case 'M': return kind <= 'M';
    case 'N': case 'X': return kind >= 'N' && kind <= 'X';
    case 'Z': return kind == 'Y' || kind == 'Z';
    case '\\': return kind >= 'N' && kind <= '\\';
    case ']': return kind <= ']';
    case '_': return kind == '^' || kind == 'Y' || kind == 'Z';
    case '`': return (kind >= 'N' && kind <= '\\') || kind == '^';
    default: return kind == expected;
  }
}

// Parses the text, simplifies it when asked, and refuses a result of the wrong kind; the
// quiet-message setting is restored on every path.
ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut, char expectedKind,
                                 ReportMode reportMode) {
  const uint64_t mark = GetNodeArenaMark();
  const uint8_t quiet = GetMessageState().quietMessages;
  // Silent mode quiets both the parse messages and the kind error.
  if (reportMode == ReportMode::kSilent) GetMessageState().quietMessages = 1;
  std::vector<char> copy;
  // With copyFirst the parse runs on a private copy, leaving the caller's text unchanged.
  if (copyFirst && text) {
    copy.assign(text, text + std::strlen(text) + 1);
    text = copy.data();
  }
  char kind = 0;
  bool expand = false;
  ExprNode* result = ParseExpression(text, &kind, &expand);
  if (result && simplify) result = SimplifyByKind(result, kind);
  if (result && !CheckExpressionKind(kind, expectedKind)) {
    if (reportMode != ReportMode::kSilent) PrintLiteralMessage("\\nError: The expression is not of the kind needed here.\\n");
    result = nullptr;
  }
  GetMessageState().quietMessages = quiet;
  // kindOut reads 0 whenever the result is null.
  if (kindOut) *kindOut = result ? kind : 0;
  // The arena mark taken before parsing goes to CompactExpression with the result, even when the
  // result is null.
  return CompactExpression(result, mark);
}
