#pragma once
// Where a text written under a file name the user gave goes, and how a whole new text
// replaces an old file. A new text is written under a scratch name and renamed into place
// only over a regular file, or where nothing is: a link stays a link (the file at its end
// is replaced, in that file's folder, with its permissions), and a device, a pipe or a
// socket is written where it is, never replaced by a regular file. A folder, or a link that
// leads nowhere, is not written at all.
//
// The plot viewer compiles this file too, so that both programs write files alike: it uses
// nothing but the system and the standard library.
#include <cstddef>
#include <string>

enum class WriteTargetKind {
  kAbsent,   // nothing has the name: a new file is made
  kRegular,  // a regular file, named or at the end of links
  kInPlace,  // a device, a pipe, a socket: opened and written where it is
  kRefused,  // a folder, a link to nothing, a path that cannot be followed
};

struct WriteTarget {
  WriteTargetKind kind = WriteTargetKind::kRefused;
  // kAbsent and kInPlace: the name; kRegular: the regular file itself, links followed.
  std::string path;
  int error = 0;  // kRefused: why (EISDIR for a folder, ENOENT for a link to nothing, ...)
  bool throughLink = false;
};

WriteTarget FindWriteTarget(const std::string& name);

// Opens the target for writing where it is, without a scratch file: a regular file loses
// its old text, a device or a pipe is opened as it is, an absent one is made (never through
// a link that appeared since). -1 with errno on failure; the descriptor is not inherited by
// child processes.
int OpenWriteTargetInPlace(const WriteTarget& target);

// In words for a message, why the name cannot be written: "it is a folder", "there is no
// such folder", ...; the system's words for any other error.
std::string DescribeWriteFailure(const std::string& name, int error);

// In words for a message, why a write to an open file failed (error: the system's number,
// 0 when it is not known).
std::string DescribeWriteError(int error);

// Writes all of the bytes (a short write is continued). False with errno.
bool WriteAllToDescriptor(int fd, const char* data, size_t size);

// The new text of a target that is absent or a regular file, written under a scratch name
// beside the file it replaces and renamed over it once it is whole.
class ScratchReplacement {
 public:
  ScratchReplacement() = default;
  ~ScratchReplacement() { Abandon(); }
  ScratchReplacement(ScratchReplacement&& other) noexcept;
  ScratchReplacement& operator=(ScratchReplacement&& other) noexcept;
  ScratchReplacement(const ScratchReplacement&) = delete;
  ScratchReplacement& operator=(const ScratchReplacement&) = delete;

  // Makes the scratch file "<file>.ktpart" (a number added while that name is taken) in
  // the target's folder, with the old file's permissions and owner, and returns its
  // descriptor (the caller's to close), or -1 with errno. Only for kAbsent and kRegular.
  int Begin(const WriteTarget& target);
  // Renames the finished scratch file over the file it replaces; where the folder does not
  // allow that (another's file in a folder that keeps others' files), its text is copied
  // into the file. Refused (EEXIST) when something other than a regular file has taken
  // the place meanwhile. False with errno; the scratch file is gone either way.
  bool PutInPlace();
  // Removes the scratch file, when there is one.
  void Abandon();
  // Gives the scratch file up without removing it (another process may still be writing it;
  // the caller removes it later) and answers its name.
  std::string Release();

  const std::string& scratchPath() const { return scratch_; }

 private:
  std::string target_;
  std::string scratch_;
};
