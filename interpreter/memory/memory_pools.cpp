#include "interpreter/memory/memory_pools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/process_memory.h"
#include "interpreter/session/end_program.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr_node.h"

namespace {

SegmentedArray MakeArray(uint64_t perBlock, uint64_t elementSize, SegmentedArrayMode mode) {
  SegmentedArray array;
  array.perBlock = perBlock;
  array.elementSize = elementSize;
  array.mode = mode;
  return array;
}

MemoryPools MakePools() {
  MemoryPools pools;
  pools.symbolPool = MakeArray(64, sizeof(Symbol), SegmentedArrayMode::kHeap);
  pools.exprNodeArena = MakeArray(2048, sizeof(ExprNode), SegmentedArrayMode::kFirstBlockHeap);
  // Every node is made whole by the code that takes it (and nodes above a restored mark are
  // handed out again as they were left), so a new block of nodes is not cleared.
  pools.exprNodeArena.writtenBeforeRead = true;
  pools.persistentByteArena = MakeArray(8192, 1, SegmentedArrayMode::kHeap);
  pools.temporaryByteArena = MakeArray(8192, 1, SegmentedArrayMode::kFirstBlockHeap);
  pools.bigBlockList = MakeArray(0, 0, SegmentedArrayMode::kTemporary);
  pools.persistentBigBlockList = MakeArray(0, 0, SegmentedArrayMode::kHeap);
  return pools;
}

// Every block the pools take is held by this record, which has no destructor of its own: the
// blocks of the session stay reachable until the process ends, whatever is torn down before.
// A list with a destructor of its own would be destroyed at exit before the leak checker looks,
// and the oversized persistent blocks it held would then be owned by nobody.
MemoryPools gPools = MakePools();
// Counts the releases of the per-command scratch; never reset, so that a number once seen
// never comes back (not even after the pools are destroyed and made anew).
uint64_t gCommandScratchGeneration = 0;

void PrintText(const char* text) {
  for (const char* p = text; *p; ++p) PutConsoleChar(static_cast<unsigned char>(*p));
}

[[noreturn]] void OutOfMemory(uint64_t bytes) {
  // The way out prints, records the transcripts and closes files, which takes memory too.
  MemoryCeiling& ceiling = GetMemoryCeiling();
  const uint64_t limit = ceiling.limit;
  ceiling.limit = kNoMemoryCeiling;
  char line[160];
  PrintMemoryUsed();
  const int written = std::snprintf(line, sizeof line, " %lu bytes of memory were requested when allocation failed.\n",
                                    static_cast<unsigned long>(bytes));
  if (written > 0 && static_cast<size_t>(written) < sizeof line) PrintText(line);
  PrintText("\nOUT OF MEMORY (memory could not be allocated).  Session terminated.\n");
  if (ceiling.reached) {
    const std::string shown = std::to_string(limit);
    PrintMessage("667", {shown.c_str(), kMemoryLimitVariable});
  }
  PauseForReader(nullptr);
  ResetCommandScratch();
  if (gPools.printPrompt) gPools.printPrompt();
  EndProgram(EndMode::kAbnormal);
}

}  // namespace

MemoryPools& GetMemoryPools() { return gPools; }

void* AllocateMemory(uint64_t bytes, bool counted) {
  if (bytes == 0) return nullptr;
  if (counted) gPools.bytesRequested += bytes;
  if (!MemoryCeilingAllows(bytes)) {
    GetMemoryCeiling().reached = true;
    OutOfMemory(bytes);
  }
  void* block = std::malloc(bytes);
  if (!block) OutOfMemory(bytes);
  CountHeapBlockTaken(block);
  return block;
}

void* ReallocateMemory(void* old, uint64_t oldBytes, uint64_t newBytes) {
  if (!old && newBytes == 0) return nullptr;
  if (old && oldBytes == newBytes) return old;
  void* block = AllocateMemory(newBytes, false);
  if (old && block) std::memcpy(block, old, oldBytes < newBytes ? oldBytes : newBytes);
  FreeMemory(old);
  return block;
}

