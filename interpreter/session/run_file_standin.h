#pragma once
// Stand-in for the command-file reader until it lands: the file named on the command line
// is read line by line (no '&' continuations, no IF blocks, no macro arguments), each line
// echoed under its prompt and normalised.
#include <cstddef>
#include <cstdio>

// Opens a command file: the name, then the name with ".vx", then with ".txt"; message 221
// when the file that opened has another extension (not for the program's scratch files).
std::FILE* OpenRunFile(const char* name);
// Reads the next command of the current command file into buffer (kCommandLineSize);
// null at its end. stopOffset is the end of a block being run (never moved here).
char* ReadRunFileCommand(char* buffer, std::FILE* file, const char* arguments, long* stopOffset);
// Returns input to the console when a file is being read: true then, and message 168
// with "Run" (only once per command number unless alwaysReport).
bool StopRunFile(bool alwaysReport);
// Waits the pause collected by \p+N escapes (at most 7200 ms) before a command of a file.
void HonourPendingPause();
