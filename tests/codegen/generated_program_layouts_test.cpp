// The layout of generated programs: files of many output columns, lines kept within each
// language's width under every line-width setting, loop variables and program arguments
// that nothing else uses, and one input file shared by the C and Fortran programs of one
// name. Every program is compiled with warnings as errors and run, and its numbers are
// compared with the in-program run of the same model.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"
#include "program_runner.h"

namespace {

// The width a language's lines keep: fixed-form Fortran its 72 columns and free form its
// 132 whatever the setting; C, C++ and MATLAB the setting, else their own.
unsigned WidthOf(const Language& language, const std::string& file, unsigned setting) {
  const std::string f = language.file;
  if (f == "for") return 72;
  if (f == "f90") return 132;
  if (setting) return setting;
  const bool header = file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
  return f == "cc" || header ? 77 : 128;
}

// The code of a MATLAB line: up to a % outside a character literal (a quote after a name,
// a number, a closing bracket or a quote is the transpose).
size_t MatlabCodeLength(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'') {
      const char b = i ? line[i - 1] : ' ';
      const bool transpose = std::isalnum(static_cast<unsigned char>(b)) || b == '_' || b == ')' || b == ']' || b == '}' ||
                             b == '.' || b == '\'';
      if (quoted || !transpose) quoted = !quoted;
    } else if (c == '%' && !quoted) {
      return i;
    }
  }
  return line.size();
}

// The code of a C line: up to its last character outside comments (a comment may go on
// from the line before and to the next).
size_t CCodeLength(const std::string& line, bool& inComment) {
  size_t code = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inComment) {
      if (c == '*' && next == '/') inComment = false, ++i;
    } else if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
      code = i + 1;
    } else if (c == '/' && next == '/') {
      break;
    } else if (c == '/' && next == '*') {
      inComment = true;
      ++i;
    } else {
      quoted = c == '"';
      if (c != ' ') code = i + 1;
    }
  }
  return code;
}

// The first line of a program that passes its width, as "file:line: text", or empty. The
// width binds code: comments stay as they are written, and so do the support sources that
// C programs copy (their own text) and words longer than the width.
std::string LineBeyondWidth(const std::string& path, const Language& language, unsigned setting) {
  std::string text = ReadTextFile(path);
  const std::string file = path.substr(path.rfind('/') + 1);
  if (language.file[0] == 'c') {
    for (const char* source : {"StringToDouble.c", "ReadFormattedNumbers.c", "KtIntegrator.c", "KtSolveLinearEquation.c"}) {
      const std::string copied = ReadTextFile(ProgramFilePath(source));
      if (const size_t at = text.find(copied); !copied.empty() && at != std::string::npos) text.erase(at, copied.size());
    }
  }
  const unsigned width = WidthOf(language, file, setting);
  const std::vector<std::string> lines = SplitLines(text);
  bool inComment = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    size_t code = line.size();
    switch (language.file[0]) {
      case 'c':
        code = CCodeLength(line, inComment);
        break;
      case 'f':
        if (language.file[1] == 'o' ? std::string("Cc*!").find(line[0]) != std::string::npos : line[first] == '!') continue;
        break;
      case 'm':
        if (line[first] == '%') continue;
        code = MatlabCodeLength(line);
        break;
    }
    while (code > 0 && line[code - 1] == ' ') --code;
    // A word longer than the width (a name of the program's own) stays whole, and so does a
    // line that holds only that word and the mark that continues it.
    std::string words = line.substr(first, code - first);
    if (words.size() > 5 && words.compare(words.size() - 5, 5, "  ...") == 0) words.resize(words.size() - 5);
    if (words.find(' ') == std::string::npos) continue;
    if (code > width) return file + ":" + std::to_string(i + 1) + ": (" + std::to_string(code) + " > " +
                             std::to_string(width) + ") " + line;
  }
  return "";
}

