#pragma once
// Helpers that put the global session state back to its start between unit tests, and
// stand-ins for the console and the working folder.
#include <cstdio>
#include <string>

// Frees the pools and arenas and sets them up empty again.
void ResetMemoryForTest();
// The build folder, which holds KtToolbox/ like an installed program folder.
const char* TestProgramFolder();
// The source tree and the built program.
const char* TestSourceFolder();
const char* TestProgramPath();

// Loop, message, console, scratch-file and transcript state, settings and memory back to
// their start values (streams the state held are closed, files left in place).
void ResetSessionForTest();

// Console output goes to a buffer while this lives.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  // Everything printed so far.
  std::string Text();
  // Text() and start again.
  std::string Take();

 private:
  std::FILE* saved_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

// Standard input reads the given text while this lives (then end of input).
class ConsoleInput {
 public:
  explicit ConsoleInput(const std::string& text);
  ~ConsoleInput();
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

 private:
  int fd_;
};

// A fresh temporary folder that is the working directory while this lives.
class TemporaryWorkingFolder {
 public:
  TemporaryWorkingFolder();
  ~TemporaryWorkingFolder();
  TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
  TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (relative to the folder) with the given contents.
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string saved_;
  std::string path_;
};
