#pragma once
// The memory this process holds, for reports of memory use.
#include <cstdint>

// The bytes of memory the process holds now (its resident size); 0 when not known.
uint64_t ProcessResidentBytes();
