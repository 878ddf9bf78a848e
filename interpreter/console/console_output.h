#pragma once
// Character output to the console. Everything the program prints goes through here, so
// that SetScreenDisplay NONE can silence it.
#include <cstdio>
#include <string_view>

void PutConsoleChar(int c);
// To the file, or to PutConsoleChar when the stream is standard output.
void PutCharToStream(int c, std::FILE* stream);
// Writes a text character by character through PutConsoleChar.
void PutConsoleText(std::string_view text);
void FlushConsole();
