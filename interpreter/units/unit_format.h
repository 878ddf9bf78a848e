#pragma once
// Writing dimension vectors as units texts, and the unit names a system gives them.
#include <string>
#include <string_view>

#include "interpreter/units/unit_dimensions.h"

struct UnitSystem;

// The dimensions with a non-zero exponent, in order, as a units text: kg*meter/second^2,
// kg/(meter*second^2), 1/second. Names are the system's units ("radian" and "Coulomb" for
// angle and charge), or without a system the words mass, length, time, angle, charge.
std::string FormatUnits(const UnitExponents& exponents, const UnitSystem* system);
// Reads the text in the active system and writes its dimensions in the system's names.
// Returns the factor, 0 (and an empty text) when the text cannot be read.
double FormatUnitsInSystem(std::string_view text, UnitExponents& exponents, std::string& formatted);
// The system's name for the text's units when every exponent is 0, 1 or -1; else empty.
std::string GetSystemUnitName(std::string_view text, UnitExponents* exponents = nullptr);
// The system's unit names of the dimensions present, separated by ", "; no exponents.
std::string FormatUnitsWithExponents(const UnitSystem& system, const UnitExponents& exponents);
// The text with GetMassUnit, GetLengthUnit, GetTimeUnit and GetAngleUnit (a following "()"
// dropped) replaced by the system's unit names and "radian".
std::string ReplaceGetUnitWords(const UnitSystem& system, const char* text);
// "Joules" when that unit converts by 1 into the system, else "ft*lbf" when it does, else null.
const char* GetEnergyUnitName(UnitSystem& system);
