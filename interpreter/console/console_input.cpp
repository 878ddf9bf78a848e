#include "interpreter/console/console_input.h"

#include <cstring>
#include <string>

#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/end_program.h"
#include "symbolic/display/console_transcripts.h"

namespace {
bool ReadAnswerLine(std::string& line) { return ReadConsoleAnswer(line, kAnswerLineSize); }
}  // namespace

bool ReadConsoleAnswer(std::string& line, size_t limit) {
  FlushConsole();
  return ReadStdinLine(line, limit > 0 ? limit - 1 : 0, nullptr) == InputStatus::kLine;
}

bool ReadQuestionAnswer(std::string& line, size_t limit) {
  if (ReadConsoleAnswer(line, limit)) return true;
  if (!IsStdinConsole()) HandleConsoleEndOfFile();
  return false;
}

bool IsStdinConsole() { return StdinIsTerminal(); }

void HandleConsoleEndOfFile() {
  // The prompt is still on its line: the report starts on a line of its own.
  PutConsoleChar('\n');
  if (IsStdinConsole()) {
    PrintMessage("023");
    return;
  }
  PrintMessage("309");
  EndProgram(EndMode::kAbnormal);
}

void ReadConsoleLine(char* buffer, size_t size) {
  buffer[0] = '\0';
  std::string line;
  for (;;) {
    FlushConsole();
    bool tooLong = false;
    if (ReadStdinLine(line, size - 1, &tooLong) == InputStatus::kEndOfInput) {
      HandleConsoleEndOfFile();
      return;
    }
    if (tooLong) {
      PrintMessage("026", {line.c_str()});
      continue;
    }
    if (line.find('\0') != std::string::npos) {
      ReportNulCharacter(line);
      continue;
    }
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    return;
  }
}

bool ReadConsoleCommand(char* buffer, size_t size, bool record, bool normalise) {
  ReadConsoleLine(buffer, size);
  // Typed lines are echoed by the terminal; lines from a pipe are shown so that the
  // console reads as it would have been typed.
  if (!IsStdinConsole()) {
    PutConsoleText(buffer);
    PutConsoleChar('\n');
  }
  if (record) RecordInputLine(buffer, false);
  if (normalise) return NormalizeCommandLine(buffer, size);
  return buffer[0] != '\0';
}

int ReadConsoleFirstChar() {
  std::string line;
  if (!ReadAnswerLine(line) || line.empty()) return '\0';
  return static_cast<unsigned char>(line[0]);
}

int ReadConsoleKey(bool echo) {
  FlushConsole();
  const int key = ReadStdinKey();
  if (echo && key > 0) PutConsoleChar(key);
  return key;
}

bool AskYesNo() {
  // At a terminal one key answers (shown, then the line ends), as a Pause takes one key;
  // redirected input answers with lines.
  const bool terminal = IsStdinConsole();
  std::string line;
  for (;;) {
    int c;
    if (terminal) {
      c = ReadConsoleKey(false);
      if (c < 0) {
        // A terminal that has gone away is input that has ended.
        if (!IsStdinConsole()) HandleConsoleEndOfFile();
        return false;
      }
      if (c > ' ' && c <= '~') PutConsoleChar(c);
      PutConsoleChar('\n');
    } else {
      if (!ReadQuestionAnswer(line, kAnswerLineSize)) return false;
      c = line.empty() ? '\0' : static_cast<unsigned char>(line[0]);
    }
    if (c == 'Y' || c == 'y') return true;
    if (c == 'N' || c == 'n') return false;
    PrintLiteralMessage("\nEnter Y for YES, N for NO. ");
  }
}

bool PressEnterToContinue(const char* text) {
  PrintLiteralMessage(text ? text : "\nPress Enter to continue. ");
  std::string line;
  if (!ReadAnswerLine(line) || line.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(line[0]);
  return c >= 0x20 && c <= 0x7e;
}

bool HasReaderAtTerminal() { return !AreWaitsSkipped() && IsStdinConsole(); }

void PauseForReader(const char* text) {
  if (HasReaderAtTerminal()) PressEnterToContinue(text);
}
