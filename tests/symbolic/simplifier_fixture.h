#pragma once
// A fresh session for each simplifier test, and text-in, text-out helpers.
#include <gtest/gtest.h>

#include <string>

#include "support/expr_builder.h"
#include "symbolic/expr_node.h"

class SimplifierTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the tokens, rewrites division and simplifies; the token text of the result, or
  // "(failed)".
  std::string Simplify(const char* tokens);
  ExprNode* Build(const char* tokens);
  TestSymbols symbols;
};
