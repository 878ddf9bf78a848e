#include "interpreter/platform/signals.h"

#include <csetjmp>
#include <csignal>
#include <cstddef>

#include <setjmp.h>
#include <signal.h>

namespace {

volatile sig_atomic_t gDeferDepth = 0;
volatile sig_atomic_t gInterruptDepth = 0;
volatile sig_atomic_t gPendingSignal = 0;
volatile sig_atomic_t gHoldDepth = 0;
volatile sig_atomic_t gHeldSignal = 0;
SignalCallback gDeferred = nullptr;
SignalCallback gImmediate = nullptr;

// SIGPIPE is raised by a write to a closed pipe (kinetra ... | head -1): the session ends
// as for a termination request instead of being killed silently.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT, SIGFPE, SIGILL, SIGSEGV};

// A stack overflow leaves no room on the program's own stack for the handler, which then
// could not print its text; the handler runs on this stack of its own instead.
constexpr size_t kSignalStackSize = 64 * 1024;
alignas(16) char gSignalStack[kSignalStackSize];

void InstallSignalStack() {
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  stack.ss_flags = 0;
  sigaltstack(&stack, nullptr);
}

// The faults of the program's own code.
constexpr int kFaultSignals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV};

// A guarded piece of work inside the handler (RunGuardedInSignalHandler) and where a second
// fault returns to.
volatile sig_atomic_t gGuarded = 0;
sigjmp_buf gGuardReturn;

bool IsFault(int signalNumber) {
  for (int s : kFaultSignals) {
    if (s == signalNumber) return true;
  }
  return false;
}

void OnAnySignal(int signalNumber) {
  if (gGuarded && IsFault(signalNumber)) {
    gGuarded = 0;
    siglongjmp(gGuardReturn, 1);
  }
  const bool deferrable = signalNumber == SIGINT || signalNumber == SIGTERM || signalNumber == SIGHUP;
  if ((deferrable || signalNumber == SIGPIPE) && gHoldDepth > 0) {
    gHeldSignal = signalNumber;
    return;
  }
  if ((deferrable && gDeferDepth > 0) || (signalNumber == SIGINT && gInterruptDepth > 0)) {
    gPendingSignal = signalNumber;
    return;
  }
  if (gImmediate) gImmediate(signalNumber);
  // The immediate callback ends the process; if none is set, fall back to the default.
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

void InstallSignalHandlers(SignalCallback deferred, SignalCallback immediate) {
  gDeferred = deferred;
  gImmediate = immediate;
  InstallSignalStack();
  struct sigaction action {};
  action.sa_handler = OnAnySignal;
  sigemptyset(&action.sa_mask);
  for (int s : kHandledSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_ONSTACK;  // no SA_RESTART: a deferred signal must end a blocking read
  for (int s : kHandledSignals) sigaction(s, &action, nullptr);
  // A file that reaches the file-size limit would otherwise end the program at once, in
  // the middle of a write; ignored, the write fails and the writer reports it.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool RunGuardedInSignalHandler(void (*work)()) {
  // The mask of the handler (every handled signal blocked) is saved here and restored by
  // the jump back.
  if (sigsetjmp(gGuardReturn, 1) != 0) return false;
  // A fault that arrives blocked would end the process at once: the faults are let through.
  sigset_t faults;
  sigemptyset(&faults);
  for (int s : kFaultSignals) sigaddset(&faults, s);
  sigprocmask(SIG_UNBLOCK, &faults, nullptr);
  gGuarded = 1;
  work();
  gGuarded = 0;
  sigprocmask(SIG_BLOCK, &faults, nullptr);
  return true;
}

DeferSignalsScope::DeferSignalsScope() : saved_(gDeferDepth) { gDeferDepth = saved_ + 1; }
DeferSignalsScope::~DeferSignalsScope() { gDeferDepth = saved_; }

InterruptStopsWorkScope::InterruptStopsWorkScope() : saved_(gInterruptDepth) { gInterruptDepth = saved_ + 1; }
InterruptStopsWorkScope::~InterruptStopsWorkScope() { gInterruptDepth = saved_; }

HoldSignalsScope::HoldSignalsScope() : saved_(gHoldDepth) { gHoldDepth = saved_ + 1; }

HoldSignalsScope::~HoldSignalsScope() {
  gHoldDepth = saved_;
  if (saved_ > 0 || gHeldSignal == 0) return;
  const int s = gHeldSignal;
  gHeldSignal = 0;
  std::raise(s);
}

int TakePendingSignal() {
  const int s = gPendingSignal;
  gPendingSignal = 0;
  return s;
}

int PeekPendingSignal() { return gPendingSignal; }

void HandlePendingSignal() {
  const int s = TakePendingSignal();
  if (s != 0 && gDeferred) gDeferred(s);
}

void DropPendingInterrupt() {
  if (gPendingSignal == SIGINT) gPendingSignal = 0;
}
