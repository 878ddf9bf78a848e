/*
 * Reads the process's processor-time clock and the monotonic clock, turning each timespec into
 * seconds as a double.
 */
#include "interpreter/platform/cpu_clock.h"

#include <ctime>

double ProcessCpuSeconds() {
  timespec now{};
  // When the per-process clock cannot be read, std::clock's processor time divided by
  // CLOCKS_PER_SEC is returned instead.
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
