// The quick "%G" text of whole numbers and sixteenths against the C library's own, over a
// large table of doubles: wherever the quick way answers, it answers what snprintf does.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "symbolic/writer/short_number_text.h"

namespace {

std::string LibraryG(double x, int precision) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*G", precision, x);
  return text;
}

// Checks one number at every precision; returns how many precisions the quick way took.
int CheckAllPrecisions(double x) {
  int taken = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    char text[32] = "untouched";
    if (FormatShortNumberG(x, precision, text)) {
      ++taken;
      EXPECT_EQ(text, LibraryG(x, precision)) << "x = " << LibraryG(x, 17) << " at " << precision;
    } else {
      EXPECT_STREQ(text, "untouched");
    }
  }
  return taken;
}

TEST(ShortNumberTextTest, EdgeCasesAgreeOrAreLeftToTheLibrary) {
  const double two53 = 9007199254740992.0;
  const std::vector<double> cases = {
      0.0, -0.0, 1, -1, 2, -2, 0.5, -0.5, 0.25, 1.5, 2.5, -2.5, 0.125, 0.0625, 0.03125,
      0.75, 9.5, 99.5, 999.5, 9999999.5, 0.9375, 15.9375, 1e-5, 1.0000000000000002e-5,
      9.9999999999999991e-6, 1e-4, 0.0001220703125, 9, 10, 99, 100, 999999, 1000000,
      9999999, 10000000, 12345678, 123456789012345.0, 99999999999999.0, 99999999999999.9375,
      1e14, 1e14 - 1, 1e14 + 1, 1e15, 1e16, two53, two53 - 1, two53 + 2, -two53, 1e17, 1e300,
      0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, M_PI, 1.0000000000000002, 0.99999999999999989,
      DBL_MIN, DBL_TRUE_MIN, DBL_MAX, -DBL_MAX, DBL_EPSILON,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 4503599627370495.5, 4503599627370496.0,
      1234567.0, 1234567.5, 12345678.5, 123456.0625, 1234567890123.0625,
  };
  for (double x : cases) CheckAllPrecisions(x);
  // The quick way does take the numbers it is for.
  EXPECT_EQ(CheckAllPrecisions(2), 17);
  EXPECT_EQ(CheckAllPrecisions(-2), 17);
  EXPECT_EQ(CheckAllPrecisions(0.5), 17);
  EXPECT_EQ(CheckAllPrecisions(0.0625), 15);  // three digits: from precision 3 on
  EXPECT_EQ(CheckAllPrecisions(123456789012345.0), 0);
  EXPECT_EQ(CheckAllPrecisions(0.0), 0);
  EXPECT_EQ(CheckAllPrecisions(-0.0), 0);
}

TEST(ShortNumberTextTest, RandomNumbersAgreeWithTheLibrary) {
  std::mt19937_64 random(20261217);
  int taken = 0;
  auto check = [&](double x) {
    taken += CheckAllPrecisions(x);
    taken += CheckAllPrecisions(-x);
  };
  std::uniform_int_distribution<int> digitCount(1, 17);
  std::uniform_int_distribution<int> sixteenths(0, 15);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 4000; ++i) {
    // A whole number of 1 to 17 digits, with and without a fraction of sixteenths.
    const int digits = digitCount(random);
    const double limit = std::pow(10.0, digits);
    const double whole = std::floor(std::uniform_real_distribution<double>(0, limit)(random));
    check(whole);
    check(whole + sixteenths(random) / 16.0);
    check(whole + 1.0 / 32.0);  // a 32nd is left to the library
    // Near the boundaries: a power of ten and the numbers beside it.
    const double power = std::pow(10.0, digits);
    check(power);
    check(std::nextafter(power, 0.0));
    check(std::nextafter(power, 1e300));
    // Any number at all: random decimal scales and random bit patterns.
    check(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random), exponent(random)));
    double pattern;
    const uint64_t b = bits(random);
    std::memcpy(&pattern, &b, sizeof pattern);
    check(pattern);
  }
  EXPECT_GT(taken, 50000);
}

}  // namespace
