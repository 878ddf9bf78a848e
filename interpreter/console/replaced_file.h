#pragma once
// A file written anew on the user's behalf so that an old file of the same name survives a
// failed write (a full disk): the text goes to a scratch file beside it, which takes its
// place only once all of it is written. A link stays a link (the file it leads to is
// replaced), and a device or a pipe is written as it is; a folder, or a link that leads
// nowhere, is reported and left alone.
#include <cstdio>
#include <string>

#include "interpreter/platform/write_targets.h"

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile() { Discard(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Asks and reports as OpenOutputFile does (reportCreated, ask; a name typed in quotes
  // is not warned about for its blanks); false when the file is not to be written or
  // cannot be.
  bool Open(const std::string& name, bool reportCreated, bool ask, bool quoted = false);
  std::FILE* stream() const { return stream_; }
  // Puts the text in place. False, after message 972 with the name, when a write failed;
  // the old file is then as it was.
  bool Commit();

 private:
  void Discard();

  std::string name_;
  ScratchReplacement replacement_;  // none when written where it is
  std::FILE* stream_ = nullptr;
};
