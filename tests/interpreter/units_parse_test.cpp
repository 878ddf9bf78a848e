#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <string>

#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_table.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Independent values: the international foot and pound, standard gravity.
constexpr double kFoot = 0.3048;
constexpr double kPoundMass = 0.45359237;
constexpr double kPoundForce = kPoundMass * 9.80665;
constexpr double kSlug = kPoundForce / kFoot;

class UnitParse : public ::testing::Test {
 protected:
  void SetUp() override { ResetUnitSystems(); }
  void TearDown() override { ResetUnitSystems(); }
};

struct UnitCase {
  const char* text;
  double factor;  // 0: the text must be refused
  UnitExponents exponents;
};

void ExpectCases(std::initializer_list<UnitCase> cases) {
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.text);
    UnitExponents exponents{9, 9, 9, 9, 9};
    const double factor = ParseUnitExpression(GetActiveUnitSystem(), c.text, exponents);
    if (c.factor == 0) {
      EXPECT_EQ(factor, 0.0);
      EXPECT_EQ(exponents, (UnitExponents{}));
      continue;
    }
    EXPECT_NEAR(factor, c.factor, 1e-12 * c.factor);
    EXPECT_EQ(exponents, c.exponents);
  }
}

TEST_F(UnitParse, FactorsAndExponentsInKgMeterSecond) {
  ExpectCases({
      {"lbm", kPoundMass, {1, 0, 0, 0, 0}},
      {"N", 1, {1, 1, -2, 0, 0}},
      {"ft*lbf", kFoot * kPoundForce, {1, 2, -2, 0, 0}},
      {"deg", kPi / 180, {0, 0, 0, 1, 0}},
      {"Hz", 2 * kPi, {0, 0, -1, 1, 0}},
      {"RPM", 2 * kPi / 60, {0, 0, -1, 1, 0}},
      {"km", 1000, {0, 1, 0, 0, 0}},
      {"Mm", 1e6, {0, 1, 0, 0, 0}},  // the prefix symbols keep their case: mega, not milli
      {"megameter", 1e6, {0, 1, 0, 0, 0}},
      {"ms", 0.001, {0, 0, 1, 0, 0}},
      {"min", 60, {0, 0, 1, 0, 0}},  // a row name wins over prefix + unit
      {"kN", 1000, {1, 1, -2, 0, 0}},
      {"m^0.5", 1, {0, 0.5, 0, 0, 0}},
      {"km^0.5", std::sqrt(1000.0), {0, 0.5, 0, 0, 0}},
      {"(m/s)^2", 1, {0, 2, -2, 0, 0}},
      {"(ft/min)^2", (kFoot / 60) * (kFoot / 60), {0, 2, -2, 0, 0}},
      {"s^(-2)", 1, {0, 0, -2, 0, 0}},
      {"1/s", 1, {0, 0, -1, 0, 0}},
      {"GetMassUnit()*GetLengthUnit/GetTimeUnit^2", 1, {1, 1, -2, 0, 0}},
      {"electrons", 1.602176487e-19, {0, 0, 0, 0, 1}},
      {"cubit", 0, {}},
      {"N.m", 0, {}},
      {"kg-m", 0, {}},
      {"m s", 0, {}},
      {"N.", 0, {}},
      {"m^400", 0, {}},
      {"km^103", 0, {}},  // 1e309
      {"mm^400", 0, {}},  // underflows
      {"m^0", 0, {}},
      {"m^", 0, {}},
      {"m^2^2", 0, {}},
      {"(m/s", 0, {}},
      {"m^(2", 0, {}},
      {"m*", 0, {}},
      {"", 0, {}},
      {"()", 0, {}},
      {"m\xC2\xB2", 0, {}},
  });
}

// The SI prefixes as SI defines them, independently of the program's table.
struct SiPrefix {
  const char* name;
  const char* symbol;
  int exponent;
};
constexpr SiPrefix kSiPrefixes[] = {
    {"yocto", "y", -24}, {"zepto", "z", -21}, {"atto", "a", -18}, {"femto", "f", -15}, {"pico", "p", -12},
    {"nano", "n", -9},   {"micro", "u", -6},  {"milli", "m", -3}, {"centi", "c", -2},  {"deci", "d", -1},
    {"deka", "da", 1},   {"hecto", "h", 2},   {"kilo", "k", 3},   {"mega", "M", 6},    {"giga", "G", 9},
    {"tera", "T", 12},   {"peta", "P", 15},   {"exa", "E", 18},   {"zetta", "Z", 21},  {"yotta", "Y", 24},
};

