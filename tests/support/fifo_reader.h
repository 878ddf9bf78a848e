#pragma once
// A named pipe made in a test's own folder, with its reading end held open by the test: a
// writer that opens it does not wait, and everything written to it is collected until the
// test is done. Header-only, so that the viewer's tests use it too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

class FifoReader {
 public:
  // Makes the pipe at path (which must not exist) and starts reading it.
  explicit FifoReader(const std::string& path) : path_(path) {
    if (mkfifo(path.c_str(), 0600) != 0) return;
    // The reading end opens at once without a writer; a writing end held here keeps the
    // reader from seeing the end of the pipe before the writer under test has come.
    read_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (read_ < 0) return;
    keep_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) & ~O_NONBLOCK);
    reader_ = std::thread([this] {
      char chunk[8192];
      for (;;) {
        const ssize_t n = read(read_, chunk, sizeof chunk);
        if (n > 0) {
          text_.append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          break;
        }
      }
    });
  }
  ~FifoReader() { Finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  bool ready() const { return read_ >= 0 && keep_ >= 0; }
  // Everything written, once every writer has closed the pipe.
  const std::string& Finish() {
    if (keep_ >= 0) close(keep_);
    keep_ = -1;
    if (reader_.joinable()) reader_.join();
    if (read_ >= 0) close(read_);
    read_ = -1;
    return text_;
  }
  // Whether the path is still a named pipe.
  bool StillAPipe() const {
    struct stat info {};
    return lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  }

 private:
  std::string path_;
  int read_ = -1;
  int keep_ = -1;
  std::string text_;
  std::thread reader_;
};
