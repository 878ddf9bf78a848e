// What a generated program tells its reader besides its statements: the session's "%%"
// comments, typed at the console or read from a command file, and the notes under the table
// of input values, which every ODE program carries about its tolerances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "program_runner.h"
#include "support/test_session.h"

namespace {

// The lines of text from the line that begins with first up to the one before the line that
// begins with last (both searched from the start of a line).
std::vector<std::string> LinesBetween(const std::string& text, const std::string& first, const std::string& last) {
  std::vector<std::string> lines;
  const size_t from = text.find("\n" + first);
  if (from == std::string::npos) return lines;
  const size_t to = text.find("\n" + last, from + 1);
  for (const std::string& line : SplitLines(text.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1))) {
    lines.push_back(line);
  }
  return lines;
}

// The "%%" comments of a session, in the order typed; a plain "%" comment, a command that
// failed and took its number back, and the indentation are not among them.
constexpr char kSession[] =
    "%% A decay, first line of the session\n"
    "SetAutoOverwrite ALL\n"
    "%% Second: the rate is k\n"
    "% a plain comment\n"
    "Variable x'\n"
    "%% Third, before a command that fails\n"
    "Frobnicate 3\n"
    "   %% Fourth, indented   \n"
    "Constant k\n"
    "x' = -k*x\n"
    "Input k = 2, x = 1, tFinal = 1, tStep = 0.5\n"
    "Output t, x\n"
    "Code ODE() p.c\n"
    "Code ODE() p.FOR\n"
    "Code ODE() p.m\n"
    "Save session.txt\n"
    "Quit\n";

const std::vector<std::string> kComments = {"A decay, first line of the session", "Second: the rate is k",
                                            "Third, before a command that fails", "Fourth, indented"};

// Each language's comment lines under its file header, up to the rule after them.
struct CommentForm {
  const char* file;
  const char* start;  // the comment line's opening
  const char* end;    // its close after the padding ("" when none)
  const char* rule;   // the line that ends the header
};
constexpr CommentForm kForms[] = {
    {"p.c", "/*  ", " */", "/* ----"},
    {"p.for", "C**    ", "", "C*****"},
    {"p.m", "%  ", "", "%====="},
};

// The comments as a program holds them, the padding taken off.
std::vector<std::string> CommentsOf(const std::string& text, const CommentForm& form) {
  std::vector<std::string> comments;
  const std::vector<std::string> header = LinesBetween(text, form.start, form.rule);
  for (std::string line : header) {
    if (line.rfind(form.start, 0) != 0) return {"not a comment: " + line};
    line = line.substr(std::string(form.start).size());
    const std::string end = form.end;
    if (!end.empty() && line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) {
      line.resize(line.size() - end.size());
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    comments.push_back(line);
  }
  return comments;
}

TEST(SessionCommentsTest, CommentsOfACommandFileAndOfTheConsoleReachEveryProgram) {
  for (const bool commandFile : {true, false}) {
    SCOPED_TRACE(commandFile ? "read from a command file" : "typed at the console");
    const std::string folder = MakeScratchFolder(commandFile ? "comments_file" : "comments_console");
    WriteTextFile(folder + "/session.vx", kSession);
    const std::string program = "'" + std::string(TestProgramPath()) + "'";
    const CommandResult run = RunInFolder(folder, commandFile ? program + " session.vx < /dev/null"
                                                              : program + " < session.vx");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const CommentForm& form : kForms) {
      EXPECT_EQ(CommentsOf(ReadTextFile(folder + "/" + form.file), form), kComments) << form.file;
    }
    // The saved session holds every comment where it was, the failed command not: it runs
    // again as it ran.
    const std::string saved = ReadTextFile(folder + "/session.txt");
    size_t at = 0;
    for (const char* line : {"%% A decay", "SetAutoOverwrite", "%% Second", "% a plain comment", "Variable x'",
                             "%% Third", "%% Fourth", "Constant k"}) {
      at = saved.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << saved;
    }
    EXPECT_EQ(saved.find("Frobnicate"), std::string::npos) << saved;
  }
}

// ---- Notes under the table of input values ------------------------------------------------

using InputNotesTest = CodegenTest;

const std::vector<std::string> kToleranceNotes = {
    "",
    "      absError should be set equal to 10^(-8)*Xsmall, where Xsmall is the estimated",
    "               smallest maximum absolute value of the variables being integrated.",
    "",
    "      relError should be set equal to 10^(-d), where d is no less than the desired",
    "               number of significant digits of numerical integration results."};

