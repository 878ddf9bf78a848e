#pragma once
// Cutting argument texts at their top-level separators. "(", "[" and "{" are skipped to
// their matching closer and, where asked, '"' to the closing quote.

// The first separator character at top level (or the first comma when stopAtComma); a
// separator of NUL finds the end of the text. Null when it is not found, and after message
// 279 when an opener has no closer. An empty or null text is returned as it is.
const char* FindArgumentEnd(const char* text, char separator, bool stopAtComma, bool respectQuotes);
char* FindArgumentEnd(char* text, char separator, bool stopAtComma, bool respectQuotes);
// The same; when a non-empty text holds no separator and reporting is asked, message 278.
char* FindArgumentEndOrReport(char* text, char separator, bool stopAtComma, bool respectQuotes, bool report);

// Counts the top-level comma-separated items up to the terminator (NUL: the whole text);
// with cut every comma and the terminator become NUL, leaving a NUL-separated list. An empty
// text, or one that begins with the terminator, has 0 items; a comma directly before the
// terminator opens no empty item. Returns where it stopped, or null when a search failed (the
// count then includes the failed item).
char* SplitArguments(char* text, unsigned* count, char terminator, bool cut, bool report,
                     bool respectQuotes = true);

// The first top-level "=" (brackets respected, quotes not), or null. *compoundOperator is the
// character before it when that is one of * + - / : ^, else 0.
char* FindAssignment(char* text, char* compoundOperator);
const char* FindAssignment(const char* text, char* compoundOperator);

// The number of apostrophes in a name; with cut each becomes NUL.
unsigned CountPrimes(char* name, bool cut);
