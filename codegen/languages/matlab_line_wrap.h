#pragma once
// The lines of a MATLAB program kept within the writer's width. The writer continues long
// expressions as it writes them, but only once a line has passed the width, and fixed
// program lines (function heads, calls) are written whole; this pass continues every line
// that is still too long.
#include <string>
#include <string_view>

// Each line longer than width is continued ("  ..." at its end, the rest on a line that
// begins with a tab) at the last place that keeps it within the width: before a + or -
// written between blanks, after a comma, before a *, / or ^; never inside a character
// literal, a comment or, except after a comma, inside [ ] or { }. A literal too long for a
// line of its own is cut into literals that square brackets join ('ab' becomes ['a' 'b'],
// never between the quotes of a ''). Comment lines, lines whose code fits before their
// comment, and lines with no such place stay as they are.
std::string WrapMatlabLines(std::string_view text, unsigned width);
