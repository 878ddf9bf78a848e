#pragma once
// A fresh workspace with a few declared names, and text-in, tokens-out helpers for the
// scanner tests.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/fake_objects.h"
#include "support/message_log.h"
#include "symbolic/expr_node.h"

class ScannerTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;
  // ParseExpression on a writable copy: the tokens, or "(failed)"; kind receives the kind.
  std::string Scan(const char* text, char* kind = nullptr);
  // EvaluateExpressionText (copy, simplify, full reports): the tokens or "(failed)".
  std::string Evaluate(const char* text, char expected = 0, char* kind = nullptr);
  // A persistent value for a declared vector, dyadic or matrix name (freed in TearDown).
  void AssignValue(const char* name, char kind, const char* valueText);

 protected:
  // Frame N with the unit vectors nx>, ny>, nz> (named so for the token texts).
  FakeObjects objects_;
};
