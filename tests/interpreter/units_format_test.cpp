/*
 * Checks how unit exponents are written as names in the default system, with no system and in a
 * user system, and checks the text of the unit and prefix listings. Each test starts and ends with
 * the unit systems reset, so a user system set here does not carry into other tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_listing.h"
#include "interpreter/units/unit_system.h"

namespace {

class UnitFormat : public ::testing::Test {
 protected:
  void SetUp() override { ResetUnitSystems(); }
  void TearDown() override { ResetUnitSystems(); }
};

TEST_F(UnitFormat, DimensionVectorsAsUnits) {
  const UnitSystem& si = GetActiveUnitSystem();
  struct Case {
    UnitExponents exponents;
    const char* expected;
  };
  for (const Case& c : {
           // The exponents are mass, length, time, angle and charge: negative ones go under
           // 1/(...), where a lone kg stays in parentheses and a lone second does not, and the
           // angle follows the fraction.
           Case{{1, 1, -2, 0, 0}, "kg*meter/second^2"},
           Case{{1, -1, -2, 0, 0}, "kg/(meter*second^2)"},
           Case{{0, 0, -1, 0, 0}, "1/second"},
           Case{{-1, 0, 0, 0, 0}, "1/(kg)"},
           Case{{0, 0.5, 0, 0, 0}, "meter^0.5"},
           Case{{0, -1, -1, 1, 0}, "1/(meter*second)*radian"},
           Case{{0, 0, 0, 0, 1}, "Coulomb"},
           Case{{0, 0, 0, 0, 0}, ""},
       }) {
    EXPECT_EQ(FormatUnits(c.exponents, &si), c.expected);
  }
  // With no system the dimensions are named instead of units.
  EXPECT_EQ(FormatUnits({1, 1, -2, 0, 0}, nullptr), "mass*length/time^2");
}

TEST_F(UnitFormat, NamesInTheActiveSystem) {
  UnitExponents exponents;
  std::string text;
  // The result is the factor into the active system's units; a text that does not read gives 0 and
  // an empty text.
  EXPECT_NEAR(FormatUnitsInSystem("lbf", exponents, text), 0.45359237 * 9.80665, 1e-12);
  EXPECT_EQ(text, "kg*meter/second^2");
  EXPECT_EQ(FormatUnitsInSystem("N.m", exponents, text), 0.0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(GetSystemUnitName("mph"), "meter/second");
  EXPECT_EQ(GetSystemUnitName("N"), "");  // second^-2 has no single name
  EXPECT_STREQ(GetEnergyUnitName(GetActiveUnitSystem()), "Joules");

  UnitSystem& user = GetUnitSystemState().userSystem;
  // nullopt means every unit was accepted.
  ASSERT_EQ(SetUnitSystem(user, "slug", "ft", "sec"), std::nullopt);
  EXPECT_GT(FormatUnitsInSystem("N", exponents, text), 0.0);
  EXPECT_EQ(text, "slug*ft/sec^2");
  EXPECT_EQ(FormatUnitsWithExponents(user, exponents), "slug, ft, sec");
  // GetLengthUnit and the other unit words are replaced in any case, with or without ().
  EXPECT_EQ(ReplaceGetUnitWords(user, "GetLengthUnit()/GetTimeUnit, getangleunit"), "ft/sec, radian");
  EXPECT_STREQ(GetEnergyUnitName(user), "ft*lbf");
  ASSERT_EQ(SetUnitSystem(user, "gram", "cm", "sec"), std::nullopt);
  // Gram, centimeter and second have no energy name, so the result is null.
  EXPECT_EQ(GetEnergyUnitName(user), nullptr);
}

TEST_F(UnitFormat, Listings) {
  const std::string table = ListUnitTable();
  // 49 characters: the six of "MASS  ", 42 dashes and the newline.
  EXPECT_EQ(table.substr(0, 49), "MASS  " + std::string(42, '-') + "\n");
  EXPECT_NE(table.find("\ngram             grams            g        \n"), std::string::npos);
  EXPECT_NE(table.find("\nANGULAR VELOCITY AND FREQUENCY  ----------------\n"), std::string::npos);
  EXPECT_NE(table.find("\nsecond           seconds          sec      secs     s        \n"),
            std::string::npos);
  // A header, a line per row and a blank line for each of the 16 categories and 99 rows.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 16 + 99 + 16);

  const std::string prefixes = ListUnitPrefixes();
  EXPECT_EQ(prefixes.substr(0, 24), "yocto   y       1.0E-24\n");
  EXPECT_NE(prefixes.find("\nmilli   m       1.0E-03\n"), std::string::npos);
  EXPECT_NE(prefixes.find("\nmicro   u       1.0E-06\n"), std::string::npos);
  EXPECT_NE(prefixes.find("\ndeka    da      1.0E+01\n"), std::string::npos);
  EXPECT_NE(prefixes.find("\nkilo    k       1.0E+03\n"), std::string::npos);
  EXPECT_NE(prefixes.find("\nmega    M       1.0E+06\n"), std::string::npos);
  // One line for each of the 20 prefixes.
  EXPECT_EQ(std::count(prefixes.begin(), prefixes.end(), '\n'), 20);
}

}  // namespace
