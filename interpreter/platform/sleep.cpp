#include "interpreter/platform/sleep.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
bool WaitsSkipped() {
  const char* value = std::getenv("KINETRA_NO_WAIT");
  return value && std::strcmp(value, "1") == 0;
}
}  // namespace

void SleepMilliseconds(unsigned long milliseconds) {
  if (milliseconds == 0 || WaitsSkipped()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
