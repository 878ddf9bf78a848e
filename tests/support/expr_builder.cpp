/*
 * Builds and prints flat token lists of ExprNode for tests. BuildExpression splits a
 * space-separated string into tokens and appends one node per token through each node's next link,
 * in input order. Operators become their node kinds, names in kFunctionNames become function
 * codes, numeric tokens become number nodes, and every other token must name a symbol registered
 * in TestSymbols. DumpExpression walks such a list and writes each node back as space-separated
 * text.
 */
#include "expr_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "interpreter/memory/memory_pools.h"

namespace {

// A name's function code is kNodeFunctionFirst plus its index here; for example "abs" at index 15
// gets kNodeFunctionFirst + 15. The nullptr slots keep later names at their codes but match no
// token and print no name.
const char* const kFunctionNames[] = {
    "ceil",       "floor",         "int",           "round",    "sign",
    "sign0IsPositive1", "sign0IsNegative1", "signDerivative", "IsNegative", "IsNegativeOr0",
    "IsPositiveOr0", "IsPositive", nullptr,         nullptr,    "factorial",
    "abs",        "sin",           "cos",           "tan",      "exp",
    "asin",       "acos",          "atan",          "atan2",    "log",
    "log10",      "sinh",          "cosh",          "tanh"};

// Sets the link, referent and kind so the new node ends a list until it is linked further.
ExprNode* NewTestNode(uint8_t kind) {
  auto* node = AppendElement<ExprNode>(GetMemoryPools().exprNodeArena);
  node->next = nullptr;
  node->value.referent = nullptr;
  node->kind = kind;
  return node;
}

}  // namespace

// Registers the symbol under its name, so a repeated name replaces the earlier entry.
Symbol* TestSymbols::Make(char kind, const char* name) {
  Symbol* symbol = NewSymbol(kind, SaveString(name));
  symbols_[name] = symbol;
  return symbol;
}

void TestSymbols::Add(const char* name, Symbol* symbol) { symbols_[name] = symbol; }

Symbol* TestSymbols::Find(std::string_view name) const {
  auto it = symbols_.find(name);
  return it == symbols_.end() ? nullptr : it->second;
}

// Returns 0 for an unknown name, so the if-with-initializer in BuildExpression falls through to
// the number and symbol cases.
uint8_t FunctionCodeOfName(std::string_view name) {
  for (unsigned i = 0; i < sizeof kFunctionNames / sizeof kFunctionNames[0]; ++i) {
    if (kFunctionNames[i] && name == kFunctionNames[i]) return static_cast<uint8_t>(kNodeFunctionFirst + i);
  }
  return 0;
}

const char* FunctionNameOfCode(uint8_t code) {
  // Only codes that pass IsFunctionNodeKind index the table; an empty slot yields nullptr.
  if (!IsFunctionNodeKind(code)) return nullptr;
  return kFunctionNames[code - kNodeFunctionFirst];
}

// Tokens must be separated by spaces: "x*y" is one token, looked up as a symbol. "x * Nx> * L ^
// -1" gives seven nodes.
ExprNode* BuildExpression(std::string_view tokens, const TestSymbols& symbols) {
  ExprNode* first = nullptr;
  ExprNode* last = nullptr;
  size_t i = 0;
  while (i < tokens.size()) {
    while (i < tokens.size() && tokens[i] == ' ') ++i;
    if (i >= tokens.size()) break;
    size_t j = i;
    while (j < tokens.size() && tokens[j] != ' ') ++j;
    const std::string token(tokens.substr(i, j - i));
    i = j;
    ExprNode* node;
    if (token == "(") {
      node = NewTestNode(kNodeOpen);
    } else if (token == ")") {
      node = NewTestNode(kNodeClose);
    } else if (token == "+") {
      node = NewTestNode(kNodePlus);
    } else if (token == "*") {
      node = NewTestNode(kNodeTimes);
    } else if (token == "/") {
      node = NewTestNode(kNodeDivide);
    } else if (token == "^") {
      node = NewTestNode(kNodePower);
    } else if (uint8_t code = FunctionCodeOfName(token)) {
      node = NewTestNode(code);
    } else if ((token[0] >= '0' && token[0] <= '9') || token[0] == '.' ||
               (token[0] == '-' && token.size() > 1)) {
      node = NewTestNode(kNodeNumber);
      node->value.number = std::strtod(token.c_str(), nullptr);
    } else {
      Symbol* symbol = symbols.Find(token);
      if (!symbol) {
        ADD_FAILURE() << "no test symbol named " << token;
        // Stops at the first unknown name and returns nullptr, dropping the nodes built so far.
        return nullptr;
      }
      node = NewTestNode(static_cast<uint8_t>(symbol->kind));
      node->value.referent = symbol;
    }
    if (last) {
      last->next = node;
    } else {
      first = node;
    }
    last = node;
  }
  return first;
}

std::string DumpExpression(const ExprNode* first) {
  std::string out;
  for (const ExprNode* n = first; n; n = n->next) {
    if (!out.empty()) out += ' ';
    switch (n->kind) {
      case kNodeOpen: out += '('; break;
      case kNodeClose: out += ')'; break;
      case kNodePlus: out += '+'; break;
      case kNodeTimes: out += '*'; break;
      case kNodeDivide: out += '/'; break;
      case kNodePower: out += '^'; break;
      case kNodeNumber: {
        char text[40];
        // Fifteen significant digits, so a number may print shorter than it was written.
        std::snprintf(text, sizeof text, "%.15g", n->Number());
        out += text;
        break;
      }
      default:
        if (const char* name = FunctionNameOfCode(n->kind)) {
          out += name;
        } else if (IsSymbolNodeKind(n->kind) && n->value.referent && !IsObjectNodeKind(n->kind)) {
          const Symbol* symbol = n->GetSymbol();
          out += symbol->name ? symbol->name : "<unnamed>";
        } else {
          out += "<kind " + std::to_string(n->kind) + ">";
        }
    }
  }
  return out;
}
