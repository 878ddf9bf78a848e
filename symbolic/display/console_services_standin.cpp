// Stand-in until the console services land: plain line reads and the blank-removal rule.
#include "symbolic/display/console_services_standin.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "interpreter/console/console_output.h"

namespace {

// The c test is needed because strchr also finds the terminating NUL, so '\0' would otherwise
// count as an operator.
bool IsOperatorChar(char c) { return c && std::strchr("!&()*+,-/:;<=>[]^{|}", c) != nullptr; }

}  // namespace

// Only the first character of each line decides, so "yes" and "Yeah" both mean yes. An empty line
// asks again. When fgets fails, at end of input or on a read error, the answer is false.
bool AskYesNo() {
  char line[200];
  for (;;) {
    FlushConsole();
    if (!std::fgets(line, sizeof line, stdin)) return false;
    const int c = std::toupper(static_cast<unsigned char>(line[0]));
    if (c == 'Y') return true;
    if (c == 'N') return false;
    PutConsoleText("\nEnter Y for YES, N for NO. ");
  }
}

// Rewrites in place, and out never runs ahead of p, so capacity goes unused. For example, "a + b"
// becomes "a+b", but "f (x)" keeps its blank because callAfterName holds.
bool NormalizeCommandLine(char* line, size_t /*capacity*/) {
  char* out = line;
  char previous = '\0';
  for (const char* p = line; *p; ++p) {
    char c = *p == '\t' ? ' ' : *p;
    if (c == '%') break;
    if (c == ' ') {
      const char next = p[1] == '\t' ? ' ' : p[1];
      // Leading blanks are dropped, and in a run of blanks only the last one is weighed.
      if (out == line || next == ' ' || next == '\0' || next == '%') continue;
      // A blank before '>' is always kept, even after an operator.
      if (next != '>') {
        const bool keptBetweenGroupAndWord =
            (previous == ']' || previous == ')') && (std::isalpha(static_cast<unsigned char>(next)) || next == '"');
        const bool operatorNear = IsOperatorChar(previous) || (IsOperatorChar(next) && next != '[');
        const bool callAfterName =
            next == '(' && (previous == ')' || std::isalnum(static_cast<unsigned char>(previous)) || previous == '\'');
        if (!keptBetweenGroupAndWord && operatorNear && !callAfterName) continue;
      }
    }
    *out++ = c;
    previous = c;
  }
  *out = '\0';
  // A line of only blanks or only a remark ends up empty and gives false.
  return out != line;
}