// Every prefix, as its name or as its symbol with the case SI gives it, in front of units of
// every kind: the factor is the power of ten times the unit's own.
TEST_F(UnitParse, PrefixesAgainstTheSiFactors) {
  const struct {
    const char* symbol;
    const char* name;
    double factor;
    UnitExponents exponents;
  } units[] = {
      {"m", "meter", 1, {0, 1, 0, 0, 0}},         {"g", "gram", 1e-3, {1, 0, 0, 0, 0}},
      {"s", "second", 1, {0, 0, 1, 0, 0}},        {"Pa", "Pascal", 1, {1, -1, -2, 0, 0}},
      {"N", "Newton", 1, {1, 1, -2, 0, 0}},       {"W", "Watt", 1, {1, 2, -3, 0, 0}},
      {"Hz", "Hertz", 2 * kPi, {0, 0, -1, 1, 0}}, {"J", "Joule", 1, {1, 2, -2, 0, 0}},
  };
  for (const SiPrefix& prefix : kSiPrefixes) {
    for (const auto& unit : units) {
      const double factor = std::pow(10.0, prefix.exponent) * unit.factor;
      const std::string bySymbol = std::string(prefix.symbol) + unit.symbol;
      const std::string byName = std::string(prefix.name) + unit.name;
      for (const std::string& text : {bySymbol, byName}) {
        SCOPED_TRACE(text);
        UnitExponents exponents;
        const double read = ParseUnitExpression(GetActiveUnitSystem(), text, exponents);
        // Gs is also gs, standard gravity, in another case: it reads two ways.
        if (text == "Gs") {
          EXPECT_EQ(read, 0.0);
          continue;
        }
        EXPECT_NEAR(read, factor, 1e-14 * factor);
        EXPECT_EQ(exponents, unit.exponents);
      }
    }
  }
  // A symbol in the other case is another prefix, or none: K, D and U are no prefixes.
  ExpectCases({
      {"mPa", 1e-3, {1, -1, -2, 0, 0}},
      {"MPa", 1e6, {1, -1, -2, 0, 0}},
      {"pm", 1e-12, {0, 1, 0, 0, 0}},
      {"Pm", 1e15, {0, 1, 0, 0, 0}},
      {"ms", 1e-3, {0, 0, 1, 0, 0}},
      {"Ms", 1e6, {0, 0, 1, 0, 0}},
      {"MHz", 2e6 * kPi, {0, 0, -1, 1, 0}},
      {"GPa*um^2", 1e-3, {1, 1, -2, 0, 0}},
      {"Km", 0, {}},
      {"KG", 0, {}},
      {"Kg", 0, {}},
      {"KN", 0, {}},
      {"Dam", 0, {}},
      {"Um", 0, {}},
      {"MEGAmeter", 1e6, {0, 1, 0, 0, 0}},  // a prefix name ignores case
  });
  // Names that begin like a prefix stay the units they name.
  ExpectCases({
      {"Pint", 5760 * 8.214869444444444e-08, {0, 3, 0, 0, 0}},
      {"darcy", 9.869233e-13, {0, 2, 0, 0, 0}},
      {"day", 86400, {0, 0, 1, 0, 0}},
      {"min", 60, {0, 0, 1, 0, 0}},
      {"MPH", 0.44704, {0, 1, -1, 0, 0}},
      {"mil", 2.54e-5, {0, 1, 0, 0, 0}},
      {"hr", 3600, {0, 0, 1, 0, 0}},
      {"Tsp", 60 * 8.214869444444444e-08, {0, 3, 0, 0, 0}},
  });
  EXPECT_EQ(PrefixCaseCorrection("Kg"), "kg");
  EXPECT_EQ(PrefixCaseCorrection("KN"), "kN");
  EXPECT_EQ(PrefixCaseCorrection("Km2"), "");
  EXPECT_EQ(PrefixCaseCorrection("cubit"), "");
}

