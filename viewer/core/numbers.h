// Number reading and writing for the viewer: the acceptance rules for typed numbers and the
// shortest text that reads back to the same double.
#pragma once

#include <QString>

#include <string_view>

namespace QxDouble {
// Optional sign, digits with an optional point, optional exponent, blanks around ignored.
// Anything else (empty, "inf", "nan", hex) gives NaN.
double GetDoubleFromString(const QString& text);
// The same rule for a text without blanks around it, as the rows of a data file hold them.
double GetDoubleFromDecimalText(std::string_view text);
bool IsValidDouble(double x);
double GetDoubleFromStringOrAlternate(const QString& text, double alternate);
double GetPositiveDoubleFromStringOrAlternate(const QString& text, double alternate);
double GetNonNegativeDoubleFromStringOrAlternate(const QString& text, double alternate);
// Plain notation for 1e-3 <= |x| < 1e7 ("10.0", "0.001"), else "1.0E-4"; zero is "0.0".
QString GetStringFromDouble(double x);
double RoundToNearestIntegerIfWithinEpsilon(double x, double epsilon);
}  // namespace QxDouble

namespace QxInteger {
// The marker for a text that is no integer; it counts as invalid.
inline constexpr int kInvalidInteger = -2147483647;  // minimum int plus 1
// A decimal integer with optional sign and nothing else (no blanks).
int GetIntegerFromString(const QString& text);
bool IsValidInteger(int i);
int GetIntegerFromStringOrAlternate(const QString& text, int alternate);
int GetPositiveIntegerFromStringOrAlternate(const QString& text, int alternate);
int GetNonNegativeIntegerFromStringOrAlternate(const QString& text, int alternate);
QString GetStringFromInteger(long long i);
}  // namespace QxInteger
