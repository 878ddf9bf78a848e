#pragma once
// Counts the heap allocations made through operator new while a HeapCountScope lives. Every
// form of the global operator new and delete of this test program is replaced (on malloc and
// free), so that the address sanitizer sees one allocator.
#include <cstdint>

class HeapCountScope {
 public:
  HeapCountScope();
  ~HeapCountScope();
  HeapCountScope(const HeapCountScope&) = delete;
  HeapCountScope& operator=(const HeapCountScope&) = delete;
  uint64_t count() const;
};
