#include "interpreter/platform/random_source.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>

uint32_t DrawSystemRandom() {
  uint32_t value = 0;
  for (;;) {
    const ssize_t got = getrandom(&value, sizeof value, 0);
    if (got == static_cast<ssize_t>(sizeof value)) return value;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  // No random source at all (a very old kernel): the clock in nanoseconds differs between
  // sessions even within one second.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
