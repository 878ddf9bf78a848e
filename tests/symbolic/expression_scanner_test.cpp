// The expression scanner: texts to token lists, and the messages of texts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "scanner_fixture.h"
#include "support/expr_builder.h"
#include "support/test_session.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/scanner/expression_text.h"

namespace {

TEST_F(ScannerTest, TextsGiveTheirTokens) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"a-b", "a + -1 * b"},
      {"-a", "-1 * a"},
      {"(-a)", "( -1 * a )"},
      {"a+b*c^2", "a + b * c ^ 2"},
      {"x/2", "x * 0.5"},
      {"x/y^3", "x * y ^ -3"},
      {"x/(a+b)", "x * ( a + b ) ^ -1"},
      {"x/y", "x * y ^ -1"},
      {"SIN(x)+Cosine(y)", "sin ( x ) + cos ( y )"},
      {"pi", "3.14159265358979"},
      {"PI*x", "3.14159265358979 * x"},
      {"1.5e3", "1500"},
      {".5", "0.5"},
      {"true", "true"},
      {"x'", "x'"},
      {"k*nx>", "k * nx>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

// A minus sign right after an operator only adds the coefficient -1 (or negates the
// number), so that no "plus" token ever follows an operator.
TEST_F(ScannerTest, MinusAfterAnOperatorGivesAWellFormedList) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"x^-2", "x ^ -2"},
      {"a*-b", "a * -1 * b"},
      {"a*-2", "a * -2"},
      {"a/-b", "a * -1 * b ^ -1"},
      {"a/-2", "a * -0.5"},
      {"x^-y", "x ^ ( -1 * y )"},
      {"x^-(a+b)", "x ^ ( -1 * ( a + b ) )"},
      {"x^-sin(y)", "x ^ ( -1 * sin ( y ) )"},
      {"x^-y^2", "x ^ ( -1 * y ^ 2 )"},
      {"a*-2^2", "a * -1 * 2 ^ 2"},
      {"a+-b", "a + -1 * b"},
      {"(x^-y+1)", "( x ^ ( -1 * y ) + 1 )"},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
  // And the simplified values are the expected ones.
  EXPECT_EQ(Evaluate("a/-b+a/b"), "0");
  EXPECT_EQ(Evaluate("x^-2*x^2"), "1");
}

TEST_F(ScannerTest, RefusedTextsGiveTheirMessages) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x/0", "169"},
      {"sin()", "187"},
      {"x#y", "685"},
      {"{a}", "685"},
      {"\"text\"", "684"},
      {"2*\"#NEWTONIAN#\"", "684"},
      {"q+1", "917"},
      {"1e999", "763"},
      {"[a,b", "324"},
      {"x{1:3}", "223"},
      {"x{1:}", "224"},
      {"x{a}", "224"},
      {"x{0:2}", "224"},
      {"System(a).", "526"},
      {"System(a)", "526"},
  };
  for (const auto& c : cases) {
    MessageLog log;
    EXPECT_EQ(Scan(c.text), "(failed)") << c.text;
    EXPECT_TRUE(log.Has(c.message)) << c.text;
  }
}

TEST_F(ScannerTest, BlanksAreRefusedWithAUnitsHintForNumbers) {
  {
    MessageLog log;
    EXPECT_EQ(Scan("3 kg"), "(failed)");
    ASSERT_EQ(log.messages().size(), 2u);
    EXPECT_EQ(log.messages()[0].number, "149");
    EXPECT_EQ(log.messages()[0].arguments[0], "kg");
    EXPECT_EQ(log.messages()[1].number, "494");
    EXPECT_EQ(log.messages()[1].arguments[0], " kg");
  }
  {
    MessageLog log;
    EXPECT_EQ(Scan("x 1"), "(failed)");
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].number, "494");
  }
}

TEST_F(ScannerTest, IdentifiersMayHave199Characters) {
  const std::string longName(199, 'q');
  FindOrCreateSymbol(kKindVariable, longName.c_str());
  EXPECT_EQ(Scan(longName.c_str()), longName);
  MessageLog log;
  const std::string tooLong(200, 'q');
  EXPECT_EQ(Scan(tooLong.c_str()), "(failed)");
  EXPECT_TRUE(log.Has("244"));
  EXPECT_FALSE(log.Has("917"));
}

