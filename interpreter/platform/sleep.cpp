/*
 * Timed waits that return at once when KINETRA_NO_WAIT is exactly "1", a flag read once during
 * static initialization.
 */
#include "interpreter/platform/sleep.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {
// Read once before main, so the signal-safe wait needs no environment lookup.
const bool kWaitsSkipped = [] {
  const char* value = std::getenv("KINETRA_NO_WAIT");
  return value && std::strcmp(value, "1") == 0;
}();

void Wait(unsigned long milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep stores the unslept rest in left, so an interruption by a signal resumes with only
  // the remainder; any other failure ends the wait early.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
}  // namespace

bool AreWaitsSkipped() { return kWaitsSkipped; }

void SleepMilliseconds(unsigned long milliseconds) {
  if (milliseconds == 0 || kWaitsSkipped) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepMillisecondsSignalSafe(unsigned long milliseconds) {
  if (milliseconds == 0 || kWaitsSkipped) return;
  Wait(milliseconds);
}
