#pragma once
// The global pools and arenas of the interpreter, and the per-command release.
#include <cstdint>

#include "interpreter/memory/segmented_array.h"

struct MemoryPools {
  SegmentedArray symbolPool;           // Symbols, for the session
  SegmentedArray exprNodeArena;        // ExprNodes, emptied before every command
  SegmentedArray persistentByteArena;  // texts and records kept for the session
  SegmentedArray temporaryByteArena;   // per-command bytes
  SegmentedArray bigBlockList;         // oversized temporary requests, freed before every command
  SegmentedArray persistentBigBlockList;  // oversized persistent requests, kept for the session
  uint64_t bytesRequested = 0;         // running total of counted requests; only grows
  // Called on the out-of-memory path to print a fresh prompt (the display writer sets it).
  void (*printPrompt)() = nullptr;
};

MemoryPools& GetMemoryPools();
// Frees everything the pools own and sets them up empty again (program exit, tests).
void DestroyMemoryPools();

// The per-command release: big blocks freed, temporary byte arena and node arena reset.
void ResetCommandScratch();
// How many times the per-command scratch has been released this process: what a command
// made lives until this number changes.
uint64_t GetCommandScratchGeneration();
// Prints "\n %lu bytes of memory used.\n" with the running total.
void PrintMemoryUsed();

// String copies. All give null for a null text.
char* CopyStringToArena(const char* text);
char* CopyStringToBufferOrArena(const char* text, char* buffer, uint64_t bufferSize);
char* CopyStringToBufferOrHeap(const char* text, char* buffer, uint64_t bufferSize);
// A persistent copy in the PersistentByteArena, kept for the session.
char* SaveString(const char* text);
// Raw bytes from the temporary and persistent byte arenas (null for zero bytes).
void* AllocateTemporaryBytes(uint64_t bytes);
void* AllocatePersistentBytes(uint64_t bytes);
// An oversized persistent request: a counted heap block of its own, kept for the session.
void* AllocatePersistentBigBlock(uint64_t bytes);

// The node-arena mark: the element count of the ExprNodeArena.
uint64_t GetNodeArenaMark();
void SetNodeArenaMark(uint64_t mark);

// Restores the node-arena mark when it goes out of scope, on every path.
class NodeArenaMarkGuard {
 public:
  NodeArenaMarkGuard() : mark_(GetNodeArenaMark()) {}
  ~NodeArenaMarkGuard() {
    if (active_) SetNodeArenaMark(mark_);
  }
  NodeArenaMarkGuard(const NodeArenaMarkGuard&) = delete;
  NodeArenaMarkGuard& operator=(const NodeArenaMarkGuard&) = delete;
  uint64_t mark() const { return mark_; }
  // Keep what was built above the mark (the caller compacts or keeps it itself).
  void Dismiss() { active_ = false; }

 private:
  uint64_t mark_;
  bool active_ = true;
};