TEST_F(ScannerTest, UnresolvedNamesGetAHint) {
  AssignValue("v", kKindVector, "k*nx>");
  MessageLog log;
  EXPECT_EQ(Scan("v+1"), "(failed)");
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_EQ(log.messages()[0].number, "917");
  EXPECT_EQ(log.messages()[1].number, "914");
  EXPECT_EQ(log.messages()[1].arguments[0], "v>");
  log.Clear();
  EXPECT_EQ(Scan("v>>"), "(failed)");
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_EQ(log.messages()[1].number, "912");
  log.Clear();
  EXPECT_EQ(Scan("x>"), "(failed)");
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_EQ(log.messages()[1].number, "911");
  EXPECT_EQ(log.messages()[1].arguments[0], "x");
}

TEST_F(ScannerTest, StoredVectorsAreSubstitutedAndUnassignedOnesReported) {
  AssignValue("v", kKindVector, "k*nx>+ny>");
  char kind = 0;
  // The scalar goes into every unit-vector term: the vector is kept in its collected form.
  EXPECT_EQ(Scan("2*v>", &kind), "2 * k * nx> + 2 * ny>");
  EXPECT_EQ(kind, 'X');
  FindOrCreateSymbol(kKindVector, "w");  // a vector name that has no value
  MessageLog log;
  EXPECT_EQ(Scan("2*w>"), "(failed)");
  EXPECT_TRUE(log.Has("966"));
}

TEST_F(ScannerTest, ZeroVectorsAndTheUnitDyadic) {
  char kind = 0;
  EXPECT_EQ(Scan("0>", &kind), "0>");
  EXPECT_EQ(kind, 'X');
  EXPECT_EQ(Scan("0>>", &kind), "0> * 0>");
  EXPECT_EQ(kind, 'Z');
  EXPECT_EQ(Scan("0>>>", &kind), "0> * 0> * 0>");
  EXPECT_EQ(kind, '[');
  Scan("1>>", &kind);
  EXPECT_EQ(kind, 'Z');
  Scan("nx>*ny>", &kind);
  EXPECT_EQ(kind, 'Z');
}

