// The Code command's parsing and refusals, the classification of quantities and the input
// file of numerical values.
#include <gtest/gtest.h>

#include <map>

#include "codegen/code_command.h"
#include "codegen/codegen_fixture.h"
#include "codegen/output/output_requests.h"
#include "interpreter/names/find_symbol.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

using CodeCommandTest = CodegenTest;

// Each statement below must return 0 and leave the message number of its own cause in the log; the
// table pairs every refused line with the number it has to produce.
TEST_F(CodeCommandTest, RefusalsNameTheirCause) {
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {
      {"Algebraic() prog", "054"},   // a written program needs a language
      {"ODE() prog.xyz", "050"},     // an extension that names none
      {"Nonlinear() prog.c", "181"}, // a nonlinear problem needs equations
      {"Algebraic() prog.c", "058"}, // nothing to compute
      {"ODE() prog.FOR(a, b)", "422"},  // Fortran programs take no arguments
  };
  for (const Case& c : cases) {
    // Clearing first means a number logged by an earlier case cannot make a later case pass.
    log->Clear();
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_TRUE(log->Has(c.number)) << c.line << ": " << Numbers();
  }
}

// The uppercase extension .C is accepted: the statement returns 1, message 965 is not logged, and
// a program file exists under either spelling of the name.
TEST_F(CodeCommandTest, EveryLanguageHasItsWriter) {
  Line("Variable x'");
  Line("x' = -x");
  EXPECT_EQ(Line("ODE() prog.C"), 1) << Numbers();
  EXPECT_FALSE(log->Has("965"));
  EXPECT_TRUE(Exists("prog.c") || Exists("prog.C"));
}

TEST_F(CodeCommandTest, LoopBoundsMayNotUseAssignedConstants) {
  Line("Constant L, m");
  Line("L = 2");
  Line("Output m");
  // The loop list gives start, end and step for m; its end, L, was given a value above, so the
  // command is refused with 084, whose second argument is the loop variable m.
  EXPECT_EQ(Line("Algebraic() [m = 0, L, 1] prog.c"), 0);
  EXPECT_TRUE(log->Has("084")) << Numbers();
  EXPECT_EQ(log->ArgumentsOf("084").at(1), "m");
}

TEST_F(CodeCommandTest, LoopListBuildsRangesInOrder) {
  Line("Constant x, y");
  char text[] = "x = 0, 10, 1; y = 1, 2, 0.5";
  // ParseLoopRanges takes a writable buffer, so the texts are char arrays rather than literals;
  // each "name = start, end, step" becomes one node, linked in the order written.
  LoopRange* loops = ParseLoopRanges(text);
  ASSERT_NE(loops, nullptr);
  EXPECT_STREQ(loops->variable->name, "x");
  ASSERT_NE(loops->next, nullptr);
  EXPECT_STREQ(loops->next->variable->name, "y");
  EXPECT_EQ(loops->next->next, nullptr);
  // A range with only two numbers yields null and message 420.
  char bad[] = "x = 0, 10";
  EXPECT_EQ(ParseLoopRanges(bad), nullptr);
  EXPECT_TRUE(log->Has("420"));
}

// A writer whose program is only the input file, with the classes kept for the test.
class InputFileWriter : public SyntaxWriter {
 public:
  // Setup runs in a fixed order: reset the fields, set the writer up for the problem kind, then
  // set the base name and extension; the tests then read the input file as prog.in.
  explicit InputFileWriter(CodeProblemKind kind, SyntaxLanguage language = kLanguageC) : language_(language) {
    ResetSyntaxWriterFields();
    SetUpSyntaxWriter(kind, nullptr, nullptr);
    fileBaseName = "prog";
    extension = "c";
  }
  ~InputFileWriter() override { DestroySyntaxWriter(); }
  // Indexed names are z followed by the number, so 3 gives z3.
  void IndexedName(unsigned long n, std::string& out) override { out = "z" + std::to_string(n); }
  SyntaxLanguage LanguageId() const override { return language_; }
  const char* Indent() const override { return "  "; }
  // Writing text does nothing and reports 0, so the input file is the only output of Generate.
  unsigned WriteText(const char*) override { return 0; }
  void WriteHelperFunctions() override {}
  // Records the codeGenClass of each listed name that exists as a symbol, then writes the input
  // file; a name not found is never stored, and reading it through operator[] gives 0.
  bool Generate() override {
    for (const char* name : {"k", "L", "twoL", "x", "x'", "x''", "unused"}) {
      if (Symbol* s = FindSymbol(name, false, false)) classes[name] = s->codeGenClass;
    }
    return WriteInputFile();
  }
  // Symbol name to the codeGenClass recorded for it during Generate.
  std::map<std::string, int32_t> classes;

 private:
  SyntaxLanguage language_;
};

TEST_F(CodeCommandTest, QuantitiesAreClassifiedIntoGroups) {
  Line("Variable x''");
  Line("Constant k, L, twoL, unused");
  Line("L = 2");
  Line("twoL = 2*L");
  Line("x'' = -k*x*twoL");
  InputFileWriter writer(kProblemOde);
  ASSERT_TRUE(GenerateCode(writer)) << Numbers();
  EXPECT_EQ(writer.classes["k"], 3);     // read from the input file
  EXPECT_EQ(writer.classes["L"], 4);     // numbers only: the constants group, not unclassified
  EXPECT_EQ(writer.classes["twoL"], 4);  // depends on constants only
  EXPECT_EQ(writer.classes["x"], 6);     // integrated
  EXPECT_EQ(writer.classes["x'"], 6);
  EXPECT_EQ(writer.classes["x''"], 8);   // depends on the states
  // unused appears in no equation, so it gets class 18 and message 866 is logged.
  EXPECT_EQ(writer.classes["unused"], 18);
  EXPECT_TRUE(log->Has("866"));
}

