#pragma once
// Character-level pieces of the scanner: decimal numbers and plain identifiers.
#include <cstddef>

// A decimal floating-point number at text (digits, an optional point and fraction, an
// optional exponent; no sign, no hexadecimal, no "inf" or "nan"): the position after it
// and the value, or null when none can be read or it overflows.
const char* ReadDecimalNumber(const char* text, double* value);
char* ReadDecimalNumber(char* text, double* value);
// A number that a minus sign right after an operator may simply negate: a decimal number
// not followed by '^' (whose base it would be) or '>' (the zero vector and unit dyadic).
bool IsNegatableNumber(const char* text);
// Copies the characters that pass the test into buffer; null after message 244 when the
// size is reached.
const char* ReadIdentifierChars(const char* text, char* buffer, size_t size, bool (*accepts)(char));
// Like ReadIdentifier, accepting only letters, digits and underscore.
const char* ReadPlainIdentifier(const char* text, char* buffer, size_t size);
