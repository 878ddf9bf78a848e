/*
 * Holds the fixed unit table and the name lookups built on it. Rows are grouped by category, and
 * each row gives its aliases, the unit it is measured in and a factor. Mass, length, time, angle,
 * charge and dimensionless units also lie on compile-time ladders, which chain exact ratios from
 * one step to the next, and static_asserts check the table against these ladders. A name is read
 * by first trying an exact alias, then a case-blind alias, then each prefix followed by a
 * case-blind alias, and it resolves only when exactly one distinct reading remains. The correction
 * helpers retry a failed name with a case-swapped prefix or split it into two units.
 */
#include "interpreter/units/unit_table.h"

#include <cstring>
#include <string>

#include "interpreter/text/text_utils.h"

namespace {

// Each row's factor counts how many of its reference unit make one of the row. For example, a
// metric ton is 1000000 of the gram row. A reference may be any alias of its target, as "AMU" is
// here.
constexpr UnitRow kMassRows[] = {
    {{"electronRestMass"}, "AMU", 0.00054857990943},
    {{"protonRestMass"}, "AMU", 1.00727646677},
    {{"neutronRestMass"}, "AMU", 1.00866491597},
    {{"AtomicMassUnit", "AMU"}, "AtomicMassUnit", 1},
    {{"gram", "grams", "g"}, "gram", 1},
    {{"metricTon", "metricTons", "tonne"}, "gram", 1000000},
    {{"Grain", "Grains"}, "Lbm", 0.00014285714285714287},
    {{"Ozm", "OunceMass"}, "Ozm", 1},
    {{"Lbm", "PoundMass"}, "Lbm", 1},
    {{"Slug", "Slugs"}, "Slug", 1},
    {{"Snail", "Snails", "Slinch"}, "Slug", 12},
    {{"ShortTon", "ShortTons"}, "Lbm", 2000},
    {{"LongTon", "LongTons"}, "Lbm", 2240},
};

constexpr UnitRow kLengthRows[] = {
    {{"Fermi", "Fermis"}, "meter", 1e-15},
    {{"angstrom", "angstroms"}, "meter", 1e-10},
    {{"micron", "microns"}, "meter", 1e-06},
    {{"meter", "meters", "m"}, "meter", 1},
    {{"astronomicalUnit", "astronomicalUnits"}, "meter", 149597900000},
    {{"parsec", "parsecs"}, "meter", 3.085785645746422e+16},
    {{"lightYear", "lightYears"}, "meter", 9460895358432700},
    {{"Mil", "Mils"}, "Inch", 0.001},
    {{"Inch", "Inches", "In"}, "Inch", 1},
    {{"Foot", "Feet", "Ft"}, "Foot", 1},
    {{"Yard", "Yards", "Yd", "Yds"}, "Yard", 1},
    {{"Fathom", "Fathoms"}, "Foot", 6},
    {{"Rod", "Rods"}, "Foot", 16.5},
    {{"Chain", "Chains"}, "Foot", 66},
    {{"Furlong", "Furlongs"}, "Foot", 660},
    {{"League", "Leagues"}, "Mile", 3},
    {{"Mile", "Miles", "Mi"}, "Mile", 1},
    {{"NauticalMile", "NauticalMiles"}, "meter", 1852},
};

// Every time row refers to itself with factor 1, so conversions between time units come only from
// the time ladder's ratios.
constexpr UnitRow kTimeRows[] = {
    {{"second", "seconds", "sec", "secs", "s"}, "second", 1},
    {{"minute", "minutes", "min", "mins"}, "minute", 1},
    {{"hour", "hours", "hr", "hrs"}, "hour", 1},
    {{"day", "days"}, "day", 1},
    {{"week", "weeks"}, "week", 1},
    {{"year", "years"}, "year", 1},
    {{"decade", "decades"}, "decade", 1},
    {{"century", "centuries"}, "century", 1},
    {{"millenium"}, "millenium", 1},
};

constexpr UnitRow kAngleRows[] = {
    {{"arcSecond", "arcSeconds", "arcSec", "arcSecs"}, "arcSecond", 1},
    {{"arcMinute", "arcMinutes", "arcMin", "arcMins"}, "arcMinute", 1},
    {{"degree", "degrees", "deg", "degs"}, "degree", 1},
    {{"radian", "radians", "rad", "rads"}, "radian", 1},
    {{"revolution", "revolutions", "rev", "revs"}, "revolution", 1},
};

// In these categories the references are units texts rather than ladder names.
// LadderReferencesResolve skips them, so nothing here checks them at compile time.
constexpr UnitRow kAngularVelocityRows[] = {
    {{"RPM"}, "revolution/minute", 1},
    {{"Hertz", "Hz"}, "radian/sec", 6.283185307179586},
};

constexpr UnitRow kVelocityRows[] = {
    {{"MPH"}, "mile/hour", 1},
    {{"kph", "km/hr"}, "km/hour", 1},
    {{"Knot", "Knots"}, "NauticalMile/hour", 1},
    {{"lightSpeed", "speedOfLight"}, "meter/second", 299792458},
};

constexpr UnitRow kAccelerationRows[] = {
    {{"gravity", "gs"}, "meter/second^2", 9.80665},
};

constexpr UnitRow kForceRows[] = {
    {{"dyne", "dynes"}, "g*cm/sec^2", 1},
    {{"Newton", "Newtons", "N"}, "kg*m/sec^2", 1},
    {{"kgForce", "kgf"}, "kg*m/sec^2", 9.80665},
    {{"OunceForce", "Ozf"}, "Slug*Ft/sec^2", 0.0625},
    {{"PoundForce", "Lbf"}, "Slug*Ft/sec^2", 1},
    {{"kip", "kips"}, "Lbf", 1000},
};

constexpr UnitRow kPressureRows[] = {
    {{"Pascal", "Pascals", "Pa"}, "Newton/meter^2", 1},
    {{"bar", "bars"}, "Pascal", 100000},
    {{"atmosphere", "atmospheres"}, "Pascal", 101325},
    {{"Torr", "Torrs"}, "atmosphere", 0.0013157894736842105},
    {{"PSI"}, "Lbf/inch^2", 1},
};

constexpr UnitRow kEnergyRows[] = {
    {{"electronVolt", "electronVolts", "eV", "eVs"}, "electron*Volt", 1},
    {{"erg", "ergs"}, "dyne*cm", 1},
    {{"Joule", "Joules", "J"}, "Newton*meter", 1},
    {{"calorie", "calories"}, "Joule", 4.1868},
    {{"BTU", "BTUs"}, "Joule", 1055.05585262},
    {{"Therm", "Therms"}, "Joule", 105480400},
};

constexpr UnitRow kPowerRows[] = {
    {{"Watt", "Watts", "W"}, "Joule/sec", 1},
    {{"HorsePower", "HP"}, "foot*Lbf/second", 550},
};

constexpr UnitRow kAreaRows[] = {
    {{"barn", "barns"}, "meter^2", 1e-28},
    {{"darcy", "darcys"}, "meter^2", 9.869233e-13},
    {{"Acre", "Acres"}, "foot^2", 43560},
    {{"hectare", "hectares"}, "meter^2", 10000},
};

constexpr UnitRow kVolumeRows[] = {
    {{"cc", "ccs"}, "cm^3", 1},
    {{"liter", "liters", "l"}, "meter^3", 0.001},
    {{"stere", "steres"}, "meter^3", 1},
    {{"Drop", "Drops"}, "meter^3", 8.214869444444444e-08},
    {{"TeaSpoon", "TeaSpoons", "Tsp"}, "Drop", 60},
    {{"TableSpoon", "TableSpoons", "Tbs"}, "TeaSpoon", 3},
    {{"FluidOunce", "FluidOunces"}, "TableSpoon", 2},
    {{"Cup", "Cups"}, "FluidOunce", 8},
    {{"Pint", "Pints"}, "Cup", 2},
    {{"Quart", "Quarts"}, "Pint", 2},
    {{"Gallon", "Gallons"}, "Quart", 4},
    {{"Peck", "Pecks"}, "Gallon", 2},
    {{"Bushel", "Bushels"}, "Pecks", 4},
    {{"Barrel", "Barrels"}, "Gallon", 31.5},
    {{"Cord", "Cords"}, "foot^3", 128},
};

constexpr UnitRow kChargeRows[] = {
    {{"electron", "electrons"}, "electron", 1},
    {{"Coulomb", "Coulombs"}, "Coulomb", 1},
};

constexpr UnitRow kElectricalRows[] = {
    {{"amp", "amps"}, "Coulomb/sec", 1},
    {{"Volt", "Volts"}, "Newton*meter/Coulomb", 1},
    {{"Ohm", "Ohms"}, "Volt/amp", 1},
    {{"Farad", "Farads"}, "Coulomb/volt", 1},
    {{"Henry", "Henrys"}, "Volt*sec^2/Coulomb", 1},
};

constexpr UnitRow kDimensionlessRows[] = {
    {{"Dimensionless", "None", "NoUnit", "NoUnits", "1"}, "Dimensionless", 1},
    {{"Unit", "Units"}, "Dimensionless", 1},
};

// Categories marked kNoUnitLadder can never become base units of a system, because FindLadderUnit
// rejects them.
constexpr UnitCategory kUnitTable[] = {
    {"MASS", kMassRows, kMassLadder},
    {"LENGTH", kLengthRows, kLengthLadder},
    {"TIME", kTimeRows, kTimeLadder},
    {"ANGLE", kAngleRows, kAngleLadder},
    {"ANGULAR VELOCITY AND FREQUENCY", kAngularVelocityRows, kNoUnitLadder},
    {"VELOCITY", kVelocityRows, kNoUnitLadder},
    {"ACCELERATION", kAccelerationRows, kNoUnitLadder},
    {"FORCE", kForceRows, kNoUnitLadder},
    {"PRESSURE AND STRESS", kPressureRows, kNoUnitLadder},
    {"WORK AND ENERGY", kEnergyRows, kNoUnitLadder},
    {"POWER", kPowerRows, kNoUnitLadder},
    {"AREA", kAreaRows, kNoUnitLadder},
    {"VOLUME", kVolumeRows, kNoUnitLadder},
    {"CHARGE", kChargeRows, kChargeLadder},
    {"ELECTRICAL", kElectricalRows, kNoUnitLadder},
    {"DIMENSIONLESS OR UNNAMED", kDimensionlessRows, kDimensionlessLadder},
};

// The symbols are those of SI, with u standing in for the Greek mu of micro, which a command
// cannot hold. They are matched with their case: M is mega and m milli, P peta and p pico.
constexpr UnitPrefix kUnitPrefixes[] = {
    {"yocto", "y", 1e-24}, {"zepto", "z", 1e-21}, {"atto", "a", 1e-18},  {"femto", "f", 1e-15},
    {"pico", "p", 1e-12},  {"nano", "n", 1e-9},   {"micro", "u", 1e-6},  {"milli", "m", 0.001},
    {"centi", "c", 0.01},  {"deci", "d", 0.1},    {"deka", "da", 10},    {"hecto", "h", 100},
    {"kilo", "k", 1000},   {"mega", "M", 1e6},    {"giga", "G", 1e9},    {"tera", "T", 1e12},
    {"peta", "P", 1e15},   {"exa", "E", 1e18},    {"zetta", "Z", 1e21},  {"yotta", "Y", 1e24},
};

// This helper handles ASCII only. Being constexpr, it also serves the compile-time checks below.
constexpr char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Returns true only when both strings end together: a terminator on one side alone fails the
// comparison before the end test.
constexpr bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (ToUpperAscii(*a) != ToUpperAscii(*b)) return false;
    if (*a == '\0') return true;
  }
}