TEST_F(CodeCommandTest, InputFileLayout) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 3, x = 1.5");
  InputFileWriter writer(kProblemOde);
  ASSERT_TRUE(GenerateCode(writer)) << Numbers();
  // The 58 dashes span the description, quantity and units columns up to the bar; 18 more span the
  // value column.
  const std::string border = std::string(58, '-');
  // Only k and x come from Input; the time, print and error rows show the values the writer fills
  // in, and a blank line ends each group.
  const std::string expected =
      "File: prog.in\n" + border + "+" + std::string(18, '-') + "\n" +
      "Description          Quantity             Units           | Value\n" + border + "|" +
      std::string(18, '-') + "\n" +
      "Constant             k                                    |  3\n"
      "\n"
      "Initial Value        x                                    |  1.5\n"
      "\n"
      "Initial Time         tInitial             second          |  0.0\n"
      "Final Time           tFinal               second          |  10.0\n"
      "Integration Step     tStep                second          |  0.05\n"
      "Print-Integer        printIntScreen       0 or +integer   |  1\n"
      "Print-Integer        printIntFile         0 or +integer   |  1\n"
      "Absolute Error       absError                             |  1.0E-05\n"
      "Relative Error       relError                             |  1.0E-08\n" +
      border + "+" + std::string(18, '-') + "\n";
  const std::string text = Read("prog.in");
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_NE(text.find("Note: Use spaces not tabs while editing this file."), std::string::npos);
  EXPECT_NE(text.find("printIntFile   = 0  suppresses writing output to files."), std::string::npos);
}

TEST_F(CodeCommandTest, InputFileHasNoEmptyLineAfterAnEmptyConstantGroup) {
  Line("Variable x'");
  Line("x' = -x");
  InputFileWriter writer(kProblemOde);
  ASSERT_TRUE(GenerateCode(writer)) << Numbers();
  const std::vector<std::string> lines = SplitLines(Read("prog.in"));
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[4].rfind("Initial Value        x", 0), 0u) << lines[4];
}

TEST_F(CodeCommandTest, UnknownKindWordIsRefused) {
  char text[] = "Wobble() prog.c";
  // CodeCommand is called directly on a writable buffer; the unknown kind word is the only
  // argument of message 936.
  EXPECT_EQ(CodeCommand(text), 0);
  EXPECT_EQ(log->ArgumentsOf("936"), std::vector<std::string>{"Wobble"}) << Numbers();
}

TEST_F(CodeCommandTest, OdeWithoutStatesSaysSo) {
  Line("Constant k");
  InputFileWriter writer(kProblemOde);
  // Only a constant is declared, so the ODE has no states: generation fails, logs 092 and 091, and
  // writes no input file.
  EXPECT_FALSE(GenerateCode(writer));
  EXPECT_TRUE(log->Has("092")) << Numbers();
  EXPECT_TRUE(log->Has("091"));
  EXPECT_FALSE(Exists("prog.in"));
}

TEST_F(CodeCommandTest, SFunctionExtensionsAreNoted) {
  Line("Variable x'");
  Line("x' = -x");
  for (const char* word : {"MSFunction", "CSFunction"}) {
    log->Clear();
    const std::string line = std::string("ODE() plant.") + word;
    // Each S-function word is accepted as an extension, and message 389 notes it with the word as
    // its first argument.
    ASSERT_EQ(Line(line.c_str()), 1) << Numbers();
    ASSERT_TRUE(log->Has("389")) << word << " " << Numbers();
    EXPECT_EQ(log->ArgumentsOf("389").at(0), word);
  }
  log->Clear();
  ASSERT_EQ(Line("ODE() plain.c"), 1);
  EXPECT_FALSE(log->Has("389"));  // only the S-function words are noted
}

// A generation that fails leaves no half-written program, and an old file of that name as
// it was; a generation that succeeds replaces it.
TEST_F(CodeCommandTest, FailedGenerationLeavesNoProgramFile) {
  Line("Constant k");  // no states: the ODE writer fails after the file was opened
  EXPECT_EQ(Line("ODE() prog.c"), 0);
  EXPECT_TRUE(log->Has("091")) << Numbers();
  EXPECT_FALSE(Exists("prog.c"));
  EXPECT_FALSE(Exists("prog.c.ktpart"));
  // An old prog.c written by hand, with overwriting allowed, must survive the failing generation
  // unchanged and with no .ktpart file beside it.
  folder->Write("prog.c", "old program\n");
  EXPECT_EQ(Line("SetAutoOverwrite ALL"), 1);
  EXPECT_EQ(Line("ODE() prog.c"), 0);
  EXPECT_EQ(Read("prog.c"), "old program\n");
  EXPECT_FALSE(Exists("prog.c.ktpart"));
  Line("Variable x'");
  Line("x' = -k*x");
  // With a state declared the generation succeeds and its program, containing main, replaces the
  // old text.
  ASSERT_EQ(Line("ODE() prog.c"), 1) << Numbers();
  EXPECT_NE(Read("prog.c").find("int  main( void )"), std::string::npos);
  EXPECT_FALSE(Exists("prog.c.ktpart"));
}

}  // namespace
