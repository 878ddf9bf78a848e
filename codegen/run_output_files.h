#pragma once
// The numbered output files of one in-program run, every write checked: a failed write (a
// full disk, a file-size limit) is reported once per file with message 972, and the run
// then knows that its files are incomplete. While they are open the files are known to the
// program's end, which writes out what they hold should the program end in the middle of
// the run.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class RunOutputFiles {
 public:
  RunOutputFiles() = default;
  ~RunOutputFiles() { Close(); }
  RunOutputFiles(const RunOutputFiles&) = delete;
  RunOutputFiles& operator=(const RunOutputFiles&) = delete;

  // Creates the file (an old one is replaced) as the next one; false after the report.
  bool Open(const std::string& name);
  // Takes a stream opened for writing as the next file, under the name its reports give.
  void Adopt(std::FILE* stream, const std::string& name);
  // Writes to file k (in the order opened). A row is written whole before a signal that
  // ends the program is acted on.
  void Write(size_t k, const std::string& text);
  void WriteToAll(const std::string& text);
  // Flushes and closes every file; false when a write to any of them failed.
  bool Close();
  bool Failed() const { return failed_; }
  size_t size() const { return files_.size(); }

 private:
  struct File {
    std::FILE* stream = nullptr;
    std::string name;
    bool reported = false;  // message 972 was given for it
  };
  // Message 972 once for a file whose stream holds an error.
  void CheckWrites(File& file);

  std::vector<File> files_;
  bool failed_ = false;
};
