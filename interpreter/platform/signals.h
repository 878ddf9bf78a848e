#pragma once
// Signal handling. One handler serves the signals that end the program: interrupt,
// termination, hang-up, a broken output pipe, abort, floating-point error, illegal
// instruction and segmentation fault. It runs on a stack of its own, so that it can still
// report a stack overflow.
//
// An interrupt, termination or hang-up that arrives while the program waits for input or
// for a child process is deferred: the wait returns and the main line runs the deferred
// callback in ordinary context. Any other arrival runs the immediate callback inside the
// handler; that callback ends the process and never returns to the interrupted code.
// The file-size limit signal is ignored: a write beyond the limit fails instead.
using SignalCallback = void (*)(int signalNumber);

void InstallSignalHandlers(SignalCallback deferred, SignalCallback immediate);

// Marks a blocking wait during which interrupt and termination are only recorded.
class DeferSignalsScope {
 public:
  DeferSignalsScope();
  ~DeferSignalsScope();
  DeferSignalsScope(const DeferSignalsScope&) = delete;
  DeferSignalsScope& operator=(const DeferSignalsScope&) = delete;

 private:
  int saved_;
};

// Marks work that an interrupt (Control-C) stops rather than ends the program with: while it
// lives an interrupt is only recorded, and the work looks for it (PeekPendingSignal) and
// stops; the other signals keep their effect.
class InterruptStopsWorkScope {
 public:
  InterruptStopsWorkScope();
  ~InterruptStopsWorkScope();
  InterruptStopsWorkScope(const InterruptStopsWorkScope&) = delete;
  InterruptStopsWorkScope& operator=(const InterruptStopsWorkScope&) = delete;

 private:
  int saved_;
};

// Marks the writing of one row of an output file. A signal from outside (interrupt,
// termination, hang-up, a broken-pipe signal) that arrives meanwhile is held and delivered
// when the row is whole, as if it had come a moment later; so a file the signal ends holds
// whole rows only. Faults of the program itself are not held.
class HoldSignalsScope {
 public:
  HoldSignalsScope();
  ~HoldSignalsScope();
  HoldSignalsScope(const HoldSignalsScope&) = delete;
  HoldSignalsScope& operator=(const HoldSignalsScope&) = delete;

 private:
  int saved_;
};

// The recorded signal (0 when none); taking it clears it.
int TakePendingSignal();
// The recorded signal, left recorded.
int PeekPendingSignal();
// Forgets a recorded interrupt (a child process that received it too has ended).
void DropPendingInterrupt();
// Runs the deferred callback for a recorded signal; returns only when none was recorded.
void HandlePendingSignal();

// For the immediate callback: runs work, which may touch what the fault broke (the output
// streams), so that a second fault while it runs ends work instead of the process. True
// when work ran to its end.
bool RunGuardedInSignalHandler(void (*work)());
