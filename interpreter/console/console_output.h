#pragma once
// Character output to the console. Everything the program prints goes through here, so
// that SetScreenDisplay NONE can silence it.
#include <cstdio>
#include <string_view>

void PutConsoleChar(int c);
// To the file, or to PutConsoleChar when the stream is standard output (or null).
void PutCharToStream(int c, std::FILE* stream);
// Writes a text as PutConsoleChar writes each of its characters.
void PutConsoleText(std::string_view text);
// Writes the bytes of the text to the file (any file, standard output too) as that many
// fputc calls would. The texts written are mostly a few characters long (a name, an
// operator), for which a call of fwrite costs many times what the characters do; the
// program has one thread.
inline void PutRawText(std::string_view text, std::FILE* file) {
  for (char c : text) putc_unlocked(static_cast<unsigned char>(c), file);
}
// Writes the pending prompt, then flushes.
void FlushConsole();
// True once a write to the console has failed (standard output on a full disk): what the
// program prints no longer arrives.
bool ConsoleOutputFailed();

// A prompt is written only when something follows it on the console (an echoed line, a
// message, a read). A prompt that is followed at once by another (a command file that
// ended, a blank line, a block that began) is replaced by it: at a terminal the carriage
// return would have taken the line back anyway, but output to a file or pipe would show
// both.
void SetPendingConsolePrompt(std::string_view prompt);

// Prints the text; with `wrap`, a newline is inserted after every 80th character of a
// line (the count restarts after '\n'). A null text resets the writer to the console's
// width and column 0.
void WrapText(const char* text, bool wrap);

// A status line on a terminal, such as the progress of a long run: each one is written over
// the last, and it is erased before anything else is written (or by ClearConsoleStatus), so
// that it never stays among the output. It is shown only at the start of a line and only when
// the console is a terminal: redirected output never holds it.
bool IsConsoleTerminal();
void ShowConsoleStatus(std::string_view text);
void ClearConsoleStatus();

// With a name prints "\nThe file created is  " and the name; then, unless the path is
// absolute, "\nThe current working directory is  ", the working directory and a newline.
void PrintFileCreatedAndDirectory(const char* path, const char* name);
