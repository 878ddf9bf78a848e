/*
 * Routes all console output through one ConsoleState. Character and text writes are dropped when
 * screenDisplay is kNone. Otherwise each write first erases any status line, then emits any
 * deferred prompt, and records whether the cursor now stands at a line start. A prompt set by
 * SetPendingConsolePrompt stays unwritten until a character, text or flush follows it, and
 * WritePendingPrompt is the only place that emits it. ShowConsoleStatus relies on the atLineStart
 * and statusLength values kept by the writers. WrapText keeps its own column count on top of
 * PutConsoleChar.
 */
#include "interpreter/console/console_output.h"

#include <algorithm>
#include <string>

#include "interpreter/console/console_state.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/session/paths.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

// Writes the deferred prompt once and clears it; atLineStart follows the prompt's last character,
// so a prompt ending in '\n' leaves the cursor at a line start.
void WritePendingPrompt(ConsoleState& console) {
  if (console.pendingPrompt.empty()) return;
  std::fputs(console.pendingPrompt.c_str(), console.output);
  console.atLineStart = console.pendingPrompt.back() == '\n';
  console.pendingPrompt.clear();
}

}  // namespace

void PutConsoleChar(int c) {
  if (GetSettings().screenDisplay == kNone) return;
  ConsoleState& console = GetConsoleState();
  // The status line is erased before the prompt, and the prompt is written before the character,
  // so neither is overwritten by nor left behind the new output.
  if (console.statusLength) ClearConsoleStatus();
  WritePendingPrompt(console);
  std::putc(c, console.output);
  console.atLineStart = c == '\n';
}

bool IsConsoleTerminal() {
  const ConsoleState& console = GetConsoleState();
  if (GetSettings().screenDisplay == kNone) return false;
  // A test value of 0 or 1 overrides the check; at -1 only an output that is stdout and a terminal
  // counts, so a capture stream never does.
  if (console.terminal >= 0) return console.terminal == 1;
  return console.output == stdout && StdoutIsTerminal();
}

void ShowConsoleStatus(std::string_view text) {
  ConsoleState& console = GetConsoleState();
  // Declined while text sits on the current line or a prompt waits, since the carriage return
  // would write over them.
  if (!console.atLineStart || !console.pendingPrompt.empty() || !IsConsoleTerminal()) return;
  // Over the last one; a shorter text is padded so that nothing of the longer one stays.
  std::string line = "\r";
  line.append(text);
  // Example: a status 12 wide followed by text 5 long gets 7 spaces, and statusLength stays 12 so
  // a later clear blanks all 12 columns.
  if (text.size() < console.statusLength) line.append(console.statusLength - text.size(), ' ');
  std::fputs(line.c_str(), console.output);
  std::fflush(console.output);
  console.statusLength = std::max(console.statusLength, text.size());
}

void ClearConsoleStatus() {
  ConsoleState& console = GetConsoleState();
  if (console.statusLength == 0) return;
  // The carriage return before and after the spaces leaves the cursor at column 0 of an emptied
  // line.
  const std::string blank = "\r" + std::string(console.statusLength, ' ') + "\r";
  console.statusLength = 0;
  std::fputs(blank.c_str(), console.output);
  std::fflush(console.output);
}

void SetPendingConsolePrompt(std::string_view prompt) {
  if (GetSettings().screenDisplay == kNone) return;
  GetConsoleState().pendingPrompt.assign(prompt);
}

void PutCharToStream(int c, std::FILE* stream) {
  // A null stream counts as the console, so its output is silenced and prompt-handled like any
  // console write; other streams are written directly.
  if (stream == stdout || stream == nullptr) {
    PutConsoleChar(c);
  } else {
    std::fputc(c, stream);
  }
}

void PutConsoleText(std::string_view text) {
  // What PutConsoleChar does for each character, with the text written in one piece: only
  // the first character can meet a status line or a pending prompt.
  if (text.empty() || GetSettings().screenDisplay == kNone) return;
  ConsoleState& console = GetConsoleState();
  if (console.statusLength) ClearConsoleStatus();
  WritePendingPrompt(console);
  PutRawText(text, console.output);
  // The text is known to be non-empty here, so back() is valid.
  console.atLineStart = text.back() == '\n';
}

void FlushConsole() {
  ConsoleState& console = GetConsoleState();
  // Writing the prompt before the flush makes a following read show it even when nothing else was
  // printed.
  WritePendingPrompt(console);
  std::fflush(console.output);
}

bool ConsoleOutputFailed() {
  const ConsoleState& console = GetConsoleState();
  // A null output counts as no failure; once the stream's error flag is raised this stays true.
  return console.output && std::ferror(console.output);
}

void WrapText(const char* text, bool wrap) {
  ConsoleState& console = GetConsoleState();
  if (!text) {
    // Resets only the writer's width and column; nothing is printed.
    console.wrapWidth = 80;
    console.wrapColumn = 0;
    return;
  }
  for (const char* p = text; *p; ++p) {
    PutConsoleChar(static_cast<unsigned char>(*p));
    if (*p == '\n') {
      console.wrapColumn = 0;
    } else if (++console.wrapColumn >= console.wrapWidth && wrap) {
      PutConsoleChar('\n');
      console.wrapColumn = 0;
    }
  }
}

void PrintFileCreatedAndDirectory(const char* path, const char* name) {
  if (name) {
    PutConsoleText("\nThe file created is  ");
    PutConsoleText(name);
  }
  // A null path is classified as an empty one; only an absolute path skips the working directory
  // line.
  const PathKind kind = ClassifyPath(path ? path : "");
  if (kind == PathKind::kAbsolute) return;
  const char* folder = GetWorkingDirectory(false);
  PutConsoleText("\nThe current working directory is  ");
  PutConsoleText(folder ? folder : "");
  PutConsoleText("\n");
}