TEST_F(ScannerTest, MatrixLiteralsPadShortRows) {
  MessageLog log;
  char kind = 0;
  std::string text = "[a,b;c]";
  ExprNode* list = ParseExpression(text.data(), &kind, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(kind, '^');
  EXPECT_EQ(text, "[a,b;c]");  // the element ends are written back
  EXPECT_TRUE(log.Has("245"));
  const Symbol* m = list->GetSymbol();
  ASSERT_EQ(m->rows, 2u);
  ASSERT_EQ(m->cols, 2u);
  EXPECT_EQ(DumpExpression(m->value.cells[0]), "a");
  EXPECT_EQ(DumpExpression(m->value.cells[2]), "c");
  EXPECT_EQ(m->value.cells[3], GetZeroNode());
}

TEST_F(ScannerTest, IndexRangesListTheirSymbols) {
  for (const char* name : {"q1'", "q2'", "q3'"}) FindOrCreateSymbol(kKindVariableDt, name);
  for (const char* name : {"M11", "M12", "M21", "M22"}) FindOrCreateSymbol(kKindConstant, name);
  const struct {
    const char* text;
    uint32_t rows;
    uint32_t cols;
    const char* cells;
  } cases[] = {
      {"q{1:3}'", 3, 1, "q1' q2' q3'"},
      {"q{3:1}'", 3, 1, "q3' q2' q1'"},
      {"q{2}'", 1, 1, "q2'"},
      {"M{1:2,2:1}", 2, 2, "M12 M11 M22 M21"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ExprNode* list = ParseExpression(text.data(), nullptr, nullptr);
    ASSERT_NE(list, nullptr) << c.text;
    const Symbol* m = list->GetSymbol();
    ASSERT_EQ(m->rows, c.rows) << c.text;
    ASSERT_EQ(m->cols, c.cols) << c.text;
    std::string cells;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) cells += (i ? " " : "") + DumpExpression(m->value.cells[i]);
    EXPECT_EQ(cells, c.cells) << c.text;
  }
}

// x{1:11,1:11} would name x111 for row 1, column 11 and for row 11, column 1: two ranges
// take single-digit indices only.
TEST_F(ScannerTest, TwoRangesRefuseIndicesAboveNine) {
  FindOrCreateSymbol(kKindConstant, "x111");
  MessageLog log;
  EXPECT_EQ(Scan("x{1:11,1:11}"), "(failed)");
  EXPECT_TRUE(log.Has("967"));
  EXPECT_FALSE(log.Has("223"));
}

// A huge range over names nobody declared stops at the first missing name instead of
// allocating a matrix for it.
TEST_F(ScannerTest, HugeRangesAreCheckedBeforeAllocating) {
  FindOrCreateSymbol(kKindConstant, "x1");
  const uint64_t before = GetMemoryPools().bytesRequested;
  MessageLog log;
  EXPECT_EQ(Scan("x{1:99999999}"), "(failed)");
  EXPECT_EQ(log.ArgumentsOf("223"), std::vector<std::string>{"x2"});
  EXPECT_LT(GetMemoryPools().bytesRequested - before, 1u << 20);
  log.Clear();
  EXPECT_EQ(Scan("x{1:999999999999}"), "(failed)");
  EXPECT_TRUE(log.Has("224"));
}

TEST_F(ScannerTest, WholeExpandCalls) {
  EXPECT_TRUE(IsWholeExpandCall("Expand(x*(a+b))"));
  EXPECT_TRUE(IsWholeExpandCall("expand((a+b)^2)"));
  EXPECT_FALSE(IsWholeExpandCall("Expand(x)*2"));
  EXPECT_FALSE(IsWholeExpandCall("Expand(x)+Expand(y)"));
  EXPECT_FALSE(IsWholeExpandCall("Expanded(x)"));
}

// Calls that later parts of the program evaluate are reported, never taken silently.
TEST_F(ScannerTest, CallsHandedOnAreReportedUntilTheirEvaluatorsExist) {
  const ConsoleInput answers("n\n");  // to the question whether a scalar will do
  for (const char* text : {"GetMagnitude(x)", "B.GetVelocity(N)", "x+Dt(y)"}) {
    MessageLog log;
    EXPECT_EQ(Scan(text), "(failed)") << text;
    EXPECT_FALSE(log.messages().empty()) << text;
  }
  MessageLog log;
  EXPECT_EQ(Scan("B.GetVelocity"), "(failed)");
  EXPECT_TRUE(log.Has("745"));
}

TEST_F(ScannerTest, MatrixNamesAreCopied) {
  Symbol* m = FindOrCreateSymbol(kKindMatrix, "m");
  ExprNode* cells[2] = {GetZeroNode(), GetZeroNode()};
  SetMatrixStorage(*m, cells, 2, 1);
  std::string text = "m";
  ExprNode* list = ParseExpression(text.data(), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->kind, kNodeMatrix);
  EXPECT_NE(list->GetSymbol(), m);
  EXPECT_EQ(list->GetSymbol()->rows, 2u);
  SetMatrixStorage(*m, nullptr, 0, 0);
}

}  // namespace

namespace {

// Matrix elements are scanned by scanners of their own while the outer scan waits in the
// middle of its list (here inside a negated exponent): neither disturbs the other, and the
// whole product is then formed into one matrix whose cells carry the outer factors.
TEST_F(ScannerTest, NestedScansKeepTheirOwnState) {
  std::string text = "x^-y*[a-b,a/-c]*z";
  ExprNode* list = ParseExpression(text.data(), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->kind, kNodeMatrix);
  EXPECT_EQ(list->next, nullptr);
  const Symbol* m = list->GetSymbol();
  ASSERT_EQ(CountMatrixCells(*m), 2u);
  EXPECT_EQ(DumpExpression(m->value.cells[0]), "z * ( a + -1 * b ) * x ^ ( -1 * y )");
  EXPECT_EQ(DumpExpression(m->value.cells[1]), "-1 * a * z * x ^ ( -1 * y ) * c ^ -1");
}

// The wrappers take read-only texts: they scan a copy, so a literal is never written.
TEST_F(ScannerTest, WrappersNeverWriteIntoTheirText) {
  static const char kLiteral[] = "[a,b;c,x/-y]";
  EXPECT_NE(EvaluateMatrixText(kLiteral), nullptr);
  EXPECT_STREQ(kLiteral, "[a,b;c,x/-y]");
  double value = 0;
  EXPECT_TRUE(EvaluateRealNumber("6/-4", &value));
  EXPECT_EQ(value, -1.5);
  EXPECT_NE(EvaluateAnyText("x^-2"), nullptr);
}

}  // namespace
