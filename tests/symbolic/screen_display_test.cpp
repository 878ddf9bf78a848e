// Assignments and matrices on the display, and the display's small services.
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "writer_test_support.h"

namespace {

// Adds the variables a, b, c, d and x to the writer workspace, so token texts can name them.
class ScreenDisplayTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    for (const char* name : {"a", "b", "c", "d", "x"}) Make(kKindVariable, name);
  }
  // A named matrix whose cells are built from token texts (null text: no cell).
  ExprNode* MatrixNode(const char* name, uint32_t rows, uint32_t cols,
                       std::initializer_list<const char*> cells) {
    Symbol* matrix = Make(kKindMatrix, name);
    matrix->rows = rows;
    matrix->cols = cols;
    // The array has one slot beyond the listed cells, so an empty list, as for a 0-by-3 matrix,
    // still gets a real allocation.
    matrix->value.cells =
        static_cast<ExprNode**>(AllocateTemporaryBytes(sizeof(ExprNode*) * (cells.size() + 1)));
    size_t i = 0;
    for (const char* tokens : cells) matrix->value.cells[i++] = tokens ? Build(tokens) : nullptr;
    // The returned expression is the matrix's name alone; its cells are reached only through the
    // symbol.
    return Build(name);
  }
  std::string DisplayAssignment(const char* name, ExprNode* value) {
    // The console copy is captured and thrown away; the result is the transcript, which keeps
    // every earlier response of the test.
    testing::internal::CaptureStdout();
    GetScreenSyntaxWriter().WriteAssignment(name, value, nullptr);
    testing::internal::GetCapturedStdout();
    return Transcript();
  }
};

TEST_F(ScreenDisplayTest, ScalarAssignmentTakesAResponseNumber) {
  // The response takes the next number, 2, and advances the counter to it.
  GetLoopState().commandNumber = 1;  // the input line was number 1
  EXPECT_EQ(DisplayAssignment("y", Build("a + -1 * x ^ -1")), "-> (2) y = a - 1/x\n");
  EXPECT_EQ(GetLoopState().commandNumber, 2u);
  // With the transcript stream there is no prompt.
  GetScreenSyntaxWriter().WriteAssignment("z", Build("b"), GetResponseTranscript());
  EXPECT_EQ(Transcript(), "-> (2) y = a - 1/x\nz = b\n");
}

TEST_F(ScreenDisplayTest, NothingIsShownUnlessScreenDisplayIsOn) {
  // Under both settings nothing is written and no response number is used, so the counter stays at
  // 0.
  for (const char* setting : {kOff, kNone}) {
    GetSettings().screenDisplay = setting;
    EXPECT_EQ(DisplayAssignment("y", Build("a")), "");
    EXPECT_EQ(DisplayAssignment("A", MatrixNode("A", 1, 1, {"a"})), "");
  }
  EXPECT_EQ(GetLoopState().commandNumber, 0u);
}

TEST_F(ScreenDisplayTest, SmallMatricesAreShownInline) {
  EXPECT_EQ(DisplayAssignment("A", MatrixNode("A", 1, 3, {"a", "b + c", "-1 * d"})),
            "-> (1) A = [a, b + c, -d]\n");
  // The transcript still holds A's response; B takes number 2, and its rows are separated by ";
  // ".
  EXPECT_EQ(DisplayAssignment("B", MatrixNode("B", 2, 2, {"a", "b", "c", "d"})),
            "-> (1) A = [a, b + c, -d]\n-> (2) B = [a, b;  c, d]\n");
}

TEST_F(ScreenDisplayTest, EmptyMatricesShowAsBrackets) {
  // With 0 rows the matrix shows as bare brackets.
  EXPECT_EQ(DisplayAssignment("E", MatrixNode("E", 0, 3, {})), "-> (1) E = []\n");
  // A 1-by-1 matrix whose only cell is the empty matrix "[]" also shows as bare brackets, numbered
  // 2.
  Make(kKindEmptyMatrix, "[]");
  EXPECT_EQ(DisplayAssignment("F", MatrixNode("F", 1, 1, {"[]"})),
            "-> (1) E = []\n-> (2) F = []\n");
}

