#pragma once
// Signal handling. One handler serves the six signals that end the program: interrupt,
// termination, abort, floating-point error, illegal instruction and segmentation fault.
//
// A signal that arrives while the program waits for input or for a child process is
// deferred: the wait returns and the main line runs the deferred callback in ordinary
// context. Any other arrival runs the immediate callback inside the handler, which must
// restrict itself to async-signal-safe work.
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

// The recorded signal (0 when none); taking it clears it.
int TakePendingSignal();
// Forgets a recorded interrupt (a child process that received it too has ended).
void DropPendingInterrupt();
// Runs the deferred callback for a recorded signal; returns only when none was recorded.
void HandlePendingSignal();
