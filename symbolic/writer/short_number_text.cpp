#include "symbolic/writer/short_number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

bool FormatShortNumberG(double x, int precision, char* out) {
  // Below 1e14 a multiple of 1/16 times 16 is a whole number of at most 51 bits, and its
  // decimal digits times 5^4 fit in 64 bits; NaN and the infinities fail the test too.
  const double magnitude = std::fabs(x);
  if (!(magnitude < 1e14) || x == 0 || precision < 1 || precision > 17) return false;
  const double sixteenths = magnitude * 16.0;  // exact: a power of two
  const auto whole = static_cast<uint64_t>(sixteenths);
  if (static_cast<double>(whole) != sixteenths) return false;
  // x = m / 2^k with m odd (or k = 0), so its exact decimal text has k digits after the
  // point and m * 5^k is those digits without the point.
  const int shift = std::min(std::countr_zero(whole), 4);
  const int places = 4 - shift;
  uint64_t digitsValue = whole >> shift;
  for (int i = 0; i < places; ++i) digitsValue *= 5;

  char digits[24];
  int count = 0;
  for (uint64_t v = digitsValue; v != 0; v /= 10) digits[sizeof digits - 1 - count++] = static_cast<char>('0' + v % 10);
  const char* first = digits + sizeof digits - count;
  // With a fraction the last digit is 5 (an odd number times 5^k), so every digit counts.
  // The exponent "%G" sees is count - 1 - places: from -4 up to the precision it writes the
  // plain decimal text, which then needs no rounding when the precision holds every digit.
  const int exponent = count - 1 - places;
  if (count > precision || exponent < -4 || exponent >= precision) return false;

  char* p = out;
  if (x < 0) *p++ = '-';
  if (places == 0) {
    std::memcpy(p, first, static_cast<size_t>(count));
    p += count;
  } else if (count > places) {
    const int integerDigits = count - places;
    std::memcpy(p, first, static_cast<size_t>(integerDigits));
    p += integerDigits;
    *p++ = '.';
    std::memcpy(p, first + integerDigits, static_cast<size_t>(places));
    p += places;
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = count; i < places; ++i) *p++ = '0';
    std::memcpy(p, first, static_cast<size_t>(count));
    p += count;
  }
  *p = '\0';
  return true;
}
