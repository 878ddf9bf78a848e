#pragma once
// Small text helpers shared by the whole interpreter: character tests, bounded copies,
// in-place edits, quoting, bracket matching and case-insensitive comparison. Plain functions
// on NUL-terminated byte texts; none allocates.
#include <cstddef>
#include <cstdio>

bool IsAsciiLetter(int c);
bool IsLetterOrDigit(int c);

// Copies until the end of src or until n characters, then a terminator (dst needs n + 1
// bytes). Returns the number copied, n + 1 when src was longer. Null src: empty text.
size_t CopyStringBounded(char* dst, const char* src, size_t n);
// Copies only when strlen(src) < limit; returns dst, else null.
char* CopyStringIfFits(char* dst, const char* src, size_t limit);
void AppendChar(char* text, char c);
// Position of the last character; null for a null or empty text.
char* GetLastChar(char* text);
const char* SkipBlanks(const char* text);
char* SkipBlanks(char* text);
void StripLeadingBlanks(char* text);
void TrimTrailingWhiteSpace(char* text);
// Moves the whole text (with terminator) n places right; the first n bytes become NUL.
void ShiftStringRight(char* text, size_t n);
// The text begins with '"' and its closing quote is the last character: that quote.
const char* IsQuotedString(const char* text);
// Copies into buffer when it fits in size - 2 characters (else null); a text holding a
// blank that is not already quoted is wrapped in '"'.
char* QuoteIfContainsSpace(char* buffer, const char* text, size_t size);
// Copies when it fits (else null) and removes one pair of surrounding quotes.
char* StripQuotes(char* buffer, const char* text, size_t size);
// First occurrence, exact or ignoring case; null for an empty part.
const char* FindSubstring(const char* text, const char* part, bool exact);
// For '(', '[', '{' (text starts at the opener): the matching closer, nesting of that kind
// only, a quoted text ("a)b") skipped whole. For '"' (text starts after the opener): the next
// quote. Null when the end comes first.
const char* FindClosingBracket(const char* text, char opener);
char* FindClosingBracket(char* text, char opener);
// "%s.%s" when both are non-empty, else an empty text and null.
char* MakeFileName(char* out, size_t outSize, const char* name, const char* extension);
bool StringsEqual(const char* a, const char* b);
// First n characters equal: exactly when the name-case setting is ON, else ignoring case.
bool StringsEqualN(const char* a, const char* b, size_t n);
// To a file stream, or character by character to the console when the stream is null or
// standard output.
void PutString(const char* text, std::FILE* stream);
// Copies text into out replacing every occurrence of a listed word (the first that matches
// at a position, exact or ignoring case) by its replacement; with dropEmptyCall a following
// "()" is dropped too. True when anything was replaced.
bool SubstituteWords(char* out, size_t outSize, const char* text, const char* const* words,
                     bool exact, const char* const* replacements, size_t wordCount,
                     bool dropEmptyCall);
// "%c, %c, %c" with the three basis subscripts.
void FormatBasisSubscripts(char* out, size_t outSize);

// 32767 when either is null; else -1, 0, 1 comparing upper-cased characters.
int CompareNoCase(const char* a, const char* b);
// 32767 for a null argument; 0 when n is 0; else the same over at most n characters.
int CompareNoCaseN(const char* a, const char* b, size_t n);

// Standard decimal conversion. Nothing read or overflow: end becomes null and the result is
// kNotANumberMarker (positive overflow), its negative (negative overflow), otherwise
// kNoInputValueMarker.
double StringToDouble(const char* text, const char** end);
// StringToDouble, and the whole text must be consumed; otherwise kNotANumberMarker.
double TextToDouble(const char* text);
// Base-10 conversions; end becomes null when nothing was read, on a range error and for the
// extreme results.
long ParseDecimalLong(const char* text, const char** end);
unsigned long ParseDecimalUnsigned(const char* text, const char** end);
// The unsigned value when the text is entirely a decimal whole number, else 0.
unsigned long TextToWholeNumber(const char* text);
bool IsNearInteger(double x, long* n, double tolerance);
// Numbers read one after another (white space between); end or '%' ends; -1 otherwise.
int CountNumbersInDataLine(const char* line);

// Waits n milliseconds (nothing when KINETRA_NO_WAIT is set in the environment).
void WaitClockTicks(unsigned long n);
// The local date and time in the standard fixed-width form, without its line end.
void GetDateTimeString(char* out, size_t outSize);
const char* GetMonthName(unsigned monthIndex);
// "%s %u" in a shared buffer.
const char* FormatMonthAndYear(unsigned monthIndex, unsigned year);
// 15-bit random number from the operating system's random source.
int GetRandomInteger();
// The value without leading white space, or null; the second form also null for empty.
const char* GetEnvironmentVariableTrimmed(const char* name);
const char* GetNonEmptyEnvironmentValue(const char* name);
