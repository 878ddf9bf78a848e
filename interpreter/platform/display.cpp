/*
 * AskDisplay reads a DISPLAY value and only tries to connect where it points. A socket path is
 * tried directly. The local forms try /tmp/.X11-unix/X<n>, first in the abstract namespace and
 * then as a file. A host is resolved, and each address it yields is tried on TCP port 6000 + n
 * with a bounded wait. Descriptor closes each socket the helpers open on every return path.
 */
#include "interpreter/platform/display.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A remote server that does not answer is given this long.
constexpr int kConnectMilliseconds = 3000;

// Owns one descriptor and closes it at scope end, so every early return in the connect helpers
// gives the socket back. Copies are deleted so it is closed only once.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A local socket by path; with `abstract` in the abstract namespace (no file), where X servers
// on this system listen as well.
bool ConnectsToLocalSocket(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  // The abstract form keeps sun_path[0] as the zero byte that address{} already set. A file path
  // needs room for its terminating zero, so size plus offset must stay below the array size.
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // An abstract name is counted by length alone, with no trailing zero. A file path's length
  // includes its terminating zero.
  const socklen_t length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  const Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  int rc;
  do {
    rc = connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length);
  } while (rc != 0 && errno == EINTR);
  // A server whose queue is full is there all the same.
  return rc == 0 || errno == EAGAIN;
}

bool ConnectsWithin(const addrinfo& entry, int milliseconds) {
  // Non-blocking, so connect returns EINPROGRESS at once and poll bounds the wait.
  const Descriptor fd(socket(entry.ai_family, entry.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, entry.ai_protocol));
  if (fd.get() < 0) return false;
  if (connect(fd.get(), entry.ai_addr, entry.ai_addrlen) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd wait{fd.get(), POLLOUT, 0};
  int ready;
  do {
    ready = poll(&wait, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // A timeout (0) and a poll error (negative) both count as no answer.
  if (ready <= 0) return false;
  int error = 0;
  socklen_t size = sizeof error;
  // Once the socket is writable, SO_ERROR holds the outcome of the connection attempt.
  return getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool ConnectsOverTcp(const std::string& host, unsigned port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool answers = false;
  // Stops at the first resolved address that accepts, for example an IPv6 entry before an IPv4
  // one.
  for (const addrinfo* entry = found; entry && !answers; entry = entry->ai_next)
    answers = ConnectsWithin(*entry, kConnectMilliseconds);
  freeaddrinfo(found);
  return answers;
}

bool IsSocket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

DisplayAnswer AskDisplay(const char* display) {
  const std::string name = display ? display : "";
  if (name.empty()) return DisplayAnswer::kNoAnswer;
  // The path of a socket, possibly followed by ".screen".
  if (name[0] == '/') {
    std::string path = name;
    // When the path is not a socket, a trailing ".digits" is taken as the screen and cut:
    // "/tmp/x.0" becomes "/tmp/x". A path that is still no socket falls through to the colon
    // forms.
    if (!IsSocket(path)) {
      const size_t dot = path.rfind('.');
      if (dot != std::string::npos && AllDigits(path.substr(dot + 1))) path.resize(dot);
    }
    if (IsSocket(path)) return ConnectsToLocalSocket(path, false) ? DisplayAnswer::kAnswers : DisplayAnswer::kNoAnswer;
  }
  // The last colon is used, so "[::1]:0" splits after the bracketed host.
  const size_t colon = name.rfind(':');
  if (colon == std::string::npos) return DisplayAnswer::kUnknownForm;
  std::string number = name.substr(colon + 1);
  if (const size_t dot = number.find('.'); dot != std::string::npos) {
    if (!AllDigits(number.substr(dot + 1))) return DisplayAnswer::kUnknownForm;
    number.resize(dot);
  }
  // At most five digits, so stoul cannot overflow. For example, ":0.1" leaves number "0".
  if (!AllDigits(number) || number.size() > 5) return DisplayAnswer::kUnknownForm;
  const unsigned long displayNumber = std::stoul(number);
  std::string host = name.substr(0, colon);
  if (!host.empty() && host.back() == ':') return DisplayAnswer::kUnknownForm;  // "host::n" is DECnet
  std::string protocol;
  // "tcp/host" splits off the protocol. A host starting with '/' is not split.
  if (const size_t slash = host.find('/'); slash != std::string::npos && host[0] != '/') {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // For example, ":0" and "unix:0" both lead to /tmp/.X11-unix/X0.
  if (host.empty() || host == "unix" || protocol == "unix") {
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
    return ConnectsToLocalSocket(socketPath, true) || ConnectsToLocalSocket(socketPath, false)
               ? DisplayAnswer::kAnswers
               : DisplayAnswer::kNoAnswer;
  }
  // The port must fit in 16 bits: numbers above 59535 give no answer, while "host:10" uses port
  // 6010.
  if (displayNumber > 65535 - 6000) return DisplayAnswer::kNoAnswer;
  return ConnectsOverTcp(host, static_cast<unsigned>(6000 + displayNumber)) ? DisplayAnswer::kAnswers
                                                                            : DisplayAnswer::kNoAnswer;
}
