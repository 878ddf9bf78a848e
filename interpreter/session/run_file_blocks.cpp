#include "interpreter/session/run_file_blocks.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/console/file_services.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/text/text_utils.h"

namespace {

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads past the end of the current line (its line end included); false at the end of
// the file.
bool SkipToLineEnd(std::FILE* file) {
  int c;
  while ((c = std::getc(file)) != EOF) {
    if (TakeLineEnd(c, file)) return true;
  }
  return false;
}

// Reads past a quoted string whose opening quote was just read; a string ends at the end
// of its line at the latest. False at the end of the file.
bool SkipString(std::FILE* file) {
  int previous = 0;
  int c;
  while ((c = std::getc(file)) != EOF) {
    if ((c == '"' && previous != '\\') || c == '\n' || c == '\r') return true;
    previous = c;
  }
  return false;
}

// Reads up to and including the closer that brings the nesting depth from `depth` to 0,
// skipping comments and strings; a closer before any opener is ignored at depth 0.
bool SkipToMatching(std::FILE* file, char opener, char closer, int depth) {
  int c;
  while ((c = std::getc(file)) != EOF) {
    if (c == '%') {
      if (!SkipToLineEnd(file)) return false;
    } else if (c == '"') {
      if (!SkipString(file)) return false;
    } else if (c == opener) {
      ++depth;
    } else if (c == closer && depth > 0) {
      if (--depth == 0) return true;
    }
  }
  return false;
}

// Reads past the parenthesised condition: up to the first '(' and on to its match.
bool SkipCondition(std::FILE* file) { return SkipToMatching(file, '(', ')', 0); }

// Reads past the first word of the line (ELSE).
bool SkipWord(std::FILE* file) {
  int c;
  do {
    c = std::getc(file);
  } while (c == ' ' || c == '\t');
  while (c != EOF && (IsLetterOrDigit(c) || c == '_')) c = std::getc(file);
  if (c == EOF) return false;
  std::ungetc(c, file);
  return true;
}

// Reads up to and including the '{' that opens the block; false when anything else comes.
bool ReadOpeningBrace(std::FILE* file) {
  int c;
  while ((c = std::getc(file)) != EOF) {
    if (c == '{') return true;
    if (c == '%') {
      if (!SkipToLineEnd(file)) return false;
    } else if (!IsWhite(c) && c != '&') {
      return false;
    }
  }
  return false;
}

// The ends of every block of the file, by the rules of SkipToMatching: strings and comments
// end with their line, so every line begins outside both, and the '}' that a scan from a
// '{' stops at is the one a stack of the '{' read so far pairs with it.
std::vector<std::pair<long, long>> FindBlockEnds(std::FILE* file) {
  std::vector<std::pair<long, long>> ends;
  std::vector<long> opens;
  if (std::fseek(file, 0, SEEK_SET) != 0) return ends;
  long position = 0;  // of the next character
  enum class In { kCode, kComment, kString } in = In::kCode;
  int previous = 0;
  int c;
  while ((c = std::getc(file)) != EOF) {
    ++position;
    if (in == In::kComment) {
      if (c == '\n' || c == '\r') in = In::kCode;
    } else if (in == In::kString) {
      if ((c == '"' && previous != '\\') || c == '\n' || c == '\r') in = In::kCode;
      previous = c;
    } else if (c == '%') {
      in = In::kComment;
    } else if (c == '"') {
      in = In::kString;
      previous = 0;
    } else if (c == '{') {
      opens.push_back(position);
    } else if (c == '}' && !opens.empty()) {
      ends.emplace_back(opens.back(), position);
      opens.pop_back();
    }
  }
  std::sort(ends.begin(), ends.end());
  return ends;
}

constexpr size_t kIndexedFiles = 8;

// The block ends of this version of the file, from the index when it has one.
const BlockEndIndex* BlockEndsOf(std::FILE* file) {
  const FileStamp stamp = GetDescriptorStamp(fileno(file));
  if (!stamp.exists) return nullptr;
  std::vector<BlockEndIndex>& indexes = GetCommandFileState().blockEndIndexes;
  for (const BlockEndIndex& index : indexes) {
    if (index.stamp == stamp) return &index;
  }
  if (indexes.size() >= kIndexedFiles) indexes.erase(indexes.begin());
  indexes.push_back({stamp, FindBlockEnds(file)});
  return &indexes.back();
}

// Goes to just after the '}' that matches the '{' read last (the position is `start`).
// Nested blocks are located through the index: a scan for each would read the inner
// blocks again for every level around them.
bool ReadClosingBrace(std::FILE* file, long start) {
  const BlockEndIndex* index = BlockEndsOf(file);
  if (!index) return SkipToMatching(file, '{', '}', 1);
  const auto at = std::lower_bound(index->ends.begin(), index->ends.end(), std::pair<long, long>{start, 0});
  if (at == index->ends.end() || at->first != start) return false;
  return std::fseek(file, at->second, SEEK_SET) == 0;
}

bool StartsWithNoCase(const char* text, const char* word) {
  return CompareNoCaseN(text, word, std::char_traits<char>::length(word)) == 0;
}

// The word a raw line of the file begins with, for skipping the rest of a chain.
BranchWord ClassifyRawLine(const char* line) {
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  if (StartsWithNoCase(p, "ELSEIF(")) return BranchWord::kElseIf;
  if (StartsWithNoCase(p, "ELSE")) {
    const char* q = p + 4;
    while (*q == ' ' || *q == '\t') ++q;
    if (*q == '\0' || *q == '\r' || *q == '{' || *q == '%') return BranchWord::kElse;
  }
  return BranchWord::kNone;
}

// The start of the next line (first 2047 characters at most; the rest is skipped).
bool ReadLineHead(std::FILE* file, std::string& head) {
  head.clear();
  int c;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (TakeLineEnd(c, file)) break;
    if (head.size() < 2047) head += static_cast<char>(c);
  }
  return any;
}

