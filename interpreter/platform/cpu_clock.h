#pragma once
// Clocks: the processor time this process has used, for timing summaries, and the time that
// passes, for progress shown while the program works.

// Seconds of processor time since the process started.
double ProcessCpuSeconds();
// Seconds of a clock that never goes back (its origin is unspecified).
double MonotonicSeconds();
