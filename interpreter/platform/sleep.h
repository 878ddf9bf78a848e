#pragma once
// Timed waits. They are real in the program; with KINETRA_NO_WAIT=1 in the environment
// (tests only) they return at once.
void SleepMilliseconds(unsigned long milliseconds);
// The same wait, usable inside a signal handler (nanosleep, no environment lookup).
void SleepMillisecondsSignalSafe(unsigned long milliseconds);
// True when KINETRA_NO_WAIT=1: the waits above, and the pauses the program takes by itself
// for a reader, are skipped.
bool AreWaitsSkipped();
