// Sections of generated programs that do not depend on one language writer: the writer each
// extension names, names inside string literals, the residual sum of nonlinear programs and
// the listing file of the output files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "codegen/codegen_fixture.h"
#include "codegen/language_writers.h"
#include "codegen/output/output_requests.h"
#include "codegen/programs/pending_program_files.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "codegen/output/output_file_format.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

using GeneratedSectionsTest = CodegenTest;

// A writer of a given language whose text goes, unwrapped, into a memory buffer.
class PlainWriter : public SyntaxWriter {
 public:
  // The writer is set up for the given problem kind first, and only then is outputStream pointed
  // at a memory stream, so everything the writer emits lands in buffer_, whose address and length
  // the stream keeps in buffer_ and size_.
  explicit PlainWriter(SyntaxLanguage language, CodeProblemKind kind = kProblemAlgebraic) : language_(language) {
    ResetSyntaxWriterFields();
    SetUpSyntaxWriter(kind, nullptr, nullptr);
    outputStream = open_memstream(&buffer_, &size_);
  }
  // The stream is closed before the buffer is freed: open_memstream leaves the buffer to the
  // caller, and closing it afterwards would write into freed memory.
  ~PlainWriter() override {
    std::fclose(outputStream);
    std::free(buffer_);
    DestroySyntaxWriter();
  }
  // Flushing first makes buffer_ and size_ cover every byte written so far; the returned copy
  // stays valid after further writes.
  std::string Text() {
    std::fflush(outputStream);
    return std::string(buffer_, size_);
  }
  // Indexed names become "z" followed by the number, so index 3 is written as z3, giving the tests
  // predictable names.
  void IndexedName(unsigned long n, std::string& out) override { out = "z" + std::to_string(n); }
  SyntaxLanguage LanguageId() const override { return language_; }
  const char* Indent() const override { return "  "; }
  // Null text is skipped, and 0 is returned whatever was written.
  unsigned WriteText(const char* text) override {
    if (text) std::fputs(text, outputStream);
    return 0;
  }
  void WriteHelperFunctions() override {}

