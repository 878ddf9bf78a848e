#pragma once
// A fresh symbol table for each test, and the messages a piece of code prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/test_session.h"

class SymbolTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryForTest();
    ResetSettingValues();
    GetMessageState().quietMessages = 0;
    ResetSymbolTable();
    InitializeDynamicSystem();
    SetObjectLookup(nullptr);
  }
  void TearDown() override {
    SetObjectLookup(nullptr);
    ResetSettingValues();
    ResetMemoryForTest();
  }
};

struct Printed {
  std::string text;                   // everything printed
  std::vector<std::string> messages;  // the numbers of the numbered messages, in order
  std::vector<std::vector<std::string>> arguments;  // the arguments of each, in the same order
  bool Has(const std::string& number) const;
  // The arguments of the first message with that number.
  std::vector<std::string> ArgumentsOf(const std::string& number) const;
};

// Runs the code with standard output captured.
Printed CapturePrinted(const std::function<void()>& code);
