#pragma once
// The session's memory ceiling. Allocation does not fail on Linux until the machine itself
// runs out, long after other programs have been starved and the kernel has ended one of
// them; so the heap blocks the interpreter takes (the blocks of every pool, arena and
// segmented array, the big blocks of a command, stored values) are counted, and a request
// that would take the count above the ceiling ends the session as a failed allocation does.
// The check is made once per block, never per element.
#include <cstdint>
#include <string_view>

inline constexpr char kMemoryLimitVariable[] = "KINETRA_MEMORY_LIMIT";
inline constexpr uint64_t kNoMemoryCeiling = UINT64_MAX;

struct MemoryCeiling {
  uint64_t held = 0;                   // heap bytes taken through the allocation routine, not yet freed
  uint64_t limit = kNoMemoryCeiling;   // the most they may be
  bool reached = false;                // a request was refused for the ceiling
};

MemoryCeiling& GetMemoryCeiling();

// Whether a request of `bytes` more may be taken. Inline: the allocation routine asks it for
// every block.
inline bool MemoryCeilingAllows(uint64_t bytes) {
  const MemoryCeiling& c = GetMemoryCeiling();
  return bytes <= c.limit && c.held <= c.limit - bytes;
}

// Counts a block taken from or given back to the heap.
void CountHeapBlockTaken(void* block);
void CountHeapBlockFreed(void* block);

// A size as the environment variable gives it: a whole number of bytes, optionally followed
// by K, M, G or T (any case; multiples of 1024). False for anything else or for zero.
bool ParseMemorySize(std::string_view text, uint64_t* bytes);
// The ceiling a session takes without the variable: half of the physical memory or of the
// control-group limit, whichever is smaller; no ceiling when neither is known.
uint64_t DefaultMemoryCeiling();
// At start-up: the ceiling from the environment variable, or the default one (an unreadable
// value is noted with message 668 and the default is taken).
void ApplySessionMemoryCeiling();

// Sets the ceiling for the duration of a scope (tests) and restores it on every path.
class ScopedMemoryCeiling {
 public:
  explicit ScopedMemoryCeiling(uint64_t limit) : saved_(GetMemoryCeiling().limit) { GetMemoryCeiling().limit = limit; }
  ~ScopedMemoryCeiling() { GetMemoryCeiling().limit = saved_; }
  ScopedMemoryCeiling(const ScopedMemoryCeiling&) = delete;
  ScopedMemoryCeiling& operator=(const ScopedMemoryCeiling&) = delete;

 private:
  uint64_t saved_;
};
