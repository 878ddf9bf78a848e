#pragma once
// The units a column of a numerical output file is written in, shared by the in-program run
// and every generated program so that a column's numbers are always in the units its
// heading names: the units typed after the quantity in its request, else the quantity's own
// (given with its Input value or declared), into which its value in the unit system is
// converted back.
#include <string>

struct Symbol;

struct OutputColumnUnits {
  std::string units;   // for the heading; empty: the quantity has none ("UNITS")
  double scale = 1.0;  // a value in the unit system times scale is the column's number
};

// typed: the units after the item in the request (may be empty); quantity: the item's
// Symbol when it names one (null for an expression or a matrix element).
OutputColumnUnits GetOutputColumnUnits(const std::string& typed, const Symbol* quantity);

// Units typed after a quantity in an output request must measure what the quantity's own
// units measure (deg for an angle, not for a length in cm): false after message 940. A
// quantity without units of its own, or units that cannot be read, are not compared.
bool CheckOutputUnitsDimensions(const std::string& typed, const Symbol* quantity);
// The same for every item of every Output, OutputPlot and OutputEncode request (their
// quantities may have been given units after the request was made).
bool CheckOutputRequestUnits();

// The factor that turns the independent variable's value into the units of its column, for
// the error line of a failed integration: the units of the first column that is the
// independent variable itself (its own units in a default file), else its own units.
double GetErrorLineTimeScale(bool defaultFile);