class ProgramLayoutTest : public GeneratedProgramTest {
 protected:
  // y1..yn, each the state x and its number: every column holds a value of its own.
  void DefineColumns(size_t n) {
    for (size_t j = 1; j <= n; ++j) {
      ASSERT_EQ(Line(("y" + std::to_string(j) + " = x + " + std::to_string(j)).c_str()), 1) << Numbers();
    }
  }
  // An Output request of t and y1..y(n-1): n columns (or x alone for one).
  void OutputColumns(size_t n) {
    std::string line = n == 1 ? "Output x" : "Output t";
    for (size_t j = 1; j < n; ++j) line += ", y" + std::to_string(j);
    ASSERT_EQ(Line(line.c_str()), 1) << Numbers();
  }
  // Every file the program of that name wrote (the C++ header too) keeps its width.
  void ExpectWithinWidths(const std::string& name, const Language& language, unsigned setting) {
    std::vector<std::string> files = {name + "." + language.file};
    if (std::string(language.file) == "cc") files.push_back(name + ".h");
    for (const std::string& f : files) EXPECT_EQ(LineBeyondWidth(Path(f), language, setting), "") << "SetLineWidth " << setting;
  }
};

// One program writes files of 1, 56, 57, 150 and 300 columns, each in one Output request
// (C and C++ cut the output call of 57 columns at 256 characters): every language writes
// what the in-program run writes.
TEST_F(ProgramLayoutTest, FilesOfManyColumnsInEveryLanguage) {
  const size_t counts[] = {1, 56, 57, 150, 300};
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 1, x = 1, tFinal = 0.5, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  DefineColumns(299);
  for (size_t n : counts) OutputColumns(n);
  CompareOdeInEveryLanguage("wide", 5);
  for (size_t k = 0; k < 5; ++k) {
    const auto rows = Rows("wide_c", static_cast<unsigned>(k + 1));
    ASSERT_EQ(rows.size(), 3u) << k;
    EXPECT_EQ(rows[0].size(), counts[k]);
  }
  const auto last = Rows("wide_m", 5).back();
  ASSERT_EQ(last.size(), 300u);
  EXPECT_NEAR(last[299], std::exp(-0.5) + 299, 1e-6 * 300);
  for (const Language& language : kLanguages) ExpectWithinWidths(std::string("wide") + language.suffix, language, 0);
}

// Under any SetLineWidth every program compiles and computes what the run does; fixed-form
// Fortran keeps its 72 columns and no literal is broken (the OPEN statement's 'STREAM' was
// cut, padded with blanks, and lines ran past column 72). Widths of 60 and more hold for
// every line of C, C++ and MATLAB code; at 1 and 5, narrower than a word, only the limits
// of the Fortran forms can.
TEST_F(ProgramLayoutTest, EveryLineWidthSettingInEveryLanguage) {
  Line("Variable x', z'");
  Line("Constant k, c");
  Line("x' = -k*x + c*sin(z)*cos(x)*exp(-x^2) + c^2*x^3*sin(x)*cos(z) + c^3*z^2*cos(x)*sin(z)*exp(-z^2) + k*c*z");
  Line("z' = -c*z");
  Line("Input k = 1, x = 1, z = 0.5, tFinal = 0.5, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  DefineColumns(56);
  Line("Output t, x, z");
  OutputColumns(57);
  ASSERT_EQ(Line("ODE(), [c = 1, 2, 1] settingrun"), 1) << Numbers();
  for (unsigned setting : {1u, 5u, 60u, 100u}) {
    ASSERT_EQ(Line(("SetLineWidth " + std::to_string(setting)).c_str()), 1);
    for (const Language& language : kLanguages) {
      // A long name fills the OPEN, INQUIRE and message lines of Fortran with its file
      // names; a C++ class takes the name, a word no line can cut.
      const std::string stem = language.file[0] == 'f' ? "aProgramWithALongNameThatFillsItsLines" : "lines";
      const std::string name = stem + std::to_string(setting) + language.suffix;
      if (!WriteBuildRun("ODE(), [c = 1, 2, 1]", name, language)) continue;
      ExpectSameFiles(name, "settingrun", 2);
      // Below 60 C, C++ and MATLAB are only compiled and run; the Fortran forms keep their
      // limits whatever the setting.
      ExpectWithinWidths(name, language, setting >= 60 ? setting : 100000);
    }
  }
}

// A loop over a constant the outputs do not use, and a program argument nothing uses, are
// still read by the program: C and C++ declare them (the loop header named an undeclared
// b), and every program loops as the run would. A statics sweep over a length that cancels
// from the equations is the same case.
TEST_F(ProgramLayoutTest, UnusedLoopVariablesAndArgumentsAreDeclaredInEveryLanguage) {
  Line("Constant a = 2, b, m, g, L");
  Line("Variable F");
  Line("y = 3*a");
  Line("Input m = 2, g = 9.8");
  Line("Output y");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("unused") + language.suffix;
    console->Take();
    if (!WriteBuildRun("Code Algebraic(), [b = 0, 2, 1]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{6}, {6}, {6}}, 1e-12, &why)) << name << ": " << why;
    // The loop variable is no quantity the program leaves unused.
    const std::string said = console->Take();
    const size_t note = said.find("not used by the program:");
    ASSERT_NE(note, std::string::npos) << said;  // t, the time, is not used
    const size_t names = said.find('\n', note) + 1;
    EXPECT_EQ(said.substr(names, said.find('\n', names) - names).find('b'), std::string::npos) << said;
  }
  Line("ClearOutput");
  Line("Output F");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("sweep") + language.suffix;
    if (!WriteBuildRun("Code Algebraic([L*F = L*m*g], F), [L = 1, 3, 1]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{19.6}, {19.6}, {19.6}}, 1e-12, &why)) << name << ": " << why;
  }
  Line("ClearOutput");
  Line("Output y");
  for (const Language& language : kLanguages) {
    if (language.extension[0] == 'F') continue;  // Fortran programs take no arguments
    const std::string name = std::string("argument") + language.suffix;
    if (!WriteBuildRun("Code Algebraic()", name, language, "(b)", " 5")) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{6}}, 1e-12, &why)) << name << ": " << why;
  }
}

