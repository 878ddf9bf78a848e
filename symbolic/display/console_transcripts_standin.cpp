// Stand-in until the prompt and transcript service lands: the prompt text only, through the
// display writer, without blank-line rules, offsets or line stepping.
#include "symbolic/display/console_transcripts_standin.h"

#include <cstdio>

#include "symbolic/display/screen_syntax_writer.h"

void PrintPrompt(PromptKind kind, bool advance) {
  LoopState& loop = GetLoopState();
  if (advance) ++loop.commandNumber;
  char text[40];
  const int n = std::snprintf(text, sizeof text, "\r%s (%lu) ",
                              kind == PromptKind::kInput ? "  " : "->",
                              static_cast<unsigned long>(loop.commandNumber));
  if (n > 0 && static_cast<size_t>(n) < sizeof text) {
    GetScreenSyntaxWriter().WriteString(text, nullptr);
  }
  if (loop.commandNumber > loop.lastRecordedNumber) loop.lastRecordedNumber = loop.commandNumber;
  loop.lastPromptKind = kind;
}

unsigned CountCommandNumberDigits() {
  unsigned digits = 1;
  for (uint32_t n = GetLoopState().commandNumber; n >= 10; n /= 10) ++digits;
  return digits;
}
