#pragma once
// Stand-in for the numbered prompt and the transcripts, until they land; same names and
// meaning, so the real ones replace these unchanged. The display writer writes its own
// copy of displayed text to the response transcript and keeps displayColumn up to date.
#include <cstdint>
#include <cstdio>

#include "interpreter/memory/segmented_array.h"
#include "interpreter/session/loop_state.h"

struct TranscriptState {
  std::FILE* inputTranscript = nullptr;
  std::FILE* responseTranscript = nullptr;  // the display writer's output stream
  SegmentedArray responseOffsets;
  SegmentedArray inputOffsets;
  uint32_t displayColumn = 0;  // column of the console display
};
TranscriptState& GetTranscriptState();
// The response transcript, null before the transcripts are opened.
std::FILE* GetResponseTranscript();
// Prints the numbered prompt ("   (n) " for input, "-> (n) " for a response) to the console
// and the response transcript; advance first raises the line number.
void PrintPrompt(PromptKind kind, bool advance);
// Decimal digits of the line number; at least 1, also before the first prompt.
unsigned CountCommandNumberDigits();
