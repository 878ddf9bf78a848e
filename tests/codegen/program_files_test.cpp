// The files a Code command writes and the programs it writes them for: file names that hold
// what a language's strings, comments or names cannot take, a run that fails, and writes
// that fail or are cut short by a signal. The programs are compiled and run, and their
// numbers compared with the in-program run of the same model.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/programs/pending_program_files.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/end_program.h"
#include "program_runner.h"

namespace {

struct Language {
  const char* extension;  // as typed in the Code command
  const char* file;       // the program file's extension on disk
  const char* build;      // %s is the program's name (empty: nothing to build)
  const char* run;
};

constexpr Language kC = {"c", "c", "gcc -std=c99 -Wall -o '%s' '%s.c' -lm", "./'%s'"};
constexpr Language kCpp = {"cc", "cc", "g++ -Wall -o '%s' '%s.cc'", "./'%s'"};
constexpr Language kFixed = {"FOR", "for", "gfortran -o '%s' '%s.for'", "./'%s'"};
constexpr Language kFree = {"F", "f90", "gfortran -ffree-form -o '%s' '%s.f90'", "./'%s'"};
constexpr Language kMatlab = {"m", "m", "", "octave-cli --no-gui --norc --quiet --no-window-system --eval '%s;'"};
constexpr Language kEveryLanguage[] = {kC, kCpp, kFixed, kFree, kMatlab};

// The format with every %s replaced by the text.
std::string Fill(const char* format, const std::string& text) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += text;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// The text for a shell command line inside single quotes ('it'\''s').
std::string InSingleQuotes(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

class ProgramFilesTest : public CodegenTest {
 protected:
  std::string Path(const std::string& file) const { return folder->path() + "/" + file; }
  std::vector<std::vector<double>> Rows(const std::string& base) const { return ReadNumberRows(Path(base + ".1")); }

  // Builds the program written under base (compilers quiet about it) and runs it; the run's
  // result, or status -1 after a failed expectation.
  CommandResult BuildAndRun(const std::string& base, const Language& language) {
    const std::string quoted = InSingleQuotes(base);
    if (*language.build) {
      const CommandResult built = RunInFolder(folder->path(), Fill(language.build, quoted));
      EXPECT_EQ(built.status, 0) << built.output << ReadTextFile(Path(base + "." + language.file));
      if (language.file[0] == 'c') {
        EXPECT_EQ(built.output, "") << "compiler warnings for " << base << "." << language.file;
      }
      if (built.status != 0) return {};
    }
    return RunInFolder(folder->path(), Fill(language.run, quoted));
  }
  // The model of every comparison: x' = -k*x.
  void DeclareDecay() {
    Line("Variable x'");
    Line("Constant k");
    Line("x' = -k*x");
    Line("Input k = 0.7, x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
    Line("Output t, x");
  }
  void ExpectSameRows(const std::string& generated, const std::string& reference) {
    std::string why;
    const auto rows = Rows(generated);
    EXPECT_EQ(rows.size(), 5u) << generated;
    EXPECT_TRUE(TablesAgree(rows, Rows(reference), 1e-6, &why)) << generated << ": " << why;
  }
};

// ---- Names of files ------------------------------------------------------------------------

// Quoted text is one name: a ';' does not split the statement, a '(' opens no argument
// list, a blank is meant (no warning); the files appear under the names typed.
TEST_F(ProgramFilesTest, QuotedTextIsOneName) {
  DeclareDecay();
  EXPECT_EQ(Line("ODE() \"a;b\""), 1) << Numbers();
  EXPECT_TRUE(Exists("a;b.1"));
  EXPECT_EQ(Line("Code ODE() \"c;d.c\""), 1) << Numbers();
  EXPECT_TRUE(Exists("c;d.c"));
  EXPECT_EQ(Line("ODE() \"q$(x)q\""), 1) << Numbers();
  EXPECT_TRUE(Exists("q$(x)q.1"));
  EXPECT_FALSE(log->Has("422"));
  EXPECT_EQ(Line("ODE() \"my prog.c\""), 1) << Numbers();
  EXPECT_TRUE(Exists("my prog.c"));
  EXPECT_FALSE(log->Has("037"));
  // Unquoted, the same texts mean what they always did.
  EXPECT_EQ(Line("ODE() your prog.c"), 1) << Numbers();
  EXPECT_TRUE(log->Has("037"));
  EXPECT_EQ(Line("ODE() q(x)"), 0);
  EXPECT_TRUE(log->Has("651")) << Numbers();
  EXPECT_FALSE(Exists("q.1"));
}

// The names of a run's output files are checked as a program's name is: a blank typed
// without quotes is noted (037), and the files are written under the name as it stands.
TEST_F(ProgramFilesTest, RunNamesAreCheckedAsProgramNamesAre) {
  DeclareDecay();
  const struct {
    const char* command;
    const char* noted;  // the name 037 gives, or null
    const char* file;
  } cases[] = {
      {"ODE() your prog", "your prog", "your prog.1"},
      {"ODE() your prog.c", "your prog.c", "your prog.c"},
      // The name as typed: the blanks around its commas and operators are the user's.
      {"ODE() c, [d > 0]", "c, [d > 0]", "c, [d > 0].1"},
      {"ODE() c, [d > 0].c", "c, [d > 0].c", "c, [d > 0].c"},
      {"ODE() a, b < 0", "a, b < 0", "a, b < 0.1"},
      {"Code ODE() e, f.c", "e, f.c", "e, f.c"},
      {"ODE() i  j", "i j", "i j.1"},
      {"ODE() \"her prog\"", nullptr, "her prog.1"},
      {"ODE() plain", nullptr, "plain.1"},
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_EQ(Line(c.command), 1) << c.command << " " << Numbers();
    if (c.noted) {
      EXPECT_EQ(log->ArgumentsOf("037"), std::vector<std::string>{c.noted}) << c.command;
    } else {
      EXPECT_FALSE(log->Has("037")) << c.command;
    }
    EXPECT_TRUE(Exists(c.file)) << c.command;
  }
}

// A name that is all folder or all extension names no file: nothing is written (no hidden
// ".c" and ".in", no "sub/.1").
TEST_F(ProgramFilesTest, ANameWithNothingBeforeItsExtensionIsRefused) {
  DeclareDecay();
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
  for (const char* command : {"Code ODE() .c", "Code ODE() sub/.m", "ODE() sub/", "ODE() .x"}) {
    log->Clear();
    EXPECT_EQ(Line(command), 0) << command;
    EXPECT_TRUE(log->Has("933")) << command << " " << Numbers();
  }
  EXPECT_EQ(log->ArgumentsOf("933"), std::vector<std::string>{".x"});
  for (const char* file : {".c", ".in", "sub/.m", "sub/.1", ".x", ".1"}) EXPECT_FALSE(Exists(file)) << file;
}

// A file name that begins with '/' or '.' follows ODE() as it follows Code ODE().
TEST_F(ProgramFilesTest, PathsAfterOdeAreNames) {
  DeclareDecay();
  ASSERT_EQ(Line(("ODE() " + folder->path() + "/absolute").c_str()), 1) << Numbers();
  EXPECT_EQ(Rows("absolute").size(), 5u);
  ASSERT_EQ(Line(("ODE() " + folder->path() + "/absolute.c").c_str()), 1) << Numbers();
  EXPECT_TRUE(Exists("absolute.c"));
  ASSERT_EQ(Line("ODE() ./dotted"), 1) << Numbers();
  EXPECT_EQ(Rows("dotted").size(), 5u);
  const std::string up = "ODE() ../" + std::string(std::strrchr(folder->path().c_str(), '/') + 1) + "/up";
  ASSERT_EQ(Line(up.c_str()), 1) << Numbers();
  EXPECT_EQ(Rows("up").size(), 5u);
}

// Names that only appear in a program's strings and comments are escaped there, in every
// language: the program compiles without a warning, runs, finds its input file and writes
// its output files under the names typed, with the numbers of the in-program run.
TEST_F(ProgramFilesTest, NamesInStringsAndCommentsAreEscaped) {
  DeclareDecay();
  ASSERT_EQ(Line("ODE() decay"), 1) << Numbers();
  ASSERT_EQ(mkdir(Path("p*").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(Path("o'dir").c_str(), 0700), 0);
  struct Case {
    const char* base;
    Language language;
  } cases[] = {
      {"p*/50%d\\n?\?=x?\?(", kC},  // "*/" in the file header comment, printf, escape and trigraph characters
      {"it's", kCpp},
      {"it's", kFixed},
      {"it's", kFree},
      {"o'dir/good", kMatlab},  // a MATLAB name is a function name; its folder is only text
  };
  for (const Case& c : cases) {
    const std::string line = std::string("ODE() \"") + c.base + "." + c.language.extension + "\"";
    ASSERT_EQ(Line(line.c_str()), 1) << line << " " << Numbers();
    std::string base = c.base;
    if (c.language.file[0] == 'm') {
      const CommandResult run = RunInFolder(
          folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval \"addpath('o''dir'); good;\"");
      EXPECT_EQ(run.status, 0) << run.output;
    } else {
      EXPECT_EQ(BuildAndRun(base, c.language).status, 0) << base;
    }
    ExpectSameRows(base, "decay");
  }
  // A C program's name in its message about the command line.
  ASSERT_EQ(Line("ODE() \"50%s.c\"(k)"), 1) << Numbers();
  ASSERT_EQ(RunInFolder(folder->path(), Fill(kC.build, "50%s")).output, "");
  const CommandResult run = RunInFolder(folder->path(), "./'50%s'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Error: 50%s expects 1 command line argument (not 0)."), std::string::npos) << run.output;
}

// A C++ class takes its name from the file when it can; otherwise another name, said in a
// note, and the program still compiles and computes the same numbers.
TEST_F(ProgramFilesTest, TheCppClassNameIsEscaped) {
  DeclareDecay();
  ASSERT_EQ(Line("ODE() decay"), 1) << Numbers();
  const struct {
    const char* file;
    const char* className;
  } cases[] = {{"plain", "plain"},      {"x-y", "x_y"},   {"2go", "Program2go"},
               {"Kinetra", "KinetraProgram"}, {"k", "kProgram"},  // a quantity of the program
               {"Kteqns", "KteqnsProgram"},   {"int", "intProgram"}};
  for (const auto& c : cases) {
    log->Clear();
    ASSERT_EQ(Line((std::string("ODE() ") + c.file + ".cc").c_str()), 1) << c.file << " " << Numbers();
    EXPECT_NE(Read(std::string(c.file) + ".h").find(std::string("\nclass ") + c.className + " {"), std::string::npos)
        << c.file;
    EXPECT_EQ(log->Has("657"), std::string(c.file) != c.className) << c.file;
    EXPECT_EQ(BuildAndRun(c.file, kCpp).status, 0) << c.file;
    ExpectSameRows(c.file, "decay");
  }
}

// Where the file name is the program's name to its language, a name the language cannot
// take is refused before anything is written.
TEST_F(ProgramFilesTest, NamesALanguageCannotTakeAreRefused) {
  DeclareDecay();
  const struct {
    const char* line;
    const char* number;
    const char* file;
  } cases[] = {
      {"ODE() \"it's.m\"", "653", "it's.m"},   {"ODE() \"my prog.m\"", "653", "my prog.m"},
      {"ODE() 2run.m", "653", "2run.m"},       {"ODE() x-y.m", "653", "x-y.m"},
      {"ODE() ode45.m", "654", "ode45.m"},     {"ODE() end.m", "654", "end.m"},
      {"ODE() mdlOutputs.m", "654", "mdlOutputs.m"},
      {"ODE() x-y.MSFunction", "653", "x-y.m"}, {"ODE() x-y.CSFunction", "655", "x-y.c"},
      {"ODE() \"q\\\"w.cc\"", "656", "q\\\"w.cc"},
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_EQ(Line(c.line), 0) << c.line;
    EXPECT_TRUE(log->Has(c.number)) << c.line << ": " << Numbers();
    EXPECT_FALSE(Exists(c.file)) << c.line;
  }
  EXPECT_FALSE(Exists("x-y.in"));
  // The longest name MATLAB takes is taken.
  const std::string longest(63, 'a');
  EXPECT_EQ(Line(("ODE() " + longest + ".m").c_str()), 1) << Numbers();
  EXPECT_EQ(Line(("ODE() " + longest + "b.m").c_str()), 0);
}

// ---- Failed runs ----------------------------------------------------------------------------

// The last row of a file and the error line after it.
struct FileEnd {
  std::vector<double> lastRow;
  std::string errorLine;
  bool rowAfterError = false;
};

FileEnd ReadFileEnd(const std::string& text) {
  FileEnd end;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("% ", 0) == 0 && (line.find("rror") != std::string::npos || line.find("RROR") != std::string::npos)) {
      end.errorLine = line;
    } else if (!line.empty() && line[0] != '%') {
      const std::vector<double> row = ReadRow(line);
      if (row.empty()) continue;
      end.lastRow = row;
      if (!end.errorLine.empty()) end.rowAfterError = true;
    }
  }
  return end;
}

// x' = x^2 from x = 1 is 1/(1 - t), which no integration passes t = 1. Every program and
// the in-program run end their file with the point where the integration stopped, then the
// error line; every row is the solution, the last one too.
TEST_F(ProgramFilesTest, AFailedRunEndsWithItsFailurePointAndTheError) {
  Line("Variable x'");
  Line("x' = x^2");
  Line("Input x = 1, tFinal = 2, tStep = 0.1, absError = 1.0E-8, relError = 1.0E-8");
  Line("Output t, x");
  EXPECT_EQ(Line("ODE() blow"), 0);
  const FileEnd run = ReadFileEnd(Read("blow.1"));
  ASSERT_EQ(run.lastRow.size(), 2u);
  EXPECT_EQ(run.errorLine.rfind("% ERROR: Numerical method failed at t = ", 0), 0u) << run.errorLine;
  const double failedAt = std::strtod(run.errorLine.c_str() + run.errorLine.find('=') + 1, nullptr);
  EXPECT_NEAR(run.lastRow[0], failedAt, 1e-6 * failedAt);
  EXPECT_GT(failedAt, 0.99);
  EXPECT_LT(failedAt, 1.01);
  EXPECT_FALSE(run.rowAfterError);
  // Every row lies on the solution, the failure point included: 1/x = 1 - t within the
  // printed digits of t (and of x), and short of t = 1, which no integration passes.
  auto onSolution = [](const std::vector<double>& row) {
    return row[0] < 1.0 && std::fabs(1 / row[1] - (1 - row[0])) < 1e-7 + 1e-6 / row[1];
  };
  const auto rows = Rows("blow");
  for (const auto& row : rows) EXPECT_TRUE(onSolution(row)) << row[0] << " " << row[1];
  for (const Language& language : kEveryLanguage) {
    const std::string base = std::string("blow_") + language.file;
    ASSERT_EQ(Line(("ODE() " + base + "." + language.extension).c_str()), 1) << Numbers();
    const CommandResult result = BuildAndRun(base, language);
    ASSERT_GE(result.status, 0) << result.output;
    const FileEnd end = ReadFileEnd(Read(base + ".1"));
    EXPECT_EQ(end.errorLine.rfind("% Error: Numerical integration failed", 0), 0u) << base << ": " << end.errorLine;
    EXPECT_FALSE(end.rowAfterError) << base;
    const auto generated = Rows(base);
    ASSERT_FALSE(generated.empty()) << base;
    if (language.file[0] != 'm') {
      // The same integrator: the same rows, the failure point included.
      std::string why;
      EXPECT_TRUE(TablesAgree(generated, rows, 1e-6, &why)) << base << ": " << why;
      continue;
    }
    // ode45 stops elsewhere near t = 1; the rows before are the solution, and the last row
    // is the point the error names, not a point past the failure.
    for (const auto& row : generated) EXPECT_TRUE(onSolution(row)) << base << " " << row[0] << " " << row[1];
    const double matlabFailedAt = std::strtod(end.errorLine.c_str() + end.errorLine.find('=') + 1, nullptr);
    EXPECT_NEAR(end.lastRow[0], matlabFailedAt, 1e-6 * matlabFailedAt) << end.errorLine;
    EXPECT_GT(matlabFailedAt, 0.99);
    EXPECT_LT(matlabFailedAt, 1.01);
  }
}

// ---- Failed and interrupted writes ----------------------------------------------------------

// Runs the real program on a command file in the test's folder; with a limit, files may not
// grow beyond that many bytes. The exit status and what it printed.
// The exit status of a program that could not give up the power to pass over permissions.
constexpr int kOverrideKept = 125;

// With bound, the program runs without the power to pass over permissions that the tests'
// superuser has: the mode of a folder binds it as it binds any user.
CommandResult RunProgram(const TemporaryWorkingFolder& folder, const std::string& commands, rlim_t fileSizeLimit,
                         bool bound = false) {
  folder.Write("commands.txt", commands);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("out.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (fileSizeLimit) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Dropped from the bounding set, the powers stay gone in the program it starts.
    if (bound && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                  prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
      _exit(kOverrideKept);
    }
    setenv("KINETRA_NO_WAIT", "1", 1);
    execl(TestProgramPath(), TestProgramPath(), "commands.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  CommandResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  result.output = folder.Read("out.log");
  return result;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

constexpr char kDecayCommands[] =
    "Variable x'\nx' = -x\nInput x = 1, tFinal = 0.2, tStep = 0.1\nSetAutoOverwrite ALL\n";

// A file that cannot be written whole (the file-size limit stands for a full disk) is
// reported once and not reported as written; nothing appears under its name, an older file
// of that name stays as it was, and no scratch file is left. The program goes on.
TEST_F(ProgramFilesTest, AFailedWriteLeavesNoFileAndTheOldOneAsItWas) {
  for (const char* extension : {"c", "cc", "FOR"}) {
    const std::string program = std::string("big.") + (extension[0] == 'F' ? "for" : extension);
    folder->Write(program, "old program\n");
    const CommandResult run = RunProgram(
        *folder, kDecayCommands + std::string("ODE() big.") + extension + "\ny = 2\nQuit\n", 8192);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CountOf(run.output, "Writing the file  " + program + "  failed"), 1u) << run.output;
    EXPECT_EQ(run.output.find("written ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-> (7) y = 2"), std::string::npos) << run.output;
    EXPECT_EQ(Read(program), "old program\n");
    EXPECT_FALSE(Exists(program + ".ktpart"));
    EXPECT_FALSE(Exists("big.h"));
    EXPECT_FALSE(Exists("big.in"));
  }
  // With room enough, the same command writes the program.
  const CommandResult run = RunProgram(*folder, kDecayCommands + std::string("ODE() big.c\nQuit\n"), 0);
  EXPECT_NE(run.output.find("Program  big.c  written (big.c)."), std::string::npos) << run.output;
  EXPECT_NE(Read("big.c").find("int  main("), std::string::npos);
}

// A termination while the program waits for the header question: the program file's
// scratch copy is open then, and it is removed; nothing appears under the final names.
TEST_F(ProgramFilesTest, ATerminationWhileWritingLeavesNoFile) {
  folder->Write("x.h", "old header\n");
  folder->Write("commands.txt", "Variable x'\nx' = -x\nODE() x.cc\nQuit\n");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open("out.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fds[0], 0);
    dup2(out, 1);
    dup2(out, 2);
    close(fds[1]);
    setenv("KINETRA_NO_WAIT", "1", 1);
    execl(TestProgramPath(), TestProgramPath(), "commands.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  bool asked = false;
  for (int i = 0; i < 500 && !asked; ++i) {
    asked = folder->Read("out.log").find("The file x.h exists.  Overwrite it?") != std::string::npos;
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(asked) << folder->Read("out.log");
  EXPECT_TRUE(Exists("x.cc.ktpart"));  // the program's scratch copy, open while it asks
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(Exists("x.cc"));
  EXPECT_FALSE(Exists("x.cc.ktpart"));
  EXPECT_EQ(Read("x.h"), "old header\n");
}

// A signal that ends the program in the middle of a write (inside the signal handler)
// removes the scratch files as well.
TEST_F(ProgramFilesTest, ASignalDuringAWriteRemovesTheScratchFiles) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
  const std::string name = Path("cut.c");
  EXPECT_EXIT(
      {
        InstallSignalHandlers(OnSignal, OnSignalInHandler);
        PendingProgramFiles files;
        std::FILE* program = files.Open(name, false);
        std::FILE* input = files.Open(Path("cut.in"), false);
        if (!program || !input || access((name + ".ktpart").c_str(), F_OK) != 0) std::_Exit(9);
        for (int i = 0; i < 10000; ++i) std::fputs("/* a line of the program */\n", program);
        std::fputs("the input\n", input);
        raise(SIGTERM);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_FALSE(Exists("cut.c"));
  EXPECT_FALSE(Exists("cut.c.ktpart"));
  EXPECT_FALSE(Exists("cut.in"));
  EXPECT_FALSE(Exists("cut.in.ktpart"));
}

// A link to a file in a folder that takes no new file (the file itself may be written):
// the Code command writes the file where it is, as Save, Print, the run and Help do (it
// refused, naming the link's folder, which takes files).
TEST_F(ProgramFilesTest, ALinkIntoAFolderThatTakesNoNewFileIsWrittenThrough) {
  const std::vector<std::string> names = {"c.c", "h.cc", "h.h", "s.txt"};
  ASSERT_EQ(mkdir("locked", 0700), 0);
  for (const std::string& name : names) {
    folder->Write("locked/" + name, "old text\n");
    ASSERT_EQ(symlink(("locked/" + name).c_str(), name.c_str()), 0);
  }
  ASSERT_EQ(chmod("locked", 0500), 0);
  // The program must find the folder closed as the test finds it, or the test says nothing.
  const CommandResult probe = RunProgram(*folder, "x = 1\nSaveOverwrite locked/probe.txt\nQuit\n", 0, true);
  const CommandResult run = RunProgram(
      *folder, kDecayCommands + std::string("ODE() c.c\nODE() h.cc\nSaveOverwrite s.txt\nQuit\n"), 0, true);
  ASSERT_EQ(chmod("locked", 0700), 0);
  if (probe.status == kOverrideKept || Exists("locked/probe.txt")) GTEST_SKIP() << "permissions cannot bind this test";
  EXPECT_NE(run.output.find("Program  c.c  written (c.c)."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Program  h.cc  written (h.cc)."), std::string::npos) << run.output;
  EXPECT_NE(Read("locked/c.c").find("int  main("), std::string::npos);
  EXPECT_NE(Read("locked/h.cc").find("int  main("), std::string::npos);
  EXPECT_NE(Read("locked/h.h").find("class h {"), std::string::npos);
  EXPECT_NE(Read("locked/s.txt").find("x' = -x"), std::string::npos);
  EXPECT_TRUE(Exists("c.in"));
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::is_symlink(name)) << name;
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator("locked")) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"c.c", "h.cc", "h.h", "s.txt"}));
}

// The C++ header is asked about like the program file, and written only with it.
TEST_F(ProgramFilesTest, TheCppHeaderIsAskedAboutAndWrittenWithTheProgram) {
  // A failed generation (no states) leaves an old header alone, and makes none.
  Line("Constant k");
  folder->Write("k.h", "old header\n");
  EXPECT_EQ(Line("SetAutoOverwrite ALL"), 1);
  EXPECT_EQ(Line("ODE() k.cc"), 0);
  EXPECT_TRUE(log->Has("091")) << Numbers();
  EXPECT_EQ(Read("k.h"), "old header\n");
  EXPECT_EQ(Line("ODE() m.cc"), 0);
  EXPECT_FALSE(Exists("m.h"));
  EXPECT_FALSE(Exists("m.cc"));
  // Refused at the question: neither file is written.
  EXPECT_EQ(Line("SetAutoOverwrite ON"), 1);
  Line("Variable x'");
  Line("x' = -x");
  folder->Write("x.h", "old header\n");
  {
    ConsoleInput answers("n\n");
    EXPECT_EQ(Line("ODE() x.cc"), 0);
  }
  EXPECT_NE(console->Text().find("The file x.h exists.  Overwrite it?"), std::string::npos) << console->Text();
  EXPECT_EQ(Read("x.h"), "old header\n");
  EXPECT_FALSE(Exists("x.cc"));
  EXPECT_FALSE(Exists("x.cc.ktpart"));
  EXPECT_FALSE(Exists("x.h.ktpart"));
  {
    ConsoleInput answers("y\n");
    ASSERT_EQ(Line("ODE() x.cc"), 1) << Numbers();
  }
  EXPECT_NE(Read("x.h").find("\nclass xProgram {"), std::string::npos);
  EXPECT_TRUE(Exists("x.cc"));
  EXPECT_FALSE(Exists("x.h.ktpart"));
}

}  // namespace
