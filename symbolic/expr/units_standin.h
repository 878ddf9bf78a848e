#pragma once
// Stand-in until the unit table lands: the units factor of a quantity.
#include <string_view>

#include "interpreter/symbols/symbol.h"

// The factor that converts the quantity's own units into the unit system; false when
// scaling is not allowed for it. The stand-in knows no units: every factor is 1.
bool GetQuantityUnitsFactor(const Symbol& quantity, double* factor);
// The factor that converts a units text into the unit system; false after a message. The
// stand-in knows no units: it accepts only an empty text (factor 1).
bool GetUnitsTextFactor(std::string_view unitsText, double* factor);
