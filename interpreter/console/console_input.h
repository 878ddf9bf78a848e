#pragma once
// Console input: lines, yes/no questions and "Press Enter" pauses.

// Prints the text as a literal message (or "\nPress Enter to continue. " when none) and
// reads a line; true when the answer began with a printable character.
bool PressEnterToContinue(const char* text);
