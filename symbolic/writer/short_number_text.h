#pragma once
// The "%.*G" text of the numbers expressions hold most (whole numbers, halves, quarters),
// made without the general formatter.
#include <cstddef>

// Writes into out (at least 32 bytes) what snprintf's "%.*G" with the precision (1 to 17)
// writes for x, and returns true, when x is a whole number or a multiple of 1/16 below
// 1e14 in size whose exact decimal digits the precision holds (no rounding, no exponent);
// otherwise returns false and leaves out alone.
bool FormatShortNumberG(double x, int precision, char* out);
