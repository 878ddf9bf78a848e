/*
 * Builds an expression from spaced token text with two test symbols, then checks that dumping it
 * gives back exactly that text.
 */
#include <gtest/gtest.h>

#include "support/expr_builder.h"
#include "support/test_session.h"

TEST(ExprBuilder, RoundTripsTokens) {
  ResetMemoryForTest();
  TestSymbols symbols;
  symbols.Make('@', "x");
  symbols.Make('4', "k");
  const char* text = "k * sin ( x ) ^ 2 + -1 * x ^ -0.5";
  EXPECT_EQ(DumpExpression(BuildExpression(text, symbols)), text);
  ResetMemoryForTest();
}
