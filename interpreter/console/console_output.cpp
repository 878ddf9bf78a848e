#include "interpreter/console/console_output.h"

#include "interpreter/console/console_state.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/session/paths.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

void WritePendingPrompt(ConsoleState& console) {
  if (console.pendingPrompt.empty()) return;
  std::fputs(console.pendingPrompt.c_str(), console.output);
  console.pendingPrompt.clear();
}

}  // namespace

void PutConsoleChar(int c) {
  if (GetSettings().screenDisplay == kNone) return;
  ConsoleState& console = GetConsoleState();
  WritePendingPrompt(console);
  std::putc(c, console.output);
}

void SetPendingConsolePrompt(std::string_view prompt) {
  if (GetSettings().screenDisplay == kNone) return;
  GetConsoleState().pendingPrompt.assign(prompt);
}

void PutCharToStream(int c, std::FILE* stream) {
  if (stream == stdout || stream == nullptr) {
    PutConsoleChar(c);
  } else {
    std::fputc(c, stream);
  }
}

void PutConsoleText(std::string_view text) {
  for (char c : text) PutConsoleChar(static_cast<unsigned char>(c));
}

void FlushConsole() {
  ConsoleState& console = GetConsoleState();
  WritePendingPrompt(console);
  std::fflush(console.output);
}

bool ConsoleOutputFailed() {
  const ConsoleState& console = GetConsoleState();
  return console.output && std::ferror(console.output);
}

void WrapText(const char* text, bool wrap) {
  ConsoleState& console = GetConsoleState();
  if (!text) {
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
  const PathKind kind = ClassifyPath(path ? path : "");
  if (kind == PathKind::kAbsolute) return;
  const char* folder = GetWorkingDirectory(false);
  PutConsoleText("\nThe current working directory is  ");
  PutConsoleText(folder ? folder : "");
  PutConsoleText("\n");
}
