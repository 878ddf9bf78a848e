#pragma once
// Stand-in for the console services the display needs, until they land; same names and
// meaning, so the real ones replace these unchanged.
#include <cstddef>

// Reads answers until one begins with Y or N (any case); true for yes. At the end of the
// input the answer is No.
bool AskYesNo();
// Normalises a typed command line in place (capacity bytes): blanks next to operators and a
// '%' remark are removed. True when a non-empty line remains.
bool NormalizeCommandLine(char* line, size_t capacity);
