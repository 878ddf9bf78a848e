/*
 * Decides how a file name the user gave can be written, and carries out the writing.
 * FindWriteTarget classifies the name with lstat, following a link with stat.
 * OpenWriteTargetInPlace then opens the result with flags chosen by its kind.
 * ScratchReplacement::Begin instead makes a sibling scratch file with O_EXCL that copies the old
 * file's owner and mode; the caller writes and closes it, then calls PutInPlace to rename it over
 * the target, or Abandon to discard it. DescribeWriteFailure and DescribeWriteError turn an errno
 * into words for messages.
 */
#include "interpreter/platform/write_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Names tried are ".ktpart", then ".ktpart1" up to ".ktpart99"; when all of them are taken, Begin
// gives up with EEXIST.
constexpr unsigned kScratchNameTries = 100;

// Everything before the last slash: "a/b.txt" gives "a", "/x" gives "/", and a bare "x" gives ".".
std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

// readlink neither terminates nor reports truncation, so a result that fills the buffer may be
// cut; the buffer doubles (256, 512, ...) and the read repeats. An error, or a 131072-byte buffer
// that fills too, gives an empty answer.
std::string LinkText(const std::string& name) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = readlink(name.c_str(), text.data(), text.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    if (text.size() > 65536) return {};
    text.resize(text.size() * 2);
  }
}

std::string ResolvedPath(const std::string& name) {
  // With a null buffer realpath allocates the result, which is freed here; when it fails, the name
  // is kept as given.
  char* resolved = realpath(name.c_str(), nullptr);
  if (!resolved) return name;
  std::string text(resolved);
  std::free(resolved);
  return text;
}

