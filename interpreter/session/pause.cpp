/*
 * Carries out the Pause command: a keypress wait, the keywords Wait and Stop, or a sleep of up to
 * 60 seconds. Before each command-file command it also sleeps off the pause that messages have
 * collected. The console is flushed before every sleep so that what was printed shows during the
 * wait.
 */
#include "interpreter/session/pause.h"

#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr unsigned kLongestPauseSeconds = 60;
constexpr uint32_t kLongestPendingPause = 7200;

// The seconds of a whole number from 0 to 60, or -1.
int PauseSeconds(const std::string& text) {
  // Three digits at most, and the 60 cap keeps n small: "060" gives 60, while "61" and "1.5" give
  // -1.
  if (text.empty() || text.size() > 3) return -1;
  unsigned n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n <= kLongestPauseSeconds ? static_cast<int>(n) : -1;
}

}  // namespace

uint8_t PauseForKey() {
  PrintMessage("166");
  const int key = ReadConsoleKey(false);
  PutConsoleChar('\n');
  // A negative key (end of input) or Enter continues; any other key stops the run file.
  if (key >= 0 && key != '\n' && key != '\r') StopRunFile(true);
  return kResultDone;
}

uint8_t ExecutePauseCommand(const char* keyword, const char* argument) {
  std::string text(argument ? argument : "");
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Blanks and tabs at both ends have been stripped, so " Wait " matches too.
  if (CompareNoCase(text.c_str(), "Wait") == 0) {
    PressEnterToContinue(nullptr);
  } else if (CompareNoCase(text.c_str(), "Stop") == 0) {
    StopRunFile(true);
  } else if (const int seconds = PauseSeconds(text); seconds >= 0) {
    FlushConsole();
    SleepMilliseconds(static_cast<unsigned long>(seconds) * 1000);
  } else {
    // An empty argument also lands here, because PauseSeconds rejects it; the result is what
    // PrintMessage returns.
    return PrintMessage("180", {text.c_str(), keyword ? keyword : "Pause"});
  }
  return kResultDone;
}

void HonourPendingPause() {
  MessageState& messages = GetMessageState();
  // Only while a command file is read; otherwise the pending pause stays stored for later.
  if (GetLoopState().inputMode != InputMode::kCommandFile || messages.pendingPause == 0) return;
  // The wait is capped in milliseconds: a pending 9000 sleeps 7200. The pending value is cleared
  // either way.
  const uint32_t wait = messages.pendingPause < kLongestPendingPause ? messages.pendingPause : kLongestPendingPause;
  messages.pendingPause = 0;
  FlushConsole();
  SleepMilliseconds(wait);
  PutConsoleChar('\n');
}
