#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "interpreter/platform/large_pages.h"

namespace {

// The flags of the mapping that holds the address, as /proc/self/smaps spells them.
std::string FlagsOfMappingHolding(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto a = reinterpret_cast<uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-') {
      inside = a >= begin && a < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + " ";
    }
  }
  return {};
}

TEST(LargePagesTest, BlocksTakenAfterPreparingLieInHeapMarkedForLargePages) {
  if (!PrepareHeapForLargePages()) {
    GTEST_SKIP() << "large pages are not given on request here, or the heap is a sanitizer's";
  }
  // A block of a few MiB and one the C library would otherwise map on its own (above 128 KiB
  // it does so at first): both come from the marked heap.
  for (size_t mib : {4u, 20u}) {
    const size_t bytes = mib << 20;
    auto* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    const std::string flags = FlagsOfMappingHolding(block + bytes / 2);
    EXPECT_NE(flags.find(" hg "), std::string::npos) << mib << " MiB block, flags:" << flags;
    std::free(block);
  }
}

}  // namespace