bool IsRegularOrAbsent(const std::string& path) {
  struct stat info {};
  // lstat does not follow a final link, so a link counts as neither; any failure other than ENOENT
  // also answers false.
  return lstat(path.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

// The text of one file into another that is already there (its permissions stay).
bool CopyInto(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_NOFOLLOW keeps the copy from writing through a link that took the target's place, and
  // without O_CREAT the file must still exist.
  const int out = open(to.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  bool copied = out >= 0;
  char chunk[8192];
  while (copied) {
    const ssize_t got = read(in, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes is the end of the file and a success; a negative count is a read error.
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    copied = WriteAllToDescriptor(out, chunk, static_cast<size_t>(got));
  }
  // The errno of the step that failed is kept, because the closes below may change it.
  const int error = errno;
  close(in);
  // A failing close only fails a copy that had succeeded so far, and it is reported with the
  // close's errno.
  if (out >= 0 && close(out) != 0 && copied) return false;
  errno = error;
  return copied;
}

}  // namespace

// Example: a link to a regular file gives kRegular, with throughLink set and path resolved to that
// file. A link to a missing file stays kRefused with ENOENT, and a folder stays kRefused with
// EISDIR, since kRefused is the default kind.
WriteTarget FindWriteTarget(const std::string& name) {
  WriteTarget target;
  target.path = name;
  struct stat entry {};
  // An empty name is refused with ENOENT rather than passed to lstat.
  if (name.empty()) {
    target.error = ENOENT;
    return target;
  }
  if (lstat(name.c_str(), &entry) != 0) {
    if (errno == ENOENT) {
      target.kind = WriteTargetKind::kAbsent;
    } else {
      target.error = errno;  // a part of the path is a file, cannot be searched, ...
    }
    return target;
  }
  struct stat info = entry;
  if (S_ISLNK(entry.st_mode)) {
    target.throughLink = true;
    if (stat(name.c_str(), &info) != 0) {
      target.error = errno;  // ENOENT: the link leads nowhere
      return target;
    }
  }
  if (S_ISDIR(info.st_mode)) {
    target.error = EISDIR;
  } else if (S_ISREG(info.st_mode)) {
    target.kind = WriteTargetKind::kRegular;
    // With the resolved path, the scratch file goes into the folder of the file at the link's end,
    // so the rename replaces that file and the link stays a link.
    if (target.throughLink) target.path = ResolvedPath(name);
  } else {
    target.kind = WriteTargetKind::kInPlace;
  }
  return target;
}

// Absent: O_CREAT with O_NOFOLLOW fails on a link made since the check, and 0666 is narrowed by
// the umask. Regular: the old text is truncated. In place: nothing is truncated, and O_NOCTTY
// keeps a terminal from becoming the controlling terminal. Any other kind fails with target.error,
// or EINVAL when that is 0.
int OpenWriteTargetInPlace(const WriteTarget& target) {
  switch (target.kind) {
    case WriteTargetKind::kAbsent:
      return open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    case WriteTargetKind::kRegular:
      return open(target.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    case WriteTargetKind::kInPlace:
      return open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    case WriteTargetKind::kRefused:
      break;
  }
  errno = target.error ? target.error : EINVAL;
  return -1;
}

// Looks at the name again after the failure: first the name itself and its link's end, then, when
// the name is missing, its folder. Any case not recognized falls back to the system's words for
// error.
std::string DescribeWriteFailure(const std::string& name, int error) {
  struct stat entry {}, info {};
  if (lstat(name.c_str(), &entry) == 0) {
    const bool link = S_ISLNK(entry.st_mode);
    if (stat(name.c_str(), &info) != 0) {
      // ELOOP from stat means following the links never reached a file.
      if (errno == ELOOP) return "its links lead round in a circle";
      if (link && errno == ENOENT) return "it is a link to " + LinkText(name) + ", which does not exist";
    } else if (S_ISDIR(info.st_mode)) {
      return link ? "it is a link to a folder" : "it is a folder";
    }
  } else if (errno == ELOOP) {
    return "its links lead round in a circle";
  } else if (errno == ENOENT || errno == ENOTDIR) {
    // The name is not there because its folder is not.
    const std::string folder = FolderOf(name);
    // Example: for "no/such/f.txt", folder is "no/such", and its stat fails with ENOENT when "no"
    // is missing.
    if (stat(folder.c_str(), &info) != 0) {
      if (errno == ENOENT) return "there is no such folder";
      if (errno == ENOTDIR) return "a part of its path is a file, not a folder";
    } else if (!S_ISDIR(info.st_mode)) {
      // Example: "notes.txt/out", where notes.txt is a regular file.
      return "that is a file, not a folder";
    }
  }
  return std::strerror(error);
}

std::string DescribeWriteError(int error) {
  switch (error) {
    // 0 means no errno was known, so a full disk is offered as the likely cause.
    case 0: return "the disk may be full";
    case ENOSPC: return "the disk is full";
    case EFBIG: return "the file has reached the largest size allowed for a file";
    case EDQUOT: return "the disk quota is used up";
    default: return std::strerror(error);
  }
}

// A write may take fewer bytes than asked, so the loop advances by what was taken. A write of zero
// bytes is reported as EIO, so the loop cannot spin.
bool WriteAllToDescriptor(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The source is left empty, so its destructor removes no scratch file that now belongs here.
ScratchReplacement::ScratchReplacement(ScratchReplacement&& other) noexcept
    : target_(std::move(other.target_)), scratch_(std::move(other.scratch_)) {
  other.target_.clear();
  other.scratch_.clear();
}

ScratchReplacement& ScratchReplacement::operator=(ScratchReplacement&& other) noexcept {
  if (this != &other) {
    // A scratch file this object still holds is removed before it takes over the other's.
    Abandon();
    target_ = std::move(other.target_);
    scratch_ = std::move(other.scratch_);
    other.target_.clear();
    other.scratch_.clear();
  }
  return *this;
}

int ScratchReplacement::Begin(const WriteTarget& target) {
  Abandon();
  if (target.kind != WriteTargetKind::kAbsent && target.kind != WriteTargetKind::kRegular) {
    errno = EINVAL;
    return -1;
  }
  struct stat old {};
  // keep: the old file's owner and mode are copied. The scratch file starts at 0600 until fchmod,
  // so no other user can open it in between; a new file instead gets 0666, narrowed by the umask.
  const bool keep = target.kind == WriteTargetKind::kRegular && stat(target.path.c_str(), &old) == 0 &&
                    S_ISREG(old.st_mode);
  for (unsigned i = 0; i < kScratchNameTries; ++i) {
    const std::string scratch = target.path + ".ktpart" + (i ? std::to_string(i) : std::string());
    // Made anew under a name nobody had, so that nothing else is ever written through it.
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (keep) {
      // The owner first: a change of owner clears the set-id bits that the mode then gives.
      if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner or the superuser may give a file away: it stays this user's.
      }
      // The mask keeps the permission, set-id and sticky bits and drops the file-type bits of
      // st_mode.
      fchmod(fd, old.st_mode & 07777);
    }
    target_ = target.path;
    scratch_ = scratch;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool ScratchReplacement::PutInPlace() {
  if (scratch_.empty()) {
    errno = EINVAL;
    return false;
  }
  // Checked again just before the rename, since the target may have become a link, folder or
  // device after Begin.
  if (!IsRegularOrAbsent(target_)) {
    Abandon();
    errno = EEXIST;
    return false;
  }
  // rename replaces the target in one step within its folder, which is why the scratch file sits
  // beside it.
  if (rename(scratch_.c_str(), target_.c_str()) == 0) {
    scratch_.clear();
    return true;
  }
  int error = errno;
  bool copied = false;
  struct stat info {};
  // When the rename is refused, the text is copied only into a target that is still a regular
  // file; otherwise the rename's errno is reported.
  if (lstat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    copied = CopyInto(scratch_, target_);
    if (!copied) error = errno;
  }
  // The scratch file is removed whether or not the copy succeeded.
  Abandon();
  errno = error;
  return copied;
}

void ScratchReplacement::Abandon() {
  // A failing unlink is ignored; the name is forgotten either way.
  if (!scratch_.empty()) unlink(scratch_.c_str());
  scratch_.clear();
}

std::string ScratchReplacement::Release() {
  std::string released = std::move(scratch_);
  // A moved-from string is left valid but unspecified, so it is cleared, and the destructor then
  // removes nothing.
  scratch_.clear();
  return released;
}
