#pragma once
// Stand-in for the SetUnitSystem command of the session commands until they land.
#include <cstdint>

// SetUnitSystem mass, length, time: refused while UNITS assignments are in force (457); an
// unknown unit is reported (455, 461) followed by message 180 (text, keyword); without three
// arguments message 187. Result 1 done, 0 refused.
uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments);
