#pragma once
// The operating system's random source (not a clock-seeded sequence: sessions started in
// the same second must draw different numbers).
#include <cstdint>

uint32_t DrawSystemRandom();
