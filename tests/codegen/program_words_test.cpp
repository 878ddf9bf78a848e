// The words each writer keeps from the quantities. The compilers are the judges of the C
// library: every name the headers of a generated C or C++ program declare, and that a
// quantity would clash with (redeclared, replaced by a macro, ambiguous in C++'s main), is
// one of the C writers' words; the names a user is likely to give stay free.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/programs/program_words.h"
#include "program_runner.h"

namespace {

constexpr char kHeaders[] =
    "#include <ctype.h>\n#include <math.h>\n#include <stdarg.h>\n#include <stdio.h>\n#include <stdlib.h>\n"
    "#include <string.h>\n";

// The names that begin with a letter in a text.
std::set<std::string> NamesIn(const std::string& text) {
  std::set<std::string> names;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c) && (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
      size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      names.insert(text.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  return names;
}

// The source lines (counted from 1) the compiler reports errors on.
std::set<int> ErrorLines(const std::string& output, const std::string& file) {
  std::set<int> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, file.size() + 1, file + ":") != 0 || line.find(": error:") == std::string::npos) continue;
    lines.insert(std::atoi(line.c_str() + file.size() + 1));
  }
  return lines;
}

TEST(ProgramWords, EveryCLibraryNameAQuantityWouldClashWithIsAWordOfTheCWriters) {
  const std::string folder = MakeScratchFolder("program_words");
  WriteTextFile(folder + "/headers.c", kHeaders);
  // Everything the headers hold, in the modes a user's compiler may be in, and their macros.
  std::set<std::string> candidates;
  for (const char* command : {"gcc -E -P headers.c", "gcc -D_GNU_SOURCE -E -P headers.c", "gcc -E -dM headers.c",
                              "gcc -D_GNU_SOURCE -E -dM headers.c", "g++ -std=c++17 -x c++ -E -dM headers.c"}) {
    const CommandResult r = RunInFolder(folder, command);
    ASSERT_EQ(r.status, 0) << command << r.output;
    for (const std::string& name : NamesIn(r.output)) candidates.insert(name);
  }
  ASSERT_GT(candidates.size(), 500u);
  const std::vector<std::string> names(candidates.begin(), candidates.end());
  const int first = 8;  // the line of the first declaration below
  // C: a quantity is a file-scope double.
  std::string c = std::string(kHeaders) + "#line " + std::to_string(first) + "\n";
  for (const std::string& name : names) c += "double " + name + ";\n";
  WriteTextFile(folder + "/clash.c", c);
  // C++: a quantity is an inline variable of the namespace, used in main.
  std::string cpp = std::string(kHeaders) + "namespace Kinetra {\n#line " + std::to_string(first) + "\n";
  for (const std::string& name : names) cpp += "inline double " + name + " = 0;\n";
  cpp += "}\nusing namespace Kinetra;\nint main() {\n#line " + std::to_string(first) + "\n";
  for (const std::string& name : names) cpp += "  " + name + " = 1;\n";
  cpp += "}\n";
  WriteTextFile(folder + "/clash.cc", cpp);
  struct Check {
    const char* command;
    const char* file;
    bool cpp;
  };
  size_t clashes = 0;
  for (const Check& check : {Check{"gcc -c clash.c -o /dev/null", "clash.c", false},
                             Check{"gcc -D_GNU_SOURCE -c clash.c -o /dev/null", "clash.c", false},
                             Check{"gcc -std=c99 -c clash.c -o /dev/null", "clash.c", false},
                             Check{"g++ -std=c++17 -c clash.cc -o /dev/null", "clash.cc", true}}) {
    const CommandResult r = RunInFolder(folder, check.command);
    for (int line : ErrorLines(r.output, check.file)) {
      const size_t index = static_cast<size_t>(line - first);
      ASSERT_LT(index, names.size()) << check.command << ": line " << line;
      EXPECT_TRUE(IsCProgramWord(names[index], check.cpp)) << names[index] << " (" << check.command << ")";
      ++clashes;
    }
  }
  EXPECT_GT(clashes, 1000u);
  // What a model is likely to name its quantities stays free in C (C++ adds its keywords).
  for (const char* free : {"x", "y", "theta", "alpha", "beta", "mass", "state", "rem", "quot", "time", "k", "Ix"}) {
    EXPECT_FALSE(IsCProgramWord(free, true)) << free;
  }
  EXPECT_TRUE(IsCProgramWord("class", true));
  EXPECT_FALSE(IsCProgramWord("class", false));
}

TEST(ProgramWords, FortranIgnoresCaseAndMatlabKeepsTheSolversNamesToItsPrograms) {
  for (const char* word : {"ILOOP", "iloop", "Iloop3", "nloop12", "printint", "message", "output", "DegToRad", "EQNS1",
                           "kutta", "end", "real", "sqrt", "Consttns"}) {
    EXPECT_EQ(IsFortranProgramWord(word), std::string(word) != "Consttns") << word;
  }
  EXPECT_FALSE(IsFortranProgramWord("ILOOPX"));
  EXPECT_FALSE(IsFortranProgramWord("theta"));
  for (const char* word : {"ans", "end", "zeros", "global", "VAR", "ode45", "until", "nargin"}) {
    EXPECT_TRUE(IsMatlabProgramWord(word, kProblemOde, false)) << word;
  }
  EXPECT_TRUE(IsMatlabProgramWord("alpha", kProblemNonlinear, false));
  EXPECT_FALSE(IsMatlabProgramWord("alpha", kProblemOde, false));
  EXPECT_TRUE(IsMatlabProgramWord("sizes", kProblemOde, true));
  EXPECT_FALSE(IsMatlabProgramWord("sizes", kProblemOde, false));
  EXPECT_FALSE(IsMatlabProgramWord("End", kProblemOde, false));  // MATLAB's names keep their case
}

}  // namespace
