// The simplifier driver: thresholds, the epsilon snap, the cheap early exit and the
// entries by kind.
#include <gtest/gtest.h>

#include "support/message_log.h"

#include <string>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/matrix/matrix_expression.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/expr/simplifier.h"

namespace {

using SimplifierDriverTest = SimplifierTest;

// A null list reads as "(failed)", the same text Simplify gives, so a failing entry compares as a
// string.
std::string Dump(const ExprNode* list) { return list ? DumpExpression(list) : "(failed)"; }

// x1 * x2 + x2 * x3 + ... with distinct variables, about 4 nodes a term.
std::string LongSum(SimplifierTest& t, int terms) {
  // Builds "2 * s0 + 2 * s1 + ..." rather than products of neighbours: each term is three nodes,
  // plus one "+" between terms, so terms give 4 * terms - 1 nodes; 330 terms give 1319.
  std::string text;
  for (int k = 0; k < terms; ++k) {
    const std::string name = "s" + std::to_string(k);
    // Each name is made a variable before the text is built, so the builder can resolve it.
    t.symbols.Make(kKindVariable, name.c_str());
    if (k) text += " + ";
    text += "2 * " + name;
  }
  return text;
}

TEST_F(SimplifierDriverTest, LargeExpressionsSwitchIntermediateVariablesOnOnce) {
  MessageLog log;
  const std::string text = LongSum(*this, 330);  // 1319 nodes
  // Output printed during the call is captured and thrown away; only the message log is checked.
  testing::internal::CaptureStdout();
  Simplify(text.c_str());
  testing::internal::GetCapturedStdout();
  // The large list must log both messages and leave autoZee switched on, not merely on for the
  // call.
  EXPECT_TRUE(log.Has("051"));
  EXPECT_TRUE(log.Has("052"));
  EXPECT_EQ(GetSettings().autoZee, kOn);
  // autoZee is put back to kAuto and the log emptied, so the second run of the same list would
  // switch it on again unless the session remembers it already did.
  GetSettings().autoZee = kAuto;
  log.Clear();
  testing::internal::CaptureStdout();
  Simplify(text.c_str());
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(log.Has("051"));  // once a session
}

TEST_F(SimplifierDriverTest, VeryLargeExpressionsSkipTheCostlyRewrites) {
  GetSettings().autoZee = kOff;
  // 0.1 + 0.2 - 0.3 is snapped to 0 normally; beyond 3500 nodes snapping is off for the call.
  std::string text = LongSum(*this, 900) + " + 0.1 + 0.2 + -0.3";
  // 900 terms give 3599 nodes before the three numbers are added, so the list is past the
  // threshold.
  const std::string result = Simplify(text.c_str());
  // rfind at position 0 tests for a prefix: the result starts with the unsnapped double leftover
  // of 0.1 + 0.2 - 0.3.
  EXPECT_EQ(result.rfind("5.55111512312578e-17", 0), 0u) << result.substr(0, 40);
  EXPECT_EQ(GetSettings().autoSimplifyV4, kAuto);  // restored
  // On a small list the snap works again, so the earlier skip lasted only that call.
  EXPECT_EQ(Simplify("0.1 + 0.2 + -0.3 + x"), "x");
}

TEST_F(SimplifierDriverTest, EpsilonSnap) {
  GetSettings().autoEpsilonAbsolute = 1e-6;
  // Each number is 1e-7 from a whole number, under the 1e-6 absolute epsilon, so both snap.
  EXPECT_EQ(Simplify("2.0000001 * x + 0.9999999"), "1 + 2 * x");
  GetSettings().autoEpsilonAbsolute = 0;
  // Here the epsilons are passed to the call instead of set; the checks after it show the call
  // left the settings as it found them.
  EXPECT_EQ(Dump(SimplifyWithEpsilons(Build("3.00000001 * x"), 1e-6, 0)), "3 * x");
  EXPECT_EQ(GetSettings().autoEpsilonAbsolute, 0.0);
  EXPECT_EQ(GetSettings().autoFactor, kOn);
}

TEST_F(SimplifierDriverTest, TrivialListsSkipThePasses) {
  EXPECT_FALSE(NeedsSimplifying(Build("x")));
  EXPECT_FALSE(NeedsSimplifying(Build("x ^ 2")));
  EXPECT_FALSE(NeedsSimplifying(Build("2 * x")));
  EXPECT_FALSE(NeedsSimplifying(Build("k * x")));
  EXPECT_FALSE(NeedsSimplifying(Build("sin ( x )")));
  // k * x needs nothing, so the reverse order, x * k, must be reordered; a power of i, a power of
  // two numbers and abs of a positive constant can each be rewritten.
  EXPECT_TRUE(NeedsSimplifying(Build("x * k")));
  EXPECT_TRUE(NeedsSimplifying(Build("y * x")));
  EXPECT_TRUE(NeedsSimplifying(Build("i ^ 2")));
  EXPECT_TRUE(NeedsSimplifying(Build("2 ^ 3")));
  EXPECT_TRUE(NeedsSimplifying(Build("abs ( p )")));
  EXPECT_FALSE(NeedsSimplifying(nullptr));
}

TEST_F(SimplifierDriverTest, EntriesByKind) {
  EXPECT_EQ(Dump(SimplifyByKind(Build("x * x"), kKindUnassignedScalar)), "x ^ 2");
  EXPECT_EQ(Dump(SimplifyByKind(Build("x * a1> + a2> + y * a1>"), kKindVector)), "( x + y ) * a1> + a2>");
  Symbol* matrix = NewMatrix(2, 1);
  matrix->value.cells[0] = Build("y * x");
  matrix->value.cells[1] = GetZeroNode();
  ExprNode* reference = NewSymbolNode(matrix);
  // A matrix reference comes back as the same node, its cells simplified in place; the zero cell
  // keeps the shared zero node.
  EXPECT_EQ(SimplifyByKind(reference, kKindMatrix), reference);
  EXPECT_EQ(Dump(matrix->value.cells[0]), "x * y");
  EXPECT_EQ(matrix->value.cells[1], GetZeroNode());
  char kind = kTypeMatrix;
  Symbol* single = NewMatrix(1, 1);
  single->value.cells[0] = Build("a1>");
  // A 1 by 1 matrix holding a vector is replaced by its cell, and the kind written through the
  // pointer changes to vector.
  EXPECT_EQ(Dump(NormalizeResultByKind(NewSymbolNode(single), &kind, true)), "a1>");
  EXPECT_EQ(kind, kTypeVector);
  // A matrix reference inside a longer list is refused by the scaling.
  testing::internal::CaptureStdout();
  ExprNode* bad = NewSymbolNode(matrix);
  bad->next = NewOperatorNode(kNodePlus);
  bad->next->next = Build("x");
  // The refusal returns null and prints a programming error, captured here to check its text.
  EXPECT_EQ(MultiplyInfixExpressionByNumber(bad, 2), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Programming error in MultiplyInfixExpressionByNumber"),
            std::string::npos);
}

TEST_F(SimplifierDriverTest, ValuesAreInlinedBeforeSimplifying) {
  MessageLog log;
  Symbol* q = symbols.Make(kKindAssignedOther, "q");
  ExprNode* value = NewSymbolNode(symbols.Find("k"));
  q->value.expr = value;  // q = k, a simpler kind: inlined
  // Once q is inlined as k, both terms are k * x and combine.
  EXPECT_EQ(Simplify("q * x + k * x"), "2 * k * x");
  Symbol* m = symbols.Make(kKindMatrix, "M");
  m->rows = 2;
  m->cols = 2;
  testing::internal::CaptureStdout();
  // A matrix added to a scalar fails, logging 889; a velocity times a scalar below fails, logging
  // 890.
  EXPECT_EQ(Simplify("x + M"), "(failed)");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("889"));
  log.Clear();
  symbols.Make(kKindVelocity, "v>");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Simplify("x * v>"), "(failed)");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.Has("890"));
  log.Clear();
}

}  // namespace
