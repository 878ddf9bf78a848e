// The spelling of numbers: what users see on every displayed line and in generated code.
#include <cmath>

#include "writer_test_support.h"

namespace {

// One display case: the digits are written into the settings before the value is formatted.
struct NumberCase {
  double value;
  unsigned digits;  // display digits (SetDigits)
  bool fullPrecision;
  const char* expected;
};

class FormatNumberTest : public WriterTest {};

TEST_F(FormatNumberTest, DisplayShortensToTheSettingDigits) {
  // With 7 digits, 1234567.8 still fits as 1234568, but 12345678 needs an eighth integer digit and
  // switches to exponent form. 1e5 stays plain while 1e-5 takes an exponent. 0.1 with 17 digits
  // shows the stored binary value.
  const NumberCase cases[] = {
      {0.0, 7, false, "0"},
      {1.0, 7, false, "1"},
      {-1.0, 7, false, "-1"},
      {0.5, 7, false, "0.5"},
      {-0.25, 7, false, "-0.25"},
      {1e5, 7, false, "100000"},
      {1e-5, 7, false, "1E-05"},
      {2.5e-10, 7, false, "2.5E-10"},
      {1e100, 7, false, "1E+100"},
      {1234567.8, 7, false, "1234568"},
      {12345678.0, 7, false, "1.234568E+07"},
      {1.0 / 3.0, 7, false, "0.3333333"},
      {2.0 / 3.0, 3, false, "0.667"},
      {2.0 / 3.0, 1, false, "0.7"},
      {0.1, 17, false, "0.10000000000000001"},
      // Full precision: the shortest faithful text, never the rounding noise.
      {0.1, 7, true, "0.1"},
      {1.0 / 3.0, 7, true, "0.3333333333333333"},
      {4.35 * 100, 7, true, "435"},
      {0.1 + 0.2, 7, true, "0.3"},
      {0.29999999999999993, 7, true, "0.3"},
      {1.0000000000000007, 7, true, "1"},
      {1234567890123456.0, 7, true, "1234567890123456"},
      {57.29577951308232, 7, true, "57.29577951308232"},
      // 16 display digits follow the same shortening.
      {4.35 * 100, 16, false, "435"},
  };
  for (const NumberCase& c : cases) {
    GetSettings().digits = c.digits;
    EXPECT_EQ(GetScreenSyntaxWriter().FormatNumber(c.value, false, c.fullPrecision, false), c.expected)
        << "value " << c.value << " digits " << c.digits;
  }
}

TEST_F(FormatNumberTest, NamedConstants) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  // Pi is named only when the fourth argument is true, and only within a small tolerance: 1e-15
  // away still gives pi, 3e-15 away does not. Negative pi is printed as a number.
  EXPECT_EQ(screen.FormatNumber(M_PI, false, false, true), "pi");
  EXPECT_EQ(screen.FormatNumber(M_PI + 1e-15, false, false, true), "pi");
  EXPECT_EQ(screen.FormatNumber(M_PI + 3e-15, false, false, true), "3.141593");
  EXPECT_EQ(screen.FormatNumber(M_PI, false, false, false), "3.141593");
  EXPECT_EQ(screen.FormatNumber(-M_PI, false, false, true), "-3.141593");
  // The angle constants are names of generated programs only, never of the display.
  EXPECT_EQ(screen.FormatNumber(M_PI / 180, false, false, true), "0.01745329");
  EXPECT_EQ(screen.FormatNumber(0.0174533, false, false, true), "0.0174533");

  TestCWriter c;
  EXPECT_EQ(c.FormatNumber(M_PI, false, false, true), "Pi");
  EXPECT_EQ(c.FormatNumber(M_PI / 180, false, false, true), "0.0174532925199433");
  // DEGtoRAD appears only once the angle flag of the input units is set, and RADtoDEG only once
  // the output one is set.
  c.inputUnitFlags[kUnitAngle] = 1;
  EXPECT_EQ(c.FormatNumber(M_PI / 180, false, false, true), "DEGtoRAD");
  EXPECT_EQ(c.FormatNumber(180 / M_PI, false, false, true), "57.29577951308232");
  c.outputUnitFlags[kUnitAngle] = 1;
  EXPECT_EQ(c.FormatNumber(180 / M_PI, false, false, true), "RADtoDEG");
}

TEST_F(FormatNumberTest, CodeLiterals) {
  TestCWriter c;
  TestFortranWriter fortran;
  struct CodeCase {
    double value;
    bool keepInteger;
    int32_t walkOperation;
    const char* inC;
    const char* inFortran;
  };
  // With kWalkOutputExpressions an integral value gets a decimal point unless keepInteger is set.
  // The Fortran writer marks non-integers with a D exponent, e.g. 0.5 as 0.5D0.
  const CodeCase cases[] = {
      {2.0, false, 0, "2", "2"},
      {2.0, false, kWalkOutputExpressions, "2.0", "2.0D0"},
      {2.0, true, kWalkOutputExpressions, "2", "2"},
      {0.0, false, 0, "0", "0"},
      {0.0, false, kWalkOutputExpressions, "0.0", "0.0"},
      {0.5, false, 0, "0.5", "0.5D0"},
      {1e-5, false, 0, "1.0E-05", "1.0D-05"},
      {2.5e-10, false, 0, "2.5E-10", "2.5D-10"},
      {1e5, false, 0, "100000", "100000"},
      {1e20, false, 0, "1.0E+20", "1.0D+20"},
      {-3.25, false, 0, "-3.25", "-3.25D0"},
      {0.1, false, 0, "0.1", "0.1D0"},
  };
  for (const CodeCase& k : cases) {
    c.walkOperation = fortran.walkOperation = k.walkOperation;
    EXPECT_EQ(c.FormatNumber(k.value, k.keepInteger, false, false), k.inC) << k.value;
    EXPECT_EQ(fortran.FormatNumber(k.value, k.keepInteger, false, false), k.inFortran) << k.value;
  }
}

TEST_F(FormatNumberTest, DisplayDigitsAreClamped) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  const unsigned cases[][2] = {{0, 1}, {1, 1}, {5, 5}, {17, 17}, {18, 17}, {40, 17}};
  for (const auto& c : cases) {
    // Digits are clamped to 1 through 17: 0 gives 1, while 18 and 40 give 17. The clamped value is
    // also stored in the settings.
    EXPECT_EQ(screen.SetDisplayDigits(c[0]), c[1]);
    EXPECT_EQ(GetSettings().digits, c[1]);
  }
  screen.SetDisplayDigits(0);
  // One digit rounds 2/3 to 0.7, and 17 digits show the binary value of 0.1.
  EXPECT_EQ(screen.FormatNumber(2.0 / 3.0), "0.7");
  screen.SetDisplayDigits(40);
  EXPECT_EQ(screen.FormatNumber(0.1), "0.10000000000000001");
}

}  // namespace
