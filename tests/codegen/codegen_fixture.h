#pragma once
// A fresh workspace in a temporary working folder for the Code command tests: statements go
// through the dispatcher, console output is caught and numbered messages are logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interpreter/symbols/symbol.h"
#include "support/message_log.h"
#include "support/test_session.h"

class CodegenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One input line (statements split at ';') through the line executor; the result code.
  uint8_t Line(const char* text);
  Symbol* Find(const char* name);
  std::string Numbers() const;
  std::string Read(const std::string& file) const { return folder->Read(file); }
  bool Exists(const std::string& file) const { return folder->Exists(file); }

  std::unique_ptr<TemporaryWorkingFolder> folder;
  std::unique_ptr<ConsoleCapture> console;
  std::unique_ptr<MessageLog> log;
};

// The numbers of a data row of an output file.
std::vector<double> ReadRow(const std::string& line);
// The lines of a text.
std::vector<std::string> SplitLines(const std::string& text);
