#pragma once
// A file written anew on the user's behalf so that an old file of the same name survives a
// failed write (a full disk): the text goes to "<name>.ktpart" beside it, which takes the
// name only once all of it is written. A device or a pipe is written as it is.
#include <cstdio>
#include <string>

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile() { Discard(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Asks and reports as OpenOutputFile does (reportCreated, ask); false when the file is
  // not to be written or cannot be.
  bool Open(const std::string& name, bool reportCreated, bool ask);
  std::FILE* stream() const { return stream_; }
  // Puts the text in place. False, after message 972 with the name, when a write failed;
  // the old file is then as it was.
  bool Commit();

 private:
  void Discard();

  std::string name_;
  std::string target_;   // the file the name stands for (a link is followed)
  std::string scratch_;  // empty when written directly
  std::FILE* stream_ = nullptr;
  bool existed_ = false;
};
