#include "interpreter/dispatch/execute_statement.h"

#include <cstring>
#include <string>

#include "interpreter/assignment/assign.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/code_family.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/dispatch/keyword_commands.h"
#include "codegen/code_command.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

constexpr uint8_t kNotMine = 255;

bool IsNameChar(char c) { return IsLetterOrDigit(static_cast<unsigned char>(c)) || c == '_'; }

// The end of a name that begins the text (letters first, then letters, digits and '_'), or
// null when the text does not begin with a letter.
char* SkipName(char* text) {
  if (!IsAsciiLetter(static_cast<unsigned char>(*text))) return nullptr;
  char* p = text;
  while (IsNameChar(*p)) ++p;
  return p;
}

// The ')' matching the '(' at open (quoted texts skipped), when it is the last character.
char* FindFinalCloseParen(char* open) {
  int depth = 0;
  for (char* p = open; *p; ++p) {
    if (*p == '"') {
      char* close = std::strchr(p + 1, '"');
      if (!close) return nullptr;
      p = close;
      continue;
    }
    if (*p == '(') ++depth;
    if (*p == ')' && --depth == 0) return p[1] == '\0' ? p : nullptr;
  }
  return nullptr;
}

// Step 2: a keyword and its arguments after a blank.
uint8_t RouteBlankSeparatedCommand(char* statement) {
  char* blank = std::strchr(statement, ' ');
  if (!blank) return kNotMine;
  if (blank - statement == 3 && CompareNoCaseN(statement, kOde, 3) == 0 && blank[1] == '(') {
    std::memmove(blank, blank + 1, std::strlen(blank + 1) + 1);
    return CodeCommand(statement);
  }
  *blank = '\0';
  const uint8_t r = RouteKeywordArgumentsCommand(statement, blank + 1, nullptr);
  *blank = ' ';
  return r;
}

// Step 4: keyword(arguments) as a whole.
uint8_t RouteParenthesisedCommand(char* statement) {
  char* open = SkipName(statement);
  if (!open || *open != '(') return kNotMine;
  char* close = FindFinalCloseParen(open);
  if (!close) return kNotMine;
  *open = '\0';
  uint8_t r;
  if (close == open + 1) {
    r = ExecuteNoArgumentCommand(statement);
  } else {
    *close = '\0';
    r = RouteKeywordArgumentsCommand(statement, open + 1, close);
    *close = ')';
  }
  *open = '(';
  return r;
}

// Step 7.1: the whole statement names a symbol that holds a value: its assignment is shown.
uint8_t DisplayExistingSymbol(const char* statement) {
  size_t length = 0;
  const char form = ClassifyIdentifier(statement, 0, &length);
  if (form == 0 || form == '^') return kNotMine;
  Symbol* symbol = nullptr;
  {
    // Looked up quietly: an older spelling (integStep, absErr) is noted by the lookup that
    // claims the statement, here or in the evaluation that follows, not by both.
    const QuietMessagesScope quiet;
    symbol = FindSymbol(statement, false, false);
  }
  if (!symbol || symbol->kind == kKindMatrix || !SymbolHasValue(*symbol)) return kNotMine;
  symbol = FindSymbol(statement, false, false);
  const std::string own = GetSymbolName(*symbol);
  const char* shown = CompareNames(statement, own.c_str()) == 0 ? own.c_str() : statement;
  GetScreenSyntaxWriter().WriteAssignment(shown, symbol->value.expr, nullptr);
  return 254;
}

// Step 7.2: name(arguments): the Code family, the function-style statements, the simplify
// statements, and the older rewrites and macro files.
uint8_t RouteNameWithArguments(char* statement) {
  char* open = SkipName(statement);
  if (!open || *open != '(' || !FindFinalCloseParen(open)) return kNotMine;
  if (IsCodeFamilyCall(statement)) return CodeCommand(statement);
  *open = '\0';
  uint8_t r = ExecuteStatementCommand(statement, open + 1);
  if (r == kNotMine) r = ExecuteSimplifyStatement(statement, open + 1);
  if (r == kNotMine) r = ExecuteMacroCommand(statement, open + 1);
  *open = '(';
  return r;
}

// Step 7.3: object.method(arguments).
uint8_t RouteObjectMethodStatement(char* statement) {
  char* dot = SkipName(statement);
  if (!dot || *dot != '.') return kNotMine;
  char* open = SkipName(dot + 1);
  if (!open || *open != '(') return kNotMine;
  char* close = FindFinalCloseParen(open);
  if (!close) return kNotMine;
  *dot = '\0';
  *open = '\0';
  *close = '\0';
  const uint8_t r = ExecuteObjectStatement(statement, dot + 1, open + 1);
  *dot = '.';
  *open = '(';
  *close = ')';
  return r;
}

// Step 8: the statement is an expression to evaluate and show.
uint8_t EvaluateStatementExpression(char* statement) {
  const uint32_t changes = GetLoopState().workspaceChangeCounter;
  if (!EvaluateAndAssign(nullptr, statement, 0)) return 0;
  return GetLoopState().workspaceChangeCounter != changes ? 1 : 254;
}

}  // namespace

uint8_t ExecuteEchoStatement(char* statement) {
  char* text = statement + std::strlen("Echo(");
  char* last = std::strrchr(text, ')');
  std::string echoed = last ? std::string(text, last) : std::string(text);
  PrintLiteralMessage(echoed.c_str());
  PutConsoleText("\n");
  // Echo stores nothing: at the console it gives its number back so that the next command
  // shows the same one; a file's echo is an ordinary command of the file.
  return GetLoopState().inputMode == InputMode::kConsole ? 254 : 1;
}

uint8_t ExecuteStatement(char* statement) {
  if (CompareNoCaseN(statement, "Echo(", 5) == 0) return ExecuteEchoStatement(statement);
  if (const uint8_t r = RouteBlankSeparatedCommand(statement); r != kNotMine) return r;
  if (const uint8_t r = ExecuteNoArgumentCommand(statement); r != kNotMine) return r;
  if (const uint8_t r = RouteParenthesisedCommand(statement); r != kNotMine) return r;

  CompressBlanks(statement, 1, true);
  // "ODE() /abs/run" and "ODE() ../up" arrive without their blank (the normaliser drops a
  // blank before '/' and '.'), but a file name after the Code family's list is still a name.
  if (IsCodeFamilyCall(statement)) return CodeCommand(statement);
  const int syntax = CheckCommandSyntax(statement);
  if (syntax == kSyntaxError) {
    if (CompareNoCaseN(statement, "if(", 3) == 0) PrintMessage("315");
    return PrintMessage("142", {statement});
  }
  if (syntax == kSyntaxAssignment) return Assign(statement) ? 1 : 0;

  if (IsAsciiLetter(static_cast<unsigned char>(statement[0]))) {
    if (const uint8_t r = DisplayExistingSymbol(statement); r != kNotMine) return r;
    if (const uint8_t r = RouteNameWithArguments(statement); r != kNotMine) return r;
    if (const uint8_t r = RouteObjectMethodStatement(statement); r != kNotMine) return r;
    if (RecogniseOde(statement)) return CodeCommand(statement);
    if (const uint8_t r = ExecuteStrayKeywordStatement(statement); r != kNotMine) return r;
  }
  return EvaluateStatementExpression(statement);
}
