#pragma once
// What a generated program needs to read the Units column of its input file: the table of
// unit names it converts between, and the units argument of each row it reads.
#include <array>
#include <string>
#include <vector>

// One spelling of a unit of the table: the row it belongs to, its factor into kg, meter,
// second, radian and Coulomb, and the exponents of those five dimensions.
struct ProgramUnitName {
  std::string name;
  int row = 0;
  double factor = 1.0;
  std::array<double, 5> exponents{};
};
// Every name, plural and abbreviation of the table that reads in the SI system.
const std::vector<ProgramUnitName>& GetProgramUnitNames();

// The units text of an input-file row as the reader takes it: the text written in the
// column when a program can read another unit there and convert it; "=" and the text
// when it must stay as written (a text cut to its column, or one the table cannot read).
std::string InputRowUnitsArgument(const std::string& writtenUnits, const std::string& fullUnits);
