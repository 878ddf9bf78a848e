// Names of quantities in each syntax, and the writer's life cycle, comments and line breaks.
#include <cstring>

#include "interpreter/memory/memory_pools.h"
#include "symbolic/expr/builtin_symbols.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/message_log.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/writer/unnamed_reference.h"
#include "writer_test_support.h"

namespace {

class WriterNamesTest : public WriterTest {
 protected:
  Symbol* Zee(unsigned number) {
    Symbol* z = NewSymbol(kKindAssignedOther, kZeeVariableName);
    z->rows = number;
    return z;
  }
};

TEST_F(WriterNamesTest, NamesByKind) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  Symbol* frameAxis = Make(kKindUnitVector, "axis");
  frameAxis->name = "B";
  frameAxis->rows = 2;
  Symbol* triadic = Make(kKindTriadic, "T>>>");
  Symbol* plainTriadic = Make(kKindTriadic, "U");
  struct NameCase {
    const Symbol* symbol;
    const char* expected;
  };
  const NameCase cases[] = {
      {Make(kKindVariable, "q1"), "q1"},
      {Make(kKindVariableDt2, "q1''"), "q1''"},
      {Make(kKindVector, "v"), "v>"},
      {Make(kKindVelocity, "P"), "P>"},
      {Make(kKindDyadic, "D"), "D>>"},
      {Make(kKindInertiaDyadic, "IB"), "IB>>"},
      {triadic, "T>>>"},
      {plainTriadic, "U>>>"},
      {frameAxis, "Bz>"},
      {GetZeroVectorPointer(), "0>"},
      {GetUnitDyadicPointer(), "1>>"},
      {GetSplitUnitDyadPointer(), "SplitUnitDyad>"},
      {Make(kKindImaginary, "i"), "i"},
      {Make(kKindMatrix, "M"), "M"},
      {Make(kKindConstant, ""), "BugInGetVariableName"},
      {Make(kKindVector, ""), "BugInGetVariableName"},
      {Make(0, "nothing"), ""},
      {Zee(12), "z12"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(screen.GetVariableName(*c.symbol), c.expected);

  std::memcpy(GetSettings().basisSubscripts, "123", 4);
  EXPECT_EQ(screen.GetVariableName(*frameAxis), "B3>");
}

TEST_F(WriterNamesTest, AReferenceWithoutANameNeverReachesTheUser) {
  Make(kKindVariable, "x");
  Symbol* lost = Make(kKindConstant, "lost");
  Symbol* y = Make(kKindVariable, "y");
  ExprNode* value = BuildExpression("x * lost", symbols_);
  lost->name = "";  // what a Symbol read from freed nodes looks like
  ASSERT_TRUE(HoldsUnnamedReference(value));
  EXPECT_FALSE(HoldsUnnamedReference(BuildExpression("x * y", symbols_)));
  MessageLog log;
  {
    const ConsoleCapture console;
    // A result is not shown, a value not filed, a message not printed with it.
    EXPECT_EQ(ShowOrAssignResult(nullptr, value, kTypeScalar, 0, false), nullptr);
    EXPECT_EQ(AssignSymbolValue(*y, value, "y"), nullptr);
    EXPECT_EQ(GetSymbolValue(*y), nullptr);
    const std::string text = GetScreenSyntaxWriter().WriteExpressionToText(value);
    PrintMessage("899", {text.c_str()});
    Symbol* m = NewMatrix(1, 2);
    m->value.cells[0] = BuildExpression("x", symbols_);
    m->value.cells[1] = value;
    GetScreenSyntaxWriter().WriteMatrixAssignment("M", *m, nullptr);
  }
  EXPECT_EQ(log.Count("621"), 4u);
  EXPECT_FALSE(log.Has("899"));
  EXPECT_EQ(Transcript().find(kUnnamedQuantityText), std::string::npos) << Transcript();
}

TEST_F(WriterNamesTest, IntermediateVariablesTakeAFreeStem) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  TestCWriter c;
  TestFortranWriter fortran;
  Symbol* z3 = Zee(3);
  EXPECT_EQ(screen.GetVariableName(*z3), "z3");
  EXPECT_EQ(c.GetVariableName(*z3), "z[3]");
  EXPECT_EQ(fortran.GetVariableName(*z3), "Z(3)");
  // A user's own z moves the stem on; Fortran ignores letter case.
  Make(kKindVariable, "z");
  EXPECT_EQ(screen.GetVariableName(*z3), "Z3");
  EXPECT_EQ(fortran.GetVariableName(*z3), "zz(3)");
  // Names compare without regard to case within a tree, so a second spelling lives in
  // another tree (here a constant).
  Make(kKindConstant, "Z");
  Make(kKindVariable, "zz");
  EXPECT_EQ(screen.GetVariableName(*z3), "zi3");
}

TEST_F(WriterNamesTest, ExhaustedStemsAreReportedOnce) {
  Make(kKindVariable, "z");
  Make(kKindConstant, "Z");
  const char letters[] = "zijklmnopqrstuvwxyabcdefg";
  for (const char* p = letters; *p; ++p) {
    const char name[3] = {'z', *p, '\0'};
    Make(kKindVariable, name);
  }
  GetWriterSessionState().loopStemsExhaustedReported = false;
  Symbol* z1 = Zee(1);
  MessageLog log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetScreenSyntaxWriter().GetVariableName(*z1), "z1");
  EXPECT_EQ(GetScreenSyntaxWriter().GetVariableName(*z1), "z1");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.Count("208"), 1u);
  GetWriterSessionState().loopStemsExhaustedReported = false;
}

