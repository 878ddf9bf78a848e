#pragma once
// Pages holding machine code made at run time. They are written while only writable and
// then made only executable, never both at once, and given back when the owner goes.
#include <cstddef>
#include <cstdint>

class ExecutableMemory {
 public:
  ExecutableMemory() = default;
  ExecutableMemory(const ExecutableMemory&) = delete;
  ExecutableMemory& operator=(const ExecutableMemory&) = delete;
  ~ExecutableMemory();

  // Copies the code into fresh pages and makes them executable; false (and nothing held)
  // when the system refuses either step.
  bool Load(const uint8_t* code, size_t size);
  const void* Entry() const { return pages_; }

 private:
  void Release();

  void* pages_ = nullptr;
  size_t size_ = 0;
};
