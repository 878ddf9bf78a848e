/*
 * Replaces every global operator new and delete with malloc, aligned_alloc and free, and counts
 * each allocation made while at least one HeapCountScope is alive. The throwing forms wrap the
 * same allocators as the nothrow forms and turn a null result into std::bad_alloc. Every delete
 * goes to free, which releases memory from both malloc and aligned_alloc. The scope and the
 * operators share two atomics: a nesting depth that switches counting on, and the count itself.
 */
#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> gCounting{0};
std::atomic<uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting > 0) ++gAllocations;
  // A request of zero bytes asks malloc for one, so that a zero-size new is not handed a null
  // pointer that OrThrow would turn into bad_alloc.
  return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (gCounting > 0) ++gAllocations;
  const std::size_t a = static_cast<std::size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 40 bytes at alignment 32 gives (40 +
  // 31) / 32 * 32 = 64.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

HeapCountScope::HeapCountScope() {
  // Each new scope, nested or not, resets the shared count, so an outer scope's count() then
  // covers only what came after the inner scope began.
  gAllocations = 0;
  ++gCounting;
}
HeapCountScope::~HeapCountScope() { --gCounting; }
uint64_t HeapCountScope::count() const { return gAllocations; }

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
