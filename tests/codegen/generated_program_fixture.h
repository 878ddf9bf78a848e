#pragma once
// Generated programs in the tests: each language's extension, its file on disk and how it is
// built without warnings and run, and a fixture that writes, builds and runs a program and
// compares its numbered output files with those of the in-program run of the same model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "program_runner.h"

struct Language {
  const char* suffix;     // added to the model's name: one program per language
  const char* extension;  // as typed in the Code command
  const char* file;       // the program file's extension on disk
  const char* build;      // %s is the program's name (empty: nothing to build)
  const char* run;
};

// Every program compiles without a warning: C and C++ under -Wall -Wextra (C++17, which the
// header's inline variables need), Fortran under -Wall.
inline constexpr Language kLanguages[] = {
    {"_c", "c", "c", "gcc -std=c99 -Wall -Wextra -Werror -o %s %s.c -lm", "./%s"},
    {"_cc", "cc", "cc", "g++ -std=c++17 -Wall -Wextra -Werror -o %s %s.cc", "./%s"},
    {"_fix", "FOR", "for", "gfortran -Wall -Werror -o %s %s.for", "./%s"},
    {"_free", "F", "f90", "gfortran -Wall -Werror -ffree-form -o %s %s.f90", "./%s"},
    {"_m", "m", "m", "", "octave-cli --no-gui --norc --quiet --no-window-system --eval '%s;'"},
};

inline std::string Fill(const char* format, const std::string& name) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += name;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

class GeneratedProgramTest : public CodegenTest {
 protected:
  std::string Path(const std::string& file) const { return folder->path() + "/" + file; }
  std::vector<std::vector<double>> Rows(const std::string& name, unsigned file = 1) const {
    return ReadNumberRows(Path(name + "." + std::to_string(file)));
  }
  // Writes the program with the command (kind and arguments before the name), builds it
  // without warnings from the compilers, and runs it, with the numbers of runArguments on its
  // command line; a run that may fail (an integration that fails) need not end with 0.
  // False after a failed expectation.
  bool WriteBuildRun(const std::string& command, const std::string& name, const Language& language,
                     const std::string& arguments = "", const std::string& runArguments = "", bool mayFail = false) {
    const std::string line = command + " " + name + "." + language.extension + arguments;
    const uint8_t result = Line(line.c_str());
    EXPECT_EQ(result, 1) << line << " " << Numbers();
    if (result != 1) return false;
    const std::string program = Path(name + "." + language.file);
    if (*language.build) {
      const CommandResult built = RunInFolder(folder->path(), Fill(language.build, name));
      EXPECT_EQ(built.status, 0) << built.output << ReadTextFile(program);
      if (built.status != 0) return false;
      EXPECT_EQ(built.output, "") << "compiler output for " << program;
    }
    const CommandResult ran = RunProgram(name, language, runArguments);
    if (mayFail) return ran.status >= 0;
    EXPECT_EQ(ran.status, 0) << ran.output << ReadTextFile(program);
    return ran.status == 0;
  }
  void ExpectSameFiles(const std::string& generated, const std::string& reference, unsigned files = 1) {
    for (unsigned k = 1; k <= files; ++k) {
      const auto a = Rows(generated, k);
      const auto b = Rows(reference, k);
      ASSERT_FALSE(b.empty()) << reference << "." << k;
      std::string why;
      EXPECT_TRUE(TablesAgree(a, b, 1e-6, &why)) << generated << "." << k << ": " << why << "\n"
                                                 << ReadTextFile(Path(generated + "." + std::to_string(k)));
      // The same titles and units under the file line (names with apostrophes spelled as typed).
      const auto head = SplitLines(ReadTextFile(Path(generated + "." + std::to_string(k))));
      const auto expected = SplitLines(ReadTextFile(Path(reference + "." + std::to_string(k))));
      ASSERT_GE(head.size(), 4u);
      ASSERT_GE(expected.size(), 4u);
      for (size_t line = 1; line < 4; ++line) EXPECT_EQ(head[line], expected[line]) << generated << "." << k;
    }
  }
  // Runs a built program with the numbers of runArguments (" 1 3") on its command line, or
  // as the function's arguments of a MATLAB program: name(1, 3).
  CommandResult RunProgram(const std::string& name, const Language& language, const std::string& runArguments = "") {
    std::string run = Fill(language.run, name) + runArguments;
    if (!*language.build && !runArguments.empty()) {
      std::string list;
      for (char c : runArguments.substr(1)) list += c == ' ' ? std::string(", ") : std::string(1, c);
      run = Fill(language.run, name + "(" + list + ")");
    }
    return lastRun = RunInFolder(folder->path(), run);
  }
  // The run of the program run last: its exit status and what it printed.
  CommandResult lastRun;
  // Every language against the in-program run of the same ODE model.
  void CompareOdeInEveryLanguage(const std::string& model, unsigned files = 1) {
    ASSERT_EQ(Line(("ODE() " + model).c_str()), 1) << Numbers();
    for (const Language& language : kLanguages) {
      const std::string name = model + language.suffix;
      if (WriteBuildRun("ODE()", name, language)) ExpectSameFiles(name, model, files);
    }
  }
};
