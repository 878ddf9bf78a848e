#pragma once
// Program start-up and the endless loop.
#include <functional>

// Start-up, then the loop. Never returns; the program ends through EndProgram.
[[noreturn]] void StartSession(int argc, char** argv);
// "PORT=<n>" (n a whole number other than 0) as the first argument: the port note, and
// the argument is removed. Returns the new argument count.
int DropPortArgument(int argc, char** argv);
// The command-line plot request: the word Plot (not a readable file) or a data file
// first. True when it was a plot request (the viewer started, or reported why not).
bool RunCommandLinePlot(int argc, char** argv);
// True when the file's first lines are numbers and '%' comments, with at least one line
// of numbers.
bool IsDataFile(const char* name);
// Runs the session inside the program's catch-all: an exception that escapes prints the
// programming-error texts, waits for one character and gives 1.
int RunGuarded(const std::function<void()>& session);
