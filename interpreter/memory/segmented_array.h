#pragma once
// Growable arrays kept in fixed-size blocks. Blocks never move, so element addresses stay
// valid while the array lives; only the table of block pointers is reallocated.
#include <bit>
#include <cstdint>

enum class SegmentedArrayMode : uint8_t {
  kHeap = 0,            // every block from the heap
  kTemporary = 1,       // every block from the TemporaryByteArena
  kFirstBlockHeap = 2,  // the first block from the heap, later ones from the temporary arena
};

struct SegmentedArray {
  void** blocks = nullptr;     // one entry per block; entries beyond blockCount are null
  uint64_t tableCapacity = 0;  // slots in the table of block pointers
  uint64_t blockCount = 0;
  uint64_t count = 0;          // elements (bytes) handed out; the arena mark of the node arena
  uint64_t perBlock = 0;
  uint64_t elementSize = 0;
  SegmentedArrayMode mode = SegmentedArrayMode::kHeap;
  // Every element is written whole before it is read (and space handed out again after a
  // reset holds old contents anyway): new blocks need not be cleared.
  bool writtenBeforeRead = false;
};

// Heap allocation for the whole interpreter. Zero bytes give null. A failed request ends
// the session (out-of-memory report), and so does a request above the session's memory
// ceiling (memory_ceiling.h); callers never see null for a non-zero request. Every block is
// counted against the ceiling while it is held, so blocks from AllocateMemory go back
// through FreeMemory (or ReallocateMemory) only.
void* AllocateMemory(uint64_t bytes, bool counted);
void* ReallocateMemory(void* old, uint64_t oldBytes, uint64_t newBytes);
void FreeMemory(void* block);

// Appends one element: every expression node comes through here, so the common case (the
// block in use has room, blocks of a power-of-two size) is inline.
void* AppendSegmentedArrayElementGrowing(SegmentedArray& array);
inline void* AppendSegmentedArrayElement(SegmentedArray& array) {
  const uint64_t index = array.count;
  const uint64_t n = array.perBlock;
  if (n != 0 && (n & (n - 1)) == 0) {
    const uint64_t block = index >> std::countr_zero(n);
    if (block < array.blockCount) {
      ++array.count;
      return static_cast<char*>(array.blocks[block]) + (index & (n - 1)) * array.elementSize;
    }
  }
  return AppendSegmentedArrayElementGrowing(array);
}
// The unused elements of the block that holds the next element, as one run of room >= 1
// elements (the block is added when the array has none yet). Nothing is handed out: the
// caller fills a prefix of the run in order and then adds its length to count, which gives
// the same elements in the same order as that many single appends, without a block check
// for each.
struct SegmentedArrayRun {
  char* first;
  uint64_t room;
};
SegmentedArrayRun FreeRunOfSegmentedArrayGrowing(SegmentedArray& array);
inline SegmentedArrayRun FreeRunOfSegmentedArray(SegmentedArray& array) {
  const uint64_t index = array.count;
  const uint64_t n = array.perBlock;
  if (n != 0 && (n & (n - 1)) == 0) {
    const uint64_t block = index >> std::countr_zero(n);
    if (block < array.blockCount) {
      const uint64_t offset = index & (n - 1);
      return {static_cast<char*>(array.blocks[block]) + offset * array.elementSize, n - offset};
    }
  }
  return FreeRunOfSegmentedArrayGrowing(array);
}
void* SegmentedArrayElementAt(const SegmentedArray& array, uint64_t index);
void* SegmentedArrayElementAtGrowing(SegmentedArray& array, uint64_t index);
// The new block is cleared unless clear is false (the caller writes it before reading it).
void* AddSegmentedArrayBlock(SegmentedArray& array, uint64_t bytes, bool fromHeap, bool counted, bool clear = true);
void* AllocateFromByteArena(SegmentedArray& arena, uint64_t bytes);
void ResetSegmentedArray(SegmentedArray& array);
void DestroySegmentedArray(SegmentedArray& array);

template <class T>
T* AppendElement(SegmentedArray& array) {
  return static_cast<T*>(AppendSegmentedArrayElement(array));
}
template <class T>
T* ElementAt(const SegmentedArray& array, uint64_t index) {
  return static_cast<T*>(SegmentedArrayElementAt(array, index));
}
