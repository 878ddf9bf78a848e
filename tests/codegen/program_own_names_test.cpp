// Every name a generated program gives a meaning of its own is one of its writer's words, so
// that a quantity of that name is written under another: the identifiers of programs of every
// problem kind and size, in every language, are either the model's quantities or words of the
// writer. A name the program uses that is no word (a loop counter, a work array) would be
// overwritten by, or would overwrite, a user's quantity of that name.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/generated_program_fixture.h"
#include "codegen/programs/program_words.h"
#include "program_identifiers.h"

namespace {

struct Model {
  const char* name;
  CodeProblemKind kind;
  std::vector<const char*> lines;  // the session before the Code command
  const char* command;             // kind and arguments before the file name
  std::vector<const char*> quantities;  // the model's own names, as the programs spell them
};

std::vector<Model> Models() {
  return {
      {"nl1", kProblemNonlinear, {"Constant c", "Variable z", "Input c = 2, z = 1", "Output z"}, "Nonlinear(z^2 - c = 0, z), [c = 2, 4, 1]", {"c", "z"}},
      {"nl2", kProblemNonlinear, {"Constant c", "Variable x, y", "Input c = 2, x = 1, y = 0.5", "Eqs = [x^2 + y^2 - c^2; x - y^3]", "Output x, y"},
       "Nonlinear(Eqs, x, y)", {"c", "x", "y", "Eqs"}},
      {"nl4", kProblemNonlinear, {"Variable a1, a2, a3, a4", "Input a1 = 1, a2 = 1, a3 = 1, a4 = 1",
                                  "Eqs = [a1^2 - 2; a2^3 - a1; a3 + a2^2 - 3; a4*a3 - 1]"},
       "Nonlinear(Eqs, a1, a2, a3, a4)", {"a1", "a2", "a3", "a4", "Eqs"}},
      {"al1", kProblemAlgebraic, {"Constant cc, dd", "Variable z", "Input cc = 4, dd = 10", "Output z"}, "Algebraic(cc*z - dd = 0, z)", {"cc", "dd", "z"}},
      {"al3", kProblemAlgebraic, {"Constant a, b", "Variable u, w, z", "Input a = 1, b = 3",
                                  "Lin = [u + 2*w - z - a; 2*u - w + z - b; u + w + z - 3]", "Output u, w, z"},
       "Algebraic(Lin, u, w, z), [a = 1, 2, 1]", {"a", "b", "u", "w", "z", "Lin"}},
      {"od1", kProblemOde, {"Variable x'", "Constant k", "Specified f", "Input x = 1, k = 2, tFinal = 1", "x' = -k*x + f + sign(x) + round(k)",
                            "e = IsPositive(x) + IsNegativeOr0(x) + signDerivative(x) + abs(x) + factorial(k)", "Output t, x", "OutputPlot t, e"},
       "ODE(), [k = 1, 2, 1]", {"x", "xp", "xDt", "k", "f", "e", "t"}},
      {"od3", kProblemOde, {"Variable v1', v2', v3'", "Constant kk", "Input kk = 0.5, v1 = 1, tFinal = 1",
                            "Zero = [3*v1' + v2' + v3' + kk*v1; v1' + 3*v2' + kk*v2; v1' + 3*v3' + kk*v3]", "Output t, v1, v2, v3"},
       "ODE(Zero, v1', v2', v3')", {"v1", "v2", "v3", "v1p", "v2p", "v3p", "v1Dt", "v2Dt", "v3Dt", "kk", "t", "Zero"}},
  };
}

bool IsWordOf(const Language& language, const std::string& name, CodeProblemKind kind) {
  switch (language.extension[0]) {
    case 'c': return IsCProgramWord(name, language.extension[1] == 'c');
    case 'm': return IsMatlabProgramWord(name, kind, false);
    default: return IsFortranProgramWord(name);
  }
}

// The program without the support sources copied to its end (their names are their own
// functions' locals).
std::string WithoutSupportSources(std::string text) {
  size_t at = text.find(" (Kinetra program file, copied into generated");
  if (at == std::string::npos) return text;
  at = text.rfind('\n', at);
  if (at != std::string::npos && at > 0) at = text.rfind('\n', at - 1);
  text.resize(at == std::string::npos ? 0 : at + 1);
  return text;
}

// A C++ header without the prototypes of its class's functions.
std::string WithoutMemberPrototypes(const std::string& text) {
  std::string out;
  bool prototype = false;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.compare(0, 9, "  static ") == 0 && line.find('(') != std::string::npos) prototype = true;
    if (!prototype) out += line + "\n";
    if (line.find(';') != std::string::npos) prototype = false;
    start = end + 1;
  }
  return out;
}

