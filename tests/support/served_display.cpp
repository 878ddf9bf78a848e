/*
 * Opens listening sockets that stand in for displays: a Unix socket at a file path, a Unix socket
 * in the abstract namespace under an X-style display number, or TCP on loopback. Each factory
 * returns null on failure. The object closes the socket on Stop or destruction, and removes a
 * socket file only in the path form. No connection is ever accepted; pending ones simply wait in
 * the backlog of 16.
 */
#include "support/served_display.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// Binds a local socket (abstract: a leading zero byte and no file) and listens; -1 on failure.
int ListenLocally(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  // The name plus the leading zero byte must fit. For a file path, ">=" also leaves room for the
  // terminating zero.
  if (path.size() + offset >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // An abstract name is counted exactly, with no terminator, because every byte within the length
  // is part of the name. A file path's length includes its terminating zero.
  const socklen_t length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<ServedDisplay> ServedDisplay::AtPath(const std::string& socketPath) {
  const int fd = ListenLocally(socketPath, false);
  if (fd < 0) return nullptr;
  return std::unique_ptr<ServedDisplay>(new ServedDisplay(fd, socketPath, socketPath));
}

std::unique_ptr<ServedDisplay> ServedDisplay::AtFreeDisplayNumber() {
  // Far above the numbers X servers take for themselves; one another process holds is passed.
  for (unsigned n = 41000 + static_cast<unsigned>(getpid()) % 1000; n < 45000; ++n) {
    const int fd = ListenLocally("/tmp/.X11-unix/X" + std::to_string(n), true);
    if (fd >= 0) return std::unique_ptr<ServedDisplay>(new ServedDisplay(fd, ":" + std::to_string(n), {}));
  }
  return nullptr;
}

std::unique_ptr<ServedDisplay> ServedDisplay::OverLoopback() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system's choice, above 6000
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ntohs(address.sin_port) <= 6000) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ServedDisplay>(
      new ServedDisplay(fd, "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000), {}));
}

ServedDisplay::~ServedDisplay() {
  Stop();
  // Only AtPath sets a path, so only it leaves a file to remove.
  if (!path_.empty()) unlink(path_.c_str());
}

void ServedDisplay::Stop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
