#include "codegen/languages/c_line_wrap.h"

#include <cstdint>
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

// The places a code line may be continued at and the end of its code (a comment ends it).
void ScanLine(std::string_view line, std::vector<Place>& places, size_t& codeEnd) {
  codeEnd = line.size();
  bool inComment = false;
  const size_t first = line.find_first_not_of(" \t");
  // The statement that an if, else, for or while guards begins on the guard's line, and so
  // does the statement after it (gcc warns of a line that looks guarded and is not): no
  // line is cut inside or after a condition, after else or do, nor between two statements.
  // The open parentheses, and of those the ones that hold a condition (a bit each).
  unsigned depth = 0, conditions = 0;
  uint64_t conditionBits = 0;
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
      const bool cut = i < codeEnd;
      size_t j = i + 1;
      while (j < line.size() && line[j] != '"') {
        // At least one character stays before the cut.
        if (cut && j > i + 1) places.push_back({j, true, line[j - 1] == ' ' && line[j] != ' ' ? 1 : 0});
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
      i = j;
      continue;
    }
    if (c == '(') {
      size_t w = i;
      while (w > 0 && line[w - 1] == ' ') --w;
      const bool condition = IsGuardWord(WordBefore(line, w));
      if (depth < 64 && condition) conditionBits |= uint64_t{1} << depth;
      conditions += condition ? 1 : 0;
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
      if (depth < 64 && (conditionBits >> depth & 1)) {
        conditionBits &= ~(uint64_t{1} << depth);
        --conditions;
        afterCondition = i + 1;
      }
    }
    if (c == ' ' && first != std::string_view::npos && i > first && i < codeEnd) {
      size_t n = i;
      while (n < line.size() && line[n] == ' ') ++n;
      const char before = line[i - 1];
      const bool statementEnds = before == ';' && depth == 0;
      const bool keyword = IsNameCharacter(before) && (WordBefore(line, i) == "else" || WordBefore(line, i) == "do");
      if (n < line.size() && line[n] != '/' && i != afterCondition && !statementEnds && conditions == 0 && !keyword) {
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

// A line longer than the width. The writer's comments are lines of their own; a comment
// the channel continued on a second line ends on that line, which is left as it is (a
// line end inside a comment changes nothing, but a quote in it is no literal).
void WrapLine(std::string_view line, unsigned width, std::vector<Place>& places, std::string& out) {
  // Blanks at the end of a line (before a continuation the writer made) are nothing.
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const size_t first = line.find_first_not_of(" \t");
  const size_t ends = line.find("*/");
  const bool endsComment = ends != std::string_view::npos && line.substr(0, ends).find("/*") == std::string_view::npos;
  const bool preprocessor = first != std::string_view::npos && line[first] == '#';
  // A line with neither a blank after its indent nor a literal has no place to cut (an
  // expression deep in parentheses): seen at once.
  bool cuttable = false;
  for (size_t i = first; i < line.size() && !cuttable; ++i) cuttable = line[i] == ' ' || line[i] == '"';
  const bool tooLong = line.size() > width && !endsComment && !preprocessor && cuttable;
  places.clear();
  size_t codeEnd = 0;
  if (tooLong) ScanLine(line, places, codeEnd);
  if (!tooLong || TrimmedLength(line, 0, codeEnd) <= width || places.empty()) {
    out += line;  // short, a comment, a directive, or code that fits before its comment
    return;
  }
  const std::string indent = std::string(line.substr(0, first)) + "    ";
  size_t start = 0;
  size_t lead = 0;
  size_t from = 0;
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
    while (from < places.size() && places[from].at <= start) ++from;  // the places cut already
    for (size_t k = from; k < places.size(); ++k) {
      const Place& p = places[k];
      if (p.at >= codeEnd || head(p) == 0) continue;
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
  // Runs of lines within the width are copied whole.
  // The places of the line being cut, kept from line to line and from program to program:
  // a long literal holds one at nearly every character (a header of 300 titles, 9000), and
  // memory fresh for every program took ten times as long as the cutting itself.
  thread_local std::vector<Place> places;
  size_t copied = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end - start > width) {
      if (out.empty()) out.reserve(text.size() + text.size() / 16);
      out += text.substr(copied, start - copied);
      WrapLine(text.substr(start, end - start), width, places, out);
      copied = end;
    }
    start = end + 1;
  }
  if (copied == 0) return std::string(text);
  out += text.substr(copied);
  return out;
}