// A unit name reads as the row it names when written as the table writes it, else as every
// row it names ignoring case and every prefix and row it can be cut into: a name that reads
// two ways is refused, whichever reading was meant, instead of one taken silently.
TEST_F(UnitParse, ANameThatReadsTwoWaysIsRefused) {
  constexpr double kGravity = 9.80665;
  constexpr double kInch = 0.0254;
  ExpectCases({
      // kilo-gravity or kilograms (a plural s), and the same behind other prefixes
      {"kgs", 0, {}},
      {"mgs", 0, {}},
      {"Mgs", 0, {}},
      {"kgs*m", 0, {}},
      // micron, or micro-Newton; minute, or mega-inch; standard gravity, or giga-second
      {"microN", 0, {}},
      {"Micron", 0, {}},
      {"Min", 0, {}},
      {"MIN", 0, {}},
      {"GS", 0, {}},
      // Each reading spelled out reads one way.
      {"kilogram", 1, {1, 0, 0, 0, 0}},
      {"kg", 1, {1, 0, 0, 0, 0}},
      {"kilogravity", 1000 * kGravity, {0, 1, -2, 0, 0}},
      {"mg", 1e-6, {1, 0, 0, 0, 0}},
      {"milligravity", 1e-3 * kGravity, {0, 1, -2, 0, 0}},
      {"Mg", 1e3, {1, 0, 0, 0, 0}},
      {"gs", kGravity, {0, 1, -2, 0, 0}},
      {"micron", 1e-6, {0, 1, 0, 0, 0}},
      {"microns", 1e-6, {0, 1, 0, 0, 0}},
      {"microNewton", 1e-6, {1, 1, -2, 0, 0}},
      {"uN", 1e-6, {1, 1, -2, 0, 0}},
      {"min", 60, {0, 0, 1, 0, 0}},
      {"mins", 60, {0, 0, 1, 0, 0}},
      {"megaInch", 1e6 * kInch, {0, 1, 0, 0, 0}},
      {"kmins", 60000, {0, 0, 1, 0, 0}},  // the s of a listed plural is no other row
  });
  const UnitReadings readings = FindUnitReadings("kgs");
  ASSERT_EQ(readings.count, 2u);
  EXPECT_EQ(DescribeUnitReading(readings.items[0]), "kilogravity (acceleration)");
  EXPECT_EQ(DescribeUnitReading(readings.items[1]), "kilogram (mass)");
  EXPECT_STREQ(GetActiveUnitSystem().lastUnrecognizedUnit, "");
  UnitExponents exponents;
  EXPECT_EQ(ParseUnitExpression(GetActiveUnitSystem(), "N*microN", exponents), 0.0);
  EXPECT_STREQ(GetActiveUnitSystem().lastUnrecognizedUnit, "microN");
}

// The class of the mistake: every prefix of SI in front of every name of the table reads as
// the prefix's power of ten times that unit, or reads two ways and is refused, or is itself a
// name of the table written as the table writes it ("m" + "in" is min, minutes).
TEST_F(UnitParse, APrefixedNameReadsAsThePrefixTimesTheUnitOrNotAtAll) {
  UnitSystem& system = GetActiveUnitSystem();
  size_t prefixed = 0;
  size_t refused = 0;
  for (const UnitCategory& category : GetUnitTable()) {
    for (const UnitRow& row : category.rows) {
      for (const char* name : row.names) {
        // Names of one token ("km/hr" is two).
        if (!*name || !std::isalpha(static_cast<unsigned char>(name[0])) ||
            std::any_of(name, name + std::strlen(name), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); })) {
          continue;
        }
        UnitExponents unitExponents;
        const double unit = ParseUnitExpression(system, name, unitExponents);
        ASSERT_GT(unit, 0.0) << name;
        for (const SiPrefix& prefix : kSiPrefixes) {
          for (const std::string& text : {std::string(prefix.symbol) + name, std::string(prefix.name) + name}) {
            SCOPED_TRACE(text);
            bool exact = false;
            for (const UnitCategory& c : GetUnitTable()) {
              for (const UnitRow& r : c.rows) {
                for (const char* n : r.names) exact = exact || text == n;
              }
            }
            UnitExponents exponents;
            const double factor = ParseUnitExpression(system, text, exponents);
            if (exact) continue;
            if (FindUnitReadings(text.c_str()).count > 1) {
              EXPECT_EQ(factor, 0.0);
              ++refused;
              continue;
            }
            const double expected = std::pow(10.0, prefix.exponent) * unit;
            EXPECT_NEAR(factor, expected, 1e-13 * expected);
            EXPECT_EQ(exponents, unitExponents);
            ++prefixed;
          }
        }
      }
    }
  }
  EXPECT_GT(prefixed, 5000u);
  EXPECT_GT(refused, 0u);
}