// The parts of a program where a name meets the quantities. Fortran: everything but its
// FORMAT statements (whose edit descriptors, E30 or I4, are no names) and the IMPLICIT line.
// C and C++: the file scope without the prototypes (their parameter names have no scope
// beyond them) and the bodies of the functions that use a quantity; MATLAB: the functions
// that declare the quantities global. A name elsewhere is local to a function that sees no
// quantity.
std::string WhereQuantitiesAre(const std::string& text, ProgramSyntax syntax) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::string out;
  if (syntax == ProgramSyntax::kFortran) {
    // Program units that hold the COMMON blocks (the support subroutines have locals only).
    std::string unit;
    bool skipping = false;
    for (const std::string& line : lines) {
      const bool continuation = line.size() > 5 && line.compare(0, 5, "     ") == 0 && line[5] != ' ';
      const size_t first = line.find_first_not_of("0123456789 \t");
      const bool format = first != std::string::npos && line.compare(first, 7, "FORMAT(") == 0;
      const bool implicit = first != std::string::npos && line.compare(first, 8, "IMPLICIT") == 0;
      skipping = format || implicit || (skipping && continuation);
      // A name may go on in a continuation line.
      if (!skipping && continuation && !unit.empty()) {
        unit.pop_back();
        // The free form ends the continued line with its own & (a token may be cut there).
        if (!unit.empty() && unit.back() == '&') unit.pop_back();
        unit += line.substr(6) + "\n";
      } else if (!skipping) {
        unit += line + "\n";
      }
      if (first != std::string::npos && line.compare(first, 3, "END") == 0 && line.find_first_not_of(" \t", first + 3) == std::string::npos) {
        if (unit.find("COMMON/") != std::string::npos) out += unit;
        unit.clear();
      }
    }
    if (unit.find("COMMON/") != std::string::npos) out += unit;
    return out;
  }
  if (syntax == ProgramSyntax::kMatlab) {
    std::string part;
    auto flush = [&] {
      if (part.find("\nglobal ") != std::string::npos) out += part;
      part.clear();
    };
    for (const std::string& line : lines) {
      if (line.compare(0, 9, "function ") == 0) flush();
      part += line + "\n";
    }
    flush();
    return out;
  }
  // C and C++: statements and definitions at file scope, by their braces.
  std::string chunk;
  int depth = 0;
  bool braced = false;
  for (const std::string& line : lines) {
    chunk += line + "\n";
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else if (line[i] == '"') {
        quoted = !quoted;
      } else if (!quoted && line[i] == '{') {
        ++depth;
        braced = true;
      } else if (!quoted && line[i] == '}') {
        --depth;
      }
    }
    const size_t last = line.find_last_not_of(' ');
    const bool ends = depth == 0 && ((braced && last != std::string::npos && line[last] == '}') ||
                                     (last != std::string::npos && line[last] == ';') || line.empty() || line[0] == '#');
    if (!ends) continue;
    // A function that sees no quantity (the output files, the helpers of one argument, the
    // C++ class's calls of the support functions) and a prototype hold their own names only.
    const std::string head = chunk.substr(0, chunk.find('{'));
    const bool own = head.find("OpenOutputFilesWriteHeaders") != std::string::npos ||
                     head.find("CloseOutputFiles") != std::string::npos ||
                     head.find("OutputFormattedNumbers") != std::string::npos ||
                     head.find("ReadPrintIntervals") != std::string::npos || head.find("OutputToScreenOrFile") != std::string::npos || head.find("( double x )") != std::string::npos ||
                     head.find("::Kt") != std::string::npos ||
                     (chunk.find("{ return ") != std::string::npos && chunk.find("::") != std::string::npos);
    const bool prototype = !braced && head.find('(') != std::string::npos && head.find('=') == std::string::npos;
    if (!own && !prototype) out += chunk;
    chunk.clear();
    braced = false;
  }
  out += chunk;
  return out;
}

TEST_F(GeneratedProgramTest, EveryNameAProgramUsesIsAWordOfItsWriterOrAQuantity) {
  bool first = true;
  for (const Model& model : Models()) {
    // Each model in a session of its own.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    Line("SetAutoOverwrite ALL");
    for (const char* line : model.lines) ASSERT_NE(Line(line), 0) << line << " " << Numbers();
    for (const Language& language : kLanguages) {
      const std::string name = std::string(model.name) + language.suffix;
      const std::string command = std::string(model.command) + " " + name + "." + language.extension;
      ASSERT_EQ(Line(command.c_str()), 1) << command << " " << Numbers();
      const ProgramSyntax syntax = language.file[0] == 'c'   ? ProgramSyntax::kC
                                   : language.file[0] == 'm' ? ProgramSyntax::kMatlab
                                                             : ProgramSyntax::kFortran;
      std::string text = WithoutSupportSources(Read(name + "." + language.file));
      if (std::string(language.file) == "cc") text += WithoutMemberPrototypes(Read(name + ".h"));
      std::set<std::string> own(model.quantities.begin(), model.quantities.end());
      text = WhereQuantitiesAre(text, syntax);
      // The C++ class, its header's guard and the MATLAB function take the file's name.
      own.insert(name);
      std::string guard = "KINETRA_" + name + "_H";
      for (char& c : guard) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      own.insert(guard);
      std::string strays;
      for (const std::string& word : ProgramIdentifiers(text, syntax)) {
        if (own.count(word) || IsWordOf(language, word, model.kind)) continue;
        strays += word + " ";
      }
      EXPECT_EQ(strays, "") << name << (getenv("DUMPNAMES") ? text : std::string());
    }
  }
}

}  // namespace