// Empty alias slots are skipped, so they never match, not even an empty name.
constexpr bool RowHasName(const UnitRow& row, const char* name) {
  for (const char* rowName : row.names) {
    if (*rowName && EqualNoCase(rowName, name)) return true;
  }
  return false;
}

// The ratio is the number of this step's unit in one unit of the previous step.
struct LadderStep {
  const char* name;
  double ratio;
};

// Ladders name their rows; the rows themselves live in the category of the same dimension.
constexpr UnitLadder MakeLadder(std::span<const UnitRow> rows, std::initializer_list<LadderStep> steps) {
  UnitLadder ladder;
  for (const LadderStep& step : steps) {
    const UnitRow* found = nullptr;
    for (const UnitRow& row : rows) {
      if (RowHasName(row, step.name)) {
        found = &row;
        break;
      }
    }
    // Throwing during constant evaluation stops the build, so each ladder step must name a row of
    // the same category. Names are compared ignoring case.
    if (!found) throw "ladder names a unit that its category lacks";
    ladder.rows[ladder.count] = found;
    // The first step has nothing before it, so its ratio is forced to 1 whatever the list gives.
    ladder.ratios[ladder.count] = ladder.count == 0 ? 1.0 : step.ratio;
    ++ladder.count;
  }
  return ladder;
}