void FreeMemory(void* block) {
  if (!block) return;
  CountHeapBlockFreed(block);
  std::free(block);
}

void* AllocatePersistentBigBlock(uint64_t bytes) {
  return AddSegmentedArrayBlock(gPools.persistentBigBlockList, bytes, true, true);
}

void ResetCommandScratch() {
  ++gCommandScratchGeneration;
  SegmentedArray& big = gPools.bigBlockList;
  for (uint64_t i = 0; i < big.blockCount; ++i) {
    FreeMemory(big.blocks[i]);
    big.blocks[i] = nullptr;
  }
  big.blockCount = 0;
  big.count = 0;
  ResetSegmentedArray(gPools.temporaryByteArena);
  ResetSegmentedArray(gPools.exprNodeArena);
  RestoreZeroNodeSentinel();
}

uint64_t GetCommandScratchGeneration() { return gCommandScratchGeneration; }

void DestroyMemoryPools() {
  ResetCommandScratch();
  // Reverse order of creation.
  DestroySegmentedArray(gPools.bigBlockList);
  DestroySegmentedArray(gPools.temporaryByteArena);
  DestroySegmentedArray(gPools.persistentByteArena);
  DestroySegmentedArray(gPools.exprNodeArena);
  DestroySegmentedArray(gPools.symbolPool);
  DestroySegmentedArray(gPools.persistentBigBlockList);
  void (*prompt)() = gPools.printPrompt;
  gPools = MakePools();
  gPools.printPrompt = prompt;
}

void PrintMemoryUsed() {
  // What the process holds: the requests counted here are only a part of it (the
  // containers of the program allocate on their own).
  const uint64_t held = ProcessResidentBytes();
  char line[96];
  std::snprintf(line, sizeof line, "\n %lu bytes of memory used.\n",
                static_cast<unsigned long>(held != 0 ? held : gPools.bytesRequested));
  PrintText(line);
}

void* AllocateTemporaryBytes(uint64_t bytes) {
  return AllocateFromByteArena(gPools.temporaryByteArena, bytes);
}

void* AllocatePersistentBytes(uint64_t bytes) {
  return AllocateFromByteArena(gPools.persistentByteArena, bytes);
}

namespace {
char* CopyInto(char* destination, const char* text, uint64_t size) {
  std::memcpy(destination, text, size);
  return destination;
}
}  // namespace

char* CopyStringToArena(const char* text) {
  if (!text) return nullptr;
  const uint64_t size = std::strlen(text) + 1;
  return CopyInto(static_cast<char*>(AllocateTemporaryBytes(size)), text, size);
}

char* CopyStringToBufferOrArena(const char* text, char* buffer, uint64_t bufferSize) {
  if (!text) return nullptr;
  const uint64_t size = std::strlen(text) + 1;
  if (buffer && size <= bufferSize) return CopyInto(buffer, text, size);
  return CopyInto(static_cast<char*>(AllocateTemporaryBytes(size)), text, size);
}

char* CopyStringToBufferOrHeap(const char* text, char* buffer, uint64_t bufferSize) {
  if (!text) return nullptr;
  const uint64_t size = std::strlen(text) + 1;
  if (buffer && size <= bufferSize) return CopyInto(buffer, text, size);
  return CopyInto(static_cast<char*>(AllocateMemory(size, false)), text, size);
}

char* SaveString(const char* text) {
  if (!text) return nullptr;
  const uint64_t size = std::strlen(text) + 1;
  return CopyInto(static_cast<char*>(AllocatePersistentBytes(size)), text, size);
}

uint64_t GetNodeArenaMark() { return gPools.exprNodeArena.count; }
void SetNodeArenaMark(uint64_t mark) { gPools.exprNodeArena.count = mark; }
