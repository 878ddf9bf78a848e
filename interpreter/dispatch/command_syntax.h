#pragma once
// The syntax check every statement passes before it is assigned or evaluated: operands and
// operators must alternate and brackets must pair.

inline constexpr int kSyntaxError = 0;       // a message has been printed
inline constexpr int kSyntaxStatement = 1;   // a correct expression or statement
inline constexpr int kSyntaxAssignment = 2;  // correct, its first '=' outside all brackets

// Scans a statement (blanks already compressed) left to right. An operand is a name (with
// trailing ' and > marks, an argument list, an element reference, an index range or a chain
// of .method parts), a number, 0> (more > for zero dyadics and triadics), 1>>, a quoted
// string, or a bracketed group; operators are + - * / ^ (each optionally followed by =),
// =, :=, ',', ';' and a blank between operands. A '-' may open the statement and follow
// ',', '=', ';' and an opening bracket. Errors: 148 for a misplaced character, 130/131/134
// for a ')', ']' or '}' without its opener, 183 for a^b^c, each with the character, the
// text before it and the text after it (at the end of the text 495 first, and the
// character empty); 145/146/147 for an unclosed '(', '[' or '{'.
int CheckCommandSyntax(const char* text);
