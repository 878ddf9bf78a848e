#pragma once
// Stand-in for the numbered prompt and the transcripts, until they land; same names and
// meaning, so the real ones replace these unchanged.
#include "interpreter/session/loop_state.h"

// Prints the numbered prompt ("   (n) " for input, "-> (n) " for a response) to the console
// and the response transcript; advance first raises the line number.
void PrintPrompt(PromptKind kind, bool advance);
// Decimal digits of the line number; at least 1, also before the first prompt.
unsigned CountCommandNumberDigits();
