// Time derivatives through Symbols: derivative Symbols, values, the inline cache, the store
// of partial derivatives, and the derivative step of SetAutoDifferentiate.
#include <string>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/expr_builder.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"
#include "workspace_fixture.h"

namespace {

class DerivativeSymbolsTest : public WorkspaceTest {
 protected:
  // The simplified time derivative (or with respect to a name) of a typed expression.
  std::string D(const char* text, const char* variable = nullptr) {
    ExprNode* list = EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull);
    if (!list) return "(no expression)";
    ExprNode* d = Differentiate(list, variable ? Find(variable) : nullptr, nullptr, 0, false, false);
    if (!d) return "(failed)";
    if (IsZeroSentinel(d)) return "0";
    d = EvaluateAndSimplify(d);
    return d ? DumpExpression(d) : "(failed)";
  }
  // The typed expression itself, simplified.
  std::string S(const char* text) {
    ExprNode* list = EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull);
    return list ? DumpExpression(list) : "(no expression)";
  }
};

TEST_F(DerivativeSymbolsTest, TimeDerivativesFollowDerivativeSymbols) {
  Line("Variable x''");
  Line("Constant k");
  Line("Specified s");
  EXPECT_EQ(D("x"), "x'");
  EXPECT_EQ(D("x'"), "x''");
  EXPECT_EQ(D("k"), "0");
  EXPECT_EQ(D("t"), "1");
  EXPECT_EQ(D("k*x^2"), "2 * k * x * x'");
  EXPECT_EQ(D("x''"), "(failed)");
  EXPECT_EQ(Numbers(), "253");
  EXPECT_EQ(log->ArgumentsOf("253"), (std::vector<std::string>{"x''", "t"}));
}

TEST_F(DerivativeSymbolsTest, ValuesAreDifferentiatedAndRecursionIsReported) {
  Line("Variable q'");
  Line("w = q^2 + sin(q)");
  EXPECT_EQ(D("w"), S("(2*q+cos(q))*q'"));
  EXPECT_EQ(D("w", "q"), S("2*q+cos(q)"));
  // A value that refers to itself (made by hand: assignment refuses it).
  Line("r = 2");
  Symbol* r = Find("r");
  ExprNode* list = NewNumberNode(3);
  list->next = NewOperatorNode(kNodeTimes);
  list->next->next = NewSymbolNode(r);
  FreeExpression(r->value.expr);
  r->value.expr = MakePersistentExpression(list);
  log->Clear();
  EXPECT_EQ(Differentiate(NewSymbolNode(r), Find("q"), nullptr, 0, false, false), nullptr);
  EXPECT_EQ(Numbers(), "093");
  EXPECT_EQ(r->cols, 0u);
}

TEST_F(DerivativeSymbolsTest, ShortDerivativesAreStoredAsOneZeroNode) {
  Line("Variable q, p");
  Line("SetAutoZee(ON)");
  Line("w = 3*q");
  Symbol* w = Find("w");
  EXPECT_EQ(D("w", "p"), "0");
  ASSERT_NE(w->partials, nullptr);
  EXPECT_EQ(GetStoredPartialsState(w->partials, Find("p")), 1);
  EXPECT_EQ(w->partials->derivative[0].kind, kNodeNumber);
  EXPECT_EQ(w->partials->derivative[0].next, nullptr);
  EXPECT_EQ(D("w", "q"), "3");
  EXPECT_EQ(GetStoredPartialsState(w->partials, Find("q")), 0);
  // A stored derivative is what the next differentiation finds.
  ExprNode* stored = GetStoredPartialDerivative(w->partials, Find("q"), 0, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(DumpExpression(stored), "3");
  // A new intermediate Symbol or matrix keeps the store; a new value of w empties it, and so
  // does a new value of a matrix that had one.
  Line("z9 = p*q");
  EXPECT_NE(w->partials, nullptr);
  Line("M = [p, q]");
  EXPECT_NE(w->partials, nullptr);
  Line("SetAutoOverwrite(ON)");
  Line("w = 4*q");
  EXPECT_EQ(w->partials, nullptr);
  EXPECT_EQ(D("w", "q"), "4");
  ASSERT_NE(w->partials, nullptr);
  Line("M = [q, p]");
  EXPECT_EQ(w->partials, nullptr);
}

TEST_F(DerivativeSymbolsTest, AutoDifferentiateDefinesTheDerivativeSymbols) {
  Line("Variable x''");
  Line("SetAutoDifferentiate(ON)");
  Line("Specified y''");
  Line("y = sin(x)*x");
  EXPECT_EQ(ValueOf("y'"), "(sin(x)+x*cos(x))*x'");
}

}  // namespace
