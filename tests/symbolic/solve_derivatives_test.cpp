// The Solve words that go further than Solve: SolveDt and SolveDtSetDt (the derivatives of
// the unknowns too), SolveSetInput and SolveSetInputDt (numeric, into the Input values), the
// unit conversion of numeric solutions, and the statement front end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/input/input_values.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "numeric_fixture.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/solve/solve_statement.h"

namespace {

using SolveDerivativesTest = NumericTest;

uint8_t Statement(const char* name, const char* arguments) {
  std::string text = arguments;
  return ExecuteSolveStatement(name, text.data());
}

// x' of x (names with apostrophes are found through their primitive).
Symbol* Dt(Symbol* s) { return s ? GetDerivativeSymbol(*s) : nullptr; }

std::string ValueText(Symbol* s) {
  if (!s || !GetSymbolValue(*s)) return "(none)";
  return GetScreenSyntaxWriter().WriteExpressionToText(GetSymbolValue(*s));
}

TEST_F(SolveDerivativesTest, SolveDtAgreesWithTheDerivativeOfTheSolution) {
  ASSERT_EQ(Line("Variables x', y', q'"), 1);
  ASSERT_EQ(Statement("SolveDt", "[x+q*y-1,x-y-q],x,y)"), 1) << Numbers();
  Symbol* x = Find("x");
  Symbol* y = Find("y");
  ASSERT_NE(GetSymbolValue(*Dt(Find("x"))), nullptr) << Numbers();
  ASSERT_NE(GetSymbolValue(*Dt(Find("y"))), nullptr);
  // Independently: the time derivative of each solution, evaluated at q = 0.7, q' = 0.3.
  ASSERT_EQ(Line("Input q = 0.7, q' = 0.3"), 1);
  for (Symbol* unknown : {x, y}) {
    ExprNode* direct = DifferentiateWithRespectToTime(GetSymbolValue(*unknown));
    ASSERT_NE(direct, nullptr);
    const double want = EvaluateNumerically(direct, nullptr, nullptr, nullptr, 0.0, true, true, true);
    Symbol* derivative = Dt(unknown);
    const double got =
        EvaluateNumerically(GetSymbolValue(*derivative), nullptr, nullptr, nullptr, 0.0, true, true, true);
    EXPECT_NEAR(got, want, 1e-12) << ValueText(derivative);
  }
}

TEST_F(SolveDerivativesTest, SolveDtListsTheUnknownsWithoutDerivatives) {
  ASSERT_EQ(Line("Variables x', q'"), 1);
  ASSERT_EQ(Line("Constants c"), 1);
  ASSERT_EQ(Statement("SolveDt", "[x+c-q,x-c],x,c)"), 1);
  EXPECT_NE(log->ArgumentsOf("859"), std::vector<std::string>{});
  EXPECT_EQ(log->ArgumentsOf("859"), std::vector<std::string>{"SolveDtSetDt"});
  EXPECT_TRUE(log->Has("860"));
  EXPECT_EQ(GetSymbolValue(*Dt(Find("x"))), nullptr);
  // SolveDtSetDt instead defines the derivatives that exist from their primitives.
  GetSettings().autoOverwrite = kOn;
  ASSERT_EQ(Statement("SolveDtSetDt", "[x+c-q,x-c],x,c)"), 1);
  EXPECT_EQ(ValueText(Dt(Find("x"))), "0.5*q'");
}

TEST_F(SolveDerivativesTest, TheSolveStatementAdvisesSolveDt) {
  ASSERT_EQ(Line("Variables x', y', q'"), 1);
  ASSERT_EQ(Line("Constants k"), 1);
  GetSettings().autoOverwrite = kOn;
  // Equations of constants have constant solutions: SolveDt would add nothing.
  for (const char* equations : {"[x+y-3,x-y-1],x,y)", "[x+y-k,x-y-1],x,y)"}) {
    log->Clear();
    ASSERT_EQ(Statement("Solve", equations), 1) << equations;
    EXPECT_FALSE(log->Has("299")) << equations;
  }
  log->Clear();
  ASSERT_EQ(Statement("Solve", "[x+y-q,x-y-1],x,y)"), 1);
  EXPECT_EQ(log->ArgumentsOf("299"), (std::vector<std::string>{"SolveDt", "x'"}));
  ASSERT_EQ(Statement("Solve", "[x+y-3,x-y-1],x,y)"), 1);
  EXPECT_EQ(ValueText(Find("x")), "2");
  EXPECT_EQ(ValueText(Find("y")), "1");
  // In function form there is no advice and nothing is assigned.
  log->Clear();
  ExprNode* result = nullptr;
  std::string arguments = std::string("[x+y-5,x-y-1]") + '\0' + "x" + '\0' + "y" + '\0';
  ASSERT_TRUE(ParseSolveCommandName("Solve", arguments.data(), 3, false, &result));
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(log->Has("299"));
  EXPECT_EQ(ValueText(Find("x")), "2");
  // SolveDt is a statement only.
  EXPECT_FALSE(ParseSolveCommandName("SolveDt", arguments.data(), 3, false, &result));
  EXPECT_EQ(Statement("Unknown", "x,y)"), 255);
  EXPECT_EQ(Statement("Solve", ")"), 0);
  EXPECT_TRUE(log->Has("187"));
}

// The Newton iteration works in the unit system; the solutions go back into the units of
// the Input values.
TEST_F(SolveDerivativesTest, SolveSetInputStoresTheSolutionInItsOwnUnits) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Line("Input x = 3 cm"), 1);
  ASSERT_EQ(Statement("SolveSetInput", "x^2-0.0004,x)"), 1) << Numbers();
  EXPECT_STREQ(GetInputValueTextOfQuantity(Find("x"), nullptr), "2");
  EXPECT_EQ(GetSymbolValue(*Find("x")), nullptr);
  const std::string out = console->Text();
  EXPECT_NE(out.find("INPUT has been assigned as follows:"), std::string::npos) << out;
  // A method word other than relError is refused on the numeric path.
  EXPECT_EQ(Statement("SolveSetInput", "x^2-0.0004,Gauss,x)"), 0);
  EXPECT_TRUE(log->Has("180"));
}