TEST_F(UnitParse, ANameThatReadsNoWayGetsTheSpellingThatReads) {
  EXPECT_EQ(UnitProductCorrection("Nm"), "N*m");
  EXPECT_EQ(UnitProductCorrection("kNm"), "kN*m");
  EXPECT_EQ(UnitProductCorrection("Pas"), "Pa*s");
  EXPECT_EQ(UnitProductCorrection("Kg"), "");
  EXPECT_EQ(UnitProductCorrection("kg"), "");  // it reads
  EXPECT_EQ(UnitProductCorrection("cubit"), "");
}

TEST_F(UnitParse, EveryTableRowReads) {
  for (const UnitCategory& category : GetUnitTable()) {
    for (const UnitRow& row : category.rows) {
      for (const char* name : row.names) {
        if (!*name) continue;
        SCOPED_TRACE(name);
        UnitExponents exponents;
        EXPECT_GT(ParseUnitExpression(GetActiveUnitSystem(), name, exponents), 0.0);
        // Written as the table writes it, a name reads one way: its own row.
        const UnitReadings readings = FindUnitReadings(name);
        ASSERT_EQ(readings.count, 1u);
        EXPECT_EQ(readings.items[0].match.row, &row);
      }
    }
  }
}

TEST_F(UnitParse, NestingIsBounded) {
  UnitExponents exponents;
  std::string shallow = std::string(10, '(') + "m" + std::string(10, ')');
  EXPECT_EQ(ParseUnitExpression(GetActiveUnitSystem(), shallow, exponents), 1.0);
  std::string deep = std::string(5000, '(') + "m" + std::string(5000, ')');
  EXPECT_EQ(ParseUnitExpression(GetActiveUnitSystem(), deep, exponents), 0.0);
}

TEST_F(UnitParse, LastUnrecognizedUnitNamesOnlyTheFailingToken) {
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents exponents;
  EXPECT_EQ(ParseUnitExpression(system, "kg*cubit/s", exponents), 0.0);
  EXPECT_STREQ(system.lastUnrecognizedUnit, "cubit");
  // Structural faults leave nothing on the record, so no correct unit is called unknown.
  for (const char* text : {"N.m", "Hz s", "m^0", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseUnitExpression(system, "cubit", exponents), 0.0);
    EXPECT_EQ(ParseUnitExpression(system, text, exponents), 0.0);
    EXPECT_STREQ(system.lastUnrecognizedUnit, "");
  }
  const std::string name63(63, 'q');
  EXPECT_EQ(ParseUnitExpression(system, name63, exponents), 0.0);
  EXPECT_EQ(system.lastUnrecognizedUnit, name63);
  EXPECT_EQ(ParseUnitExpression(system, std::string(64, 'q'), exponents), 0.0);
  EXPECT_STREQ(system.lastUnrecognizedUnit, "");
  EXPECT_EQ(ParseUnitExpression(system, std::string(80, 'q'), exponents), 0.0);
  EXPECT_STREQ(system.lastUnrecognizedUnit, "");
}

TEST_F(UnitParse, ConversionMarksOnlyUnitsThatConvert) {
  UnitExponents exponents;
  UnitConversionMarks marks{};
  EXPECT_EQ(ParseUnitExpression(GetActiveUnitSystem(), "kilogram*meter/second", exponents, &marks), 1.0);
  EXPECT_FALSE(HasNonZeroBaseExponent(marks));
  EXPECT_GT(ParseUnitExpression(GetActiveUnitSystem(), "deg", exponents, &marks), 0.0);
  EXPECT_TRUE(HasNonZeroBaseExponent(marks));
  EXPECT_FALSE(HasMassLengthOrTimeExponent(marks));
  // A text that fails marks nothing, even for the units read before the fault.
  EXPECT_EQ(ParseUnitExpression(GetActiveUnitSystem(), "ft.x", exponents, &marks), 0.0);
  EXPECT_FALSE(marks[kLengthDimension]);
  EXPECT_GT(ParseUnitExpression(GetActiveUnitSystem(), "ft", exponents, &marks), 0.0);
  EXPECT_TRUE(HasMassLengthOrTimeExponent(marks));
}