TEST_F(ScreenDisplayTest, LargeMatricesAreShownElementByElement) {
  // Nine cells of five tokens each: more than 40 tokens in all.
  const char* cell = "a + b * c";
  ExprNode* big = MatrixNode("M", 3, 3, {cell, cell, cell, cell, cell, cell, cell, cell, cell});
  const std::string shown = DisplayAssignment("M", big);
  EXPECT_EQ(shown.rfind("-> (1) M[1,1] = a + b*c\n-> (2) M[1,2] = a + b*c\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("-> (9) M[3,3] = a + b*c\n"), std::string::npos) << shown;
  EXPECT_EQ(GetLoopState().commandNumber, 9u);

  // A column matrix names its elements by one index; 41 tokens in one cell are enough.
  std::string longCell = "a";
  // "a" and twenty " + b" make 41 tokens, so this 2-by-1 matrix also goes element by element,
  // numbered from 10 on.
  for (int i = 0; i < 20; ++i) longCell += " + b";
  ExprNode* column = MatrixNode("V", 2, 1, {longCell.c_str(), "a"});
  const std::string text = DisplayAssignment("V", column);
  EXPECT_NE(text.find("-> (10) V[1] = a + b + b"), std::string::npos) << text;
  EXPECT_NE(text.find("\n-> (11) V[2] = a\n"), std::string::npos) << text;
}

TEST_F(ScreenDisplayTest, InlineCellsThatDoNotFitStartAContinuationLine) {
  // The first cell ends on column 78; the second has more tokens than columns are left.
  const std::string name(64, 'q');
  Make(kKindVariable, name.c_str());
  const std::string cell = name + " * a";
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    const std::string text = DisplayAssignment(
        "A", MatrixNode("A", 1, 4, {cell.c_str(), cell.c_str(), "a", "b"}));
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      out.push_back(text.substr(start, end - start));
    }
    return out;
  }();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-> (1) A = [" + name + "*a, ");
  EXPECT_EQ(lines[1], "       " + name + "*a, a, b]");
}

TEST_F(ScreenDisplayTest, MatrixPredicates) {
  Symbol* m = Make(kKindMatrix, "M");
  // A fresh matrix symbol with no rows or columns counts as empty and has no sole cell.
  EXPECT_TRUE(IsEmptyMatrix(*m));
  EXPECT_TRUE(IsEmptyOrBracketMatrix(*m));
  EXPECT_EQ(GetSoleMatrixCell(*m), nullptr);
  ExprNode* one = MatrixNode("N", 1, 1, {"a"});
  // The name expression leads back to the symbol MatrixNode created.
  const Symbol& n = *one->GetSymbol();
  EXPECT_TRUE(IsOneByOneMatrix(n));
  EXPECT_FALSE(IsEmptyOrBracketMatrix(n));
  ASSERT_NE(GetSoleMatrixCell(n), nullptr);
  EXPECT_EQ(GetSoleMatrixCell(n)->GetSymbol(), symbols_.Find("a"));
  // Display indices are one-based: index 0 shows as "1".
  EXPECT_EQ(GetScreenSyntaxWriter().FormatDisplayIndex(0), "1");
}

TEST_F(ScreenDisplayTest, EchoReplacesWholeNamesOnly) {
  Make(kKindVariable, "x1");
  Make(kKindVariableDt, "x'");
  // The names x1 and x' and the number test that only the whole name x is replaced.
  ExprNode* expression = Build("a * x + x1 + x' + 0.123456789 * x");
  const char* names[] = {"x", "a"};
  const char* replacements[] = {"2*t", "b+c"};
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  // With 0 the digits setting, 7, is in force; with 3 the number is cut to 0.123. Each replacement
  // is put in parentheses.
  EXPECT_EQ(screen.EchoWithSubstitution(false, expression, names, replacements, 2, 0),
            "(b+c)*(2*t)+x1+x'+0.1234568*(2*t)");
  EXPECT_EQ(screen.EchoWithSubstitution(false, expression, names, replacements, 2, 3),
            "(b+c)*(2*t)+x1+x'+0.123*(2*t)");
  // The digits were those of this text only, and the transcript was not touched.
  EXPECT_EQ(GetSettings().digits, 7u);
  EXPECT_EQ(Transcript(), "");
}

TEST_F(ScreenDisplayTest, ResponseCommentsAlignWithTheResponseText) {
  // The number 12 makes the prompt wider, and the comment's text is aligned with it.
  GetLoopState().commandNumber = 12;
  GetScreenSyntaxWriter().WriteResponseComment("note", GetResponseTranscript());
  EXPECT_EQ(Transcript(), "->   %  note");
}

TEST_F(ScreenDisplayTest, SymbolNamesAreSpelledAsDisplayed) {
  Symbol* v = Make(kKindVector, "v");
  Make(kKindVariableDt, "x'");
  // A vector's name is spelled with its ">" and a derivative keeps its "'".
  std::string first = GetSymbolName(*v);
  const std::string second = GetSymbolName(*symbols_.Find("x'"));
  EXPECT_EQ(first, "v>");
  EXPECT_EQ(second, "x'");
}

}  // namespace
