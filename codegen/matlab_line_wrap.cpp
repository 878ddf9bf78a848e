#include "codegen/matlab_line_wrap.h"

#include <vector>

namespace {

constexpr std::string_view kContinuationEnd = "  ...";

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The places a code line may be continued at (the continuation line begins there), and the
// end of its code: a comment or a continuation already written ends it.
void FindContinuationPlaces(std::string_view line, std::vector<size_t>& places, size_t& codeEnd) {
  char quote = 0;
  int brackets = 0;
  codeEnd = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) {
        if (i + 1 < line.size() && line[i + 1] == quote) ++i;  // '' inside a literal
        else quote = 0;
      }
      continue;
    }
    const char before = i ? line[i - 1] : ' ';
    if (c == '\'') {
      // After a name, a number, a closing bracket or a quote it is the transpose.
      if (!IsNameCharacter(before) && before != ')' && before != ']' && before != '}' && before != '.' && before != '\'') {
        quote = c;
      }
      continue;
    }
    if (c == '"') {
      quote = c;
      continue;
    }
    if (c == '%' || line.substr(i, 3) == "...") {
      codeEnd = i;
      return;
    }
    if (c == '[' || c == '{') {
      ++brackets;
    } else if ((c == ']' || c == '}') && brackets > 0) {
      --brackets;
    } else if (c == ',') {
      size_t next = i + 1;
      while (next < line.size() && line[next] == ' ') ++next;
      if (next < line.size()) places.push_back(next);
    } else if (brackets == 0) {
      // Inside brackets a blank separates elements, so an operator stays with its operands.
      const bool spaced = before == ' ' && i + 1 < line.size() && line[i + 1] == ' ';
      if ((c == '+' || c == '-') && spaced) places.push_back(i);
      if ((c == '*' || c == '/' || c == '^') && before != '.' && i > 0) places.push_back(i);
    }
  }
}

size_t SkipBlanks(std::string_view line, size_t from) {
  while (from < line.size() && line[from] == ' ') ++from;
  return from;
}

// The length of line[from, to) without its trailing blanks.
size_t TrimmedLength(std::string_view line, size_t from, size_t to) {
  while (to > from && line[to - 1] == ' ') --to;
  return to - from;
}

void WrapLine(std::string_view line, unsigned width, std::string& out) {
  const size_t first = SkipBlanks(line, 0);
  if (line.size() <= width || first == line.size() || line[first] == '%') {
    out += line;
    return;
  }
  std::vector<size_t> places;
  size_t codeEnd = 0;
  FindContinuationPlaces(line, places, codeEnd);
  if (TrimmedLength(line, 0, codeEnd) <= width) {
    out += line;  // only a comment passes the width
    return;
  }
  size_t start = 0;
  size_t lead = 0;  // the tab that begins a continuation line
  for (;;) {
    const std::string_view rest = line.substr(start);
    if (lead + rest.size() <= width) {
      out += rest;
      return;
    }
    size_t cut = 0;
    for (size_t place : places) {
      if (place <= start || place >= codeEnd) continue;
      const size_t head = TrimmedLength(line, start, place);
      if (head == 0) continue;
      if (lead + head + kContinuationEnd.size() <= width) {
        cut = place;  // the last such place wins
      } else {
        if (cut == 0) cut = place;  // nothing fits: the first place, to get on
        break;
      }
    }
    if (cut == 0) {
      out += rest;
      return;
    }
    out += line.substr(start, TrimmedLength(line, start, cut));
    out += kContinuationEnd;
    out += "\n\t";
    lead = 1;
    start = SkipBlanks(line, cut);
  }
}

}  // namespace

std::string WrapMatlabLines(std::string_view text, unsigned width) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    WrapLine(line, width, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}