TEST_F(WriterNamesTest, DerivativeNamesOfCodeWriters) {
  TestCWriter c;
  Symbol* x1 = Make(kKindVariableDt, "x'");
  Symbol* x2 = Make(kKindVariableDt2, "x''");
  EXPECT_EQ(c.GetVariableName(*x1), "xDt");
  EXPECT_EQ(c.GetVariableName(*x2), "xDDt");
  EXPECT_EQ(c.GetVariableName(*Make(kKindVariable, "x")), "x");
  // A user symbol already spelled xDt keeps its name: the derivative becomes xDT.
  Make(kKindAssignedOther, "xDt");
  EXPECT_EQ(c.GetVariableName(*x1), "xDT");
  // Only the exact spelling counts.
  EXPECT_EQ(c.GetVariableName(*x2), "xDDt");
  // The appended letter is that of the independent variable.
  GetIndependentVariableSymbol()->name = "s";
  EXPECT_EQ(c.GetVariableName(*x2), "xDDs");
  EXPECT_EQ(GetScreenSyntaxWriter().GetVariableName(*x2), "x''");
}

TEST_F(WriterNamesTest, ElementAndOutputNames) {
  std::string out;
  struct ElementCase {
    SyntaxLanguage language;
    bool column;
    const char* expected;
  };
  const ElementCase cases[] = {
      {kLanguageDisplay, true, "A[2]"},       {kLanguageDisplay, false, "A[2,3]"},
      {kLanguageOdeRun, false, "A[2,3]"},     {kLanguageC, true, "A[2]"},
      {kLanguageCpp, false, "A[2][3]"},       {kLanguageCSFunction, false, "A[2][3]"},
      {kLanguageFortran, true, "A(2)"},       {kLanguageMatlab, false, "A(2,3)"},
      {kLanguageMatlabSFunction, false, "A(2,3)"},
  };
  for (const ElementCase& c : cases) {
    SyntaxWriter::MakeElementName(c.language, out, "A", c.column, 2, 3);
    EXPECT_EQ(out, c.expected);
  }
  TestCWriter c;
  TestFortranWriter fortran;
  c.OutputName(out, "x''", 10);
  EXPECT_EQ(out, "x\\'\\'");
  fortran.OutputName(out, "x''", 10);
  EXPECT_EQ(out, "x''''");
  fortran.OutputName(out, "x''", 3);
  EXPECT_EQ(out, "x''");
  GetScreenSyntaxWriter().OutputName(out, "speed'", 4);
  EXPECT_EQ(out, "spee");
}

TEST_F(WriterNamesTest, CurrentWriterAndRelease) {
  EXPECT_EQ(&GetCurrentSyntaxWriter(), &GetDisplaySyntaxWriter());
  Symbol* q = Make(kKindVariable, "q");
  Make(kKindVariableDt, "q'");
  {
    TestCWriter c;
    EXPECT_EQ(&GetCurrentSyntaxWriter(), &c);
    q->codeGenClass = 5;
    q->numericState = 2;
    c.SetUpSyntaxWriter(kProblemOde, nullptr, nullptr);
    ASSERT_NE(c.odeStates, nullptr);
    EXPECT_EQ(c.odeStates->rows, 0u);
    EXPECT_EQ(c.stateCapacity, 2);
    EXPECT_TRUE(c.UsesIntegratorRoutine());
    EXPECT_TRUE(c.IsCFamilyOrFortranWriter());
    EXPECT_FALSE(c.IsMatlabFamilyWriter());
  }
  // Destroying the code writer gave the display back and reset the run state.
  EXPECT_EQ(&GetCurrentSyntaxWriter(), &GetDisplaySyntaxWriter());
  EXPECT_EQ(q->codeGenClass, 0);
  EXPECT_EQ(q->numericState, 0);
}

