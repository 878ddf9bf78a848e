#pragma once
// Normalising a typed command line. What this leaves is what every command sees: blanks
// next to operators and remarks after '%' are gone, quoted strings are untouched.
#include <cstddef>

// ! & ( ) * + , - / : ; < = > [ ] ^ { | }
bool IsOperatorChar(int c);

// Compresses white space in place: leading white space goes; quoted strings are skipped
// (a quote after a backslash does not end one);
// a white-space character goes when mode is 2, when the next character is white space or
// the end, or (mode 1 only) when the next is '(' after a letter; any other becomes one
// blank. With bracketSemicolons a ';' directly before ']' inside brackets goes. 0 when a
// string is not closed (the rest is left as it is), else 1.
int CompressBlanks(char* text, int mode, bool bracketSemicolons);

// Normalises a command line in place (capacity bytes). False when nothing remains or the
// line was rejected (unclosed string: message 322; a character other than a blank, a tab or
// printable ASCII outside a quoted string: message 600; "#NEWTONIAN#" without a Newtonian
// frame: its report). Comment and operating-system lines ('%', '!') stay as they are.
bool NormalizeCommandLine(char* line, size_t capacity);