 private:
  SyntaxLanguage language_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// Case is ignored for C, C++ and f90, "FOR" alone selects fixed form, "f" and "F" both give f90,
// and only "M" and "MSFunction" mark modern Matlab while "m2004" does not.
TEST(CodeExtensions, EachTargetIsWrittenWithTheExtensionItsToolchainReads) {
  struct Case {
    const char* typed;
    CodeWriterNumber writer;
    const char* written;
    bool fixedForm;
    bool modern;
  } cases[] = {
      {"c", kWriterC, "c", false, false},        {"C", kWriterC, "c", false, false},
      {"cc", kWriterCpp, "cc", false, false},    {"CC", kWriterCpp, "cc", false, false},
      {"FOR", kWriterFortran, "for", true, false}, {"f", kWriterFortran, "f90", false, false},
      {"F", kWriterFortran, "f90", false, false},  {"f90", kWriterFortran, "f90", false, false},
      {"F90", kWriterFortran, "f90", false, false}, {"M", kWriterMatlab, "m", false, true},
      {"m2004", kWriterMatlab, "m", false, false}, {"MSFunction", kWriterMatlabSFunction, "m", false, true},
      {"csfunction", kWriterCSFunction, "c", false, false},
  };
  for (const Case& c : cases) {
    CodeExtensionChoice choice{};
    // Stopping at a refused extension keeps the field checks from reading a choice that was never
    // filled in.
    ASSERT_TRUE(ChooseCodeWriter(c.typed, &choice)) << c.typed;
    EXPECT_EQ(choice.writer, c.writer) << c.typed;
    EXPECT_STREQ(choice.written, c.written) << c.typed;
    EXPECT_EQ(choice.fixedForm, c.fixedForm) << c.typed;
    EXPECT_EQ(choice.modernMatlab, c.modern) << c.typed;
  }
  CodeExtensionChoice choice{};
  // An extension outside the table is refused.
  EXPECT_FALSE(ChooseCodeWriter("py", &choice));
}

TEST_F(GeneratedSectionsTest, NamesInStringLiteralsAreEscapedForTheLanguage) {
  std::string out;
  PlainWriter c(kLanguageC);
  // With room for 20 characters, each single quote, double quote and backslash gets a backslash
  // before it.
  c.OutputName(out, "x'\"\\", 20);
  EXPECT_EQ(out, "x\\'\\\"\\\\");
  // Keeping the quote would need four characters, "ab\'", against a limit of 3, so the escape is
  // dropped whole.
  c.OutputName(out, "ab'", 3);  // an escape is never cut in half
  EXPECT_EQ(out, "ab");
  PlainWriter fortran(kLanguageFortran);
  // Fortran doubles each single quote and leaves the double quote alone, so the two quotes become
  // four.
  fortran.OutputName(out, "x''\"", 20);
  EXPECT_EQ(out, "x''''\"");
}

TEST_F(GeneratedSectionsTest, ResidualSumCountsEachEquationOnce) {
  PlainWriter c(kLanguageC, kProblemNonlinear);
  // Two equations are summed in one written-out expression; five get a loop that adds fabs of
  // Output[1] through Output[4] onto Output[0].
  c.WriteResidualSum(2);
  EXPECT_EQ(c.Text(), "\n\tOutput[0] = fabs(Output[0]) + fabs(Output[1]);");
  PlainWriter many(kLanguageC, kProblemNonlinear);
  many.WriteResidualSum(5);
  EXPECT_EQ(many.Text(),
            "\n    { int i;  Output[0] = fabs( Output[0] );  for( i=1;  i < 5;  i++ ) Output[0] += fabs( Output[i] ); }\n");
  PlainWriter matlab(kLanguageMatlab, kProblemNonlinear);
  // Matlab stores MaxErrorInConvergence rather than summing the outputs.
  matlab.WriteResidualSum(5);
  EXPECT_EQ(matlab.Text(), "\n\tOutput(1) = MaxErrorInConvergence;");
}

// The one output file of a nonlinear program holds the items of every Output request, joined
// with commas: a request typed with a comma at its end is refused and adds nothing.
TEST_F(GeneratedSectionsTest, TheFileOfANonlinearProgramHoldsEveryItemOnce) {
  Line("Constant a, b, c");
  // The request ending in a comma is refused: Line returns 0 for it.
  EXPECT_EQ(Line("Output a, b,"), 0);
  Line("Output a, b");
  Line("Output c");
  PlainWriter writer(kLanguageC, kProblemNonlinear);
  // File 1 starts with ResidualSum, so the count of 4 includes it along with a, b and c.
  EXPECT_EQ(writer.GetOutputFileQuantityList(1), "ResidualSum,a,b,c");
  EXPECT_EQ(writer.CountOutputFileQuantities(1, 0), 4u);
}

TEST_F(GeneratedSectionsTest, ListingFileNamesTheOutputFiles) {
  Line("Constant a, b, c");
  Line("Output a, b m");
  Line("OutputPlot c");
  // The setting is put back right after the listing is written, so later tests see the default.
  GetSettings().legacyDefaults = true;  // the listing is written for the legacy dialect
  PlainWriter writer(kLanguageC);
  writer.fileBaseName = "simulate";
  writer.extension = "c";
  WriteOutputFileListing(writer);
  GetSettings().legacyDefaults = false;
  // The Output request fills file 1 with a and b, and the OutputPlot request fills file 2 with c.
  EXPECT_EQ(Read("simulate.dir"),
            "FILE: simulate.dir\n"
            "\nOutput files created by  simulate.c:\n\n"
            "Filename      Contents\n"
            "--------      --------\n"
            "simulate.1    a,b\n"
            "simulate.2    c\n");
  // The second argument of the logged message is the listing's extension.
  EXPECT_EQ(log->ArgumentsOf("047").at(1), "dir");
}

// Within a Code command the listing goes in place with the program: a generation that fails
// leaves the old listing, and the listing is reported only once it is in place.
TEST_F(GeneratedSectionsTest, WithinACodeCommandTheListingIsPutInPlaceWithTheProgram) {
  Line("Constant a");
  Line("Output a");
  GetSettings().legacyDefaults = true;
  PlainWriter writer(kLanguageC);
  writer.fileBaseName = "simulate";
  writer.extension = "c";
  // An existing listing is written first, to show whether the generation replaces it.
  std::ofstream("simulate.dir") << "old listing\n";
  {
    // While files is alive, the listing is held back: the file on disk is unchanged, and Discard
    // drops the held copy.
    PendingProgramFiles files;
    WriteOutputFileListing(writer);
    EXPECT_EQ(Read("simulate.dir"), "old listing\n");
    files.Discard();
  }
  EXPECT_EQ(Read("simulate.dir"), "old listing\n");
  EXPECT_FALSE(log->Has("047"));
  {
    PendingProgramFiles files;
    WriteOutputFileListing(writer);
    EXPECT_FALSE(log->Has("047"));
    // Commit puts the listing in place, and only then is the message logged; a failed commit stops
    // the test.
    ASSERT_TRUE(files.Commit());
  }
  GetSettings().legacyDefaults = false;
  // rfind from position 0 finds the header only when the file starts with it.
  EXPECT_EQ(Read("simulate.dir").rfind("FILE: simulate.dir\n", 0), 0u);
  EXPECT_TRUE(log->Has("047"));
}

TEST(OutputFileRows, ReadBackWithTwoAndThreeDigitExponents) {
  // Seven digits make -2.5e-100 need a three-digit exponent; the row must still count as two
  // numbers and read back exactly.
  GetSettings().digits = 7;
  const std::vector<OutputColumn> columns = {FormatOutputColumnTitle("x", ""), FormatOutputColumnTitle("y", "")};
  const std::string row = FormatOutputRow({1.0e-5, -2.5e-100}, columns);
  EXPECT_EQ(CountNumbersInDataLine(row.c_str()), 2);
  const char* end = nullptr;
  EXPECT_DOUBLE_EQ(StringToDouble(row.c_str() + row.find("-2.5"), &end), -2.5e-100);
}

}  // namespace

