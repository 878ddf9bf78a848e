/*
 * Reads numbers only when the whole text fits a plain decimal grammar, and writes doubles in a
 * short form that reads back to the same value. Double parsing runs the grammar check before
 * std::from_chars and turns any failure into NaN; integers fail to the kInvalidInteger marker
 * instead. Each OrAlternate variant parses, checks validity and its sign rule, and otherwise
 * returns the caller's value.
 */
#include "viewer/core/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Checks the decimal grammar by hand so that words like "inf" or "nan" and hex never reach
// the conversion.
bool IsDecimalNumberText(std::string_view s) {
  // Accepts, e.g., "-12", ".5", "5." and "1.5e-3". Rejects "", ".", "+", "1e" and "1e+", because
  // the mantissa needs a digit on some side of the point and an exponent marker needs at least one
  // digit.
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Any trailing character, such as a blank or a second point, makes the text fail.
  return i == n;
}

}  // namespace

namespace QxDouble {

double GetDoubleFromString(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  return GetDoubleFromDecimalText(s);
}

double GetDoubleFromDecimalText(std::string_view s) {
  if (!IsDecimalNumberText(s)) return std::numeric_limits<double>::quiet_NaN();
  // from_chars does not take a leading '+', and overflow leaves the value untouched.
  const char* first = s.data();
  const char* last = s.data() + s.size();
  bool negative = false;
  // The grammar check guarantees a non-empty text, so reading *first stays in range. The sign is
  // stripped here and applied to the result at the end.
  if (*first == '+' || *first == '-') negative = (*first++ == '-');
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    // Too large reads as infinite (invalid), too small as zero, as a double conversion would.
    const char* e = first;
    while (e < last && *e != 'e' && *e != 'E') ++e;
    // Only the sign right after the exponent marker decides: "1e-400" gives 0.0, and "1e400" gives
    // infinity, which IsValidDouble later rejects.
    const bool tinyExponent = e < last && e + 1 < last && e[1] == '-';
    value = tinyExponent ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || ptr != last) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return negative ? -value : value;
}

// False for NaN and for both infinities, so an out-of-range text fails the OrAlternate checks just
// as an unparseable one does.
bool IsValidDouble(double x) { return std::isfinite(x); }

double GetDoubleFromStringOrAlternate(const QString& text, double alternate) {
  const double x = GetDoubleFromString(text);
  return IsValidDouble(x) ? x : alternate;
}

double GetPositiveDoubleFromStringOrAlternate(const QString& text, double alternate) {
  const double x = GetDoubleFromString(text);
  return IsValidDouble(x) && x > 0 ? x : alternate;
}

double GetNonNegativeDoubleFromStringOrAlternate(const QString& text, double alternate) {
  const double x = GetDoubleFromString(text);
  return IsValidDouble(x) && x >= 0 ? x : alternate;
}

QString GetStringFromDouble(double x) {
  if (std::isnan(x)) return QStringLiteral("NaN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (x == 0.0) return QStringLiteral("0.0");
  // The shortest round-trip digits come from to_chars in scientific form: d.ddde[+-]xx.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  if (ec != std::errc()) return QStringLiteral("NaN");
  std::string sci(buf, end);
  const size_t ePos = sci.find('e');
  // These are the digits without the point: "1.25e+01" gives "125" with exponent 1, and "1e+01"
  // gives "1" because it has no point.
  std::string digits = sci.substr(0, 1) + (ePos > 1 ? sci.substr(2, ePos - 2) : std::string());
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string out = x < 0 ? "-" : "";
  const double magnitude = std::fabs(x);
  if (magnitude >= 1e-3 && magnitude < 1e7) {
    if (exponent >= 0) {
      // For 12.5 there are two integer digits, so it prints "12" and "5" as "12.5". For 10, "1" is
      // padded to "10" and, with no fraction left, prints "10.0".
      const size_t intDigits = static_cast<size_t>(exponent) + 1;
      while (digits.size() < intDigits) digits += '0';
      std::string frac = digits.substr(intDigits);
      out += digits.substr(0, intDigits) + "." + (frac.empty() ? "0" : frac);
    } else {
      // For 0.001 the exponent is -3, so two zeros come before the digits: "0.001".
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    std::string frac = digits.substr(1);
    // One digit leads the point, and the exponent has no plus sign or leading zeros: 1e-4 gives
    // "1.0E-4" and 1.5e7 gives "1.5E7".
    out += digits.substr(0, 1) + "." + (frac.empty() ? "0" : frac) + "E" + std::to_string(exponent);
  }
  return QString::fromStdString(out);
}

double RoundToNearestIntegerIfWithinEpsilon(double x, double epsilon) {
  // Halves round away from zero. With epsilon 1e-6, 2.9999999 becomes 3.0 and -2.9999999 becomes
  // -3.0, while 2.5 with epsilon 0.1 stays 2.5 because it is 0.5 from 3.
  const double nearest = std::copysign(std::floor(std::fabs(x) + 0.5), x);
  return std::fabs(x - nearest) <= epsilon ? nearest : x;
}

}  // namespace QxDouble

namespace QxInteger {

int GetIntegerFromString(const QString& text) {
  const std::string s = text.toStdString();
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // An empty text or a lone sign is invalid, and the loop below rejects any blank, point or letter
  // among the remaining characters.
  if (i == s.size()) return kInvalidInteger;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return kInvalidInteger;
  int value = 0;
  // std::from_chars takes a leading minus but not a plus, so only the plus is skipped.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
  // Values beyond int range fail here with result_out_of_range. A text equal to the value of
  // kInvalidInteger parses, but still reads as invalid afterwards.
  if (ec != std::errc() || ptr != s.data() + s.size()) return kInvalidInteger;
  return value;
}

bool IsValidInteger(int i) { return i != kInvalidInteger; }

int GetIntegerFromStringOrAlternate(const QString& text, int alternate) {
  const int i = GetIntegerFromString(text);
  return IsValidInteger(i) ? i : alternate;
}

int GetPositiveIntegerFromStringOrAlternate(const QString& text, int alternate) {
  const int i = GetIntegerFromString(text);
  return IsValidInteger(i) && i > 0 ? i : alternate;
}

int GetNonNegativeIntegerFromStringOrAlternate(const QString& text, int alternate) {
  const int i = GetIntegerFromString(text);
  return IsValidInteger(i) && i >= 0 ? i : alternate;
}

QString GetStringFromInteger(long long i) { return QString::number(i); }

}  // namespace QxInteger
