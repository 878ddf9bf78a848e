/*
 * Checks conversion between numbers and text. Text is read strictly into reals and integers, and a
 * rejected text yields a value that the IsValid checks report as invalid. The OrAlternate helpers
 * return the alternate for texts that do not fit their sign rule. Reals are written as text that
 * reads back to the identical double, and values close enough to an integer are snapped to it.
 */
#include "viewer/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ViewerNumbers, RealFromText) {
  struct Case { const char* text; double value; };
  // Blanks, tabs and newlines around the number are allowed, as are a leading sign, a bare leading
  // or trailing point, and an exponent in either case.
  const Case valid[] = {{" 2.5 ", 2.5}, {"-3", -3.0}, {"+.5", 0.5}, {"1e-300", 1e-300},
                        {"7.", 7.0}, {"2E3", 2000.0}, {"\t-1.25e+2\n", -125.0}};
  for (const Case& c : valid) EXPECT_EQ(QxDouble::GetDoubleFromString(c.text), c.value) << c.text;
  // Refused texts include empty or blank text, named infinities and NaN, hex, an exponent without
  // digits, a comma decimal and two numbers.
  for (const char* bad : {"", "  ", "inf", "nan", "Infinity", "0x10", "1e", "1.2.3", "e5", "1,5",
                          "2 3", "."})
    EXPECT_FALSE(QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(bad))) << bad;
  // Overflow is refused, while underflow reads as a valid 0.0.
  EXPECT_FALSE(QxDouble::IsValidDouble(QxDouble::GetDoubleFromString("1e999")));
  EXPECT_EQ(QxDouble::GetDoubleFromString("1e-999"), 0.0);
  // Positive rejects zero, while NonNegative accepts zero but gives the alternate for -1.
  EXPECT_EQ(QxDouble::GetPositiveDoubleFromStringOrAlternate("0", 9.0), 9.0);
  EXPECT_EQ(QxDouble::GetNonNegativeDoubleFromStringOrAlternate("0", 9.0), 0.0);
  EXPECT_EQ(QxDouble::GetNonNegativeDoubleFromStringOrAlternate("-1", 9.0), 9.0);
  EXPECT_EQ(QxDouble::GetDoubleFromStringOrAlternate("x", 4.0), 4.0);
}

TEST(ViewerNumbers, RealToTextReadsBack) {
  struct Case { double value; const char* text; };
  // At least one digit follows the point. Exponent form with "E" is used at 1e-4 and below and at
  // 1e7 and above, so 0.001 and 9999999.0 stay plain. Negative zero is written "0.0".
  const Case cases[] = {{1e-300, "1.0E-300"}, {10.0, "10.0"}, {0.001, "0.001"}, {1e-4, "1.0E-4"},
                        {0.0, "0.0"}, {1.0, "1.0"}, {0.5, "0.5"}, {201.0, "201.0"},
                        {1e7, "1.0E7"}, {9999999.0, "9999999.0"}, {-2.5e-7, "-2.5E-7"},
                        {0.1, "0.1"}, {123.456, "123.456"}, {1.7976931348623157e308, "1.7976931348623157E308"},
                        {0.0012345, "0.0012345"}, {-0.0, "0.0"}};
  for (const Case& c : cases) {
    const QString text = QxDouble::GetStringFromDouble(c.value);
    EXPECT_EQ(text, QString(c.text)) << c.value;
    EXPECT_EQ(QxDouble::GetDoubleFromString(text), c.value) << c.text;
  }
  // Every written text reads back to the same double (an independent round-trip check).
  for (double x = 1e-12; x < 1e12; x *= 3.7) {
    EXPECT_EQ(QxDouble::GetDoubleFromString(QxDouble::GetStringFromDouble(x)), x);
    // Dividing by 7 gives values with no short decimal form, which tests exact round trips.
    EXPECT_EQ(QxDouble::GetDoubleFromString(QxDouble::GetStringFromDouble(-x / 7.0)), -x / 7.0);
  }
}

TEST(ViewerNumbers, IntegerFromText) {
  EXPECT_EQ(QxInteger::GetIntegerFromString("2"), 2);
  EXPECT_EQ(QxInteger::GetIntegerFromString("-17"), -17);
  EXPECT_EQ(QxInteger::GetIntegerFromString("+5"), 5);
  // Integer text must be exact: no surrounding blanks, no lone sign, no point or exponent, and no
  // 11-digit value.
  for (const char* bad : {" 2", "2 ", "", "+", "2.0", "1e3", "99999999999", "x"})
    EXPECT_FALSE(QxInteger::IsValidInteger(QxInteger::GetIntegerFromString(bad))) << bad;
  EXPECT_EQ(QxInteger::GetPositiveIntegerFromStringOrAlternate("0", 3), 3);
  EXPECT_EQ(QxInteger::GetNonNegativeIntegerFromStringOrAlternate("0", 3), 0);
  EXPECT_EQ(QxInteger::GetNonNegativeIntegerFromStringOrAlternate("-2", 3), 3);
}

TEST(ViewerNumbers, RoundWithinEpsilon) {
  // 2.9999999 is within 1e-6 of 3 and is snapped. -2.5000001 is about 0.5 from any integer, far
  // beyond 1e-3, so it is unchanged.
  EXPECT_EQ(QxDouble::RoundToNearestIntegerIfWithinEpsilon(2.9999999, 1e-6), 3.0);
  EXPECT_EQ(QxDouble::RoundToNearestIntegerIfWithinEpsilon(-2.5000001, 1e-3), -2.5000001);
  EXPECT_EQ(QxDouble::RoundToNearestIntegerIfWithinEpsilon(-1.0000001, 1e-6), -1.0);
}

}  // namespace
