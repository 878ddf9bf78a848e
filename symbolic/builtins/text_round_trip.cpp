// RoundDigits and the StringReplace family: the expression is written as text by the
// console display writer (with fewer digits, or with texts replaced), checked for syntax and
// scanned again; a matrix cell by cell.
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/named_arguments.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

struct TextRewrite {
  unsigned digits = 0;  // 0: the display's digits
  bool ask = false;     // the query forms confirm each replacement
  std::vector<const char*> oldTexts;
  std::vector<const char*> newTexts;
};

// One scalar written, checked and scanned again; null when the text fails.
ExprNode* RewriteScalar(ExprNode* value, const TextRewrite& rewrite) {
  const std::string written = GetScreenSyntaxWriter().EchoWithSubstitution(
      rewrite.ask, value, rewrite.oldTexts.data(), rewrite.newTexts.data(), rewrite.oldTexts.size(), rewrite.digits);
  if (CheckCommandSyntax(written.c_str()) == kSyntaxError) return nullptr;
  return ParseExpression(CopyStringToArena(written.c_str()), nullptr, nullptr);
}

std::string IndexText(uint64_t i) { return std::to_string(i + 1); }

ExprNode* RewriteThroughText(ExprNode* value, const char* name, const TextRewrite& rewrite) {
  Symbol* matrix = GetMatrixSymbolOfNode(value);
  if (!matrix) return RewriteScalar(value, rewrite);
  Symbol* result = CopyMatrix(*matrix);
  const bool oneLine = matrix->rows == 1 || matrix->cols == 1;
  for (uint64_t i = 0; i < CountMatrixCells(*result); ++i) {
    ExprNode* cell = result->value.cells[i];
    ExprNode* rewritten = cell ? RewriteScalar(cell, rewrite) : nullptr;
    if (cell && !rewritten) {
      if (oneLine) {
        PrintMessage("505", {name, IndexText(i).c_str()});
      } else {
        PrintMessage("506", {name, IndexText(i / result->cols).c_str(), IndexText(i % result->cols).c_str()});
      }
      return nullptr;
    }
    result->value.cells[i] = rewritten;
  }
  return NewMatrixReferenceNode(result);
}

}  // namespace

CallResult HandleRoundDigits(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return FailWith("179", call.name, "first");
  TextRewrite rewrite;
  rewrite.digits = ParseDigitsArgument(call.name, call.args[1]);
  if (!rewrite.digits) return Failed();
  return Done(RewriteThroughText(value, call.name, rewrite));
}

CallResult HandleStringReplace(BuiltinCall& call) {
  TextRewrite rewrite;
  rewrite.ask = call.keyword == kQueryReplaceString;
  if (rewrite.ask && call.count < 2) return FailWith("187", call.name);
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return FailWith("179", call.name, "first");
  for (unsigned i = 1; i < call.count; ++i) {
    char* item = call.args[i];
    char* equals = std::strchr(item, '=');
    if (!equals || equals == item || equals[1] == '\0') return RefuseWith("181", call.name);
    *equals = '\0';
    rewrite.oldTexts.push_back(item);
    rewrite.newTexts.push_back(equals + 1);
  }
  return Done(RewriteThroughText(value, call.name, rewrite));
}
