#pragma once
// Timed waits. They are real in the program; with KINETRA_NO_WAIT=1 in the environment
// (tests only) they return at once.
void SleepMilliseconds(unsigned long milliseconds);
