#include "interpreter/console/line_normalizer.h"

#include <cstring>
#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/file_names.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

namespace {

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Whether a blank between prev and next stays.
bool KeepBlank(int prev, int next) {
  if (prev == 0 || next == 0) return false;
  if (next == '>') return true;
  if (next == '%') return false;
  if ((prev == ']' || prev == ')') && (IsAsciiLetter(next) || next == '"')) return true;
  const bool nextToOperator = IsOperatorChar(prev) || (IsOperatorChar(next) && next != '[');
  const bool nameBeforeParenthesis =
      next == '(' && (prev == ')' || IsAsciiLetter(prev) || IsDigit(prev) || prev == '\'');
  return !(nextToOperator && !nameBeforeParenthesis);
}

// The closing quote of a string that starts at open, skipping quotes after a backslash.
const char* FindStringEnd(const char* open) {
  for (const char* p = open + 1; *p; ++p) {
    if (*p == '"' && p[-1] != '\\') return p;
  }
  return nullptr;
}

bool StartsWithNoCase(const char* text, const char* word) {
  return CompareNoCaseN(text, word, std::strlen(word)) == 0;
}

// Whether the statement normalised so far (from its start after the last ';') begins with a
// command word that takes file or folder names, followed by a blank: a blank before '/'
// then begins an absolute path and stays ("Run /home/user/pend.txt").
bool InFileNameArguments(const std::string& out) {
  const size_t semicolon = out.find_last_of(';');
  const size_t from = semicolon == std::string::npos ? 0 : semicolon + 1;
  const size_t blank = out.find(' ', from);
  const std::string word = out.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
  return IsFileNameCommandWord(word.c_str());
}

// Whether the statement so far is the word Help: "Help /etc/x" names a topic that begins
// with '/', while "Help /" alone asks for the help on the operator.
bool AfterHelpWord(const std::string& out) {
  const size_t semicolon = out.find_last_of(';');
  const size_t from = semicolon == std::string::npos ? 0 : semicolon + 1;
  return RecogniseHelp(out.substr(from).c_str()) != nullptr;
}

// The end of the bracket that opens at text[at] ('(' or '['), quotes skipped; npos when it
// is not closed.
size_t FindBracketEnd(const std::string& text, size_t at) {
  const char open = text[at];
  const char close = open == '(' ? ')' : ']';
  int depth = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] == '"') {
      const size_t end = text.find('"', i + 1);
      if (end == std::string::npos) return end;
      i = end;
    } else if (text[i] == open) {
      ++depth;
    } else if (text[i] == close && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

size_t SkipBlanksAt(const std::string& text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// Where the file name of a Code statement begins ("Code ODE(...), [...] name", "ODE() name",
// "Algebraic() name"), npos for any other line. The name is the user's file name: its blanks
// stay as typed, so that a name like "a, b < 0" is seen (and noted) for what it is rather
// than written as "a,b<0".
size_t FindCodeFileNameStart(const std::string& line) {
  size_t at = 0;
  auto word = [&](size_t from) {
    size_t end = from;
    while (end < line.size() && IsAsciiLetter(static_cast<unsigned char>(line[end]))) ++end;
    return line.substr(from, end - from);
  };
  std::string kind = word(at);
  const bool code = RecogniseCode(kind.c_str()) && at + kind.size() < line.size() && line[at + kind.size()] == ' ';
  if (code) {
    at = SkipBlanksAt(line, at + kind.size());
    kind = word(at);
  }
  if (kind.empty() || !(RecogniseOde(kind.c_str()) || RecogniseAlgebraic(kind.c_str()) ||
                        RecogniseNonlinear(kind.c_str()) || CompareNoCase(kind.c_str(), "Dynamics") == 0)) {
    return std::string::npos;
  }
  at = SkipBlanksAt(line, at + kind.size());
  if (at < line.size() && line[at] == '(') {
    const size_t close = FindBracketEnd(line, at);
    if (close == std::string::npos) return close;
    at = close + 1;
  } else if (!code || line[at - 1] != ' ') {
    return std::string::npos;  // without "Code" the kind is a call ("ODE() run"); else a longer word
  }
  at = SkipBlanksAt(line, at);
  if (at < line.size() && line[at] == ',') at = SkipBlanksAt(line, at + 1);
  if (at < line.size() && line[at] == '[') {
    const size_t close = FindBracketEnd(line, at);
    if (close == std::string::npos) return close;
    at = SkipBlanksAt(line, close + 1);
    if (at < line.size() && line[at] == ',') at = SkipBlanksAt(line, at + 1);
  }
  return at < line.size() ? at : std::string::npos;
}

inline constexpr char kNewtonianToken[] = "#NEWTONIAN#";
inline constexpr char kNewtonianFrameToken[] = "#NEWTONIANFRAME#";
inline constexpr char kCmSymbolToken[] = "#CMSYMBOL#";

}  // namespace

bool IsOperatorChar(int c) { return c != 0 && std::strchr("!&()*+,-/:;<=>[]^{|}", c) != nullptr; }

int CompressBlanks(char* text, int mode, bool bracketSemicolons) {
  if (!text) return 1;
  size_t r = 0, w = 0;
  while (IsWhite(static_cast<unsigned char>(text[r]))) ++r;
  int brackets = 0;
  while (text[r]) {
    const char c = text[r];
    if (c == '"') {
      const char* close = FindStringEnd(text + r);
      if (!close) {
        std::memmove(text + w, text + r, std::strlen(text + r) + 1);
        return 0;
      }
      const size_t end = static_cast<size_t>(close - text) + 1;
      while (r < end) text[w++] = text[r++];
      continue;
    }
    if (IsWhite(static_cast<unsigned char>(c))) {
      const char next = text[r + 1];
      const char prev = w > 0 ? text[w - 1] : '\0';
      const bool drop = mode == 2 || next == '\0' || IsWhite(static_cast<unsigned char>(next)) ||
                        (mode == 1 && next == '(' && IsAsciiLetter(static_cast<unsigned char>(prev)));
      if (!drop) text[w++] = ' ';
      ++r;
      continue;
    }
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (bracketSemicolons && c == ';' && text[r + 1] == ']' && brackets > 0) {
      ++r;
      continue;
    }
    text[w++] = c;
    ++r;
  }
  text[w] = '\0';
  return 1;
}

bool NormalizeCommandLine(char* line, size_t capacity) {
  if (!line || capacity == 0) return false;
  CompressBlanks(line, 0, false);
  if (line[0] == '%' || line[0] == '!') return true;
  if (StartsWithNoCase(line, "HELP %") && (line[6] == '\0' || (line[6] == '%' && line[7] == '\0'))) {
    return true;
  }
  const std::string original(line);
  std::string out;
  out.reserve(original.size());
  const char* p = original.c_str();
  // The blanks of a Code statement's file name stay, up to the end of the statement.
  const size_t nameFrom = FindCodeFileNameStart(original);
  const size_t nameTo = nameFrom == std::string::npos ? nameFrom : original.find(';', nameFrom);
  while (*p) {
    int c = static_cast<unsigned char>(*p);
    if (c == '\t') c = ' ';
    const size_t at = static_cast<size_t>(p - original.c_str());
    if (c == ' ' && nameFrom != std::string::npos && at > nameFrom && at < nameTo) {
      out += ' ';
      ++p;
      continue;
    }
    if (c == ' ') {
      int next = static_cast<unsigned char>(p[1]);
      if (next == '\t') next = ' ';
      if (KeepBlank(out.empty() ? 0 : static_cast<unsigned char>(out.back()), next) ||
          (next == '/' && !out.empty() && out.back() != ' ' && InFileNameArguments(out)) ||
          (next == '/' && p[2] != '\0' && p[2] != ' ' && AfterHelpWord(out))) {
        out += ' ';
      }
      ++p;
      continue;
    }
    if (c < '!' || c > '~') {
      // Dropping the character would run another command than the one typed (a name with
      // accents could lose them and become the time t): the line is refused whole.
      ReportCommandCharacter(p, original.c_str());
      line[0] = '\0';
      return false;
    }
    if (c == '%') break;
    if (c == '"' && (p == original.c_str() || p[-1] != '\\')) {
      const char* close = FindStringEnd(p);
      if (!close) {
        line[0] = '\0';
        PrintMessage("322");
        return false;
      }
      out.append(p, static_cast<size_t>(close - p) + 1);
      p = close + 1;
      continue;
    }
    if (c == '#') {
      const char* token = StartsWithNoCase(p, kNewtonianToken)        ? kNewtonianToken
                          : StartsWithNoCase(p, kNewtonianFrameToken) ? kNewtonianFrameToken
                                                                      : nullptr;
      if (token) {
        const char* name = GetNewtonianFrameNameOrReport();
        if (!name) {
          line[0] = '\0';
          return false;
        }
        out += name;
        p += std::strlen(token);
        continue;
      }
      if (StartsWithNoCase(p, kCmSymbolToken)) {
        const char* symbol = GetSettings().cmSymbol;
        out += symbol ? symbol : "";
        p += std::strlen(kCmSymbolToken);
        continue;
      }
    }
    out += static_cast<char>(c);
    ++p;
  }
  const size_t keep = out.size() < capacity ? out.size() : capacity - 1;
  std::memcpy(line, out.data(), keep);
  line[keep] = '\0';
  return keep > 0;
}
