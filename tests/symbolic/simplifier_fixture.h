#pragma once
// A fresh session for each simplifier test, and text-in, text-out helpers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/expr_builder.h"
#include "symbolic/expr_node.h"

class SimplifierTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;
  // Builds the tokens, rewrites division and simplifies; the token text of the result, or
  // "(failed)".
  std::string Simplify(const char* tokens);
  ExprNode* Build(const char* tokens);
  // Simplify, and checks that simplifying the result once more changes nothing.
  std::string SimplifyTwice(const char* tokens);
  TestSymbols symbols;
};

// A random sum of 1 to mostTerms terms, each a product of 1 to 3 entries of the pool, in tokens.
std::string RandomSumOfPool(const std::vector<std::string>& pool, std::mt19937& random, int mostTerms);