class CommentWriter final : public TestCodeWriter {
 public:
  explicit CommentWriter(SyntaxLanguage language) : language_(language) { SetUp(); }
  ~CommentWriter() override { DestroySyntaxWriter(); }
  SyntaxLanguage LanguageId() const override { return language_; }
  void IndexedName(unsigned long number, std::string& out) override { out = std::to_string(number); }
  const char* CommentStart() const override { return language_ == kLanguageC ? "/* " : "C**   "; }
  const char* CommentEnd() const override { return language_ == kLanguageC ? " */" : ""; }
  unsigned CommentWidth() const override { return language_ == kLanguageC ? 20 : 0; }

 private:
  SyntaxLanguage language_;
};

TEST_F(WriterNamesTest, CommentLines) {
  MemoryStream out;
  CommentWriter c(kLanguageC);
  c.outputStream = out.file();
  c.WriteCommentLine("\n\n\tNote", true);
  c.WriteSectionComment("");
  c.WriteSectionComment("End");
  // Padded to the comment width of 20 characters, end marker included.
  EXPECT_EQ(out.Text(), "\n\n\t/* Note" + std::string(10, ' ') + " *//* End */\n");
  MemoryStream fortranOut;
  CommentWriter fortran(kLanguageFortran);
  fortran.outputStream = fortranOut.file();
  fortran.WriteCommentLine("\n\tNote", true);
  EXPECT_EQ(fortranOut.Text(), "\nC**   Note");
  EXPECT_EQ(c.GetStatementEnd(), "\n");
}

TEST_F(WriterNamesTest, CodeWritersBreakLinesAtWordStarts) {
  TestCWriter c;
  c.lineWidth = 20;
  struct BreakCase {
    const char* text;
    size_t position;
    unsigned column;
    const char* before;  // what the line holds before the text, most recent character first
    bool expected;
  };
  const BreakCase cases[] = {
      {"alpha123", 0, 15, "+x", true},   // would overflow, long, begins a word after an operator
      {"alpha123", 0, 5, "+x", false},   // fits
      {"abcd", 0, 18, "+x", false},      // four characters stay
      {"*alpha", 0, 18, "+x", false},    // does not begin with a breakable character
      {"+12345", 0, 18, "*x", true},     // a signed number is breakable
      {"\nalpha123", 0, 18, "+x", false},
      {"alpha123", 0, 15, "", false},    // nothing on the line to end it after
      {"alpha123", 0, 15, "(f", false},  // after an opening parenthesis
      {"alpha123", 0, 15, "-(", false},  // after a unary minus
      {"alpha123", 0, 15, "-y", true},   // after a binary minus
      {"x*yy", 2, 21, "", true},         // past the width, at the start of a word after "*"
      {"x*yy", 3, 21, "", false},        // inside a word
      {"x*yy", 1, 21, "", false},        // not a breakable character
      {"x*yy", 2, 19, "", false},        // within the width
      // Only between the tokens where a reader expects a break: after a comma (before any
      // argument, a cast too) or "&&", never inside a cast or after an address "&".
      {"f( a, (int)b )", 5, 21, "", true},
      {"f( a, (int)b )", 6, 21, "", true},
      {"f( a, (int)b )", 7, 21, "", false},
      {"f( a, (int)b )", 11, 21, "", false},
      {"g( p, &relError )", 7, 21, "", false},
      {"a && !b", 4, 21, "", true},
      {"a && !b", 6, 21, "", false},
      {"k = 1", 3, 21, "", true},
  };
  for (const BreakCase& k : cases) {
    c.lastNonBlank[0] = k.before[0];
    c.lastNonBlank[1] = k.before[0] ? k.before[1] : 0;
    EXPECT_EQ(c.CanBreakLineAt(k.text, k.position, k.column), k.expected)
        << k.text << " @" << k.position << " col " << k.column << " after '" << k.before << "'";
  }
  c.lastNonBlank[0] = '+';
  c.lastNonBlank[1] = 'x';
  c.walkOperation = 4;
  EXPECT_FALSE(c.CanBreakLineAt("x*yy", 2, 21));
  c.walkOperation = 0;
  c.noBreak = true;
  EXPECT_FALSE(c.CanBreakLineAt("alpha123", 0, 15));
  c.fixedWidth = true;
  EXPECT_TRUE(c.CanBreakLineAt("x*yy", 3, 20));
  EXPECT_FALSE(c.CanBreakLineAt("x*yy", 2, 21));
}

}  // namespace
