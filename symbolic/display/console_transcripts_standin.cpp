// Stand-in until the prompt and transcript service lands: the prompt text only, without
// blank-line rules, offsets or line stepping.
#include "symbolic/display/console_transcripts_standin.h"

#include <cstring>

#include "interpreter/console/console_output.h"

namespace {
// Both streams start null, so nothing goes to a transcript until responseTranscript is set.
TranscriptState gTranscripts;
}  // namespace

TranscriptState& GetTranscriptState() { return gTranscripts; }
std::FILE* GetResponseTranscript() { return gTranscripts.responseTranscript; }

void PrintPrompt(PromptKind kind, bool advance) {
  LoopState& loop = GetLoopState();
  if (advance) ++loop.commandNumber;
  char prompt[40];
  // For input the two blanks plus the format's own blank give "   (n) ".
  const int n = std::snprintf(prompt, sizeof prompt, "%s (%lu) ",
                              kind == PromptKind::kInput ? "  " : "->",
                              static_cast<unsigned long>(loop.commandNumber));
  // A failed or truncated format shows no prompt rather than part of one.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof prompt) prompt[0] = '\0';
  // The carriage return goes to the console only, so displayColumn counts just the prompt text.
  PutConsoleChar('\r');
  PutConsoleText(prompt);
  if (gTranscripts.responseTranscript) std::fputs(prompt, gTranscripts.responseTranscript);
  gTranscripts.displayColumn = static_cast<uint32_t>(std::strlen(prompt));
  // lastRecordedNumber only ever rises.
  if (loop.commandNumber > loop.lastRecordedNumber) loop.lastRecordedNumber = loop.commandNumber;
  loop.lastPromptKind = kind;
}

// For example, 0 to 9 give 1, 10 gives 2, and 4294967295 gives 10.
unsigned CountCommandNumberDigits() {
  unsigned digits = 1;
  for (uint32_t n = GetLoopState().commandNumber; n >= 10; n /= 10) ++digits;
  return digits;
}
