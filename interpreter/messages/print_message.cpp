#include "interpreter/messages/print_message.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/text/visible_text.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

MessageState gMessageState;

// A message file line holds at most this many characters.
constexpr size_t kMessageLineLimit = 198;
constexpr size_t kMessageLineBuffer = 200;
constexpr unsigned kLongestWait = 7200;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* text, const char* word) {
  return CompareNoCaseN(text, word, std::strlen(word)) == 0;
}

// Reads the next line of the message file; false at its end or for an over-long line.
bool ReadMessageLine(std::FILE* file, char* line) {
  if (ReadFileLine(line, kMessageLineBuffer, file, false, false, false) != kLineRead) return false;
  return std::strlen(line) <= kMessageLineLimit;
}

// The beep of SetBeepSoundOnError, once per command. It is a sound for the one at the
// terminal: the BEL goes to the console only when the console is a terminal, never into a
// file the output is redirected to (nor into the transcripts, which messages do not reach).
void BeepOncePerCommand() {
  const uint32_t command = GetLoopState().commandNumber;
  if (GetSettings().beepSoundOnError != kOn || gMessageState.lastBeepCommand == command) return;
  gMessageState.lastBeepCommand = command;
  if (!IsConsoleTerminal()) return;
  PutConsoleChar('\a');
  FlushConsole();
}

// Whether a message text reports an error: it begins, after line ends and the stop escape,
// with "Error".
bool IsErrorText(const char* text) {
  while (*text == ' ' || (text[0] == '\\' && (text[1] == 'n' || text[1] == 'k' || text[1] == 'K' || text[1] == 'N'))) {
    text += *text == ' ' ? 1 : 2;
  }
  return StartsWithNoCase(text, "Error");
}

// Prints the text of one message, following its escapes and, through the continuation
// escapes, the lines after it in the message file.
class MessagePrinter {
 public:
  MessagePrinter(const char* number, std::vector<const char*> arguments, std::FILE* file)
      : number_(number), arguments_(std::move(arguments)), file_(file) {}

  // quietStop: a \k here returns input to the console without the stop notice (used by
  // the report that the message file itself is missing).
  void Print(const char* text, bool quietStop = false) {
    quietStop_ = quietStop;
    const char* p = text;
    while (p && *p) {
      const char c = *p;
      if (c == '"') {
        ++p;
      } else if (c == '#' && number_) {
        p = Hash(p);
      } else if (c == '\\') {
        p = Escape(p);
      } else {
        PutConsoleChar(static_cast<unsigned char>(c));
        ++p;
      }
    }
  }

  bool stoppedFile() const { return stoppedFile_; }

 private:
  // Returns where printing goes on.
  const char* Hash(const char* p) {
    if (IsDigit(static_cast<unsigned char>(p[1]))) {
      unsigned long n = 0;
      const char* q = p + 1;
      while (IsDigit(static_cast<unsigned char>(*q)) && n < 100000) n = n * 10 + static_cast<unsigned>(*q++ - '0');
      if (*q == '#' && n >= 1 && n <= 65534) {
        const char* argument = n <= arguments_.size() ? arguments_[n - 1] : nullptr;
        SubstituteMessageArguments(kMessageFileName, number_, static_cast<unsigned>(n), argument);
        return q + 1;
      }
    }
    for (const char* token : {"#NEWTONIANFRAME#", "#NEWTONIAN#"}) {
      if (StartsWithNoCase(p, token)) {
        if (const char* name = GetNewtonianFrameNameOrReport()) PutConsoleText(name);
        return p + std::strlen(token);
      }
    }
    if (StartsWithNoCase(p, "#CMSYMBOL#")) {
      const char* symbol = GetSettings().cmSymbol;
      PutConsoleText(symbol ? symbol : "");
      return p + std::strlen("#CMSYMBOL#");
    }
    PutConsoleChar('#');
    return p + 1;
  }

  void Blanks(int n) {
    for (int i = 0; i < n; ++i) PutConsoleChar(' ');
  }

  // The next line of the message file, or null at its end (and for literal texts).
  const char* NextFileLine() {
    if (!file_ || !ReadMessageLine(file_, line_)) return nullptr;
    return line_;
  }

