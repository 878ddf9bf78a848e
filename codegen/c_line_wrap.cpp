#include "codegen/c_line_wrap.h"

#include <algorithm>
#include <vector>

namespace {

struct Place {
  size_t at;       // the continuation line begins here
  bool inLiteral;  // inside a string literal, which is closed before it and opened after it
  int quality;     // 2 a blank between tokens, 1 after a blank inside a literal, 0 elsewhere in one
};

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The word that ends just before position end.
std::string_view WordBefore(std::string_view line, size_t end) {
  size_t begin = end;
  while (begin > 0 && IsNameCharacter(line[begin - 1])) --begin;
  return line.substr(begin, end - begin);
}

bool IsGuardWord(std::string_view word) {
  return word == "if" || word == "for" || word == "while" || word == "switch";
}

// The places a code line may be continued at and the end of its code (a comment ends it);
// the state of a block comment goes on from line to line. With collect false only that
// state is followed.
void ScanLine(std::string_view line, bool& inComment, bool collect, std::vector<Place>& places, size_t& codeEnd) {
  codeEnd = line.size();
  const size_t first = line.find_first_not_of(" \t");
  // The statement that an if, else, for or while guards begins on the guard's line, and so
  // does the statement after it (gcc warns of a line that looks guarded and is not): no
  // line is cut after a condition, after else or do, nor between two statements.
  std::vector<bool> parens;  // for each open parenthesis: whether it holds a condition
  size_t afterCondition = std::string_view::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inComment) {
      if (c == '*' && next == '/') {
        inComment = false;
        ++i;
      }
      continue;
    }
    if (c == '/' && next == '/') {
      if (i < codeEnd) codeEnd = i;
      return;
    }
    if (c == '/' && next == '*') {
      if (i < codeEnd) codeEnd = i;  // a comment after the code: the code ends before it
      inComment = true;
      ++i;
      continue;
    }
    if (c == '\'') {
      // A character constant, escapes and all.
      size_t j = i + 1;
      while (j < line.size() && line[j] != '\'') j += line[j] == '\\' ? 2 : 1;
      i = j;
      continue;
    }
    if (c == '"') {
      size_t j = i + 1;
      std::vector<size_t> literal;
      while (j < line.size() && line[j] != '"') {
        if (j > i + 1) literal.push_back(j);  // at least one character stays before the cut
        if (line[j] == '\\') {
          // \n, \", \\ and the like, or up to three octal digits: never cut.
          size_t length = 2;
          if (j + 1 < line.size() && IsOctalDigit(line[j + 1])) {
            while (length < 4 && j + length < line.size() && IsOctalDigit(line[j + length])) ++length;
          }
          j += length;
        } else {
          ++j;
        }
      }
      if (collect && i < codeEnd) {
        for (size_t at : literal) {
          if (at < j) places.push_back({at, true, line[at - 1] == ' ' && line[at] != ' ' ? 1 : 0});
        }
      }
      i = j;
      continue;
    }
    if (c == '(') {
      size_t w = i;
      while (w > 0 && line[w - 1] == ' ') --w;
      parens.push_back(IsGuardWord(WordBefore(line, w)));
    } else if (c == ')' && !parens.empty()) {
      if (parens.back()) afterCondition = i + 1;
      parens.pop_back();
    }
    if (collect && c == ' ' && first != std::string_view::npos && i > first && i < codeEnd) {
      size_t n = i;
      while (n < line.size() && line[n] == ' ') ++n;
      const std::string_view word = WordBefore(line, i);
      const bool statementEnds = line[i - 1] == ';' && parens.empty();
      const bool inCondition = std::find(parens.begin(), parens.end(), true) != parens.end();
      if (n < line.size() && line[n] != '/' && i != afterCondition && !statementEnds && !inCondition &&
          word != "else" && word != "do") {
        // Before a closing bracket only when nothing better fills the line.
        places.push_back({n, false, line[n] == ')' || line[n] == ']' ? 1 : 2});
      }
      i = n - 1;
    }
  }
}

size_t TrimmedLength(std::string_view line, size_t from, size_t to) {
  while (to > from && line[to - 1] == ' ') --to;
  return to - from;
}

size_t SkipBlanks(std::string_view line, size_t from) {
  while (from < line.size() && line[from] == ' ') ++from;
  return from;
}

void WrapLine(std::string_view line, unsigned width, bool& inComment, std::string& out) {
  const bool startsInComment = inComment;
  // Blanks at the end of a line (before a continuation the writer made) are nothing.
  if (line.size() > width && !inComment) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  }
  const size_t first = line.find_first_not_of(" \t");
  const bool preprocessor = first != std::string_view::npos && line[first] == '#';
  const bool tooLong = line.size() > width && !startsInComment && !preprocessor && first != std::string_view::npos;
  std::vector<Place> places;
  size_t codeEnd = 0;
  ScanLine(line, inComment, tooLong, places, codeEnd);
  if (!tooLong || TrimmedLength(line, 0, codeEnd) <= width || places.empty()) {
    out += line;  // short, a comment, a directive, or code that fits before its comment
    return;
  }
  const std::string indent = std::string(line.substr(0, first)) + "    ";
  size_t start = 0;
  size_t lead = 0;
  for (;;) {
    const std::string_view rest = line.substr(start);
    if (lead + rest.size() <= width) {
      out += rest;
      return;
    }
    // The head a place leaves on this line, with the quote that closes a literal there.
    auto head = [&](const Place& p) { return p.inLiteral ? p.at - start + 1 : TrimmedLength(line, start, p.at); };
    const Place* best = nullptr;      // the last that fits, of the best kind that fills the line half
    const Place* fitting = nullptr;   // the last that fits
    const Place* firstAfter = nullptr;
    const size_t room = width > lead ? width - lead : 0;
    for (const Place& p : places) {
      if (p.at <= start || p.at >= codeEnd || head(p) == 0) continue;
      if (!firstAfter) firstAfter = &p;
      if (lead + head(p) > width) break;
      fitting = &p;
      if (2 * head(p) >= room && (!best || p.quality >= best->quality)) best = &p;
    }
    const Place* cut = best ? best : fitting ? fitting : firstAfter;
    if (!cut) {
      out += rest;
      return;
    }
    if (cut->inLiteral) {
      out += line.substr(start, cut->at - start);
      out += "\"\n";
      out += indent;
      out += '"';
      lead = indent.size() + 1;
      start = cut->at;
    } else {
      out += line.substr(start, TrimmedLength(line, start, cut->at));
      out += '\n';
      out += indent;
      lead = indent.size();
      start = SkipBlanks(line, cut->at);
    }
  }
}

}  // namespace

std::string WrapCLines(std::string_view text, unsigned width) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  bool inComment = false;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    WrapLine(line, width, inComment, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}
