#pragma once
// The progress of a long in-program run on the terminal: after the run has taken about two
// seconds, a status line shows the current value of the independent variable against its
// final value, updated a few times a second and erased when the run ends. Redirected output
// and the output files never see it.
#include <cstdint>
#include <string>

using ProgressClock = double (*)();  // seconds of a clock that never goes back

// The clock of the runs' progress: null for the system's monotonic clock (tests set their own).
ProgressClock& GetRunProgressClock();

class RunProgress {
 public:
  static constexpr double kFirstShownAfter = 2.0;  // seconds
  static constexpr double kShownEvery = 0.25;
  static constexpr uint32_t kCallsPerLook = 64;  // derivative calls between looks at the clock

  // name: the independent variable's; tFinal: where the run ends. With no clock, that of
  // GetRunProgressClock.
  RunProgress(const char* name, double tFinal, ProgressClock clock = nullptr);
  ~RunProgress();  // the status line is erased
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // Called at every derivative evaluation with the value the run has reached.
  void Tick(double t) {
    if (active_ && ++calls_ % kCallsPerLook == 0) Look(t);
  }

 private:
  void Look(double t);

  bool active_;
  std::string name_;
  double tFinal_;
  ProgressClock clock_;
  double started_ = 0.0;
  bool everShown_ = false;
  double shown_ = 0.0;  // when the status line was last written
  uint32_t calls_ = 0;
};