  const char* Escape(const char* p) {
    const char e = p[1];
    switch (e) {
      case 'n': case 'N':
        PutConsoleChar('\n');
        return p + 2;
      case 't': case 'T':
        Blanks(6);
        return p + 2;
      case '\\': case '"': case '#':
        PutConsoleChar(e);
        return p + 2;
      case 'a': case 'A':
        Beep();
        return p + 2;
      case 'k': case 'K':
        Stop();
        return p + 2;
      case 'p': case 'P':
        return Pause(p + 2);
      case '0':
        return nullptr;
      case '&': {
        if (const char* next = NextFileLine()) return next;
        return p + 2;
      }
      case 'i': case 'I': case 'e': case 'E': case 'w': case 'W': {
        PutConsoleChar('\n');
        Blanks(e == 'i' || e == 'I' ? 6 : (e == 'e' || e == 'E') ? 7 : 9);
        if (!file_) return p + 2;
        return NextFileLine();
      }
      default:
        // Not an escape: the backslash is printed and the text goes on with what follows.
        PutConsoleChar('\\');
        return p + 1;
    }
  }

  void Beep() { BeepOncePerCommand(); }

  void Stop() {
    if (quietStop_) {
      if (GetLoopState().inputMode != InputMode::kConsole) {
        GetLoopState().inputMode = InputMode::kConsole;
        stoppedFile_ = true;
      }
      return;
    }
    if (StopRunFile(false)) stoppedFile_ = true;
  }

  // After "\p": "=N", "+N" or nothing. Returns where printing goes on.
  const char* Pause(const char* p) {
    if (*p == '=') {
      ++p;
      if (IsDigit(static_cast<unsigned char>(*p)) && *p != '0') {
        unsigned long n = 0;
        while (IsDigit(static_cast<unsigned char>(*p))) {
          if (n < 100000) n = n * 10 + static_cast<unsigned>(*p - '0');
          ++p;
        }
        FlushConsole();
        SleepMilliseconds(n < kLongestWait ? n : kLongestWait);
        return p;
      }
      if (*p == '0') ++p;
      PauseForReader(nullptr);
      return p;
    }
    if (*p == '+') {
      ++p;
      unsigned long n = 0;
      while (IsDigit(static_cast<unsigned char>(*p))) {
        if (n < 100000) n = n * 10 + static_cast<unsigned>(*p - '0');
        ++p;
      }
      if (n < 65535) gMessageState.pendingPause += static_cast<uint32_t>(n);
      return p;
    }
    const unsigned seconds = GetSettings().pauseOnWarning;
    if (seconds == kPauseOnWarningWait) {
      PauseForReader(nullptr);
    } else {
      FlushConsole();
      SleepMilliseconds(static_cast<unsigned long>(seconds <= 60 ? seconds : 60) * 1000);
    }
    return p;
  }

  const char* number_;
  std::vector<const char*> arguments_;
  std::FILE* file_;
  char line_[kMessageLineBuffer]{};
  bool stoppedFile_ = false;
  bool quietStop_ = false;
};

// Prints one of the program's own fixed texts about a broken message file.
void PrintFileFailure(const char* text, const char* number, bool quietStop) {
  MessagePrinter printer(nullptr, {}, nullptr);
  printer.Print(text, quietStop);
  PutConsoleText(number);
  PutConsoleText(".\n\n");
  if (printer.stoppedFile()) {
    FlushConsole();
    SleepMilliseconds(1500);
  }
}

bool IsArgumentSeparatorContext(char c) { return c == '\0' || c == ')' || c == ','; }

// Length of the wrapper name with its '(' when one starts at p, else 0.
size_t WrapperAt(const char* p, const char* end) {
  for (const char* name : {"AUTOZ(", "AutoExpress(", "AutoZeeV(", "AutoZeeA("}) {
    const size_t n = std::strlen(name);
    if (static_cast<size_t>(end - p) >= n && CompareNoCaseN(p, name, n) == 0) return n;
  }
  return 0;
}

// The ')' matching the '(' at open, before end; null when none.
const char* MatchingParenthesis(const char* open, const char* end) {
  int depth = 0;
  for (const char* p = open; p < end; ++p) {
    if (*p == '(') ++depth;
    if (*p == ')' && --depth == 0) return p;
  }
  return nullptr;
}

// The first ',' outside brackets in [begin, end), or end.
const char* FirstTopLevelComma(const char* begin, const char* end) {
  int depth = 0;
  for (const char* p = begin; p < end; ++p) {
    if (*p == '(' || *p == '[' || *p == '{') ++depth;
    if ((*p == ')' || *p == ']' || *p == '}') && depth > 0) --depth;
    if (*p == ',' && depth == 0) return p;
  }
  return end;
}

// Prints [begin, end) with the wrappers reduced. `last` is the last character printed at
// the enclosing level (0 when nothing yet); returns the last character printed.
char PrintArgumentRange(const char* begin, const char* end) {
  char last = '\0';
  const char* p = begin;
  while (p < end) {
    if (const size_t n = WrapperAt(p, end)) {
      const char* open = p + n - 1;
      if (const char* close = MatchingParenthesis(open, end)) {
        const char after = close + 1 < end ? close[1] : '\0';
        const bool dropParentheses = (last == '\0' || last == '(') && IsArgumentSeparatorContext(after);
        if (!dropParentheses) PutConsoleChar('(');
        const char inner = PrintArgumentRange(open + 1, FirstTopLevelComma(open + 1, close));
        if (!dropParentheses) {
          PutConsoleChar(')');
          last = ')';
        } else if (inner != '\0') {
          last = inner;
        }
        p = close + 1;
        continue;
      }
    }
    PutConsoleChar(static_cast<unsigned char>(*p));
    last = *p;
    ++p;
  }
  return last;
}

}  // namespace

