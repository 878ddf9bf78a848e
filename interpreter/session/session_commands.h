#pragma once
// The commands that act on the session as a whole: Save, SaveOverwrite and Print of the
// transcripts, List, Quit with its save reminder, Clear (restart), and GetEnvironment.
#include <cstdint>
#include <cstdio>

// A range of command numbers, both ends included.
struct LineRange {
  uint32_t first = 1;
  uint32_t last = 0;
};

// Which transcript a range is read from.
enum class TranscriptKind : uint8_t { kInputLines, kInputAndResponses };

// Without text (null or blanks): commands 1 to the last finished one. "n": n to the last;
// "i:j": i to j; a last number equal to the current command number means the one before.
// A text that is no such range, a last number below the first or above the last finished
// command: message 103 with the text and false.
bool ParseLineRange(const char* text, LineRange* range);
// Copies the recorded text of the commands of the range to the stream, or to the console
// (wrapped at 80 columns) when the stream is null; with escapeHtml the characters that open
// markup are written as entities. False when the transcript could not record all of it (a
// write to it failed), so that the copy is incomplete.
bool WriteRecordedLines(const LineRange& range, std::FILE* target, TranscriptKind kind, bool escapeHtml = false);
// Whether the commands of the range recorded any text in the transcript (a command may only
// have shown a response, and then has no input line).
bool HasRecordedText(const LineRange& range, TranscriptKind kind);

// Save (ask), SaveOverwrite (no question before overwriting) and Print: "name[, range]".
// 255 when the argument cannot begin a file name, 0 after a message, else 254.
uint8_t ExecuteSaveCommand(char* arguments, bool print, bool ask);
// List with a range (null: everything); before any command has finished, the banner.
bool ExecuteListCommand(const char* range);
// Quit (ask) and ExitQuit: with unsaved work and ask, the question; 0 when the user stays.
uint8_t QuitWithSavePrompt(bool ask);
// Clear with an optional command number: restarts the program (replaying the commands
// before that number). 0 inside a command file, or after message 100 for a bad number.
uint8_t RestartProgram(const char* keyword, const char* number);
// GetEnvironment name: its value (true), or a note that it is missing or empty (false).
bool ShowEnvironmentVariable(const char* name);
