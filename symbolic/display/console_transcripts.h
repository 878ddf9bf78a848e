#pragma once
// The numbered prompt and the two transcript files of a session: the input transcript
// (every input line, re-runnable as a command file) and the response transcript (every
// prompt, input line and displayed response). The console display writer writes its
// output to the response transcript (GetResponseTranscript) and to the console, and keeps
// displayColumn up to date; the prompt leaves it at the prompt's width.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/memory/segmented_array.h"
#include "interpreter/session/loop_state.h"

struct TranscriptState {
  std::FILE* inputTranscript = nullptr;
  std::FILE* responseTranscript = nullptr;  // the display writer's output stream
  SegmentedArray responseOffsets;  // per line number: where its text begins (int64_t)
  SegmentedArray inputOffsets;     // per line number: where its input text begins (int64_t)
  uint32_t displayColumn = 0;      // column of the console display
  // Where the text of a number given back is written again: after the comments a command
  // file showed under that number (keptNumber 0: from the number's own offsets).
  uint32_t keptNumber = 0;
  int64_t keptInput = 0;
  int64_t keptResponse = 0;
  bool writeFailureReported = false;  // a failed write to a transcript was reported (972)
};
TranscriptState& GetTranscriptState();
// Closes nothing; empties the offset tables and forgets the streams (tests).
void ResetTranscriptState();

// Opens the two transcript scratch files (input lines first). Called once at start-up.
void OpenTranscriptFiles();
// The response transcript, null before the transcripts are opened.
std::FILE* GetResponseTranscript();

// Prints the prompt "  (n) " (input) or "-> (n) " (response) after the line ends that
// separate it from what came before; advance takes the next line number first. A number
// given back by a failed command is shown again and its transcript text overwritten.
void PrintPrompt(PromptKind kind, bool advance);
// The prompt again under the same number, after a line of a command file that has nothing to
// run (a comment): the line keeps its place in the transcripts, before the next one.
void RepeatInputPrompt();
// Records an input line: written to both transcripts (and to the console when asked),
// lines longer than the transcript's line limit continued with '&'.
void RecordInputLine(std::string_view line, bool echoToConsole);
// Writes displayed text to the console and the response transcript (no wrapping).
void WriteResponseText(std::string_view text);

// With SetLineStepping ON while a command file is read: waits for Enter; Esc or the end of
// input stops the command file.
void WaitForLineStepKey();
// Clear with a number: ends the program for a restart that replays the input lines
// before that command (or without replay for 1). 0 without restarting: while a command
// file runs (no message), or for a bad number (message 100 with the word and the text).
uint8_t TruncateTranscriptToCommand(const char* commandWord, const char* numberText);
// Where the text of a line number begins in the input-lines transcript (inputLines) or in
// the input-and-responses transcript; a number after the last recorded one gives the position
// at which writing goes on.
int64_t GetTranscriptOffset(bool inputLines, uint32_t number);
// The input line of a line number that begins one; false otherwise.
bool ReadTranscriptInputLine(uint32_t number, char* out, size_t size);
// Every line of the input transcript as it stands, in order.
std::vector<std::string> ReadTranscriptInputLines();
// Decimal digits of the current line number, at least 1.
unsigned CountCommandNumberDigits();

struct ConsoleSize {
  unsigned columns;
  unsigned rows;
};
// The console size assumed for layout: 80 columns, 35 rows.
ConsoleSize GetConsoleSize();