// The C and Fortran programs of one name share its input file, whichever was written last:
// every language writes the same rows (both intervals) and reads them to the same numbers,
// the rows of the in-program run.
TEST_F(ProgramLayoutTest, TheCAndFortranProgramsOfOneNameShareTheirInputFile) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 1, x = 1, tFinal = 1, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-10");
  Line("Input printIntScreen = 1, printIntFile = 2");
  Line("Output t, x");
  ASSERT_EQ(Line("ODE() shared"), 1) << Numbers();
  ASSERT_EQ(Line("SetAutoOverwrite ALL"), 1);
  const struct {
    const char* first;   // written first; its program
    const char* second;  // written last: its input file stays
    size_t rows;         // each program writes, from the input file of the second
  } cases[] = {{"c", "FOR", 6}, {"cc", "F", 6}, {"FOR", "c", 6}, {"F", "cc", 6}};
  for (const auto& c : cases) {
    const std::string name = std::string("p") + c.first + c.second;
    for (const char* extension : {c.first, c.second}) {
      for (const Language& language : kLanguages) {
        if (std::string(language.extension) != extension) continue;
        // Both programs have the name; each is built under a name of its own.
        ASSERT_EQ(Line(("Code ODE() " + name + "." + extension).c_str()), 1) << Numbers();
        const CommandResult compiled =
            RunInFolder(folder->path(), Fill(language.build, name) + " && mv " + name + " " + name + "_" + extension);
        ASSERT_EQ(compiled.status, 0) << compiled.output;
      }
    }
    const std::string inputFile = Read(name + ".in");
    ASSERT_NE(inputFile.find("printIntFile"), std::string::npos) << inputFile;
    ASSERT_EQ(inputFile.find("printInt "), std::string::npos) << inputFile;
    std::vector<std::vector<double>> rows[2];
    for (size_t k = 0; k < 2; ++k) {
      const CommandResult ran = RunInFolder(folder->path(), "./" + name + "_" + (k ? c.second : c.first));
      ASSERT_EQ(ran.status, 0) << name << " " << ran.output;
      rows[k] = Rows(name);
      ASSERT_EQ(rows[k].size(), c.rows) << name << " " << k;
      for (const auto& row : rows[k]) EXPECT_NEAR(row[1], std::exp(-row[0]), 1e-6) << name << " " << k;
    }
    std::string why;
    EXPECT_TRUE(TablesAgree(rows[0], rows[1], 1e-9, &why)) << name << ": " << why;
    EXPECT_TRUE(TablesAgree(rows[0], Rows("shared"), 1e-6, &why)) << name << ": " << why;
  }
}

}  // namespace
