#pragma once
// Builds expressions directly from a token text, for unit tests that must not depend on
// the expression scanner, and writes node lists back as token texts.
//
// Tokens are separated by blanks: numbers ("2", "-1", "0.5"), "(", ")", "+", "*", "/", "^",
// function names by their writer spelling ("sin", "atan2", ...) and Symbol names, which
// must have been made with TestSymbols::Make. Example: "x + -1 * y ^ 2".
#include <map>
#include <string>
#include <string_view>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

class TestSymbols {
 public:
  // A pool Symbol of the given kind with a persistent copy of the name.
  Symbol* Make(char kind, const char* name);
  Symbol* Find(std::string_view name) const;
  // Makes an existing Symbol (a built-in one, say) known to the builder under a name.
  void Add(const char* name, Symbol* symbol);

 private:
  std::map<std::string, Symbol*, std::less<>> symbols_;
};

// Nodes come from the ExprNodeArena. A name without Symbol fails the test.
ExprNode* BuildExpression(std::string_view tokens, const TestSymbols& symbols);
// The token text of a list: the exact node sequence, for exact normal-form checks.
std::string DumpExpression(const ExprNode* first);
// The function code of a writer spelling, 0 when none.
uint8_t FunctionCodeOfName(std::string_view name);
const char* FunctionNameOfCode(uint8_t code);