TEST_F(UnitParse, SlugFootSecondAndBack) {
  UnitSystem& user = GetUnitSystemState().userSystem;
  EXPECT_EQ(SetUnitSystem(user, "slug", "ft", "sec"), std::nullopt);
  ASSERT_EQ(&GetActiveUnitSystem(), &user);
  ExpectCases({
      {"lbf", 1, {1, 1, -2, 0, 0}},
      {"N", 1 / kPoundForce, {1, 1, -2, 0, 0}},
      {"kg", 1 / kSlug, {1, 0, 0, 0, 0}},
      {"m", 1 / kFoot, {0, 1, 0, 0, 0}},
      {"Mm", 1e6 / kFoot, {0, 1, 0, 0, 0}},
      {"min", 60, {0, 0, 1, 0, 0}},
      {"deg", kPi / 180, {0, 0, 0, 1, 0}},
      {"m^400", 0, {}},
  });
  EXPECT_NEAR(GetConversionFactor(user, "ft", "inch"), 12, 1e-12);
  EXPECT_NEAR(GetConversionFactor(user, "lbf", "N"), kPoundForce, 1e-12);
  EXPECT_EQ(GetConversionFactor(user, "ft", "s"), 0.0);
  EXPECT_EQ(GetConversionFactor(user, "ft", "N.m"), 0.0);

  EXPECT_EQ(SetUnitSystem(user, "kg", "meter", "second"), std::nullopt);
  ExpectCases({
      {"lbf", kPoundForce, {1, 1, -2, 0, 0}},
      {"m", 1, {0, 1, 0, 0, 0}},
  });
  EXPECT_NEAR(GetConversionFactor(user, "ft", "inch"), 12, 1e-12);
}

TEST_F(UnitParse, SetUnitSystemNamesTheOffendingUnit) {
  UnitSystem& user = GetUnitSystemState().userSystem;
  EXPECT_EQ(SetUnitSystem(user, "meter", "kg", "sec"), "meter");
  EXPECT_EQ(SetUnitSystem(user, "kg", "", "sec"), "");
  EXPECT_EQ(SetUnitSystem(user, "kg", "m", "min2"), "min2");
  EXPECT_STREQ(GetActiveUnitSystem().lastUnrecognizedUnit, "min2");
  EXPECT_EQ(SetUnitSystem(user, "kg", std::string(63, 'm'), "s"), std::string(63, 'm'));
  EXPECT_FALSE(user.isSet);
  EXPECT_EQ(&GetActiveUnitSystem(), &GetUnitSystemState().defaultSystem);

  EXPECT_EQ(SetUnitSystem(user, "Kg", "m", "s"), "Kg");
  // One newton is 1e-3 Mg * 1e3 mm / (1e3 ms)^2.
  EXPECT_EQ(SetUnitSystem(user, "Mg", "mm", "ms"), std::nullopt);
  ExpectCases({{"N", 1e-6, {1, 1, -2, 0, 0}}, {"kg", 1e-3, {1, 0, 0, 0, 0}}, {"Mm", 1e9, {0, 1, 0, 0, 0}}});

  EXPECT_EQ(SetUnitSystem(user, "gram", "cm", "ms"), std::nullopt);
  EXPECT_STREQ(GetSystemUnitNameByIndex(user, 1), "cm");
  // One newton is 1000 g * 100 cm / (1000 ms)^2.
  ExpectCases({{"N", 0.1, {1, 1, -2, 0, 0}}});
}

TEST_F(UnitParse, SameDimensions) {
  EXPECT_TRUE(SameDimensions(UnitExponents{0, 0.5, 0, 0, 0}, UnitExponents{0, 0.5 + 1e-8, 0, 0, 0}, 1e-7));
  EXPECT_FALSE(SameDimensions(UnitExponents{0, 0.5, 0, 0, 0}, UnitExponents{0, 0.5 + 1e-8, 0, 0, 0}, 1e-9));
  EXPECT_TRUE(SameDimensions("N", "kg*m/s^2"));
  EXPECT_TRUE(SameDimensions("J", "N*m"));
  EXPECT_TRUE(SameDimensions("psi", "Pa"));
  EXPECT_FALSE(SameDimensions("Hz", "1/s"));  // Hertz carries the angle
  EXPECT_FALSE(SameDimensions("m", "N.m"));
  EXPECT_FALSE(SameDimensions("cubit", "cubit"));
  bool other = true;
  EXPECT_EQ(GetDimensionExponent("m/s^2", kTimeDimension, &other), -2.0);
  EXPECT_TRUE(other);
  EXPECT_TRUE(IsPureTimeUnit("hr"));
  EXPECT_FALSE(IsPureTimeUnit("Hz"));
}

}  // namespace
