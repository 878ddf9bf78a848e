#pragma once
// Reading units texts such as "kg*m/sec^2" or "(m/s)^2": the factor that converts one of the
// text's unit into a unit system, and the exponents of its five base dimensions.
#include <string_view>

#include "interpreter/units/unit_dimensions.h"

struct UnitSystem;

// Operands (unit names, unit words such as GetMassUnit, parenthesised groups), each with an
// optional "^" exponent, joined by '*' or '/'; no blanks. Returns 0 when the text cannot be
// read: an unknown name, any other character between or after operands ("N.m", "kg-m",
// "m s"), a missing or zero exponent, an unclosed parenthesis, nesting too deep, or a result
// outside the range of a double (a dimension exponent beyond 308 counts as such, since any
// decimal prefix or other unit system would overflow it). On failure the exponents are 0 and
// the marks untouched; on success each dimension whose units needed a conversion (a factor
// other than 1) is marked. After an unknown name the system's last unrecognised unit holds
// it; after any other failure that record is empty.
double ParseUnitExpression(UnitSystem& system, std::string_view text, UnitExponents& exponents,
                           UnitConversionMarks* marks = nullptr);
// The factor and exponents of one unit name, with or without an SI prefix; 0 when unknown
// or when the system is not set.
double GetUnitFactor(UnitSystem& system, const char* unitName, UnitExponents& exponents,
                     UnitConversionMarks* marks = nullptr);
// Factor of a over factor of b when both can be read and their dimensions agree within 1e-7;
// else 0. The number of units b in one unit a.
double GetConversionFactor(UnitSystem& system, std::string_view a, std::string_view b);
// Both texts can be read in the active system and have the same dimensions.
bool SameDimensions(std::string_view a, std::string_view b, double tolerance = 1e-7);
// One exponent of a text read in the active system (0 when it cannot be read); otherPresent
// tells whether any other dimension is non-zero.
double GetDimensionExponent(std::string_view text, UnitDimension dimension, bool* otherPresent);
// Time exponent 1 and no other dimension.
bool IsPureTimeUnit(std::string_view text);
