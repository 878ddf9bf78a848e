#include "viewer/core/end_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes the signal's number into this pipe: the event loop does the rest.
int gSignalPipe[2] = {-1, -1};
volatile sig_atomic_t gSignalPending = 0;

void SetAction(void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

extern "C" void WriteSignalToPipe(int signal) {
  // The event loop may be held up (a gnuplot that does not end): a second signal ends the
  // viewer at once.
  if (gSignalPending) {
    SetAction(SIG_DFL);
    raise(signal);
    return;
  }
  gSignalPending = 1;
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(gSignalPipe[1], &number, 1) < 0) {
    // A full pipe already holds a signal that ends the viewer.
  }
  errno = savedErrno;
}

}  // namespace

void QxEndOnSignals::CatchSignals() {
  if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  SetAction(WriteSignalToPipe);
}

QxEndOnSignals::QxEndOnSignals(std::function<void()> cleanUp) : myCleanUp(std::move(cleanUp)) {
  if (gSignalPipe[0] < 0) return;
  myNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
  connect(myNotifier, &QSocketNotifier::activated, this, &QxEndOnSignals::EndOnSignal);
}

void QxEndOnSignals::EndOnSignal() {
  unsigned char number = 0;
  if (read(gSignalPipe[0], &number, 1) != 1) return;
  if (myCleanUp) myCleanUp();
  // Ended by the signal itself, so that whoever waits for the viewer learns why it ended.
  SetAction(SIG_DFL);
  raise(number);
}
