/*
 * Holds one anonymous mapping. Load copies code into writable pages and then switches them to
 * read-execute. Release unmaps them, and both the destructor and every Load call it first.
 */
#include "interpreter/platform/executable_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

ExecutableMemory::~ExecutableMemory() { Release(); }

void ExecutableMemory::Release() {
  if (pages_) munmap(pages_, size_);
  pages_ = nullptr;
  size_ = 0;
}

bool ExecutableMemory::Load(const uint8_t* code, size_t size) {
  Release();
  if (!code || size == 0) return false;
  const long page = sysconf(_SC_PAGESIZE);
  const size_t unit = page > 0 ? static_cast<size_t>(page) : 4096;
  // The size is rounded up to whole pages: 5000 bytes with 4096-byte pages maps 8192.
  const size_t rounded = (size + unit - 1) / unit * unit;
  void* p = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  std::memcpy(p, code, size);
  if (mprotect(p, rounded, PROT_READ | PROT_EXEC) != 0) {
    munmap(p, rounded);
    return false;
  }
  pages_ = p;
  size_ = rounded;
  return true;
}
