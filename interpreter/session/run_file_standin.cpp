/*
 * Opens a command file by name, reads it one physical line at a time as commands, and hands input
 * back to the console or waits out a pending pause. OpenRunFile tries the name as typed, then with
 * ".vx" and ".txt" appended, then OpenOutputFile. ReadRunFileCommand treats a non-null `arguments`
 * as a macro file, skipping '%' lines and lines that normalise to nothing. For the current command
 * file it echoes each non-blank line and prompts again for empty ones. StopRunFile and
 * HonourPendingPause change only the shared LoopState and MessageState.
 */
#include "interpreter/session/run_file_standin.h"

#include <cstring>
#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

// The last dot counts only when no '/' or '\' follows it, so "dir.vx/run" has no extension; the
// comparison ignores case, so "a.VX" matches.
bool HasCommandFileExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos) return false;
  const char* extension = name.c_str() + dot;
  return CompareNoCase(extension, ".vx") == 0 || CompareNoCase(extension, ".txt") == 0;
}

}  // namespace

std::FILE* OpenRunFile(const char* name) {
  if (!name) return nullptr;
  while (*name == ' ' || *name == '\t') ++name;
  const unsigned char first = static_cast<unsigned char>(*name);
  // Any other first character gives null without a message.
  if (!(IsLetterOrDigit(first) || first == '"' || first == '.' || first == '\\' || first == '_' || first == '/')) {
    return nullptr;
  }
  std::string file(name);
  // Quotes are stripped only when they stand at both ends, so a lone '"' is kept.
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  if (file.size() > 500) return nullptr;
  const bool commandExtension = HasCommandFileExtension(file);
  if (std::FILE* opened = std::fopen(file.c_str(), "r")) {
    // Message 221 is not shown for scratch file names.
    if (!commandExtension && !IsScratchFileName(file.c_str())) PrintMessage("221", {file.c_str()});
    return opened;
  }
  // A name that already ends in ".vx" or ".txt" is not retried as "x.vx.vx".
  if (!commandExtension) {
    for (const char* extension : {".vx", ".txt"}) {
      const std::string withExtension = file + extension;
      if (std::FILE* opened = std::fopen(withExtension.c_str(), "r")) return opened;
    }
  }
  return OpenOutputFile(file.c_str(), "r", false, false);
}

char* ReadRunFileCommand(char* buffer, std::FILE* file, const char* arguments, long* stopOffset) {
  static_cast<void>(stopOffset);
  LoopState& loop = GetLoopState();
  for (;;) {
    if (!ReadLineWithLengthCheck(buffer, kCommandLineSize, file)) return nullptr;
    if (arguments) {
      // A macro file: comment lines are skipped, the rest normalised.
      if (buffer[0] == '%') continue;
      // A line that normalises to nothing is dropped and the next one read.
      if (!NormalizeCommandLine(buffer, kCommandLineSize)) continue;
      return buffer;
    }
    // Lines of any other file come back as read, neither echoed nor normalised.
    if (loop.inputMode == InputMode::kCommandFile && file == loop.currentRunFile) {
      StripLeadingBlanks(buffer);
      // A blank line shows nothing: the fresh prompt below takes the place of its own.
      if (buffer[0] != '\0') RecordInputLine(buffer, true);
      // The fresh prompt stands for the dropped line.
      if (!NormalizeCommandLine(buffer, kCommandLineSize)) {
        PrintPrompt(PromptKind::kInput, false);
        continue;
      }
    }
    return buffer;
  }
}

bool StopRunFile(bool alwaysReport) {
  LoopState& loop = GetLoopState();
  if (loop.inputMode == InputMode::kConsole) return false;
  loop.inputMode = InputMode::kConsole;
  // stopNoticeCommand keeps the command number of the last notice, so repeated stops within one
  // command print message 168 once.
  if (alwaysReport || loop.stopNoticeCommand != loop.commandNumber) {
    loop.stopNoticeCommand = loop.commandNumber;
    PrintMessage("168", {"Run"});
  }
  return true;
}

void HonourPendingPause() {
  MessageState& messages = GetMessageState();
  if (GetLoopState().inputMode != InputMode::kCommandFile || messages.pendingPause == 0) return;
  // A pause of 10000 ms waits 7200; it is cleared before sleeping so each pause is used once.
  const uint32_t wait = messages.pendingPause < 7200 ? messages.pendingPause : 7200;
  messages.pendingPause = 0;
  // Output written before the pause is flushed first, so it shows during the wait.
  FlushConsole();
  SleepMilliseconds(wait);
  PutConsoleChar('\n');
}
