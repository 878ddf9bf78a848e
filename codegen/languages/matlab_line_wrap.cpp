#include "codegen/languages/matlab_line_wrap.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kContinuationEnd = "  ...";

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A character literal '...' of a line: its quotes, and whether it stands directly inside
// square brackets, where a second literal beside it is joined to it.
struct Literal {
  size_t open;
  size_t close;
  bool inSquareBrackets;
};

// The places a code line may be continued at (the continuation line begins there), and the
// end of its code: a comment or a continuation already written ends it.
// With blanks, also the places between two words outside brackets, where a continuation is
// the blank it replaces.
void FindContinuationPlaces(std::string_view line, std::vector<size_t>& places, size_t& codeEnd,
                            std::vector<Literal>* literals = nullptr, std::vector<size_t>* blanks = nullptr) {
  const size_t first = line.find_first_not_of(' ');
  char quote = 0;
  int brackets = 0;
  std::vector<char> open;  // the brackets open at this point
  size_t quoteAt = 0;
  codeEnd = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) {
        if (i + 1 < line.size() && line[i + 1] == quote) {
          ++i;  // '' inside a literal
        } else {
          if (literals && quote == '\'') literals->push_back({quoteAt, i, !open.empty() && open.back() == '['});
          quote = 0;
        }
      }
      continue;
    }
    const char before = i ? line[i - 1] : ' ';
    if (c == '\'') {
      // After a name, a number, a closing bracket or a quote it is the transpose.
      if (!IsNameCharacter(before) && before != ')' && before != ']' && before != '}' && before != '.' && before != '\'') {
        quote = c;
        quoteAt = i;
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
    if (c == '(' || c == '[' || c == '{') {
      open.push_back(c);
    } else if ((c == ')' || c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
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
      if (blanks && c == ' ' && before != ' ' && i > first) {
        size_t next = i + 1;
        while (next < line.size() && line[next] == ' ') ++next;
        if (next < line.size() && line[next] != '%' && line.substr(next, 3) != "...") blanks->push_back(next);
      }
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

// Whether a literal is too long for any line of its own: it is cut, into literals joined
// inside square brackets.
bool MustCutLiteral(const Literal& literal, unsigned width) {
  return literal.close - literal.open + 1 + 1 + kContinuationEnd.size() > width;
}

void WrapLine(std::string_view typed, unsigned width, std::string& out) {
  const size_t first = SkipBlanks(typed, 0);
  if (typed.size() <= width || first == typed.size() || typed[first] == '%') {
    out += typed;
    return;
  }
  std::vector<size_t> places, blanks;
  std::vector<Literal> literals;
  size_t codeEnd = 0;
  FindContinuationPlaces(typed, places, codeEnd, &literals, &blanks);
  if (TrimmedLength(typed, 0, codeEnd) <= width) {
    out += typed;  // only a comment passes the width
    return;
  }
  // A literal longer than a line is put in square brackets (unless it stands in them), so
  // that it may be cut into literals that the brackets join.
  std::string bracketed(typed);
  bool changed = false;
  for (size_t k = literals.size(); k-- > 0;) {
    const Literal& literal = literals[k];
    if (literal.close >= codeEnd || literal.inSquareBrackets || !MustCutLiteral(literal, width)) continue;
    bracketed.insert(literal.close + 1, "]");
    bracketed.insert(literal.open, "[");
    changed = true;
  }
  const std::string_view line = bracketed;
  if (changed) {
    places.clear();
    blanks.clear();
    literals.clear();
    FindContinuationPlaces(line, places, codeEnd, &literals, &blanks);
  }
  // The places inside the literals that must be cut (not between the quotes of a '').
  std::vector<bool> inLiteral(line.size() + 1, false);
  for (const Literal& literal : literals) {
    if (!literal.inSquareBrackets || !MustCutLiteral(literal, width)) continue;
    for (size_t at = literal.open + 2; at < literal.close; ++at) {
      if (line[at - 1] == '\'' && line[at] == '\'') continue;
      places.push_back(at);
      inLiteral[at] = true;
    }
  }
  std::sort(places.begin(), places.end());
  size_t start = 0;
  size_t lead = 0;  // the tab (and the quote) that begin a continuation line
  for (;;) {
    const std::string_view rest = line.substr(start);
    if (lead + rest.size() <= width) {
      out += rest;
      return;
    }
    // The head a place leaves on this line, with the quote that closes a literal there.
    auto head = [&](size_t place) {
      return inLiteral[place] ? place - start + 1 : TrimmedLength(line, start, place);
    };
    // The last place that fits wins, else the last blank between two words that fits, else
    // the first place of either kind, to get on.
    size_t firstAfter = 0;
    auto lastFitting = [&](const std::vector<size_t>& candidates) {
      size_t found = 0;
      for (size_t place : candidates) {
        if (place <= start || place >= codeEnd || head(place) == 0) continue;
        if (firstAfter == 0 || place < firstAfter) firstAfter = place;
        if (lead + head(place) + kContinuationEnd.size() > width) break;
        found = place;
      }
      return found;
    };
    size_t cut = lastFitting(places);
    if (cut == 0) cut = lastFitting(blanks);
    if (cut == 0) cut = firstAfter;
    if (cut == 0) {
      out += rest;
      return;
    }
    if (inLiteral[cut]) {
      out += line.substr(start, cut - start);
      out += '\'';
      out += kContinuationEnd;
      out += "\n\t'";
      lead = 2;
      start = cut;
    } else {
      out += line.substr(start, TrimmedLength(line, start, cut));
      out += kContinuationEnd;
      out += "\n\t";
      lead = 1;
      start = SkipBlanks(line, cut);
    }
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
