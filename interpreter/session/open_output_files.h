#pragma once
// Output files that stay open while one command runs (the numbered files of an ODE run).
// When the program ends in the middle of that command (a signal, the memory running out),
// what their buffers hold is written out and a last line says that the run was cut short,
// so that no finished row is lost and no cut file passes for a complete one.
#include <cstdio>

void RegisterOpenOutputFile(std::FILE* file);
void UnregisterOpenOutputFile(std::FILE* file);

// Writes the closing line into every registered file and flushes it; the files are then
// forgotten. Also called by the signal handler: the interrupted code never resumes, so
// nothing else uses the files again.
void FinishOpenOutputFiles();

// The line that ends a file cut short.
inline constexpr char kCutShortLine[] = "\n% ERROR: The program ended before the run was finished.\n";
