#pragma once
// The files one Code command writes (the program, the C++ header, the input file of
// numerical values) are written under scratch names beside their final names and put in
// place only when the whole program was generated and every write to them succeeded. A
// failed, refused or interrupted generation leaves nothing under a final name and every
// older file of that name as it was; the scratch files are removed on every way out, the
// end of the program by a signal included. A name that is a link has the file it leads to
// replaced; a device or a pipe is written where it is, and so is a file whose folder takes
// no new file (the file itself may be written); a folder, or a link that leads nowhere, is
// reported before anything is asked or written.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/platform/write_targets.h"

class PendingProgramFiles {
 public:
  // The set becomes the active one of the command while it lives.
  PendingProgramFiles();
  ~PendingProgramFiles();
  PendingProgramFiles(const PendingProgramFiles&) = delete;
  PendingProgramFiles& operator=(const PendingProgramFiles&) = delete;

  // With ask, the overwrite question about an existing file (not asked while
  // SetAutoOverwrite is ALL); a refusal returns null quietly. An existing file that cannot
  // be written, or a scratch file that cannot be made, is reported and gives null.
  std::FILE* Open(const std::string& name, bool ask);
  // The writer is done with one file: its stream is closed now and its writes checked.
  // False when the stream is not one of the set's.
  bool Close(std::FILE* stream);
  // Closes every file and puts each in place. False, after message 652 naming the first
  // file whose writes failed (once), when any write or rename failed: then no file whose
  // writes failed is put in place.
  bool Commit();
  // Removes every scratch file not yet put in place.
  void Discard();
  // A report that a file was written, given only once a Commit has put every file in place.
  void ReportWhenInPlace(std::function<void()> report) { reports_.push_back(std::move(report)); }

 private:
  struct Entry {
    std::string name;                 // as the user and the messages know it
    ScratchReplacement replacement;   // none for a device or a pipe, written where it is
    std::FILE* stream = nullptr;
    bool failed = false;
  };
  void CloseEntry(Entry& entry);
  std::vector<Entry> entries_;
  std::vector<std::function<void()>> reports_;
  PendingProgramFiles* previous_ = nullptr;
};

// The set of the Code command being run, or null.
PendingProgramFiles* ActivePendingProgramFiles();

// A file of the program being generated: through the active set when there is one (not
// asked), else opened directly for writing.
std::FILE* OpenProgramOutputFile(const std::string& name);
// Closes a file opened by OpenProgramOutputFile.
void CloseProgramOutputFile(std::FILE* stream);
