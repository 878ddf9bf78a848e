#pragma once
// The SetUnitSystem command: the mass, length and time units that Input values are converted
// from and results converted into.
#include <cstdint>

// SetUnitSystem mass, length, time. Without an argument the help on units (254); another
// count than three: message 187; refused while UNITS assignments are in force (457); an
// unknown unit is reported (455, 461) followed by message 180 (text, keyword). 1 when set.
// The terminator is the closing parenthesis of the parenthesised form, or null.
uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments, char* terminator);
