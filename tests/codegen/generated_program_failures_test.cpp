// Generated programs taken home and run where things go wrong: loops counted in the loop
// variable's units, loops that would take no value or never end, integrations that fail
// (a derivative without a value, singular coupled equations), output files that cannot be
// written, and program arguments that are no numbers. Every program is built without
// warnings and run in every language; its exit status, its files and what it says are
// checked against the in-program run of the same model and against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"
#include "support/message_log.h"

namespace {

class ProgramFailureTest : public GeneratedProgramTest {
 protected:
  void SetUp() override {
    GeneratedProgramTest::SetUp();
    Line("SetAutoOverwrite ALL");
  }
  // Whether any file a Code command writes under this name exists.
  bool AnyProgramFileOf(const std::string& name) const {
    for (const char* extension : {"c", "cc", "h", "for", "f90", "m", "in", "1"}) {
      if (Exists(name + "." + extension)) return true;
    }
    return false;
  }
  // The last line of a file that is not empty.
  std::string LastLine(const std::string& file) const {
    const std::vector<std::string> lines = SplitLines(Read(file));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      if (!line->empty()) return *line;
    }
    return {};
  }
  // The number after "t = " in a file's last line (its error line), NaN without one.
  double ErrorLineTime(const std::string& file) const {
    const std::string line = LastLine(file);
    const size_t at = line.find("t = ");
    return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + 4, nullptr);
  }
};

// ---- Loops -----------------------------------------------------------------------------

// A loop without units of its own counts in its variable's units: a b in cm runs over
// 0, 10 and 20 cm (y = a b^2 with a = 2 m is 0, 0.02 and 0.08 m^3), an angle in degrees over
// 0, 45 and 90 degrees. The columns show the loop values in those units.
struct UnitsLoopCase {
  const char* declarations;
  const char* definition;
  const char* input;
  const char* output;
  const char* range;
  double step;                             // the loop's step in its units
  double (*closedForm)(double loopValue);  // the second column from the first
};
constexpr UnitsLoopCase kUnitsLoops[] = {
    {"Variable b, y; Constant a = 2 m", "y = a*b^2", "Input b = 5 cm", "Output b, y", "[b = 0, 20, 10]", 10,
     [](double cm) { return 2 * (cm / 100) * (cm / 100); }},
    {"Variable q, s", "s = sin(q)", "Input q = 30 deg", "Output q, s", "[q = 0, 90, 45]", 45,
     [](double deg) { return std::sin(deg * 3.14159265358979323846 / 180); }},
};

TEST_F(ProgramFailureTest, LoopsCountInTheLoopVariablesUnitsInEveryLanguage) {
  unsigned index = 0;
  for (const UnitsLoopCase& c : kUnitsLoops) {
    Line("ClearOutput");
    for (const char* line : {c.declarations, c.definition, c.input, c.output}) ASSERT_NE(Line(line), 0) << line;
    const std::string stem = "units" + std::to_string(index++);
    for (const Language& language : kLanguages) {
      const std::string name = stem + language.suffix;
      if (!WriteBuildRun(std::string("Code Algebraic(), ") + c.range, name, language)) continue;
      const auto rows = Rows(name);
      ASSERT_EQ(rows.size(), 3u) << name << "\n" << Read(name + ".1");
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i][0], c.step * static_cast<double>(i), 1e-9) << name;
        EXPECT_NEAR(rows[i][1], c.closedForm(rows[i][0]), 1e-7 * std::fabs(c.closedForm(rows[i][0]))) << name;
      }
    }
  }
  // The in-program run and the ODE programs count the same way: x' = -b x over b = 10 and
  // 20 cm decays as exp(-0.1 t) and exp(-0.2 t) (b read in 1/s as the number in m).
  Line("ClearOutput");
  for (const char* line : {"Variable x'", "x' = -b*x", "Input x = 1, tFinal = 1, tStep = 0.25",
                           "Input absError = 1.0E-10, relError = 1.0E-10", "Output t, b, x"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  ASSERT_EQ(Line("ODE(), [b = 10, 20, 10] decay"), 1) << Numbers();
  const auto rows = Rows("decay");
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& row : rows) EXPECT_NEAR(row[2], std::exp(-row[1] / 100 * row[0]), 1e-6 * row[2]) << row[0];
  for (const Language& language : kLanguages) {
    const std::string name = std::string("decay") + language.suffix;
    if (WriteBuildRun("ODE(), [b = 10, 20, 10]", name, language)) ExpectSameFiles(name, "decay");
  }
}

