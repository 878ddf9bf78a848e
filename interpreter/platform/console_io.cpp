#include "interpreter/platform/console_io.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "interpreter/platform/signals.h"

namespace {

struct StdinState {
  int fd = STDIN_FILENO;
  std::string pending;  // bytes read but not yet handed out
  // A read error (a terminal that went away): no more input will come, so the input is
  // no longer treated as a console whose end of input can be cleared.
  bool lost = false;
};
StdinState gStdin;

// Saved terminal modes while a raw read is in progress (read by the signal handler).
struct termios gSavedTermios;
volatile int gTermiosSaved = 0;

// Reads more bytes into the pending buffer; false at end of input.
bool Fill() {
  char chunk[4096];
  for (;;) {
    ssize_t n;
    {
      DeferSignalsScope defer;
      n = read(gStdin.fd, chunk, sizeof chunk);
    }
    if (n > 0) {
      gStdin.pending.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) {
      HandlePendingSignal();
      continue;
    }
    if (n < 0) gStdin.lost = true;
    return false;
  }
}

}  // namespace

void HandBackUnreadInput() {
  if (!gStdin.pending.empty()) {
    lseek(gStdin.fd, -static_cast<off_t>(gStdin.pending.size()), SEEK_CUR);
  }
  gStdin.pending.clear();
}

bool StdinIsTerminal() { return !gStdin.lost && isatty(gStdin.fd) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

InputStatus ReadStdinLine(std::string& line, size_t limit, bool* tooLong) {
  line.clear();
  if (tooLong) *tooLong = false;
  bool gotAny = false;
  for (;;) {
    const size_t newline = gStdin.pending.find('\n');
    const size_t take = newline == std::string::npos ? gStdin.pending.size() : newline;
    if (take > 0) gotAny = true;
    const size_t room = line.size() < limit ? limit - line.size() : 0;
    if (take > room) {
      line.append(gStdin.pending, 0, room);
      if (tooLong) *tooLong = true;
    } else {
      line.append(gStdin.pending, 0, take);
    }
    if (newline != std::string::npos) {
      gStdin.pending.erase(0, newline + 1);
      break;
    }
    gStdin.pending.clear();
    if (!Fill()) {
      // At a terminal, end of input (Control-D) is not permanent: the next read waits again.
      if (!gotAny) return InputStatus::kEndOfInput;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return InputStatus::kLine;
}

int ReadStdinKey() {
  if (!gStdin.pending.empty() || !StdinIsTerminal()) {
    std::string line;
    if (ReadStdinLine(line, 1, nullptr) == InputStatus::kEndOfInput) return -1;
    return line.empty() ? '\n' : static_cast<unsigned char>(line[0]);
  }
  struct termios raw;
  if (tcgetattr(gStdin.fd, &gSavedTermios) != 0) {
    std::string line;
    if (ReadStdinLine(line, 1, nullptr) == InputStatus::kEndOfInput) return -1;
    return line.empty() ? '\n' : static_cast<unsigned char>(line[0]);
  }
  raw = gSavedTermios;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gTermiosSaved = 1;
  tcsetattr(gStdin.fd, TCSANOW, &raw);
  unsigned char key = 0;
  ssize_t n;
  for (;;) {
    {
      DeferSignalsScope defer;
      n = read(gStdin.fd, &key, 1);
    }
    if (n < 0 && errno == EINTR) {
      RestoreTerminal();
      HandlePendingSignal();
      tcsetattr(gStdin.fd, TCSANOW, &raw);
      gTermiosSaved = 1;
      continue;
    }
    break;
  }
  RestoreTerminal();
  if (n < 0) gStdin.lost = true;
  if (n <= 0 || key == 4) return -1;  // Control-D in raw mode is the end-of-input key
  return key;
}

void RestoreTerminal() {
  if (gTermiosSaved) {
    tcsetattr(gStdin.fd, TCSANOW, &gSavedTermios);
    gTermiosSaved = 0;
  }
}

namespace {

void WriteRaw(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = write(fd, text, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void WriteStdoutRaw(const char* text) { WriteRaw(STDOUT_FILENO, text); }
void WriteStderrRaw(const char* text) { WriteRaw(STDERR_FILENO, text); }

void SetStdinDescriptor(int fd) {
  gStdin.fd = fd;
  gStdin.pending.clear();
  gStdin.lost = false;
}

int GetStdinDescriptor() { return gStdin.fd; }