MessageState& GetMessageState() { return gMessageState; }

int PrintMessage(const char* number, std::initializer_list<const char*> arguments) {
  ++gMessageState.printRequests;
  if (gMessageState.quietMessages) return 0;
  std::vector<const char*> args;
  for (const char* a : arguments) {
    if (!a) break;
    // A text that spells a reference without a name is an internal fault, not something to
    // show: the message is replaced by the one that says so. (Only after a writer has met
    // such a reference: a user may type the word itself.)
    if (CountUnnamedReferencesWritten() > 0 && std::strstr(a, kUnnamedQuantityText) &&
        (!number || std::strcmp(number, "621") != 0)) {
      const std::string which = std::string("Message ") + (number ? number : "");
      return PrintMessage("621", {number ? which.c_str() : "A message"});
    }
    args.push_back(a);
  }
  if (number && gMessageState.observer) {
    gMessageState.observer(number, args.data(), static_cast<unsigned>(args.size()));
  }
  if (!number) {
    if (!args.empty()) {
      if (IsErrorText(args.front())) BeepOncePerCommand();
      MessagePrinter(nullptr, {}, nullptr).Print(args.front());
    }
    return 0;
  }
  std::FILE* file =
      OpenProgramFile(kProgramFilesFolder, kMessageFileName, "r", gMessageState.reportMissingMessageFile, nullptr);
  if (!file) {
    gMessageState.reportMissingMessageFile = false;
    PrintFileFailure("\\k\\nFile  KtUserMessages.txt  is missing.\\nUnable to find message number ", number, true);
    return 0;
  }
  char line[kMessageLineBuffer];
  bool found = false;
  while (ReadMessageLine(file, line)) {
    if (std::strncmp(line, number, 3) == 0 && std::strlen(line) >= 3) {
      found = true;
      break;
    }
  }
  if (!found) {
    std::fclose(file);
    PrintFileFailure("\\k\\nFile  KtUserMessages.txt  is defective.\\nUnable to find message number ", number, false);
    return 0;
  }
  if (std::strlen(line) <= 4) {
    std::fclose(file);
    PrintFileFailure("\\k\\nFile  KtUserMessages.txt  is defective.\\nMissing the contents of message number ",
                     number, false);
    return 0;
  }
  if (IsErrorText(line + 4)) BeepOncePerCommand();
  MessagePrinter printer(number, std::move(args), file);
  printer.Print(line + 4);
  std::fclose(file);
  if (printer.stoppedFile()) {
    FlushConsole();
    SleepMilliseconds(1500);
  }
  return 0;
}

int PrintLiteralMessage(const char* text) { return PrintMessage(nullptr, {text}); }

void SubstituteMessageArguments(const char* fileName, const char* number, unsigned index,
                                const char* argument) {
  if (!argument) {
    char text[160];
    const int n = std::snprintf(text, sizeof text, "\n__Missing_%s_Message_%.3s_Arg_%u__\n",
                                fileName ? fileName : "", number ? number : "", index);
    if (n > 0 && static_cast<size_t>(n) < sizeof text) PutConsoleText(text);
    return;
  }
  PrintArgumentRange(argument, argument + std::strlen(argument));
}

int ReportCharacterMessage(const char* text) {
  return PrintCharacterMessage("493", text && *text ? text[0] : ' ', text ? text : "");
}

int ReportCommandCharacter(const char* at, const char* line) {
  const std::string shown = DescribeLeadingCharacter(at ? at : "");
  const std::string visible = MakeVisibleText(line ? line : "");
  PrintMessage("600", {shown.c_str(), visible.c_str()});
  if (!gMessageState.notice492Shown && !gMessageState.quietMessages) {
    gMessageState.notice492Shown = true;
    PrintMessage("492", {shown.c_str(), visible.c_str()});
  }
  return 0;
}

int PrintCharacterMessage(const char* number, char c, const char* text) {
  // Both are shown as typed, but a control byte would act on the terminal: it is escaped.
  const char one[2] = {c, '\0'};
  const std::string shown = MakeVisibleText(one);
  const std::string visible = MakeVisibleText(text ? text : "");
  return PrintMessage(number, {shown.c_str(), visible.c_str()});
}
