#pragma once
// Small scanners over command texts.

// The first character that is not a letter, digit or '_'.
const char* SkipIdentifierChars(const char* text);
char* SkipIdentifierChars(char* text);
// text starts at an opening '(', '[', '{' or '"': its matching closer (nesting of that
// kind counted) or the closing quote. When there is none, message 279 with the bracket
// and the text, and null.
const char* FindClosingBracketOrReport(const char* text);