TEST_F(SolveDerivativesTest, GuessesWithUnitsAndTheAlternativeValue) {
  ASSERT_EQ(Line("Variables x"), 1);
  ASSERT_EQ(Statement("Solve", "x^2-0.0004,x=5 cm)"), 1) << Numbers();
  const ExprNode* value = GetSymbolValue(*Find("x"));
  ASSERT_TRUE(value && IsNumberExpression(value)) << Numbers();
  EXPECT_NEAR(value->Number(), 0.02, 1e-12);
  const std::string out = console->Text();
  EXPECT_NE(out.find("%  or  x = 2 cm."), std::string::npos) << out;
}

TEST_F(SolveDerivativesTest, SolveSetInputDtSolvesTheDerivativeSymbolically) {
  ASSERT_EQ(Line("Variables x', q'"), 1);
  ASSERT_EQ(Line("Input x = 1, q = 4"), 1);
  ASSERT_EQ(Statement("SolveSetInputDt", "x^2-q,x)"), 1) << Numbers();
  EXPECT_STREQ(GetInputValueTextOfQuantity(Find("x"), nullptr), "2");
  // 2 x x' = q'.
  EXPECT_EQ(ValueText(Dt(Find("x"))), "0.5*q'/x");
  // SolveDt with a starting value solves numerically too, with the advice to use
  // SolveSetInputDt, and assigns both levels.
  GetSettings().autoOverwrite = kOn;
  ASSERT_EQ(Statement("SolveDt", "x^2-q,x=1)"), 1) << Numbers();
  EXPECT_EQ(log->ArgumentsOf("022"), (std::vector<std::string>{"SolveDt", "SolveSetInputDt"}));
  const ExprNode* x = GetSymbolValue(*Find("x"));
  ASSERT_TRUE(x && IsNumberExpression(x));
  EXPECT_NEAR(x->Number(), 2.0, 1e-9);
  EXPECT_EQ(ValueText(Dt(Find("x"))), "0.5*q'/x");
}

}  // namespace
