// Relational tests and expression queries: truth tables with the undecided answer, the
// kinds that cannot be compared, numerator and denominator, the coefficient scale.
#include <string>

#include "symbolic/calculus/relations.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/scanner/expression_text.h"
#include "workspace_fixture.h"

namespace {

class RelationsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Variable x, y, a, b");
  }
  ExprNode* E(const char* text) { return EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull); }
  int R(const char* a, uint8_t code, const char* b) { return TestExpressionRelation(E(a), "IF", E(b), 0, 0, code); }
  static std::string Text(ExprNode* list) { return GetScreenSyntaxWriter().WriteExpressionToText(list); }
};

TEST_F(RelationsTest, TruthTables) {
  // Codes 1 "!=", 2 "==", 3 "<", 4 "<=", 5 ">=", 6 ">".
  struct Case {
    const char* a;
    const char* b;
    int answers[6];
  } cases[] = {
      {"x", "x", {0, 1, 0, 1, 1, 0}},
      {"x", "x+1", {1, 0, 1, 1, 0, 0}},
      {"2", "1", {1, 0, 0, 0, 1, 1}},
      {"a", "b", {2, 2, 2, 2, 2, 2}},
      {"x+2*x", "3*x", {0, 1, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    for (uint8_t code = 1; code <= 6; ++code) {
      EXPECT_EQ(R(c.a, code, c.b), c.answers[code - 1]) << c.a << " code " << int(code) << " " << c.b;
    }
  }
  // A defined value decides what the names alone cannot.
  Line("w = x+1");
  EXPECT_EQ(R("w", 6, "x"), 1);
  EXPECT_EQ(Numbers(), "");
}

TEST_F(RelationsTest, KindsThatDoNotFitAreReportedAndFalse) {
  EXPECT_EQ(R("x", 2, "Nx>"), 0);
  EXPECT_EQ(R("x", 1, "Nx>"), 0);
  EXPECT_EQ(log->ArgumentsOf("484"), (std::vector<std::string>{"IF", "Scalar", "Vector"}));
  log->Clear();
  Line("M = [3]");
  EXPECT_EQ(R("M", 2, "3"), 1);
  EXPECT_EQ(R("M", 6, "4"), 0);
  EXPECT_EQ(Numbers(), "");
}

// Matrices compare cell by cell: of the same shape, or a row or column of as many cells as
// the first; matrices of other shapes are message 485, and the answer is false.
TEST_F(RelationsTest, MatricesCompareCellByCell) {
  const struct {
    const char* a;
    uint8_t code;
    const char* b;
    int answer;
    const char* message;
  } cases[] = {
      {"[1,2]", 2, "[1,2]", 1, ""},
      {"[1,2]", 2, "[1;2]", 1, ""},
      {"[1,2;3,4]", 3, "[2,3,4,5]", 1, ""},
      {"[1,x]", 2, "[1,y]", 2, ""},
      {"[1,2]", 1, "[1,3]", 0, ""},  // every cell must hold it
      {"[1,2]", 2, "[1,2,3]", 0, "485"},
      {"[1,2]", 1, "[1,2,3]", 0, "485"},
      {"[1,2;3,4]", 2, "[1,2;3,4;5,6]", 0, "485"},
      {"[1,2]", 2, "x", 0, "484"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + std::to_string(c.code) + " " + c.b);
    log->Clear();
    EXPECT_EQ(R(c.a, c.code, c.b), c.answer);
    EXPECT_EQ(Numbers(), c.message);
  }
  EXPECT_EQ(R("[1,2]", 2, "[1,2,3]"), 0);
  EXPECT_EQ(log->ArgumentsOf("485"), std::vector<std::string>{"IF"});
}

TEST_F(RelationsTest, NonZeroNumeratorDenominatorAndScale) {
  EXPECT_EQ(IsKnownNonZero(E("2")), 1);
  EXPECT_EQ(IsKnownNonZero(E("0")), 0);
  EXPECT_EQ(IsKnownNonZero(E("x")), 2);
  EXPECT_EQ(IsKnownNonZero(E("3*Nx>")), 1);
  ExprNode* n = nullptr;
  ExprNode* d = nullptr;
  ASSERT_TRUE(SplitNumeratorDenominator(E("a*b^(-2)*x"), &n, &d));
  EXPECT_EQ(Text(n), "a*x");
  EXPECT_EQ(Text(d), "b^2");
  EXPECT_FALSE(SplitNumeratorDenominator(E("a+b"), &n, &d));
  EXPECT_EQ(GetCommonCoefficientScale(E("4*x+6*y")), 1.0);
  EXPECT_EQ(GetCommonCoefficientScale(E("4*x+8*y")), 4.0);
  // Read in written order (the normal form would put y first).
  EXPECT_EQ(GetCommonCoefficientScale(EvaluateExpressionCopy("2*x+y+4*a", false, nullptr, 0, ReportMode::kFull)), 2.0);
}

}  // namespace
