/*
 * Gives each test a fresh interpreter workspace and helpers that run text through it and read back
 * what it left. SetUp resets the session, symbol table, dynamic system, simplifier and assignment
 * state before making frame N, the console capture and the message log. TearDown drops the log and
 * console before freeing stored values and resetting the session. Line and Statement both clear
 * command scratch and normalise the text, then differ only in handing it to the line executor or
 * to the statement dispatcher.
 */
#include "workspace_fixture.h"

#include <cstring>
#include <vector>

#include "support/workspace_release.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

namespace {

}  // namespace

void WorkspaceTest::SetUp() {
  ResetSessionForTest();
  ResetSymbolTable();
  InitializeDynamicSystem();
  ResetSimplifierState();
  ResetAssignmentState();
  objects.Frame("N");
  console = std::make_unique<ConsoleCapture>();
  log = std::make_unique<MessageLog>();
}

void WorkspaceTest::TearDown() {
  log.reset();
  console.reset();
  FreeStoredSymbolValuesForTest();
  ResetSessionForTest();
}

namespace {

// The line as the command reader hands it on: normalised.
std::vector<char> NormalizedLine(const char* text) {
  // The copy keeps the terminating null.
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  // The 64 spare bytes are counted in the size NormalizeCommandLine gets, so it has room past the
  // text's end.
  buffer.resize(buffer.size() + 64);
  NormalizeCommandLine(buffer.data(), buffer.size());
  return buffer;
}

}  // namespace

uint8_t WorkspaceTest::Line(const char* text) {
  ResetCommandScratch();
  std::vector<char> buffer = NormalizedLine(text);
  return ExecuteInputLine(buffer.data());
}

uint8_t WorkspaceTest::Statement(const char* text) {
  ResetCommandScratch();
  std::vector<char> buffer = NormalizedLine(text);
  return ExecuteStatement(buffer.data());
}

Symbol* WorkspaceTest::Find(const char* name) { return FindSymbol(name, false, false); }

std::string WorkspaceTest::ValueOf(const char* name) {
  Symbol* s = Find(name);
  if (!s) return "(none)";
  // A matrix is written cell by cell as "[a, b]"; one with no cells gives "(none)", as a missing
  // name does.
  if (s->kind == kKindMatrix) {
    if (!s->value.cells) return "(none)";
    std::string text = "[";
    for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) {
      if (i) text += ", ";
      text += GetScreenSyntaxWriter().WriteExpressionToText(s->value.cells[i]);
    }
    return text + "]";
  }
  ExprNode* value = GetSymbolValue(*s);
  return value ? GetScreenSyntaxWriter().WriteExpressionToText(value) : "(none)";
}

std::string WorkspaceTest::Numbers() const {
  std::string numbers;
  for (const LoggedMessage& m : log->messages()) {
    // Messages 082 then 993 give "082 993", in logged order.
    if (!numbers.empty()) numbers += ' ';
    numbers += m.number;
  }
  return numbers;
}
