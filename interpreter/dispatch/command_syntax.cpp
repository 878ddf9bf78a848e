#include "interpreter/dispatch/command_syntax.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetterOrDigit(static_cast<unsigned char>(c)) || c == '_'; }
bool IsOpener(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsCloser(char c) { return c == ')' || c == ']' || c == '}'; }

char OpenerOf(char closer) { return closer == ')' ? '(' : closer == ']' ? '[' : '{'; }

const char* UnmatchedCloserMessage(char closer) { return closer == ')' ? "130" : closer == ']' ? "131" : "134"; }
const char* UnclosedOpenerMessage(char opener) { return opener == '(' ? "145" : opener == '[' ? "146" : "147"; }

// One open bracket and what is known of the operands inside it.
struct Level {
  char opener = 0;
  bool emptyAllowed = false;   // "f()", "[]": the closer may follow at once
  bool range = false;          // the braces of an index range after a name: ':' separates
  bool afterPower = false;     // the last operator at this level was '^'
  bool exponentDone = false;   // ... and the operand after it is complete
};

class SyntaxScanner {
 public:
  explicit SyntaxScanner(const char* text) : text_(text), p_(text) { levels_.push_back(Level{}); }

  int Run() {
    bool expectOperand = true;
    bool minusAllowed = true;
    bool endAllowed = false;
    bool justOpened = false;
    bool afterComma = false;
    for (;;) {
      const char c = *p_;
      if (expectOperand) {
        if (c == ' ') {
          ++p_;
          continue;
        }
        if (c == '\0') {
          if (endAllowed || levels_.size() > 1) return Finish();
          return ReportAtEnd();
        }
        if (c == '-' && minusAllowed) {
          ++p_;
          minusAllowed = false;
          endAllowed = false;
          justOpened = false;
          afterComma = false;
          continue;
        }
        if (IsCloser(c)) {
          if (!HasOpenerFor(c)) return Report(UnmatchedCloserMessage(c));
          // A call's argument list may end in a comma, as a command's list may: the
          // argument splitter opens no empty item for it.
          const bool trailingComma = afterComma && c == ')' && levels_.back().emptyAllowed;
          if (!(justOpened && levels_.back().emptyAllowed) && !trailingComma) return Report("148");
          afterComma = false;
          ++p_;
          justOpened = CloseLevel(c);
          expectOperand = minusAllowed = justOpened;
          continue;
        }
        justOpened = false;
        endAllowed = false;
        afterComma = false;
        const int operand = ReadOperand(&justOpened);
        if (operand == kOperandFailed) return kSyntaxError;
        if (operand == kOperandOpened) {
          minusAllowed = true;
          continue;
        }
        OperandComplete();
        expectOperand = false;
        continue;
      }

      // After an operand: an operator, a closer, or the end.
      if (c == '\0') return Finish();
      if (c == ' ') {
        const char next = p_[1];
        ++p_;
        if (next == '\0' || IsCloser(next) || std::strchr("+-*/^=:,;", next)) continue;
        expectOperand = true;
        minusAllowed = false;
        ResetPower();
        continue;
      }
      if (IsCloser(c)) {
        if (!HasOpenerFor(c)) return Report(UnmatchedCloserMessage(c));
        ++p_;
        justOpened = CloseLevel(c);
        expectOperand = minusAllowed = justOpened;
        continue;
      }
      if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
        const char* at = p_++;
        if (*p_ == '=') {
          ++p_;
          NoteEquals();
          minusAllowed = true;
          ResetPower();
        } else {
          minusAllowed = false;
          if (c == '^') {
            Level& level = levels_.back();
            if (level.exponentDone) return ReportAt("183", at);
            level.afterPower = true;
          } else {
            ResetPower();
          }
        }
        expectOperand = true;
        continue;
      }
      if (c == '=') {
        ++p_;
        NoteEquals();
        expectOperand = minusAllowed = true;
        ResetPower();
        continue;
      }
      if (c == ':') {
        if (p_[1] == '=') {
          p_ += 2;
          NoteEquals();
        } else if (p_[1] == '-' || levels_.back().range || levels_.back().opener == '(') {
          // Inside a call's parentheses ':' separates the ends of a range: x = 0 : 1, 0:4.
          ++p_;
        } else if (p_[1] == '\0') {
          return ReportAtEnd();  // a trailing ':' belongs only before a ';'
        } else {
          return Report("148");
        }
        expectOperand = minusAllowed = true;
        ResetPower();
        continue;
      }
      if (c == ',' || c == ';') {
        ++p_;
        expectOperand = minusAllowed = true;
        endAllowed = c == ';';
        afterComma = c == ',';
        ResetPower();
        continue;
      }
      return Report("148");
    }
  }

 private:
  static constexpr int kOperandFailed = 0;
  static constexpr int kOperandComplete = 1;
  static constexpr int kOperandOpened = 2;  // a bracket opened: its contents come next

  // At the start of an operand (not a closer, not the end).
  int ReadOperand(bool* opened) {
    const char c = *p_;
    if (IsAsciiLetter(static_cast<unsigned char>(c))) return ReadName(opened);
    if (c == '0' && p_[1] == '>') {
      ++p_;
      while (*p_ == '>') ++p_;
      return kOperandComplete;
    }
    if (c == '1' && p_[1] == '>' && p_[2] == '>') {
      p_ += 3;
      return kOperandComplete;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(p_[1]))) {
      ReadNumber();
      return kOperandComplete;
    }
    if (c == '"') {
      const char* close = std::strchr(p_ + 1, '"');
      if (!close) return Report("148"), kOperandFailed;
      p_ = close + 1;
      return kOperandComplete;
    }
    if (IsOpener(c)) {
      Open(c, c == '[', false);
      *opened = true;
      return kOperandOpened;
    }
    return Report("148"), kOperandFailed;
  }

  // A name with its marks, then an argument list, element reference, index range or
  // ".method" parts.
  int ReadName(bool* opened) {
    for (;;) {
      while (IsNameChar(*p_)) ++p_;
      while (*p_ == '\'' || *p_ == '>') ++p_;
      if (*p_ == '(' || *p_ == '[' || *p_ == '{') {
        const char bracket = *p_;
        Open(bracket, bracket != '{', bracket == '{');
        *opened = true;
        return kOperandOpened;
      }
      if (*p_ == '.' && IsAsciiLetter(static_cast<unsigned char>(p_[1]))) {
        ++p_;
        continue;
      }
      return kOperandComplete;
    }
  }

  void ReadNumber() {
    while (IsDigit(*p_)) ++p_;
    if (*p_ == '.') {
      ++p_;
      while (IsDigit(*p_)) ++p_;
    }
    if (*p_ == 'e' || *p_ == 'E') {
      const char* q = p_ + 1;
      if (*q == '+' || *q == '-') ++q;
      if (IsDigit(*q)) {
        p_ = q;
        while (IsDigit(*p_)) ++p_;
      }
    }
  }

  void Open(char bracket, bool emptyAllowed, bool range) {
    ++p_;
    Level level;
    level.opener = bracket;
    level.emptyAllowed = emptyAllowed;
    level.range = range;
    levels_.push_back(level);
  }

  bool HasOpenerFor(char closer) const { return levels_.size() > 1 && levels_.back().opener == OpenerOf(closer); }

  // The closer has been passed: the bracketed group is one operand of the level around it,
  // unless a ".method(" follows, whose argument list is then open (true).
  bool CloseLevel(char closer) {
    const bool range = levels_.back().range;
    levels_.pop_back();
    if (range) {
      while (IsNameChar(*p_) || *p_ == '\'' || *p_ == '>') ++p_;  // the suffix of an index range
    }
    if (closer != '}' && *p_ == '.' && IsAsciiLetter(static_cast<unsigned char>(p_[1]))) {
      ++p_;
      bool opened = false;
      ReadName(&opened);
      if (opened) return true;
    }
    OperandComplete();
    return false;
  }

  void OperandComplete() {
    Level& level = levels_.back();
    if (level.afterPower) {
      level.afterPower = false;
      level.exponentDone = true;
    }
  }

  void ResetPower() {
    levels_.back().afterPower = false;
    levels_.back().exponentDone = false;
  }

  void NoteEquals() {
    if (equalsSeen_) return;
    equalsSeen_ = true;
    equalsAtTop_ = levels_.size() == 1;
  }

  int Finish() {
    if (levels_.size() > 1) return PrintMessage(UnclosedOpenerMessage(levels_.back().opener), {text_});
    return equalsSeen_ && equalsAtTop_ ? kSyntaxAssignment : kSyntaxStatement;
  }

  int Report(const char* number) { return ReportAt(number, p_); }

  // The character at `at` with the texts before and after it.
  int ReportAt(const char* number, const char* at) {
    if (*at == '\0') return ReportAtEnd(number);
    const std::string character(at, 1);
    const std::string before(text_, at);
    return PrintMessage(number, {character.c_str(), before.c_str(), at + 1});
  }

  int ReportAtEnd(const char* number = "148") {
    PrintMessage("495");
    return PrintMessage(number, {"", text_, ""});
  }

  const char* text_;
  const char* p_;
  std::vector<Level> levels_;
  bool equalsSeen_ = false;
  bool equalsAtTop_ = false;
};

}  // namespace

int CheckCommandSyntax(const char* text) {
  if (!text) return kSyntaxError;
  return SyntaxScanner(text).Run();
}