// Each ladder runs from larger to smaller units. For example, mass runs 1 slug = 32.174 lbm, 1 lbm
// = 16 ozm, 1 ozm = 28.35 gram.
constexpr UnitLadder kUnitLadders[kUnitLadderCount] = {
    MakeLadder(kMassRows, {{"slug", 1},
                           {"lbm", 32.17404855643044},
                           {"ozm", 16},
                           {"gram", 28.349523125},
                           {"atomicMassUnit", 6.02214179e23}}),
    MakeLadder(kLengthRows, {{"mile", 1}, {"yard", 1760}, {"foot", 3}, {"inch", 12}, {"meter", 0.0254}}),
    MakeLadder(kTimeRows, {{"millenium", 1},
                           {"century", 10},
                           {"decade", 10},
                           {"year", 10},
                           {"week", 52.17948082010582},
                           {"day", 7},
                           {"hour", 24},
                           {"minute", 60},
                           {"second", 60}}),
    MakeLadder(kAngleRows, {{"revolution", 1},
                            {"degree", 360},
                            {"arcMinute", 60},
                            {"arcSecond", 60},
                            {"radian", 4.84813681109536e-06}}),
    MakeLadder(kChargeRows, {{"electron", 1}, {"Coulomb", 1.602176487e-19}}),
    MakeLadder(kDimensionlessRows, {{"dimensionless", 1}}),
};