bool IsBlankOrComment(const std::string& line) {
  for (char c : line) {
    if (c == '%') return true;
    if (!IsWhite(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// After a block's closing '}': when the rest of its line goes on with the chain ("} ELSE {",
// "} ELSEIF(...) {", or the next branch of a one-line chain), the block ends right there, so
// that the next branch is read from the same line; when only blanks or a comment follow, it
// ends with its line. Anything else there ("} ELSE IF(...) {", "} x = 1") is no block end a
// reader could keep to: false.
bool EndBlockLine(std::FILE* file) {
  const long afterBrace = std::ftell(file);
  std::string rest;
  ReadLineHead(file, rest);
  if (ClassifyRawLine(rest.c_str()) != BranchWord::kNone) return std::fseek(file, afterBrace, SEEK_SET) == 0;
  return IsBlankOrComment(rest);
}

}  // namespace

bool LocateBlock(std::FILE* file, long from, bool withCondition, BlockSpan* span) {
  if (!file || std::fseek(file, from, SEEK_SET) != 0) return false;
  if (!(withCondition ? SkipCondition(file) : SkipWord(file))) return false;
  if (!ReadOpeningBrace(file)) return false;
  const long start = std::ftell(file);
  if (!ReadClosingBrace(file, start) || !EndBlockLine(file)) return false;
  span->start = start;
  span->end = std::ftell(file);
  return true;
}

bool LocateBlockOfLine(std::FILE* file, long from, BlockSpan* span) {
  if (!file || std::fseek(file, from, SEEK_SET) != 0) return false;
  int c;
  while ((c = std::getc(file)) != EOF && c != '{') {
    if (c == '\n' || c == '\r') return false;
  }
  if (c == EOF) return false;
  const long start = std::ftell(file);
  if (!ReadClosingBrace(file, start) || !EndBlockLine(file)) return false;
  span->start = start;
  span->end = std::ftell(file);
  return true;
}

long FindChainEnd(std::FILE* file, long from) {
  long end = from;
  long position = from;
  std::string line;
  for (;;) {
    if (std::fseek(file, position, SEEK_SET) != 0 || !ReadLineHead(file, line)) return end;
    const BranchWord word = ClassifyRawLine(line.c_str());
    if (word == BranchWord::kNone) {
      if (!IsBlankOrComment(line)) return end;
      position = std::ftell(file);
      continue;
    }
    BlockSpan span;
    if (!LocateBlock(file, position, word == BranchWord::kElseIf, &span)) return -1;
    end = position = span.end;
    if (word == BranchWord::kElse) return end;
  }
}

BranchWord ClassifyBranchCommand(const char* command) {
  if (StartsWithNoCase(command, "IF(")) return BranchWord::kIf;
  if (StartsWithNoCase(command, "ELSEIF(")) return BranchWord::kElseIf;
  if (CompareNoCase(command, "ELSE") == 0 || StartsWithNoCase(command, "ELSE{")) return BranchWord::kElse;
  return BranchWord::kNone;
}

BranchWord ClassifyBranchText(const char* text) { return ClassifyRawLine(text); }

long EndOfMalformedChain(std::FILE* file, long from) {
  long position = from;
  std::string line;
  for (;;) {
    // The next '{' on this line opens a block of the construct; failing that, a '{' that
    // begins the next line does (the brace written under its branch line).
    if (std::fseek(file, position, SEEK_SET) != 0) return -1;
    bool found = false;
    int c;
    while ((c = std::getc(file)) != EOF) {
      if (c == '{') {
        found = true;
        break;
      }
      if (c == '%') {
        SkipToLineEnd(file);
        break;
      }
      if (c == '"') {
        if (!SkipString(file)) break;
        continue;
      }
      if (TakeLineEnd(c, file)) break;
    }
    if (!found) {
      const long afterLine = std::ftell(file);
      ReadLineHead(file, line);
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] == '{') {
        position = afterLine;
        continue;
      }
      position = afterLine;
    } else {
      if (!ReadClosingBrace(file, std::ftell(file))) return -1;
      const long afterBrace = std::ftell(file);
      ReadLineHead(file, line);
      const size_t comment = line.find('%');
      if (line.substr(0, comment).find('{') != std::string::npos) {
        position = afterBrace;  // the line opens another block of the construct
        continue;
      }
      position = std::ftell(file);
    }
    // Branch lines that follow belong to the construct; blank and comment lines between
    // them are skipped with it.
    long next = position;
    for (;;) {
      if (std::fseek(file, next, SEEK_SET) != 0 || !ReadLineHead(file, line)) return position;
      if (ClassifyRawLine(line.c_str()) != BranchWord::kNone) break;
      if (!IsBlankOrComment(line)) return position;
      next = std::ftell(file);
    }
    position = next;
  }
}