// A step of 0 never ends (a C program filled the disk) and a step away from the stop takes
// no value: neither is written in any language, and nothing is left on disk. The step may
// be a constant without an Input value, which the program would read as 0.
TEST_F(ProgramFailureTest, LoopsThatTakeNoValueAreNotWritten) {
  for (const char* line : {"Variable x, y", "y = x^2", "Constant k", "Output x, y"}) ASSERT_NE(Line(line), 0);
  unsigned index = 0;
  for (const char* range : {"[x = 0, 1, 0]", "[x = 2, 0, 1]", "[x = 0, 1, -0.5]", "[x = 0, 1, k]", "[x cm = 0, 10, 0]"}) {
    for (const Language& language : kLanguages) {
      const std::string name = "noloop" + std::to_string(index) + language.suffix;
      log->Clear();
      EXPECT_EQ(Line(("Code Algebraic(), " + std::string(range) + " " + name + "." + language.extension).c_str()), 0)
          << range;
      EXPECT_EQ(log->Count("981"), 1u) << range << " " << Numbers();
      EXPECT_FALSE(AnyProgramFileOf(name)) << name;
    }
    ++index;
  }
  // A step read from an input file that was edited to 0 takes no value in C and C++ either
  // (the loop runs while the step leads towards the stop).
  ASSERT_EQ(Line("Input k = 0.5"), 1);
  for (const Language& language : {kLanguages[0], kLanguages[1]}) {
    const std::string name = std::string("edited") + language.suffix;
    ASSERT_TRUE(WriteBuildRun("Code Algebraic(), [x = 0, 1, k]", name, language));
    EXPECT_EQ(Rows(name).size(), 3u);
    std::string input = Read(name + ".in");
    const size_t value = input.find("|  0.5");
    ASSERT_NE(value, std::string::npos) << input;
    folder->Write(name + ".in", input.replace(value, 6, "|  0.0"));
    const CommandResult ran = RunInFolder(folder->path(), "timeout 60 ./" + name);
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(Rows(name).empty()) << Read(name + ".1");
  }
}

// ---- Refused programs ----------------------------------------------------------------------

// Programs that could not compute their numbers are refused before any file: equations
// without unknowns (most likely a loop typed inside the parentheses), the time in an
// algebraic or nonlinear program (which has none), the imaginary unit in any language (every
// time, not once a session: a MATLAB program would go on with complex numbers and write
// their real parts).
struct RefusedCase {
  const char* command;
  const char* message;
  const char* argument;  // the message's first argument
};
constexpr RefusedCase kRefused[] = {
    {"Code Algebraic([b = 0, 2, 1]) table.c", "935", "[b=0,2,1]"},
    {"Code Algebraic([1 = 0; 7 = 3]) nonsense.m", "935", "[1=0;7=3]"},
    {"Code Nonlinear([x^2 = m]) root.F", "935", "[x^2=m]"},
    {"Code Algebraic() withTime.c", "939", "t"},
    {"Code Algebraic() withTime.m", "939", "t"},
    {"Code Nonlinear([x^2 = m], x) withTime.FOR", "939", "t"},
    {"Code Algebraic() imaginary1.c", "342", "imaginary"},
    {"Code Algebraic() imaginary2.cc", "342", "imaginary"},
    {"Code Algebraic() imaginary3.F", "342", "imaginary"},
    {"Code Algebraic() imaginary4.m", "342", "imaginary"},
    {"Code Algebraic() imaginary5.FOR", "342", "imaginary"},
};