#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "codegen/code_command.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Writes only the coupled equations of an algebraic problem.
class CoupledWriter : public PlainWriter {
 public:
  CoupledWriter() : PlainWriter(kLanguageC) {}
  // Only the coupled equations are generated, so the text holds nothing else to match against.
  bool Generate() override {
    WriteCoupledEquations();
    return true;
  }
  // The format takes the equation count and two array names; three equations give "Solve( 3, RHS,
  // VARp );".
  const char* LinearSolveStatement() const override { return "\n\tSolve( %u, %s, %s );"; }
};

// Builds an n-by-1 matrix of symbol nodes in the given order; each name must already be declared
// for FindSymbol to find it.
Symbol* UnknownList(std::initializer_list<const char*> names) {
  Symbol* list = NewMatrix(static_cast<uint32_t>(names.size()), 1);
  uint32_t i = 0;
  for (const char* n : names) list->value.cells[i++] = NewSymbolNode(FindSymbol(n, false, false));
  return list;
}

TEST_F(GeneratedSectionsTest, TwoCoupledEquationsAreSolvedInClosedFormThreeByTheSolver) {
  Line("Constant a, b, x, y, w");
  Line("Zero = [a*x + y - 1; x - b*y - 2]");
  {
    CoupledWriter writer;
    writer.equations = FindMatrixSymbol("Zero", false);
    writer.solvedFor = UnknownList({"x", "y"});
    // With two unknowns, x is written in closed form as a quotient of determinants and no Solve
    // call appears; with three, the solver is called and w is read from VARp[3].
    ASSERT_TRUE(GenerateCode(writer)) << Numbers();
    const std::string text = writer.Text();
    EXPECT_NE(text.find("x = (RHS[1]*COEF[2][2]-COEF[1][2]*RHS[2])/(COEF[1][1]*COEF[2][2]-COEF[1][2]*COEF[2][1])"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Solve("), std::string::npos);
  }
  Line("Zero3 = [a*x + y - 1; x - b*y - 2; w - x]");
  CoupledWriter writer;
  writer.equations = FindMatrixSymbol("Zero3", false);
  writer.solvedFor = UnknownList({"x", "y", "w"});
  ASSERT_TRUE(GenerateCode(writer)) << Numbers();
  const std::string text = writer.Text();
  EXPECT_NE(text.find("Solve( 3, RHS, VARp );"), std::string::npos) << text;
  EXPECT_NE(text.find("w = VARp[3]"), std::string::npos) << text;
}

}  // namespace

namespace {

// Writes only the loop headers and closers.
class LoopWriter : public PlainWriter {
 public:
  explicit LoopWriter(SyntaxLanguage language) : PlainWriter(language) {}
  bool Generate() override {
    WriteLoopHeaders();
    WriteLoopClosers();
    return true;
  }
};

// Labels are given from the innermost loop out, so three loops get 3998, 3999 and 4000, closed in
// reverse, followed by a GOTO 5930; the step 0.5 is written as 0.5D0.
TEST_F(GeneratedSectionsTest, NestedFortranLoopsCountTheirLabelsUpTo4000) {
  Line("Constant a, b, c");
  Line("Output a + b + c");
  char text[] = "a = 0, 1, 0.5; b = 0, 2, 1; c = 1, 3, 1";
  LoopWriter writer(kLanguageFortran);
  writer.loopRanges = ParseLoopRanges(text);
  ASSERT_NE(writer.loopRanges, nullptr);
  ASSERT_TRUE(writer.Generate());
  EXPECT_EQ(writer.Text(),
            "\n\tDO 3998  a = 0, 1, 0.5D0\n\tDO 3999  b = 0, 2, 1\n\tDO 4000  c = 1, 3, 1"
            "\n4000  CONTINUE\n3999  CONTINUE\n3998  CONTINUE\n\tGOTO 5930");
}

TEST_F(GeneratedSectionsTest, UnknownWithAValueIsNamedWithTheMessageOfGivenEquations) {
  Line("Variable y'");
  Line("y' = 1");
  Line("Constant c");
  Line("c = 2");
  // Giving c a value in the command while also naming it as an unknown makes Line return 0 and log
  // message 431 naming c, without message 430.
  EXPECT_EQ(Line("ODE(c = 3, c) run"), 0);
  EXPECT_EQ(log->ArgumentsOf("431").at(0), "c");
  EXPECT_FALSE(log->Has("430"));
}

}  // namespace
