/*
 * Fixture for the numeric evaluation tests. SetUp resets session, symbol table, dynamic system,
 * simplifier, assignment and numeric evaluation state before creating a fresh console capture and
 * message log. TearDown releases those two and then frees stored symbol values. Between these,
 * tests run command lines as the console would, turn text into evaluated nodes, and build
 * matrices, variable lists and raw symbol values. The logged message numbers are gathered into one
 * string for comparison.
 */
#include "numeric_fixture.h"

#include <cstring>
#include <vector>

#include "support/workspace_release.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The scanner reads texts whose blanks the command reader has already removed.
std::string WithoutBlanks(const char* text) {
  // Removes only spaces; tabs and other blanks stay.
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p != ' ') out += *p;
  }
  return out;
}

}  // namespace

void NumericTest::SetUp() {
  ResetSessionForTest();
  ResetSymbolTable();
  InitializeDynamicSystem();
  ResetSimplifierState();
  ResetAssignmentState();
  ResetNumericEvaluationState();
  console = std::make_unique<ConsoleCapture>();
  log = std::make_unique<MessageLog>();
}

void NumericTest::TearDown() {
  log.reset();
  console.reset();
  FreeStoredSymbolValuesForTest();
  ResetSessionForTest();
}

uint8_t NumericTest::Line(const char* text) {
  ResetCommandScratch();
  // The copy keeps the terminator and gains 64 spare bytes, and the padded size is what the
  // normalizer is given as its limit.
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  buffer.resize(buffer.size() + 64);
  NormalizeCommandLine(buffer.data(), buffer.size());
  return ExecuteInputLine(buffer.data());
}

ExprNode* NumericTest::Expr(const char* text) {
  char kind = 0;
  ExprNode* e = EvaluateExpressionCopy(WithoutBlanks(text).c_str(), true, &kind, 'M', ReportMode::kFull);
  // A null result is recorded as a test failure but still returned, so callers must check it.
  EXPECT_NE(e, nullptr) << text;
  return e;
}

Symbol* NumericTest::Matrix(unsigned rows, unsigned cols, std::initializer_list<const char*> cells) {
  Symbol* m = NewMatrix(rows, cols);
  unsigned i = 0;
  // Texts fill cells in order. For example, {"1", "x", "x^2", "0"} in a 2 by 2 matrix gives 1, x
  // in the first row.
  for (const char* text : cells) m->value.cells[i++] = Expr(text);
  return m;
}

Symbol* NumericTest::List(std::initializer_list<const char*> names) {
  // A column with one row per name, each cell a reference to that symbol.
  Symbol* m = NewMatrix(static_cast<uint32_t>(names.size()), 1);
  unsigned i = 0;
  for (const char* name : names) {
    Symbol* s = Find(name);
    EXPECT_NE(s, nullptr) << name;
    m->value.cells[i++] = MakeSymbolReferenceNode(*s);
  }
  return m;
}

Symbol* NumericTest::Find(const char* name) { return FindSymbol(name, false, false); }

void NumericTest::SetValue(const char* name, const char* text) {
  std::string copy = WithoutBlanks(text);
  char kind = 0;
  ExprNode* value = ParseExpression(copy.data(), &kind, nullptr);
  ASSERT_NE(value, nullptr) << text;
  Symbol* s = Find(name);
  ASSERT_NE(s, nullptr) << name;
  // Any previous value is freed only if the symbol has one, then replaced by a persistent copy.
  if (GetSymbolValue(*s)) FreeExpression(s->value.expr);
  s->value.expr = MakePersistentExpression(value);
}

std::string NumericTest::Numbers() const {
  std::string numbers;
  for (const LoggedMessage& m : log->messages()) {
    // Numbers are joined by single spaces, for example "721 693". An empty log gives "".
    if (!numbers.empty()) numbers += ' ';
    numbers += m.number;
  }
  return numbers;
}
