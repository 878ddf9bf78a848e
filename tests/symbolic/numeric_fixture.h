#pragma once
// A fresh workspace for the numeric kernels: statements typed as at the prompt (declarations,
// assignments, Input values), expressions and matrices scanned from texts, and the messages
// logged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "interpreter/symbols/symbol.h"
#include "support/message_log.h"
#include "support/test_session.h"

class NumericTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One input line through the command loop's line executor (the per-command memory is
  // reset first); the result code.
  uint8_t Line(const char* text);
  // A scalar expression scanned and simplified (per command); fails the test on null.
  ExprNode* Expr(const char* text);
  // A matrix Symbol of the given shape with the scanned cells (per command).
  Symbol* Matrix(unsigned rows, unsigned cols, std::initializer_list<const char*> cells);
  // A column of references to the named Symbols (per command).
  Symbol* List(std::initializer_list<const char*> names);
  Symbol* Find(const char* name);
  // Stores a value text as the Symbol's value without the assignment's checks (so that
  // recursive definitions can be made).
  void SetValue(const char* name, const char* text);
  // The message numbers logged so far, joined by blanks.
  std::string Numbers() const;

  std::unique_ptr<ConsoleCapture> console;
  std::unique_ptr<MessageLog> log;
};
