#pragma once
// Stand-in for the console services the display needs, until they land; same names and
// meaning, so the real ones replace these unchanged.

// Reads answers until one begins with Y or N (any case); true for yes. At the end of the
// input the answer is No.
bool AskYesNo();
// Normalises a typed command line in place (blanks next to operators removed, a '%' remark
// cut off); true when a non-empty line remains.
bool NormalizeCommandLine(char* line);
