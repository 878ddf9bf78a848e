// Under SetAutoTaylorSeries an assigned value is stored as its Taylor series in the stored
// variables: scalars, and each cell of a matrix (the source matrix is left as it is).
#include <gtest/gtest.h>

#include <string>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "numeric_fixture.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/taylor_series.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

class AssignmentSeriesTest : public NumericTest {
 protected:
  void TearDown() override {
    GetSettings().autoTaylorSeries = kOff;
    ResetCalculusState();
    NumericTest::TearDown();
  }
  // SetAutoTaylorSeries(order, variables) as the statement stores it.
  void SetAutoTaylor(const char* order, std::string items, unsigned count) {
    TaylorSeriesArguments arguments;
    ASSERT_TRUE(ParseTaylorSeriesArguments("SetAutoTaylorSeries", order, items.data(), count, nullptr, arguments));
    ASSERT_TRUE(SetAutoTaylorSeriesArguments(arguments));
  }
  std::string ValueOf(const char* name) {
    Symbol* s = Find(name);
    if (!s) return "(none)";
    if (s->kind == kTypeMatrix) {
      std::string text;
      for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) {
        ExprNode* cell = s->value.cells[i];
        text += (i ? ", " : "") + GetScreenSyntaxWriter().WriteExpressionToText(IsZeroCell(cell) ? GetZeroNode() : cell);
      }
      return text;
    }
    return GetSymbolValue(*s) ? GetScreenSyntaxWriter().WriteExpressionToText(GetSymbolValue(*s)) : "(none)";
  }
};

TEST_F(AssignmentSeriesTest, AssignedValuesAreStoredAsTheirSeries) {
  ASSERT_EQ(Line("Variables x, y"), 1);
  ASSERT_EQ(Line("a = sin(x) + cos(y)"), 1);
  SetAutoTaylor("0:1", std::string("x") + '\0', 1);
  ASSERT_EQ(GetSettings().autoTaylorSeries, kOn);
  ASSERT_EQ(Line("b = 2*sin(x) + y"), 1) << Numbers();
  EXPECT_EQ(ValueOf("b"), "y + 2*x");
  ASSERT_EQ(Line("M = [cos(x), exp(2*x); a, 3]"), 1) << Numbers();
  EXPECT_EQ(ValueOf("M"), "1, 1 + 2*x, x + cos(y), 3");
  // A copy of a stored matrix is expanded; the stored one keeps its cells.
  GetSettings().autoTaylorSeries = kOff;
  ASSERT_EQ(Line("P = [sin(x), x^2]"), 1);
  GetSettings().autoTaylorSeries = kOn;
  ASSERT_EQ(Line("Q = P"), 1) << Numbers();
  EXPECT_EQ(ValueOf("Q"), "x, 0");
  EXPECT_EQ(ValueOf("P"), "sin(x), x^2");
  // Off again: values are stored as they are.
  GetSettings().autoTaylorSeries = kOff;
  ASSERT_EQ(Line("c = sin(x)"), 1);
  EXPECT_EQ(ValueOf("c"), "sin(x)");
}

}  // namespace
