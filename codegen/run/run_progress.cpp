/*
 * Runs the terminal status line of a run: the constructor picks its clock and reads the start time
 * only when the console is a terminal, Tick in the header calls Look on every 64th call, and Look
 * writes the line only after the first delay and then once per interval.
 */
#include "codegen/run/run_progress.h"

#include <cstdio>

#include "interpreter/console/console_output.h"
#include "interpreter/platform/cpu_clock.h"

namespace {

ProgressClock gRunProgressClock = nullptr;

}  // namespace

ProgressClock& GetRunProgressClock() { return gRunProgressClock; }

RunProgress::RunProgress(const char* name, double tFinal, ProgressClock clock)
    : active_(IsConsoleTerminal()),
      name_(name ? name : "t"),
      tFinal_(tFinal),
      clock_(clock ? clock : gRunProgressClock ? gRunProgressClock : MonotonicSeconds) {
  if (active_) started_ = clock_();
}

RunProgress::~RunProgress() {
  if (active_) ClearConsoleStatus();
}

void RunProgress::Look(double t) {
  const double now = clock_();
  if (now - started_ < kFirstShownAfter || (everShown_ && now - shown_ < kShownEvery)) return;
  everShown_ = true;
  shown_ = now;
  char line[160];
  const int n = std::snprintf(line, sizeof line, "ODE run:  %.40s = %-12.6G  of  %.6G", name_.c_str(), t, tFinal_);
  // A line that would not fit the buffer is not shown at all rather than shown cut short.
  if (n > 0 && static_cast<size_t>(n) < sizeof line) ShowConsoleStatus(line);
}