TEST_F(ProgramFailureTest, ProgramsThatCannotComputeTheirNumbersAreRefusedBeforeAnyFile) {
  for (const char* line : {"Variable x, y, w, b", "Constant m", "y = m*x", "w = sqrt(-1)*x", "Input m = 300 g, x = 10 cm"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  for (const RefusedCase& c : kRefused) {
    Line("ClearOutput");
    const std::string command = c.command;
    Line(command.find("withTime") != std::string::npos ? "Output t, x, y"
         : command.find("imaginary") != std::string::npos ? "Output w"
                                                           : "Output x, y");
    log->Clear();
    EXPECT_EQ(Line(c.command), 0) << c.command;
    const auto arguments = log->ArgumentsOf(c.message);
    ASSERT_FALSE(arguments.empty()) << c.command << ": " << Numbers();
    EXPECT_EQ(arguments[0], c.argument) << c.command;
    const std::string name = command.substr(command.rfind(' ') + 1, command.rfind('.') - command.rfind(' ') - 1);
    EXPECT_FALSE(AnyProgramFileOf(name)) << c.command;
  }
  // A time the program is given, as a loop variable, is read as any other value.
  Line("ClearOutput");
  ASSERT_EQ(Line("Output t, x"), 1);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("timeLoop") + language.suffix;
    if (!WriteBuildRun("Code Algebraic(), [t = 0, 1, 0.5]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{0, 10}, {0.5, 10}, {1, 10}}, 1e-9, &why)) << name << ": " << why;
  }
}

// ---- Programs that work ------------------------------------------------------------------

// A quantity specified in the session (SetDt) is computed in every program as in the run
// (the fixed-form Fortran program lost the line end before the comment over them):
// r' = -th' r with th' = Om gives r = exp(-Om t).
TEST_F(ProgramFailureTest, PreviouslySpecifiedQuantitiesInEveryLanguage) {
  for (const char* line : {"Variable r'", "Specified th'", "Constant Om", "SetDt(th = Om*t)", "r' = -th'*r",
                           "Input Om = 2, r = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10",
                           "Output t, r, th"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  CompareOdeInEveryLanguage("spec");
  for (const auto& row : Rows("spec_fix")) {
    EXPECT_NEAR(row[1], std::exp(-2 * row[0]), 1e-7);
    EXPECT_NEAR(row[2], 2 * row[0], 1e-9);
  }
}

// An integration parameter without an Input value has its default wherever the derivatives
// use it, in the run as in the programs (the run took 0 for it): x' = -200 tStep x with the
// default step (tFinal - tInitial)/200 is x' = -x.
TEST_F(ProgramFailureTest, IntegrationParameterDefaultsInTheDerivativesInEveryLanguage) {
  for (const char* line : {"Variable x'", "x' = -200*tStep*x", "Input x = 1, tFinal = 1, absError = 1.0E-10",
                           "Input relError = 1.0E-10, printIntScreen = 20, printIntFile = 20", "Output t, x"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  CompareOdeInEveryLanguage("default");
  const auto rows = Rows("default");
  ASSERT_EQ(rows.size(), 11u);
  for (const auto& row : rows) EXPECT_NEAR(row[1], std::exp(-row[0]), 1e-6 * row[1]) << row[0];
}

// ---- Failures of the integration ---------------------------------------------------------

// A run that fails ends every program with an error status and every file with the error
// line, which names the point where the integration stopped, in the units of the t column:
// the point whose row was written last. The programs on the integrator of the in-program
// run (C, C++, Fortran) stop where it stops and have its rows; MATLAB's ode45 stops at the
// last point it accepted and has the run's rows before it. The causes: a derivative without
// a value (x' = sqrt(0.5 - t) past 0.5; MATLAB would go on with complex numbers), and coupled
// equations that are singular from t = 0.5 on, solved in closed form (two) or by the solver
// routine (three): p' + q' = cos(t) (times ramp = max(0, 0.5 - t)), q' = p.
struct FailureCase {
  const char* stem;
  const char* model[3];
  const char* output;
  const char* kind;    // ODE() or ODE(equations, unknowns)
  const char* reason;  // in the error line of the C and C++ programs
};
constexpr FailureCase kFailures[] = {
    {"root", {"Variable x'", "x' = sqrt(0.5 - t)", "Input x = 1"}, "Output t, x", "ODE()",
     "a derivative is not a finite number"},
    {"minutes", {"Variable x'", "x' = sqrt(0.5 - t)", "Input x = 1"}, "Output t min, x", "ODE()",
     "a derivative is not a finite number"},
    {"pair", {"Variable p', q'", "Zero = [ramp*(p' + q' - cos(t)); q' - p]", "Input p = 1"}, "Output t, p, q",
     "ODE(Zero, p', q')", "the coefficient matrix of the linear equations is singular"},
    {"triple", {"Variable p', q', r'", "Zero = [ramp*(p' + q' + r' - cos(t)); q' - p; r' - q]", "Input p = 1"},
     "Output t, p, q, r", "ODE(Zero, p', q', r')", "the coefficient matrix of the linear equations is singular"},
};

class FailedIntegrationTest : public ProgramFailureTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedIntegrationTest, EndsEveryProgramWithItsErrorAndAFailureStatus) {
  const FailureCase& c = GetParam();
  ASSERT_EQ(Line("Input tFinal = 1, tStep = 0.1, absError = 1.0E-9, relError = 1.0E-9"), 1);
  ASSERT_EQ(Line("ramp = (0.5 - t + abs(0.5 - t))/2"), 1);
  for (const char* line : c.model) ASSERT_NE(Line(line), 0) << line;
  ASSERT_EQ(Line(c.output), 1);
  EXPECT_EQ(Line((std::string(c.kind) + " " + c.stem).c_str()), 0) << c.stem;
  const std::string run = std::string(c.stem) + ".1";
  const double minute = std::string(c.stem) == "minutes" ? 60 : 1;
  ASSERT_EQ(LastLine(run).rfind("% ERROR: Numerical method failed at t = ", 0), 0u) << Read(run);
  const double failedAt = ErrorLineTime(run);
  EXPECT_GT(failedAt, 0.4 / minute);
  EXPECT_LE(failedAt, 0.5 / minute);
  for (const Language& language : kLanguages) {
    const std::string name = c.stem + std::string(language.suffix);
    if (!WriteBuildRun(c.kind, name, language, "", "", true)) continue;
    const std::string file = name + ".1";
    EXPECT_NE(lastRun.status, 0) << name << "\n" << lastRun.output;
    EXPECT_EQ(LastLine(file).rfind("% Error: Numerical integration failed at t = ", 0), 0u) << name << "\n" << Read(file);
    if (language.file[0] == 'c') {
      EXPECT_NE(LastLine(file).find(c.reason), std::string::npos) << name;
    }
    auto rows = Rows(name);
    ASSERT_GE(rows.size(), 2u) << name;
    // The error names the point of the last row, in its units.
    EXPECT_NEAR(ErrorLineTime(file), rows.back()[0], 1e-6 * rows.back()[0]) << name;
    std::string why;
    if (language.file[0] != 'm') {
      EXPECT_DOUBLE_EQ(ErrorLineTime(file), failedAt) << name;
      EXPECT_TRUE(TablesAgree(rows, Rows(c.stem), 1e-6, &why)) << name << ": " << why;
      continue;
    }
    EXPECT_GT(ErrorLineTime(file), 0.4 / minute) << name;
    EXPECT_LE(ErrorLineTime(file), 0.5 / minute) << name;
    auto before = Rows(c.stem);
    rows.pop_back();
    before.pop_back();
    EXPECT_TRUE(TablesAgree(rows, before, 1e-5, &why)) << name << ": " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedIntegrationTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.stem); });

// ---- Failures of the computation ---------------------------------------------------------

// Every failure of a program's computation ends it with a non-zero status, the error line
// (what failed, where, the loop values) in its output file, no row for what it could not
// compute and no "Output is in the file"; an ODE's in-program run says the same in its
// error line. Singular equations exactly and by rounding (p' + q' = 1 beside
// (a/10 + 0.2) p' + 0.3 q' = 2 with a = 1, which is (0.30000000000000004, 0.3)), solved
// in closed form (two) or by the solver routine (three); nonlinear equations without a real
// root, or with a Jacobian that is 0 at the guess; outputs that are no finite real number.
struct ComputationFailure {
  const char* stem;
  std::vector<std::string> model;
  std::string command;
  std::string prefix;    // the error line begins so in every language
  std::string contains;  // and holds this (empty: the prefix is the line)
  std::vector<std::vector<double>> rows;  // the rows before it
  std::string run;       // the in-program run's error line holds this (ODE only)
};

const std::vector<ComputationFailure>& ComputationFailures() {
  static const std::vector<ComputationFailure> cases = {
      {"singular2", {"Variable x, y", "Constant a", "Output a, x, y"},
       "Code Algebraic([x + y = 1; x + a*y = 2], x, y), [a = 0, 2, 1]",
       "% Error: The coefficient matrix of the linear equations is singular for a = 1.00000000E+00.", "", {{0, 2, -1}}, ""},
      {"singular3", {"Variable x, y, z", "Constant a", "Output a, x, y, z"},
       "Code Algebraic([x + y + z = 1; x + a*y + z = 2; z - x = 0], x, y, z), [a = 0, 2, 1]",
       "% Error: The coefficient matrix of the linear equations is singular for a = 1.00000000E+00.", "", {{0, 1, -1, 1}}, ""},
      {"rounding2",
       {"Variable p', q'", "Constant a", "Zero = [p' + q' - 1; (a/10 + 0.2)*p' + 0.3*q' - 2]", "Input a = 1, tFinal = 1, tStep = 0.5",
        "Output t, p, q"},
       "Code ODE(Zero, p', q')", "% Error: Numerical integration failed at t = ",
       "(the coefficient matrix of the linear equations is singular at t = 0.00000000E+00).", {},
       "(the coefficient matrix of the linear equations is singular at t = 0.00000000E+00)"},
      {"rounding3",
       {"Variable p', q', r'", "Constant a", "Zero = [p' + q' - 1; (a/10 + 0.2)*p' + 0.3*q' - 2; r' - 1]",
        "Input a = 1, tFinal = 1, tStep = 0.5", "Output t, p, q, r"},
       "Code ODE(Zero, p', q', r')", "% Error: Numerical integration failed at t = ",
       "(the coefficient matrix of the linear equations is singular at t = 0.00000000E+00).", {},
       "(the coefficient matrix of the linear equations is singular at t = 0.00000000E+00)"},
      {"noroot", {"Variable x", "Constant c", "Input c = 1, x = 0.5"}, "Code Nonlinear([x^2 + c], x)",
       "% Error: No solution of the nonlinear equations was found from the guesses (", " at x = ", {}, ""},
      {"flat", {"Variable x", "Constant c", "Input c = 1, x = 0"}, "Code Nonlinear([x^2 - c], x)",
       "% Error: No solution of the nonlinear equations was found from the guesses (their Jacobian is singular at x = "
       "0.00000000E+00).",
       "", {}, ""},
      {"logzero", {"Variable x', lg", "x' = 1", "lg = log(x)", "Input x = 0, tFinal = 1, tStep = 0.5", "Output t, lg"},
       "Code ODE()", "% Error: Numerical integration failed at t = ", "(the output lg is not a finite real number).", {},
       "(the output lg is not a finite real number)"},
      {"complex", {"Variable y", "Constant c", "y = sqrt(c)", "Output c, y"}, "Code Algebraic(), [c = -1, 1, 1]",
       "% Error: The output y is not a finite real number for c = -1.00000000E+00.", "", {}, ""},
  };
  return cases;
}

class ComputationFailureTest : public ProgramFailureTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ComputationFailureTest, EndsEveryProgramWithTheErrorInItsFile) {
  const ComputationFailure& c = ComputationFailures()[GetParam()];
  for (const std::string& line : c.model) ASSERT_NE(Line(line.c_str()), 0) << line << " " << Numbers();
  if (!c.run.empty()) {
    log->Clear();
    EXPECT_EQ(Line((c.command + " " + c.stem).c_str()), 0) << Numbers();
    const std::string run = std::string(c.stem) + ".1";
    EXPECT_EQ(LastLine(run).rfind("% ERROR: Numerical method failed at t = ", 0), 0u) << Read(run);
    EXPECT_NE(LastLine(run).find(c.run), std::string::npos) << Read(run);
    EXPECT_EQ(console->Text().find("ODE completed"), std::string::npos);
  }
  for (const Language& language : kLanguages) {
    const std::string name = c.stem + std::string(language.suffix);
    if (!WriteBuildRun(c.command, name, language, "", "", true)) continue;
    EXPECT_NE(lastRun.status, 0) << name << "\n" << lastRun.output;
    EXPECT_EQ(lastRun.output.find("Output is in the file"), std::string::npos) << name << "\n" << lastRun.output;
    const std::string file = name + ".1";
    const std::string last = LastLine(file);
    if (c.contains.empty()) {
      EXPECT_EQ(last, c.prefix) << name << "\n" << Read(file);
    } else {
      EXPECT_EQ(last.rfind(c.prefix, 0), 0u) << name << "\n" << Read(file);
      EXPECT_NE(last.find(c.contains), std::string::npos) << name << "\n" << Read(file);
    }
    // What was computed before the failure, and nothing at the failure: a nonlinear
    // program that found no root writes no row (the guesses are no result).
    auto rows = Rows(name);
    if (c.command.find("Nonlinear") != std::string::npos) {
      EXPECT_TRUE(rows.empty()) << name << "\n" << Read(file);
      continue;
    }
    std::string why;
    EXPECT_TRUE(TablesAgree(rows, c.rows, 1e-9, &why)) << name << ": " << why << "\n" << Read(file);
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, ComputationFailureTest, ::testing::Range<size_t>(0, 8),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(ComputationFailures()[info.param].stem);
                         });

// ---- Failures of the files ---------------------------------------------------------------

// A program whose output file cannot be written says which file failed and ends with an
// error status, in every language: a file on a full device (a link to /dev/full, which the
// programs open in place), a file that reaches the size limit (ulimit -f in the child that
// runs the program, with SIGXFSZ ignored so that the writes fail instead of the program
// being killed), and a file that cannot be opened (a folder of that name).
TEST_F(ProgramFailureTest, AnOutputFileThatCannotBeWrittenIsNamedByEveryProgram) {
  for (const char* line : {"Variable x'", "x' = -x", "Input x = 1, tFinal = 10, tStep = 0.01", "Output t, x"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  namespace fs = std::filesystem;
  for (const Language& language : kLanguages) {
    const std::string name = std::string("full") + language.suffix;
    ASSERT_TRUE(WriteBuildRun("ODE()", name, language));
    const fs::path file = fs::path(folder->path()) / (name + ".1");
    ASSERT_GT(fs::file_size(file), 16384u);
    // The Fortran run-time library kills a program on SIGXFSZ whatever its disposition,
    // unless it is built without its signal handlers.
    if (language.file[0] == 'f') {
      const std::string build = Fill(language.build, name) + " -fno-backtrace";
      ASSERT_EQ(RunInFolder(folder->path(), build).status, 0);
    }
    const std::string run = Fill(language.run, name);
    const std::string named = "Writing the file " + name + ".1 failed";
    fs::remove(file);
    fs::create_symlink("/dev/full", file);
    CommandResult ran = RunInFolder(folder->path(), run);
    EXPECT_NE(ran.status, 0) << name << "\n" << ran.output;
    EXPECT_NE(ran.output.find(named), std::string::npos) << name << "\n" << ran.output;
    EXPECT_TRUE(fs::is_symlink(file)) << name;
    fs::remove(file);
    ran = RunInFolder(folder->path(), "trap '' XFSZ; ulimit -f 8; exec " + run);
    EXPECT_NE(ran.status, 0) << name << "\n" << ran.output;
    EXPECT_NE(ran.output.find(named), std::string::npos) << name << "\n" << ran.output;
    EXPECT_LE(fs::file_size(file), 8192u);
    fs::remove(file);
    fs::create_directory(file);
    ran = RunInFolder(folder->path(), run);
    EXPECT_NE(ran.status, 0) << name << "\n" << ran.output;
    EXPECT_NE(ran.output.find(name + ".1"), std::string::npos) << name << "\n" << ran.output;
  }
}

// An algebraic program's files where things go wrong, in every language: a value in the
// input file that is no number, an input file cut short (neither changes an output file, and
// both end the program with a non-zero status), an output file that cannot be opened (file 2
// a folder: file 1 gets the error), and one on a full device (a link to /dev/full). MATLAB
// keeps its input values in the program itself.
TEST_F(ProgramFailureTest, InputAndOutputFilesThatFailEndEveryProgramWithTheError) {
  for (const char* line : {"Variable x, y", "Constant a", "x = 2*a", "y = a + 1", "Input a = 3", "Output x", "Output y"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  namespace fs = std::filesystem;
  for (const Language& language : kLanguages) {
    const std::string name = std::string("files") + language.suffix;
    ASSERT_TRUE(WriteBuildRun("Code Algebraic()", name, language));
    EXPECT_NE(lastRun.output.find("Output is in the files"), std::string::npos) << lastRun.output;
    EXPECT_DOUBLE_EQ(Rows(name, 2).at(0).at(0), 4.0);
    const fs::path first = fs::path(folder->path()) / (name + ".1");
    const fs::path second = fs::path(folder->path()) / (name + ".2");
    auto expectFailure = [&](const std::string& what, const std::string& said) {
      EXPECT_NE(lastRun.status, 0) << name << " " << what << "\n" << lastRun.output;
      EXPECT_NE(lastRun.output.find(said), std::string::npos) << name << " " << what << "\n" << lastRun.output;
      EXPECT_EQ(lastRun.output.find("Output is in the file"), std::string::npos) << name << " " << what;
    };
    if (language.file[0] != 'm') {
      // The earlier files stay as they were.
      const std::string input = Read(name + ".in");
      const std::string before = Read(name + ".1");
      const size_t value = input.find("|  3");
      ASSERT_NE(value, std::string::npos) << input;
      folder->Write(name + ".in", std::string(input).replace(value, 4, "|  2x"));
      RunProgram(name, language);
      expectFailure("2x", name + ".in");
      EXPECT_EQ(Read(name + ".1"), before) << name;
      folder->Write(name + ".in", input.substr(0, value - 60));
      RunProgram(name, language);
      expectFailure("cut short", name + ".in");
      EXPECT_EQ(Read(name + ".1"), before) << name;
      folder->Write(name + ".in", input);
    }
    fs::remove(second);
    fs::create_directory(second);
    RunProgram(name, language);
    expectFailure("a folder", name + ".2");
    const std::string opened = LastLine(name + ".1");
    EXPECT_EQ(opened.rfind("% Error: ", 0), 0u) << name << "\n" << Read(name + ".1");
    EXPECT_NE(opened.find(name + ".2."), std::string::npos) << name << "\n" << Read(name + ".1");
    fs::remove(second);
    fs::remove(first);
    fs::create_symlink("/dev/full", first);
    RunProgram(name, language);
    expectFailure("a full device", "Writing the file " + name + ".1 failed");
    EXPECT_TRUE(fs::is_symlink(first)) << name;
    fs::remove(first);
  }
}

// ---- Program arguments -------------------------------------------------------------------

// A program argument that is no number (a text, a number past the range of a double) ends
// the program with an error status and names the argument; numbers are computed.
TEST_F(ProgramFailureTest, ProgramArgumentsThatAreNoNumbersAreNamed) {
  for (const char* line : {"Constant a, b", "Variable y", "y = a + 2*b", "Output y"}) ASSERT_NE(Line(line), 0);
  struct Arguments {
    const char* compiled;  // on the command line of C and C++
    const char* matlab;    // the function's arguments
    const char* named;     // the argument named, or empty when the numbers are computed
  };
  constexpr Arguments kArguments[] = {
      {" abc 3", " \"abc\" 3", "a"},
      {" 3 1e999", " 3 Inf", "b"},
      {" 1 3", " 1 3", ""},
  };
  for (const Language& language : kLanguages) {
    if (language.file[0] == 'f') continue;  // Fortran programs take no arguments
    const std::string name = std::string("args") + language.suffix;
    bool built = false;
    for (const Arguments& a : kArguments) {
      const bool matlab = language.file[0] == 'm';
      const std::string arguments = matlab ? a.matlab : a.compiled;
      if (!built) {
        built = WriteBuildRun("Code Algebraic()", name, language, "(a, b)", arguments, true);
        ASSERT_TRUE(built) << name;
      } else {
        RunProgram(name, language, arguments);
      }
      if (*a.named) {
        EXPECT_NE(lastRun.status, 0) << name << arguments << "\n" << lastRun.output;
        const std::string expected = matlab ? std::string("The program argument ") + a.named + " is not a number"
                                            : std::string("for ") + a.named + " is not a number";
        EXPECT_NE(lastRun.output.find(expected), std::string::npos) << name << arguments << "\n" << lastRun.output;
      } else {
        EXPECT_EQ(lastRun.status, 0) << name << "\n" << lastRun.output;
        ASSERT_EQ(Rows(name).size(), 1u) << name;
        EXPECT_DOUBLE_EQ(Rows(name)[0][0], 7.0) << name;
      }
    }
  }
}

// ---- Messages of the Code command --------------------------------------------------------

// Each refused command names what is wrong, and nothing is written.
TEST_F(ProgramFailureTest, RefusedCommandsNameWhatIsWrong) {
  for (const char* line : {"Variable x'', y'', z'", "Constant k", "Eq = [x'' + y'' + k*x; x'' - y'' + y]", "z' = -k*z",
                           "Input x'' = 3, k = 1", "Input z = 2 cm", "Output t, z"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  struct Refusal {
    const char* command;
    const char* message;
    const char* argument;
  };
  constexpr Refusal kRefusals[] = {
      {"ODE(Eq, x'', y'') conflict", "937", "x''"},   // an unknown that has an Input value
      {"Code ODE(Eq, x'', y'') conflict.c", "937", "x''"},
      {"Code ODE() dup.c(k, k)", "252", "k"},         // the program would want two numbers
      {"Code ODE() state.c(z)", "938", "z"},          // a state is integrated, not read
      {"Code ODE(), [z = 0, 1, 1] stateloop.c", "938", "z"},
      {"Code Wobble() kind.c", "936", "Wobble"},
      {"Output t min, z deg", "940", "z"},            // an angle is not a length
      {"Output t kg, z", "940", "t"},
  };
  for (const Refusal& r : kRefusals) {
    log->Clear();
    EXPECT_EQ(Line(r.command), 0) << r.command;
    const auto arguments = log->ArgumentsOf(r.message);
    ASSERT_FALSE(arguments.empty()) << r.command << ": " << Numbers();
    EXPECT_EQ(arguments[0], r.argument) << r.command;
  }
  for (const char* name : {"conflict", "dup", "state", "stateloop", "kind"}) EXPECT_FALSE(AnyProgramFileOf(name)) << name;
  // Units that no longer fit once the quantity has other units are refused by the run and
  // by Code alike.
  ASSERT_EQ(Line("Output t, z mm"), 1);
  ASSERT_EQ(Line("Input z := 3 kg"), 1);
  for (const char* command : {"ODE() units", "Code ODE() units.c"}) {
    log->Clear();
    EXPECT_EQ(Line(command), 0) << command;
    EXPECT_EQ(log->ArgumentsOf("940"), (std::vector<std::string>{"z", "mm", "meter", "kg", "kg"})) << command;
  }
  EXPECT_FALSE(AnyProgramFileOf("units"));
}

// A constant without a value and a state without an Input value are read as 0: each is
// noted, in the run and by Code, as the defaults of the integration parameters are.
TEST_F(ProgramFailureTest, QuantitiesReadAsZeroAreNoted) {
  for (const char* line : {"Variable x''", "Constant k", "x'' = -k*x", "Input x' = 0 m/s, tFinal = 0.1", "Output t, x"}) {
    ASSERT_NE(Line(line), 0) << line;
  }
  for (const char* command : {"ODE() zero", "Code ODE() zero.c", "Code ODE() zero.m"}) {
    log->Clear();
    EXPECT_EQ(Line(command), 1) << command << " " << Numbers();
    std::vector<std::string> noted;
    for (const LoggedMessage& m : log->messages()) {
      if (m.number == "267" && m.arguments.size() > 1 && m.arguments[1] == "0.0" && m.arguments[0] != "tInitial") {
        noted.push_back(m.arguments[0]);
      }
    }
    std::sort(noted.begin(), noted.end());
    EXPECT_EQ(noted, (std::vector<std::string>{"k", "x"})) << command;
    EXPECT_EQ(log->Count("265"), 1u) << command;
  }
}

}  // namespace
