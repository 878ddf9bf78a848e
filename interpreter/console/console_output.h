#pragma once
// Character output to the console. Everything the program prints goes through here, so
// that SetScreenDisplay NONE can silence it.
#include <cstdio>
#include <string_view>

void PutConsoleChar(int c);
// To the file, or to PutConsoleChar when the stream is standard output (or null).
void PutCharToStream(int c, std::FILE* stream);
// Writes a text character by character through PutConsoleChar.
void PutConsoleText(std::string_view text);
void FlushConsole();

// Prints the text; with `wrap`, a newline is inserted after every 80th character of a
// line (the count restarts after '\n'). A null text resets the writer to the console's
// width and column 0.
void WrapText(const char* text, bool wrap);

// With a name prints "\nThe file created is  " and the name; then, unless the path is
// absolute, "\nThe current working directory is  ", the working directory and a newline.
void PrintFileCreatedAndDirectory(const char* path, const char* name);
