#pragma once
// A fresh workspace (symbol table, settings, assignment state) for statement and assignment
// tests, with the console output caught and the numbered messages logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interpreter/fake_objects.h"
#include "interpreter/symbols/symbol.h"
#include "support/message_log.h"
#include "support/test_session.h"

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One input line through the command loop's line executor; the result code.
  uint8_t Line(const char* text);
  // One statement through the dispatcher.
  uint8_t Statement(const char* text);
  // The Symbol a name denotes, or null.
  Symbol* Find(const char* name);
  // The stored value of a name as the display writes it, or "(none)".
  std::string ValueOf(const char* name);
  // The message numbers logged so far, joined by blanks.
  std::string Numbers() const;

  std::unique_ptr<ConsoleCapture> console;
  std::unique_ptr<MessageLog> log;
  FakeObjects objects;  // frame N with basis vectors Nx>, Ny>, Nz>
};
