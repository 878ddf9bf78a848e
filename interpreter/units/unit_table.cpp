#include "interpreter/units/unit_table.h"

#include <cstring>
#include <string>

#include "interpreter/text/text_utils.h"

namespace {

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

constexpr char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (ToUpperAscii(*a) != ToUpperAscii(*b)) return false;
    if (*a == '\0') return true;
  }
}

constexpr bool RowHasName(const UnitRow& row, const char* name) {
  for (const char* rowName : row.names) {
    if (*rowName && EqualNoCase(rowName, name)) return true;
  }
  return false;
}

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
    if (!found) throw "ladder names a unit that its category lacks";
    ladder.rows[ladder.count] = found;
    ladder.ratios[ladder.count] = ladder.count == 0 ? 1.0 : step.ratio;
    ++ladder.count;
  }
  return ladder;
}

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
static_assert(LadderReferencesResolve());

constexpr size_t CountRows() {
  size_t n = 0;
  for (const UnitCategory& category : kUnitTable) n += category.rows.size();
  return n;
}
static_assert(std::size(kUnitTable) == 16 && CountRows() == 99);
static_assert(std::size(kUnitPrefixes) == 20);

constexpr const UnitRow& kDegreeRow = kAngleRows[2];
static_assert(EqualNoCase(kDegreeRow.names[0], "degree"));

}  // namespace

std::span<const UnitCategory> GetUnitTable() { return kUnitTable; }

std::span<const UnitPrefix> GetUnitPrefixTable() { return kUnitPrefixes; }

const UnitLadder& GetUnitLadder(UnitLadderIndex ladder) { return kUnitLadders[ladder]; }

double GetLadderFactor(const UnitLadder& ladder, int from, int to) {
  double product = 1.0;
  if (to > from) {
    for (int i = from + 1; i <= to; ++i) product *= ladder.ratios[i];
    return product;
  }
  for (int i = to + 1; i <= from; ++i) product *= ladder.ratios[i];
  return 1.0 / product;
}

int FindLadderPosition(const UnitLadder& ladder, const char* name) {
  for (size_t i = 0; i < ladder.count; ++i) {
    for (const char* rowName : ladder.rows[i]->names) {
      if (*rowName && CompareNoCase(rowName, name) == 0) return static_cast<int>(i);
    }
  }
  return -1;
}

UnitRowMatch FindUnitRow(const char* name, bool ladderRowsOnly) {
  if (!name || !*name) return {};
  for (const UnitCategory& category : kUnitTable) {
    if (ladderRowsOnly && category.ladder == kNoUnitLadder) continue;
    for (const UnitRow& row : category.rows) {
      for (const char* rowName : row.names) {
        if (*rowName && CompareNoCase(rowName, name) == 0) return {&row, &category};
      }
    }
  }
  return {};
}

const char* SplitUnitPrefix(const char* text, double* factor) {
  *factor = 1.0;
  if (!text) return nullptr;
  // Every name is tried before any symbol, so "milli" is never read as "m" + "illi". Names
  // ignore case; symbols keep it, and the longer symbol goes first ("da" before "d").
  const UnitPrefix* found = nullptr;
  size_t foundLength = 0;
  for (const UnitPrefix& prefix : kUnitPrefixes) {
    const size_t n = std::strlen(prefix.name);
    if (CompareNoCaseN(text, prefix.name, n) == 0 && IsAsciiLetter(static_cast<unsigned char>(text[n]))) {
      *factor = prefix.factor;
      return text + n;
    }
  }
  for (const UnitPrefix& prefix : kUnitPrefixes) {
    const size_t n = std::strlen(prefix.symbol);
    if (n <= foundLength || std::strncmp(text, prefix.symbol, n) != 0) continue;
    if (!IsAsciiLetter(static_cast<unsigned char>(text[n]))) continue;
    found = &prefix;
    foundLength = n;
  }
  if (!found) return nullptr;
  *factor = found->factor;
  return text + foundLength;
}

std::string PrefixCaseCorrection(const char* name) {
  if (!name || !IsAsciiLetter(static_cast<unsigned char>(name[0]))) return {};
  const char c = name[0];
  const char swapped = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c - 'A' + 'a');
  for (const UnitPrefix& prefix : kUnitPrefixes) {
    if (prefix.symbol[0] != swapped || prefix.symbol[1] != '\0') continue;
    if (!FindUnitRow(name + 1, false).row) continue;
    std::string corrected = name;
    corrected[0] = swapped;
    return corrected;
  }
  return {};
}

UnitRowMatch FindLadderUnit(const char* name, double* prefixFactor) {
  *prefixFactor = 1.0;
  const UnitRowMatch direct = FindUnitRow(name, true);
  if (direct.row) return direct;
  double factor = 1.0;
  const char* rest = SplitUnitPrefix(name, &factor);
  if (!rest) return {};
  const UnitRowMatch prefixed = FindUnitRow(rest, true);
  if (prefixed.row) *prefixFactor = factor;
  return prefixed;
}

const UnitRow& GetDegreeUnitRow() { return kDegreeRow; }

bool IsDegreeUnitName(const char* text) { return text && RowHasName(kDegreeRow, text); }
