#pragma once
// The lines of a C or C++ program kept within the writer's width. The writer continues long
// expressions as it writes them, but only once a line has passed the width, and fixed
// program lines (prototypes, calls with one argument per output column, the header texts of
// the output files) are written whole; this pass continues every line that is still too
// long.
#include <string>
#include <string_view>

// Each line longer than width is continued, the rest on a line indented four blanks deeper,
// at the last place that keeps it within the width: at a blank between two tokens, or
// inside a string literal, which is closed there and goes on as a second literal (C joins
// adjacent literals; an escape is never cut). Preprocessor lines, comments, lines whose code
// fits before their comment, and lines with no such place stay as they are (the lines of
// the program's own comments: a comment begins on the line it is written on).
std::string WrapCLines(std::string_view text, unsigned width);
