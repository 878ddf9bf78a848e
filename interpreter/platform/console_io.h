#pragma once
// Standard input and output at the level of the operating system: line reads, single raw
// keys from a terminal, and a raw write for the signal handler.
#include <cstddef>
#include <string>

enum class InputStatus { kLine, kEndOfInput };

// True when standard input is a terminal.
bool StdinIsTerminal();
// True when standard output is a terminal (not redirected to a file or a pipe).
bool StdoutIsTerminal();

// Reads one line of standard input, its newline and a trailing '\r' removed. At most
// `limit` bytes are kept; when the line was longer, *tooLong is set and the rest of the
// line is discarded. End of input with nothing read gives kEndOfInput; a last line without
// newline is returned as a line. A deferred signal that arrives meanwhile is handled.
InputStatus ReadStdinLine(std::string& line, size_t limit, bool* tooLong);

// One key: at a terminal read raw (no Enter, no echo); otherwise the first character of
// the next line ('\n' for an empty line). -1 at end of input.
int ReadStdinKey();

// Puts the terminal back as it was before a raw read (async-signal-safe).
void RestoreTerminal();

// True when standard output is a pipe or socket whose reader has gone, so that nothing
// written to it arrives (async-signal-safe).
bool StdoutIsBroken();

// write(2) to standard output or standard error, for the signal handler (async-signal-safe).
void WriteStdoutRaw(const char* text);
void WriteStderrRaw(const char* text);

// Gives input that was read ahead but not yet used to the program image that replaces this
// one (a restart), so that it reads on from the line this one stopped at: back to standard
// input when that can be repositioned (a file); otherwise (a pipe, a terminal) into an
// unnamed file that the environment names for the new image. Returns that file's
// descriptor, to be kept open across the replacement, or -1 when there is none.
int HandOnUnreadInput();
// At start-up: input handed on by the image this one replaced is read before standard
// input.
void TakeHandedOnInput();

// Tests read standard input from another descriptor; this also drops buffered input.
void SetStdinDescriptor(int fd);
int GetStdinDescriptor();
