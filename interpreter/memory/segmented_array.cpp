#include "interpreter/memory/segmented_array.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "interpreter/memory/memory_pools.h"

namespace {

constexpr uint64_t kTableGrowth = 256;

// The block holding an element; block sizes are mostly powers of two, where a shift does.
uint64_t BlockOf(const SegmentedArray& array, uint64_t index) {
  const uint64_t n = array.perBlock;
  return (n & (n - 1)) == 0 ? index >> std::countr_zero(n) : index / n;
}
constexpr uint64_t kBigRequest = 256;

void GrowTable(SegmentedArray& array, uint64_t blockNumber) {
  if (blockNumber < array.tableCapacity) return;
  const uint64_t newCapacity = blockNumber + kTableGrowth;
  auto** table = static_cast<void**>(ReallocateMemory(
      array.blocks, array.tableCapacity * sizeof(void*), newCapacity * sizeof(void*)));
  for (uint64_t i = array.tableCapacity; i < newCapacity; ++i) table[i] = nullptr;
  array.blocks = table;
  array.tableCapacity = newCapacity;
}

// Adds blocks until the block of the given number exists.
void GrowToBlock(SegmentedArray& array, uint64_t blockNumber) {
  GrowTable(array, blockNumber);
  while (array.blockCount <= blockNumber) {
    const bool fromHeap = array.mode == SegmentedArrayMode::kHeap ||
                          (array.mode == SegmentedArrayMode::kFirstBlockHeap && array.blockCount == 0);
    AddSegmentedArrayBlock(array, array.perBlock * array.elementSize, fromHeap, fromHeap, !array.writtenBeforeRead);
  }
}

}  // namespace

void* AddSegmentedArrayBlock(SegmentedArray& array, uint64_t bytes, bool fromHeap, bool counted, bool clear) {
  MemoryPools& pools = GetMemoryPools();
  // A temporary request too large for any block of the temporary arena is a block of the
  // big-block list of its own.
  const bool bigTemporary = !fromHeap && bytes > kBigRequest && bytes >= pools.temporaryByteArena.perBlock;
  void* block = nullptr;
  if (fromHeap) {
    block = AllocateMemory(bytes, counted);
  } else if (bigTemporary && !clear) {
    block = AddSegmentedArrayBlock(pools.bigBlockList, bytes, true, false, false);
  } else {
    block = AllocateTemporaryBytes(bytes);
  }
  // A big temporary block was cleared when it was added to the big-block list (if it was to
  // be); clearing it twice costs a pass over every large block a command takes.
  if (block && clear && !bigTemporary) std::memset(block, 0, bytes);
  GrowTable(array, array.blockCount);
  array.blocks[array.blockCount++] = block;
  return block;
}

void* SegmentedArrayElementAt(const SegmentedArray& array, uint64_t index) {
  if (array.perBlock == 0) return nullptr;
  const uint64_t block = BlockOf(array, index);
  if (block >= array.blockCount || array.blocks[block] == nullptr) return nullptr;
  return static_cast<char*>(array.blocks[block]) + (index - block * array.perBlock) * array.elementSize;
}

void* SegmentedArrayElementAtGrowing(SegmentedArray& array, uint64_t index) {
  GrowToBlock(array, BlockOf(array, index));
  return SegmentedArrayElementAt(array, index);
}

void* AppendSegmentedArrayElementGrowing(SegmentedArray& array) {
  const uint64_t index = array.count;
  const uint64_t block = BlockOf(array, index);
  if (block >= array.blockCount) GrowToBlock(array, block);
  ++array.count;
  return static_cast<char*>(array.blocks[block]) + (index - block * array.perBlock) * array.elementSize;
}

SegmentedArrayRun FreeRunOfSegmentedArrayGrowing(SegmentedArray& array) {
  const uint64_t index = array.count;
  const uint64_t block = BlockOf(array, index);
  if (block >= array.blockCount) GrowToBlock(array, block);
  const uint64_t offset = index - block * array.perBlock;
  return {static_cast<char*>(array.blocks[block]) + offset * array.elementSize, array.perBlock - offset};
}

void* AllocateFromByteArena(SegmentedArray& arena, uint64_t bytes) {
  if (bytes == 0) return nullptr;
  const uint64_t n = (bytes + 7) & ~uint64_t{7};
  const uint64_t r = arena.count % arena.perBlock;
  if (r + n < arena.perBlock) {
    GrowToBlock(arena, arena.count / arena.perBlock);
    void* at = static_cast<char*>(arena.blocks[arena.count / arena.perBlock]) + r;
    arena.count += n;
    return at;
  }
  MemoryPools& pools = GetMemoryPools();
  if (n > kBigRequest) {
    if (&arena == &pools.temporaryByteArena) {
      return AddSegmentedArrayBlock(pools.bigBlockList, n, true, false);
    }
    return AllocatePersistentBigBlock(n);
  }
  // Abandon the rest of the current block and start the next one.
  arena.count = arena.blockCount * arena.perBlock;
  GrowToBlock(arena, arena.count / arena.perBlock);
  void* at = arena.blocks[arena.count / arena.perBlock];
  arena.count += n;
  return at;
}

void ResetSegmentedArray(SegmentedArray& array) {
  while (array.blockCount > 1) {
    --array.blockCount;
    // Later blocks of a heap array are its own; those of the other modes came from the
    // temporary arena and are freed with the big-block list.
    if (array.mode == SegmentedArrayMode::kHeap) FreeMemory(array.blocks[array.blockCount]);
    array.blocks[array.blockCount] = nullptr;
  }
  array.count = 0;
}

void DestroySegmentedArray(SegmentedArray& array) {
  MemoryPools& pools = GetMemoryPools();
  uint64_t owned = 0;
  switch (array.mode) {
    case SegmentedArrayMode::kHeap: owned = array.blockCount; break;
    case SegmentedArrayMode::kFirstBlockHeap: owned = array.blockCount > 0 ? 1 : 0; break;
    case SegmentedArrayMode::kTemporary: owned = 0; break;
  }
  // The big-block list owns its blocks although they are temporary requests.
  if (&array == &pools.bigBlockList) owned = array.blockCount;
  for (uint64_t i = 0; i < owned; ++i) FreeMemory(array.blocks[i]);
  FreeMemory(array.blocks);
  array.blocks = nullptr;
  array.tableCapacity = 0;
  array.blockCount = 0;
  array.count = 0;
}