// A compile-time version of FindLadderPosition, used only by the static check.
constexpr int LadderPositionOf(const UnitLadder& ladder, const char* name) {
  for (size_t i = 0; i < ladder.count; ++i) {
    if (RowHasName(*ladder.rows[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// Every row of a ladder category must refer to a unit on its ladder.
constexpr bool LadderReferencesResolve() {
  for (const UnitCategory& category : kUnitTable) {
    if (category.ladder == kNoUnitLadder) continue;
    for (const UnitRow& row : category.rows) {
      if (LadderPositionOf(kUnitLadders[category.ladder], row.reference) < 0) return false;
    }
  }
  return true;
}
// With this check, FindLadderPosition never returns -1 for a reference within a ladder category.
static_assert(LadderReferencesResolve());

constexpr size_t CountRows() {
  size_t n = 0;
  for (const UnitCategory& category : kUnitTable) n += category.rows.size();
  return n;
}
// The counts are pinned, so adding or removing a row or prefix means updating these numbers.
static_assert(std::size(kUnitTable) == 16 && CountRows() == 99);
static_assert(std::size(kUnitPrefixes) == 20);

// The degree row is taken by position, and the assert below catches a reordering of the angle
// rows.
constexpr const UnitRow& kDegreeRow = kAngleRows[2];
static_assert(EqualNoCase(kDegreeRow.names[0], "degree"));

}  // namespace

std::span<const UnitCategory> GetUnitTable() { return kUnitTable; }

std::span<const UnitPrefix> GetUnitPrefixTable() { return kUnitPrefixes; }

const UnitLadder& GetUnitLadder(UnitLadderIndex ladder) { return kUnitLadders[ladder]; }

// Multiplies the ratios strictly after the upper position through the lower one, giving the number
// of "to" units in one "from" unit. For example, on the mass ladder from slug (0) to ozm (2) the
// result is 32.174*16, about 514.78; from ozm to slug it is the reciprocal; equal positions give
// 1.
double GetLadderFactor(const UnitLadder& ladder, int from, int to) {
  double product = 1.0;
  if (to > from) {
    for (int i = from + 1; i <= to; ++i) product *= ladder.ratios[i];
    return product;
  }
  for (int i = to + 1; i <= from; ++i) product *= ladder.ratios[i];
  return 1.0 / product;
}

// Returns -1 when no row on the ladder has that name.
int FindLadderPosition(const UnitLadder& ladder, const char* name) {
  for (size_t i = 0; i < ladder.count; ++i) {
    for (const char* rowName : ladder.rows[i]->names) {
      if (*rowName && CompareNoCase(rowName, name) == 0) return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// The plural flag is ignored, and prefixes are compared by factor. As a result, a prefix found
// once by its name ("kilo") and once by its symbol ("k") counts as one reading.
bool SameReading(const UnitReading& a, const UnitReading& b) {
  const double factorA = a.prefix ? a.prefix->factor : 1.0;
  const double factorB = b.prefix ? b.prefix->factor : 1.0;
  return a.match.row == b.match.row && factorA == factorB;
}

void AddReading(UnitReadings& readings, const UnitReading& reading) {
  for (size_t i = 0; i < readings.count; ++i) {
    if (SameReading(readings.items[i], reading)) return;
  }
  // Readings beyond the fixed capacity are dropped silently.
  if (readings.count < readings.items.size()) readings.items[readings.count++] = reading;
}

// Every row one of whose names is the text ignoring case, behind the given prefix.
void AddRowsNamed(UnitReadings& readings, const char* text, const UnitPrefix* prefix, bool plural) {
  for (const UnitCategory& category : kUnitTable) {
    for (const UnitRow& row : category.rows) {
      if (RowHasName(row, text)) AddReading(readings, {{&row, &category}, prefix, plural});
    }
  }
}

// The rows behind a prefix, and those the text names as a plural of another row: the s of
// "kgs" is no part of the "gs" of standard gravity to a reader who writes kilograms.
void AddPrefixedRows(UnitReadings& readings, const char* rest, const UnitPrefix* prefix) {
  // The rest must start with a letter, so a bare prefix such as "k" adds nothing.
  if (!IsAsciiLetter(static_cast<unsigned char>(rest[0]))) return;
  const size_t before = readings.count;
  AddRowsNamed(readings, rest, prefix, false);
  const size_t n = std::strlen(rest);
  // Tried only when the whole rest already matched a row; the extra readings exist to make that
  // match ambiguous. For example, with "kgs" the rest "gs" reads as kilo-gravity, and its stem "g"
  // adds kilo-gram, so ResolveUnitName sees two readings and gives up.
  if (n < 2 || (rest[n - 1] != 's' && rest[n - 1] != 'S')) return;
  const std::string stem(rest, n - 1);
  // found is fixed when the loop starts, so readings added by the loop are never themselves
  // stripped again.
  for (size_t i = before, found = readings.count; i < found; ++i) {
    UnitReadings stems;
    AddRowsNamed(stems, stem.c_str(), prefix, true);
    for (size_t k = 0; k < stems.count; ++k) {
      if (stems.items[k].match.row != readings.items[i].match.row) AddReading(readings, stems.items[k]);
    }
  }
}

std::string LowerCase(const char* text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

// An exact, case-sensitive alias wins at once, before any prefix is tried. For example, "min" is a
// minute and is never read as milli plus "In".
UnitReadings FindUnitReadings(const char* name) {
  UnitReadings readings;
  if (!name || !*name) return readings;
  for (const UnitCategory& category : kUnitTable) {
    for (const UnitRow& row : category.rows) {
      for (const char* rowName : row.names) {
        if (*rowName && std::strcmp(rowName, name) == 0) {
          AddReading(readings, {{&row, &category}, nullptr, false});
          return readings;
        }
      }
    }
  }
  // Next comes a case-blind match with no prefix. After that, each prefix is tried both by its
  // name, ignoring case, and by its symbol, with case, so "km" reads as kilo plus meter, while
  // "Km" finds nothing through the symbols.
  AddPrefixedRows(readings, name, nullptr);
  for (const UnitPrefix& prefix : kUnitPrefixes) {
    const size_t n = std::strlen(prefix.name);
    if (CompareNoCaseN(name, prefix.name, n) == 0) AddPrefixedRows(readings, name + n, &prefix);
    const size_t k = std::strlen(prefix.symbol);
    if (std::strncmp(name, prefix.symbol, k) == 0) AddPrefixedRows(readings, name + k, &prefix);
  }
  return readings;
}

// Resolves only when exactly one distinct reading exists; on zero or several readings it returns
// an empty match with the factor left at 1.
UnitRowMatch ResolveUnitName(const char* name, double* prefixFactor, bool* ambiguous) {
  *prefixFactor = 1.0;
  const UnitReadings readings = FindUnitReadings(name);
  if (ambiguous) *ambiguous = readings.count > 1;
  if (readings.count != 1) return {};
  const UnitReading& reading = readings.items[0];
  if (reading.prefix) *prefixFactor = reading.prefix->factor;
  return reading.match;
}

// Builds the prefix name, the row's first alias and the lowercased category. For example, kilo on
// the gram row gives "kilogram (mass)".
std::string DescribeUnitReading(const UnitReading& reading) {
  std::string text = reading.prefix ? reading.prefix->name : "";
  text += reading.match.row->names[0];
  text += " (";
  text += LowerCase(reading.match.category->name);
  text += ')';
  return text;
}

UnitRowMatch FindLadderUnit(const char* name, double* prefixFactor) {
  const UnitRowMatch match = ResolveUnitName(name, prefixFactor);
  // An unknown, ambiguous or non-ladder name all yield an empty match with the factor reset to 1.
  if (!match.row || match.category->ladder == kNoUnitLadder) {
    *prefixFactor = 1.0;
    return {};
  }
  return match;
}

// Swaps the case of the first letter when the swapped letter is a one-letter prefix symbol and the
// new name then resolves. For example, "Km" gives "km". Two-letter symbols such as "da" are never
// tried.
std::string PrefixCaseCorrection(const char* name) {
  if (!name || !IsAsciiLetter(static_cast<unsigned char>(name[0]))) return {};
  const char c = name[0];
  const char swapped = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c - 'A' + 'a');
  for (const UnitPrefix& prefix : kUnitPrefixes) {
    if (prefix.symbol[0] != swapped || prefix.symbol[1] != '\0') continue;
    std::string corrected = name;
    corrected[0] = swapped;
    double factor = 1.0;
    if (ResolveUnitName(corrected.c_str(), &factor).row) return corrected;
  }
  return {};
}

// Only a name with no reading at all is split. Cut points are tried from the left, and the first
// cut whose two halves each resolve is returned. For example, "Nm" has no reading, because the
// symbol "n" is lowercase, and the cut after "N" gives "N*m".
std::string UnitProductCorrection(const char* name) {
  if (!name) return {};
  const std::string text(name);
  double factor = 1.0;
  if (FindUnitReadings(name).count > 0) return {};
  for (size_t cut = 1; cut < text.size(); ++cut) {
    const std::string first = text.substr(0, cut);
    const std::string second = text.substr(cut);
    if (ResolveUnitName(first.c_str(), &factor).row && ResolveUnitName(second.c_str(), &factor).row) {
      return first + "*" + second;
    }
  }
  return {};
}

const UnitRow& GetDegreeUnitRow() { return kDegreeRow; }

// Matches any degree alias ignoring case; a null text is false.
bool IsDegreeUnitName(const char* text) { return text && RowHasName(kDegreeRow, text); }
