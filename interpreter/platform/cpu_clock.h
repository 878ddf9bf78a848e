#pragma once
// The processor time this process has used, for timing summaries.

// Seconds of processor time since the process started.
double ProcessCpuSeconds();
