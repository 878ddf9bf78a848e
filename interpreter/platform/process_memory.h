#pragma once
// The memory this process holds and the memory the machine gives it, for reports of memory
// use and for the session's memory ceiling.
#include <cstdint>

// The bytes of memory the process holds now (its resident size); 0 when not known.
uint64_t ProcessResidentBytes();
// The physical memory of the machine in bytes; 0 when not known.
uint64_t PhysicalMemoryBytes();
// The memory limit of the control group the process runs in (the smallest limit of its
// group and the groups above it), in bytes; 0 when there is none or it is not known.
uint64_t ControlGroupMemoryLimit();
// The bytes a block from the C heap (malloc) takes, as the allocator counts them; 0 for null.
uint64_t HeapBlockBytes(void* block);
