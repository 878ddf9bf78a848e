#include "interpreter/platform/console_io.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "interpreter/platform/signals.h"

namespace {

struct StdinState {
  int fd = STDIN_FILENO;
  std::string pending;  // bytes read but not yet handed out
  // A read error (a terminal that went away): no more input will come, so the input is
  // no longer treated as a console whose end of input can be cleared.
  bool lost = false;
  // The last line ended with '\r' at the end of what had been read: a '\n' read next
  // belongs to that line end.
  bool afterReturn = false;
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

// Drops the '\n' of a "\r\n" whose '\r' ended the previous line.
void SkipNewlineAfterReturn() {
  if (!gStdin.afterReturn || gStdin.pending.empty()) return;
  if (gStdin.pending.front() == '\n') gStdin.pending.erase(0, 1);
  gStdin.afterReturn = false;
}

// Names the descriptor of the input handed on to a replacing image.
constexpr char kHandedOnInputVariable[] = "KINETRA_HANDED_ON_INPUT";
// More than a restart ever hands on (the rest of one read).
constexpr off_t kMostHandedOnInput = 1 << 20;

}  // namespace

int HandOnUnreadInput() {
  SkipNewlineAfterReturn();
  std::string pending;
  pending.swap(gStdin.pending);
  if (pending.empty()) return -1;
  if (lseek(gStdin.fd, -static_cast<off_t>(pending.size()), SEEK_CUR) >= 0) return -1;
  const int fd = memfd_create("kinetra-unread-input", 0);
  if (fd < 0) return -1;
  size_t written = 0;
  while (written < pending.size()) {
    const ssize_t n = write(fd, pending.data() + written, pending.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    written += static_cast<size_t>(n);
  }
  const std::string number = std::to_string(fd);
  setenv(kHandedOnInputVariable, number.c_str(), 1);
  return fd;
}

void TakeHandedOnInput() {
  const char* value = std::getenv(kHandedOnInputVariable);
  if (!value) return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // Only an unnamed file of the kind a restart makes is taken, never a standard stream.
  struct stat info {};
  if (end != value && *end == '\0' && fd > STDERR_FILENO && fd < INT_MAX && fstat(static_cast<int>(fd), &info) == 0 &&
      S_ISREG(info.st_mode) && info.st_size <= kMostHandedOnInput) {
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = pread(static_cast<int>(fd), text.data() + got, text.size() - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    gStdin.pending.insert(0, text);
    close(static_cast<int>(fd));
  }
  // Programs this one starts must not take it for theirs.
  unsetenv(kHandedOnInputVariable);
}

bool StdinIsTerminal() { return !gStdin.lost && isatty(gStdin.fd) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

InputStatus ReadStdinLine(std::string& line, size_t limit, bool* tooLong) {
  line.clear();
  if (tooLong) *tooLong = false;
  bool gotAny = false;
  for (;;) {
    SkipNewlineAfterReturn();
    // A line ends with '\n', "\r\n" or a lone '\r'.
    const size_t newline = gStdin.pending.find_first_of("\r\n");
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
      size_t end = newline + 1;
      if (gStdin.pending[newline] == '\r') {
        if (end < gStdin.pending.size()) {
          if (gStdin.pending[end] == '\n') ++end;
        } else {
          gStdin.afterReturn = true;
        }
      }
      gStdin.pending.erase(0, end);
      break;
    }
    gStdin.pending.clear();
    if (!Fill()) {
      // At a terminal, end of input (Control-D) is not permanent: the next read waits again.
      if (!gotAny) return InputStatus::kEndOfInput;
      break;
    }
  }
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

bool StdoutIsBroken() {
  struct pollfd out {};
  out.fd = STDOUT_FILENO;
  out.events = POLLOUT;
  return poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

void WriteStdoutRaw(const char* text) { WriteRaw(STDOUT_FILENO, text); }
void WriteStderrRaw(const char* text) { WriteRaw(STDERR_FILENO, text); }

void SetStdinDescriptor(int fd) {
  gStdin.fd = fd;
  gStdin.pending.clear();
  gStdin.lost = false;
  gStdin.afterReturn = false;
}

int GetStdinDescriptor() { return gStdin.fd; }
