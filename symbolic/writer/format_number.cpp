// How every writer spells a number: the shortest faithful "%G" text at the writer's digits,
// the named constants, and the literal rules of the code languages.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "interpreter/settings/settings.h"
#include "symbolic/writer/short_number_text.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiTolerance = 1.4649047691636253e-15;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kDegToRadTolerance = 8.138359828686808e-18;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kRadToDegTolerance = 2.6716659324293543e-14;
constexpr double kConstantThreshold = 0.017453;
// From here on 16 digits round up past the largest double (1.797693134862316E+308 is no
// double): 17 digits keep the number.
constexpr double kLargestRoundedAt16 = 1.7976931348623155e308;
// The largest whole number a Fortran default integer literal holds.
constexpr double kLargestFortranInteger = 2147483647.0;
// Fortran subnormal numbers: written as a normal number scaled by a power of two, which is
// exact (gfortran reads a subnormal literal through a wider number, rounding twice, and
// makes 0 of one below the smallest: 4.940656458412465D-324).
constexpr int kSubnormalScale = 64;

int ClampDigits(long digits) { return digits < 1 ? 1 : (digits > 17 ? 17 : static_cast<int>(digits)); }

void CopyText(char* out, const char* text) {
  const size_t n = std::strlen(text);
  const size_t keep = n < kNumberTextSize - 1 ? n : kNumberTextSize - 1;
  std::memcpy(out, text, keep);
  out[keep] = '\0';
}

void PrintG(char* out, int precision, double x) {
  static_assert(kNumberTextSize >= 32);
  if (FormatShortNumberG(x, precision, out)) return;
  const int n = std::snprintf(out, kNumberTextSize, "%.*G", precision, x);
  if (n < 0 || static_cast<size_t>(n) >= kNumberTextSize) CopyText(out, "0");
}

// The mantissa: the text without its sign and without the exponent part.
void FindMantissa(const char* text, const char** begin, const char** end) {
  *begin = text[0] == '-' || text[0] == '+' ? text + 1 : text;
  const char* e = std::strpbrk(*begin, "EeDd");
  *end = e ? e : *begin + std::strlen(*begin);
}

// Inserts the text at position (the buffer holds kNumberTextSize bytes).
void InsertAt(char* out, size_t position, const char* text) {
  const size_t length = std::strlen(out);
  const size_t add = std::strlen(text);
  if (length + add >= kNumberTextSize || position > length) return;
  std::memmove(out + position + add, out + position, length - position + 1);
  std::memcpy(out + position, text, add);
}

void Append(char* out, const char* text) { InsertAt(out, std::strlen(out), text); }

// Exponents carry their sign and at least two digits; a three-digit exponent that begins
// with 0 loses it (1E+005 becomes 1E+05).
void NormalizeExponent(char* out) {
  char* e = std::strchr(out, 'E');
  if (!e) return;
  char* digits = e + 1;
  if (*digits != '+' && *digits != '-') InsertAt(out, static_cast<size_t>(digits - out), "+");
  ++digits;
  const size_t count = std::strlen(digits);
  if (count == 1) {
    InsertAt(out, static_cast<size_t>(digits - out), "0");
  } else if (count == 3 && digits[0] == '0') {
    std::memmove(digits, digits + 1, count);
  }
}

}  // namespace

const char* SyntaxWriter::FormatNumber(char* out, double x, bool keepInteger, bool fullPrecision,
                                       bool recogniseConstants) {
  const SyntaxLanguage language = LanguageId();
  if (x == 0) {
    CopyText(out, walkOperation == kWalkOutputExpressions ? "0.0" : "0");
    return out;
  }
  if (language == kLanguageFortran && std::fabs(x) < DBL_MIN) {
    char scaled[kNumberTextSize];
    PrintG(scaled, 17, std::ldexp(x, kSubnormalScale));
    if (char* e = std::strchr(scaled, 'E')) *e = 'D';
    char text[kNumberTextSize];
    const int n = std::snprintf(text, sizeof text, "(%s*2.0D0**(-%d))", scaled, kSubnormalScale);
    CopyText(out, n > 0 && static_cast<size_t>(n) < sizeof text ? text : "0.0D0");
    return out;
  }
  int precision = fullPrecision ? 16
                  : language == kLanguageDisplay ? ClampDigits(GetSettings().digits)
                                                 : ClampDigits(numberDigits);
  if (precision == 16 && std::fabs(x) >= kLargestRoundedAt16) precision = 17;
  PrintG(out, precision, x);

  // At 16 digits a binary fraction often shows a tail of rounding noise (434.9999999999999):
  // a clearly shorter text at 14 or 15 digits is the number the user meant.
  if (precision == 16) {
    const char* begin;
    const char* end;
    FindMantissa(out, &begin, &end);
    const size_t mantissa = static_cast<size_t>(end - begin);
    if (mantissa >= 16) {
      const char last = end[-1];
      const int shorter = (last == '0' || (last == '9' && mantissa > 16)) ? 14 : 15;
      char alternative[kNumberTextSize];
      PrintG(alternative, shorter, x);
      if (std::strlen(alternative) + 5 < std::strlen(out)) CopyText(out, alternative);
    }
  }
  if (out[0] == '.') InsertAt(out, 0, "0");
  if (out[0] == '-' && out[1] == '.') InsertAt(out, 1, "0");
  NormalizeExponent(out);

  if (recogniseConstants && nameConstants && language != kLanguageOdeRun && x > kConstantThreshold) {
    if (std::fabs(x - kPi) < kPiTolerance) {
      CopyText(out, PiName());
      return out;
    }
    if (language != kLanguageDisplay) {
      if (std::fabs(x - kDegToRad) < kDegToRadTolerance && NeedsDegToRad()) {
        CopyText(out, "DEGtoRAD");
        return out;
      }
      if (std::fabs(x - kRadToDeg) < kRadToDegTolerance && NeedsRadToDeg()) {
        CopyText(out, "RADtoDEG");
        return out;
      }
    }
  }
  if (language == kLanguageDisplay) return out;

  // Code languages: literals that read as floating point where the language needs it.
  const bool hasDot = std::strchr(out, '.') != nullptr;
  const bool hasExponent = std::strchr(out, 'E') != nullptr;
  if (!hasDot && !hasExponent) {
    // A whole number past the range of Fortran's default integers is written as a real one.
    const bool realInFortran = language == kLanguageFortran && std::fabs(x) > kLargestFortranInteger;
    if ((keepInteger || walkOperation != kWalkOutputExpressions) && !realInFortran) return out;
    Append(out, ".0");
  }
  if (language == kLanguageFortran) {
    if (char* e = std::strchr(out, 'E')) {
      *e = 'D';
    } else {
      Append(out, "D0");
    }
  }
  const char* begin;
  const char* letter;
  FindMantissa(out, &begin, &letter);
  if (*letter) {
    const size_t at = static_cast<size_t>(letter - out);
    if (!std::memchr(begin, '.', static_cast<size_t>(letter - begin))) {
      InsertAt(out, at, ".0");
    } else if (letter[-1] == '.') {
      InsertAt(out, at, "0");
    }
  }
  return out;
}

std::string SyntaxWriter::FormatNumber(double x, bool keepInteger, bool fullPrecision,
                                       bool recogniseConstants) {
  char text[kNumberTextSize];
  return FormatNumber(text, x, keepInteger, fullPrecision, recogniseConstants);
}
