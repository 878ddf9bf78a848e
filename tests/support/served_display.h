#pragma once
// Displays for the check Kinetra makes before it shows a graph window: a local socket that
// accepts connections stands for a display that answers (nothing on it speaks X, and nothing
// more is asked of it).
#include <memory>
#include <string>

class ServedDisplay {
 public:
  // A socket at the path (in a test's folder); the DISPLAY value is the path.
  static std::unique_ptr<ServedDisplay> AtPath(const std::string& socketPath);
  // A socket in the abstract namespace where an X server of a display number nobody uses
  // would listen; the DISPLAY value is ":n". No file is made.
  static std::unique_ptr<ServedDisplay> AtFreeDisplayNumber();
  // TCP on the loopback address; the DISPLAY value is "127.0.0.1:n" (port 6000 + n).
  static std::unique_ptr<ServedDisplay> OverLoopback();
  ~ServedDisplay();
  ServedDisplay(const ServedDisplay&) = delete;
  ServedDisplay& operator=(const ServedDisplay&) = delete;

  const std::string& name() const { return name_; }
  // Nobody answers any more (a socket file stays behind).
  void Stop();

 private:
  ServedDisplay(int fd, std::string name, std::string path) : fd_(fd), name_(std::move(name)), path_(std::move(path)) {}
  int fd_;
  std::string name_;
  std::string path_;  // the socket file, if any
};
