#include "interpreter/platform/large_pages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnHeap = false;
#else
constexpr bool kOwnHeap = true;
#endif
#else
constexpr bool kOwnHeap = true;
#endif

constexpr size_t kLargePage = size_t{2} << 20;
// The part of the heap marked: address space only until it is used. A session that takes
// more goes on in small pages past it.
constexpr size_t kReserve = size_t{1} << 30;
// Taken in pieces below the size the C library maps on its own (32 MiB at most), so that
// every piece comes from the heap itself, one after the other.
constexpr size_t kPiece = size_t{16} << 20;
constexpr int kPieces = static_cast<int>(kReserve / kPiece);

uintptr_t RoundUp(uintptr_t a) { return (a + kLargePage - 1) & ~(kLargePage - 1); }
uintptr_t RoundDown(uintptr_t a) { return a & ~(kLargePage - 1); }

bool MarkForLargePages(uintptr_t begin, uintptr_t end) {
  const uintptr_t a = RoundUp(begin);
  const uintptr_t e = RoundDown(end);
  return e > a && madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE) == 0;
}

}  // namespace

bool SystemGivesLargePagesOnRequest() {
  std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
  if (!f) return false;
  char text[128] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = '\0';
  return std::strstr(text, "[always]") || std::strstr(text, "[madvise]");
}

bool PrepareHeapForLargePages() {
  if (!kOwnHeap || !SystemGivesLargePagesOnRequest()) return false;
  // Pieces up to this size come from the heap, and the heap's free top is never trimmed:
  // both are needed for the marked part to stay the part the session uses.
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kPiece)) == 0) return false;
  if (mallopt(M_TRIM_THRESHOLD, INT32_MAX) == 0) return false;
  void* pieces[kPieces] = {};
  int taken = 0;
  while (taken < kPieces) {
    void* p = std::malloc(kPiece);
    if (!p) break;
    pieces[taken++] = p;
  }
  // The pieces follow one another; runs that do not (another mapping in the way) are marked
  // each on its own.
  bool marked = false;
  uintptr_t runBegin = 0;
  uintptr_t runEnd = 0;
  for (int i = 0; i < taken; ++i) {
    const uintptr_t p = reinterpret_cast<uintptr_t>(pieces[i]);
    if (runEnd != 0 && p >= runEnd && p - runEnd < 4096) {
      runEnd = p + kPiece;
      continue;
    }
    if (runEnd != 0) marked |= MarkForLargePages(runBegin, runEnd);
    runBegin = p;
    runEnd = p + kPiece;
  }
  if (runEnd != 0) marked |= MarkForLargePages(runBegin, runEnd);
  // Freed in reverse, each piece joins the free top of the heap, which the session then
  // takes from its start.
  for (int i = taken; i-- > 0;) std::free(pieces[i]);
  return marked;
}
