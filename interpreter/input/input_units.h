#pragma once
// Units texts of Input values and quantities: their conversion factors into the active unit
// system, the report of a text that cannot be read, and the units a quantity carries.
#include <string>
#include <string_view>

#include "interpreter/symbols/symbol.h"

class SyntaxWriter;

// The factor that converts one of the text's unit into the active unit system; 0 for a null
// or empty text and, after the unit report, for a text that cannot be read. The dimensions
// that needed a conversion are marked in the code writer (given, or else the current one when
// it is not the console display): its input marks with direction set, else its output marks.
// While UNITS assignments are in force notice 457 is given once per session.
double ParseUnitsTextFactor(std::string_view text, SyntaxWriter* writer, bool direction);

struct UnitsConversion {
  double factor = 0.0;      // 0: no conversion (no text, or UNITS labels that do not convert)
  bool unreadable = false;  // a text was given but cannot be read (already reported)
};
// The conversion of a units text into the active system (direction set) or out of it (clear):
// outside the UNITS style the factor or its reciprocal; under UNITS assignments only the
// degree units convert (to or from radians).
UnitsConversion ConvertUnitsText(std::string_view text, bool direction);
// ConvertUnitsText's factor alone (0 for none and for an unreadable text).
double GetUnitsTextConversionFactor(std::string_view text, bool direction);

// Message 455 with the unit name that could not be placed, a hint for a few common
// mistakes, 455 with the whole text when that differs, then 461.
void ReportUnrecognizedUnit(std::string_view text);

// The units of a quantity, given by Symbol or else by name: while a code writer is set up,
// the units typed after it as a program argument or loop variable; else its UNITS text;
// with fallback, outside the UNITS style, the time unit of the active system for the
// independent variable, tInitial, tFinal and tStep while none of the four carries anything
// but a time unit. Null for none. The text is a session copy, a unit-system field or the
// Code command's own.
const char* GetQuantityUnitsText(const Symbol* symbol, const char* name, bool fallback);
// The same with fallback, else the default.
const char* GetQuantityUnitsOrDefault(const char* name, const char* defaultText);

// The factor of the quantity's own units (0 when it has none); false when its units text
// cannot be read, so its values cannot be converted.
bool GetQuantityUnitsFactor(const Symbol& quantity, double* factor);
// The factor of a units text (0 when it does not convert); false after the unit report when
// the text cannot be read.
bool GetUnitsTextFactor(std::string_view unitsText, double* factor);

// Message 272: the Input value of name needs a units conversion before it can be used as a
// plain number; shows the value, the factor and the converted value.
void ReportInputConversion(const char* name, const char* units, double value, double factor);

// The note on an Input value that a unit conversion changed, as one line with its end:
// "Note: x = 0.5 kg  was converted from  x = 500 g." (the unit name left out when the
// system has none for those dimensions).
std::string FormatUnitConversionNote(const char* name, const char* newValue, const char* unitName,
                                     const char* oldValue, const char* oldUnits);
// "       %  or  x = 500 g." for showing a value in other units.
std::string FormatAlternativeValueText(const char* name, const char* value, const char* units);
// The note written as a response comment of the display writer.
void NoteUnitConversion(const char* name, double newValue, const char* oldValue, const char* oldUnits);

// Before code generation: message 829 when relError has no Input value, absError has a
// numeric one, and relError's default is more than 100 times absError.
void WarnAbsErrorTooSmall();
