#pragma once
// Stand-in until the unit table lands: the units factor of a quantity.
#include "interpreter/symbols/symbol.h"

// The factor that converts the quantity's own units into the unit system; false when
// scaling is not allowed for it. The stand-in knows no units: every factor is 1.
bool GetQuantityUnitsFactor(const Symbol& quantity, double* factor);