// The notes of a MATLAB program: the comment lines under the table's last row, up to its
// closing rule, without their "% ".
std::vector<std::string> MatlabNotes(const std::string& text) {
  std::vector<std::string> notes;
  const std::vector<std::string> lines = LinesBetween(text, "% Note:", "%-----");
  for (const std::string& line : lines) notes.push_back(line == "%" ? "" : line.substr(0, 2) == "% " ? line.substr(2) : "?" + line);
  return notes;
}

// Every ODE program says what its tolerances mean: the input file of the compiled languages
// and the MATLAB program's own table alike (not a Simulink block, which Simulink integrates);
// a nonlinear program says what its absError means, and the unit system is named where units
// are used.
TEST_F(InputNotesTest, EveryOdeProgramSaysWhatItsTolerancesMean) {
  Line("SetAutoOverwrite ALL");
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 2, x = 100 cm, tFinal = 1, tStep = 0.5");
  ASSERT_EQ(Line("ODE() ode.c"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() ode.m"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() block.MSFunction"), 1) << Numbers();
  std::vector<std::string> expected = {"Note: UnitSystem: kg, meter, second", "Note: Use spaces not tabs while editing this file."};
  std::vector<std::string> matlab = expected;
  matlab.insert(matlab.end(), kToleranceNotes.begin(), kToleranceNotes.end());
  EXPECT_EQ(MatlabNotes(Read("ode.m")), matlab);
  EXPECT_EQ(MatlabNotes(Read("block.m")), expected);
  // The C input file has the same notes, with the print intervals' between.
  const std::vector<std::string> c = LinesBetween(Read("ode.in"), "Note:", "-----");
  ASSERT_EQ(c.size(), matlab.size() + 5) << Read("ode.in");
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 2), expected);
  EXPECT_EQ(std::vector<std::string>(c.end() - 6, c.end()), kToleranceNotes);

  Line("Variable y");
  Line("Eq = [y^2 - k]");
  Line("Input y = 1");
  ASSERT_EQ(Line("Nonlinear(Eq, y) root.m"), 1) << Numbers();
  EXPECT_EQ(MatlabNotes(Read("root.m")),
            (std::vector<std::string>{"Note: Use spaces not tabs while editing this file.", "",
                                      "      absError affects solution accuracy and should be small relative to the",
                                      "               absolute value of the variables (and equations) being solved."}));
}

// A narrower line width holds the writer's own comment lines too: the file header, its rules
// and a long session comment are continued at blanks within SetLineWidth 40 in C, C++ and
// MATLAB, every word kept; a comment that holds the C comment's own marks leaves the C
// program compiling without a warning.
TEST(SessionCommentsTest, CommentLinesKeepWithinANarrowLineWidth) {
  const std::string folder = MakeScratchFolder("comments_narrow");
  const std::string words =
      "A comment of a session that is far longer than forty characters, with /* and */ in it, written on one line";
  WriteTextFile(folder + "/narrow.vx", "SetAutoOverwrite ALL\nSetLineWidth 40\n%% " + words +
                                           "\nVariable x'\nx' = -x\nInput x = 1, tFinal = 1\n"
                                           "ODE() narrow.c\nODE() narrow.cc\nODE() narrow.m\nQuit\n");
  const CommandResult run = RunInFolder(folder, "'" + std::string(TestProgramPath()) + "' narrow.vx < /dev/null");
  ASSERT_EQ(run.status, 0) << run.output;
  auto squeeze = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c != ' ') out += c;
    }
    return out;
  };
  for (const CommentForm& form : {CommentForm{"narrow.c", "/*", " */", ""}, CommentForm{"narrow.cc", "//", "", ""},
                                  CommentForm{"narrow.m", "%", "", ""}}) {
    const std::string text = ReadTextFile(folder + "/" + form.file);
    // The comment lines before the first line of code.
    std::string joined;
    for (const std::string& line : SplitLines(text)) {
      if (line.empty() || line.rfind("function", 0) == 0) continue;
      if (line.rfind(form.start, 0) != 0) break;
      EXPECT_LE(line.size(), 40u) << form.file << ": " << line;
      std::string body = line.substr(std::string(form.start).size());
      const std::string end = form.end;
      if (!end.empty() && body.size() >= end.size()) body.resize(body.size() - end.size());
      joined += body + " ";
    }
    EXPECT_NE(squeeze(joined).find(squeeze(words)), std::string::npos) << form.file << "\n" << joined;
  }
  const CommandResult built = RunInFolder(folder, "gcc -std=c99 -Wall -Wextra -Werror -c -o narrow.o narrow.c");
  EXPECT_EQ(built.status, 0) << built.output;
}

}  // namespace
