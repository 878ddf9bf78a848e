#pragma once
// The built-in table of named units, the ladders that relate the units of one base
// dimension, and the SI prefixes. All of it is constant data fixed at compile time.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

// One named unit: one of it equals factor times the reference units text.
struct UnitRow {
  std::array<const char*, 5> names{"", "", "", "", ""};  // name, plural, abbreviations
  const char* reference = "";
  double factor = 1.0;

  constexpr UnitRow() = default;
  constexpr UnitRow(std::initializer_list<const char*> rowNames, const char* referenceText, double rowFactor)
      : reference(referenceText), factor(rowFactor) {
    size_t i = 0;
    for (const char* name : rowNames) names[i++] = name;
  }
};

// The ladders, one per base dimension and one for dimensionless units. The first five
// share their index with UnitDimension.
enum UnitLadderIndex : int {
  kNoUnitLadder = -1,
  kMassLadder = 0,
  kLengthLadder = 1,
  kTimeLadder = 2,
  kAngleLadder = 3,
  kChargeLadder = 4,
  kDimensionlessLadder = 5,
};
inline constexpr size_t kUnitLadderCount = 6;
inline constexpr size_t kMaxLadderRows = 9;

struct UnitCategory {
  const char* name;
  std::span<const UnitRow> rows;
  UnitLadderIndex ladder;  // the ladder its rows refer to, or kNoUnitLadder
};

struct UnitPrefix {
  const char* name;
  const char* symbol;  // as SI writes it, u for micro
  double factor;
};

// Rows of one dimension from the largest unit to the smallest; ratios[i] (i > 0) is how many
// of rows[i] make one of rows[i - 1].
struct UnitLadder {
  std::array<const UnitRow*, kMaxLadderRows> rows{};
  std::array<double, kMaxLadderRows> ratios{};
  size_t count = 0;
};

// The 16 categories in table order.
std::span<const UnitCategory> GetUnitTable();
// The 20 SI prefixes from yocto to yotta.
std::span<const UnitPrefix> GetUnitPrefixTable();
const UnitLadder& GetUnitLadder(UnitLadderIndex ladder);
// The number of units at position to in one unit at position from.
double GetLadderFactor(const UnitLadder& ladder, int from, int to);
// Position of the ladder row that has this name (ignoring case), or -1.
int FindLadderPosition(const UnitLadder& ladder, const char* name);

struct UnitRowMatch {
  const UnitRow* row = nullptr;
  const UnitCategory* category = nullptr;
};

// One way to read a unit name: a row, with the SI prefix in front of it or none. A plural
// reading is the row whose name is the text without a final s ("kgs" as kg with an s).
struct UnitReading {
  UnitRowMatch match;
  const UnitPrefix* prefix = nullptr;
  bool plural = false;
};
inline constexpr size_t kMaxUnitReadings = 8;
struct UnitReadings {
  std::array<UnitReading, kMaxUnitReadings> items{};
  size_t count = 0;
};

// Every way to read one unit name. A row name written exactly as the table writes it is the
// one reading ("min" is minutes, "gs" standard gravity). Otherwise every row whose name is
// the text ignoring case, every prefix (its name ignoring case, its symbol with the case SI
// gives it) followed by a row name, and, where a prefixed row name ends in s and without it
// names another row, that row as a plural: "microN" reads as micron and as micro-Newton,
// "kgs" as kilo-gravity and as kilograms, "Min" as minutes and as mega-inches.
UnitReadings FindUnitReadings(const char* name);
// The row a unit name stands for when it reads exactly one way (prefixFactor 1 without a
// prefix); none when it reads no way or more than one (ambiguous then says which).
UnitRowMatch ResolveUnitName(const char* name, double* prefixFactor, bool* ambiguous = nullptr);
// A reading spelled out so that it reads only that way, with its kind of quantity:
// "microNewton (force)", "kilogram (mass)", "micron (length)".
std::string DescribeUnitReading(const UnitReading& reading);

// A row of a ladder category that a unit name stands for (ResolveUnitName): the way both unit
// texts and unit-system names resolve.
UnitRowMatch FindLadderUnit(const char* name, double* prefixFactor);

// A name whose first letter is a prefix symbol in the other case followed by a unit name
// ("Kg", "KN"), spelled with the symbol's own case ("kg"); empty for any other name.
std::string PrefixCaseCorrection(const char* name);
// A name that reads no way but is two unit names written together ("Nm", "kNm", "Pas"):
// their product ("N*m"); empty for any other name.
std::string UnitProductCorrection(const char* name);

// The degree row of the angle category, and whether a text is exactly one of its names.
const UnitRow& GetDegreeUnitRow();
bool IsDegreeUnitName(const char* text);
