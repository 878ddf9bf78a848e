/*
 * Sets up and tears down a fresh session for each code-generation test and drives statements
 * through the input-line executor. SetUp resets the session and symbol state before creating the
 * folder, console capture and log. TearDown releases them in reverse order before freeing stored
 * values and resetting the session. ReadRow and SplitLines parse the files a run writes.
 */
#include "codegen/codegen_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "codegen/output/output_requests.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "symbolic/expr/simplifier.h"
#include "support/workspace_release.h"

void CodegenTest::SetUp() {
  ResetSessionForTest();
  ResetSymbolTable();
  InitializeDynamicSystem();
  // Unit vectors of rotating frames are differentiated through their angular velocities.
  ConnectFramesToDifferentiation();
  ResetSimplifierState();
  ResetAssignmentState();
  ResetOutputRequests();
  folder = std::make_unique<TemporaryWorkingFolder>();
  console = std::make_unique<ConsoleCapture>();
  log = std::make_unique<MessageLog>();
}

void CodegenTest::TearDown() {
  log.reset();
  console.reset();
  folder.reset();
  ResetOutputRequests();
  FreeStoredSymbolValuesForTest();
  ResetSessionForTest();
}

uint8_t CodegenTest::Line(const char* text) {
  ResetCommandScratch();
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  // Adds 64 spare bytes beyond the terminator, because NormalizeCommandLine is given the whole
  // buffer size as its bound.
  buffer.resize(buffer.size() + 64);
  NormalizeCommandLine(buffer.data(), buffer.size());
  return ExecuteInputLine(buffer.data());
}

Symbol* CodegenTest::Find(const char* name) { return FindSymbol(name, false, false); }

std::string CodegenTest::Numbers() const {
  std::string numbers;
  // Joins the logged message numbers with single spaces; an empty log gives an empty string.
  for (const LoggedMessage& m : log->messages()) {
    if (!numbers.empty()) numbers += ' ';
    numbers += m.number;
  }
  return numbers;
}

std::vector<double> ReadRow(const std::string& line) {
  std::vector<double> values;
  const char* p = line.c_str();
  char* end = nullptr;
  for (;;) {
    // Parsing stops at the first token strtod cannot read. For example, a header such as "% t w"
    // gives an empty vector and "0.1  0.2" gives {0.1, 0.2}.
    const double v = std::strtod(p, &end);
    if (end == p) break;
    values.push_back(v);
    p = end;
  }
  return values;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline adds no empty line for a final newline, so "a\nb\n" gives two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
