/*
 * Collects the names a generated program uses and the numbers in an output file.
 * ProgramIdentifiers cuts out the text of the support sources, blanks comments and literals by the
 * program's syntax, then gathers each run of name characters that starts with a letter.
 * NumbersAfterFirstLine skips the header line and keeps every field that reads whole as a number.
 */
#include "program_identifiers.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "program_runner.h"

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every place a listed source's full text appears is cut, so its names are not counted. A file
// read as empty is skipped, since finding an empty text matches at position 0 forever.
void RemoveSupportSources(std::string& text) {
  for (const char* file : {"KtIntegrator.c", "KtSolveLinearEquation.c", "ReadFormattedNumbers.c", "StringToDouble.c",
                           "KtIntegrator.f", "KtSolveLinearEquation.f"}) {
    const std::string source = ReadTextFile(ProgramFilePath(file));
    if (source.empty()) continue;
    for (size_t at; (at = text.find(source)) != std::string::npos;) text.erase(at, source.size());
  }
}

// C and C++: comments, string and character literals; a #define keeps its name, the other
// preprocessor lines go.
std::string CodeOfC(const std::string& t) {
  std::string out;
  for (size_t i = 0; i < t.size();) {
    // A comment becomes one blank, so the names on either side stay apart; an unclosed comment
    // runs to the end.
    if (t.compare(i, 2, "/*") == 0) {
      const size_t end = t.find("*/", i + 2);
      i = end == std::string::npos ? t.size() : end + 2;
      out += ' ';
    } else if (t.compare(i, 2, "//") == 0) {
      i = t.find('\n', i);
      if (i == std::string::npos) i = t.size();
    } else if (t[i] == '"' || t[i] == '\'') {
      const char quote = t[i];
      for (++i; i < t.size() && t[i] != quote; ++i) {
        // A backslash steps over the next character, so in "a\"b" the escaped quote does not end
        // the literal; the ++i after the loop steps past the closing quote.
        if (t[i] == '\\') ++i;
      }
      ++i;
      out += ' ';
    } else if (t[i] == '#') {
      const size_t end = t.find('\n', i);
      const std::string line = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
      // The word after '#' is read with blanks skipped, so "# define N" works too; "#ifndef X_H"
      // yields " X_H ". The newline is kept because i stops on it.
      std::istringstream words(line.substr(1));
      std::string directive, name;
      words >> directive >> name;
      if (directive == "define" || directive == "ifndef") out += " " + name + " ";
      i = end == std::string::npos ? t.size() : end;
    } else {
      out += t[i++];
    }
  }
  return out;
}

// Fortran: comment lines ("C" or "!" in column 1) and '...' literals.
std::string CodeOfFortran(const std::string& t) {
  std::string out;
  std::istringstream lines(t);
  for (std::string line; std::getline(lines, line);) {
    // A whole comment line goes, its newline included.
    if (!line.empty() && (line[0] == 'C' || line[0] == 'c' || line[0] == '!' || line[0] == '*')) continue;
    bool quoted = false;
    for (char c : line) {
      // Both quotes become blanks; a doubled quote '' toggles twice, staying inside the literal.
      if (c == '\'') quoted = !quoted;
      out += quoted || c == '\'' ? ' ' : c;
    }
    out += '\n';
  }
  return out;
}

// MATLAB: "%" comments and '...' literals (a quote after a name or a closing bracket is the
// transpose).
std::string CodeOfMatlab(const std::string& t) {
  std::string out;
  std::istringstream lines(t);
  for (std::string line; std::getline(lines, line);) {
    bool quoted = false;
    char previous = ' ';
    for (char c : line) {
      if (!quoted && c == '%') break;
      // In "x'" the quote follows a name character, so it is a transpose and kept; in "disp('a')"
      // it follows '(' and opens a literal.
      if (c == '\'' && (quoted || !(IsNameChar(previous) || previous == ')' || previous == ']' || previous == '.'))) {
        quoted = !quoted;
        out += ' ';
      } else {
        out += quoted ? ' ' : c;
      }
      previous = c;
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::set<std::string> ProgramIdentifiers(std::string text, ProgramSyntax syntax) {
  RemoveSupportSources(text);
  const std::string code =
      syntax == ProgramSyntax::kC ? CodeOfC(text) : syntax == ProgramSyntax::kFortran ? CodeOfFortran(text) : CodeOfMatlab(text);
  std::set<std::string> names;
  for (size_t i = 0; i < code.size();) {
    // A letter after a digit or '.' starts no name, so "1e5" gives no "e5" and "s.field" gives
    // only "s".
    if (IsNameStart(code[i]) && (i == 0 || !(IsNameChar(code[i - 1]) || code[i - 1] == '.'))) {
      size_t end = i;
      while (end < code.size() && IsNameChar(code[end])) ++end;
      names.insert(code.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  return names;
}

std::vector<double> NumbersAfterFirstLine(const std::string& text) {
  std::vector<double> numbers;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    for (std::string field; fields >> field;) {
      char* end = nullptr;
      const double value = std::strtod(field.c_str(), &end);
      // A field counts only when strtod reads all of it: "1.5" counts, "1.5x" and "%" do not.
      if (end != field.c_str() && !*end) numbers.push_back(value);
    }
  }
  return numbers;
}
