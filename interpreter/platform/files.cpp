/*
 * POSIX wrappers taking a path or a descriptor. Each answers false, -1, an empty string or a
 * default struct on null input or a failed call. StampOf builds the stamps that tell file versions
 * apart. EmptyFileIfUnchanged compares a stamp against the file it actually opened before cutting
 * it.
 */
#include "interpreter/platform/files.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

int CreateExclusiveFile(const char* path) {
  // With O_EXCL the open fails if anything, even a dangling symbolic link, holds the name.
  // O_CLOEXEC keeps the descriptor out of executed programs.
  return open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool LockDescriptor(int fd, bool wait) {
  // Retried only on EINTR, when a signal cuts a blocking wait short. Any other error, including a
  // held lock without `wait`, gives false.
  for (;;) {
    if (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

int OpenExistingForWriting(const char* path) { return open(path, O_RDWR | O_CLOEXEC); }

void CloseDescriptor(int fd) {
  if (fd >= 0) close(fd);
}

bool DescriptorMatchesPath(int fd, const char* path) {
  struct stat byFd {}, byPath {};
  if (fstat(fd, &byFd) != 0 || stat(path, &byPath) != 0) return false;
  // A link count of 0 means the opened file was removed. A different device or inode means another
  // file now holds the path.
  return byFd.st_nlink > 0 && byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

std::FILE* OpenStreamOnDescriptor(int fd, const char* mode) { return fdopen(fd, mode); }

long long RegularFileSizeOfStream(std::FILE* stream) {
  struct stat info {};
  const int fd = stream ? fileno(stream) : -1;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

bool CutStreamFileTo(std::FILE* stream, long long size) {
  if (!stream) return false;
  // __fpurge drops buffered, unwritten bytes so they are not flushed past the new end later. lseek
  // then puts the write offset at that end.
  __fpurge(stream);
  const int fd = fileno(stream);
  return fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0 && lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

FileTimes GetFileTimes(const char* path) {
  FileTimes times;
  struct stat info {};
  // On failure `known` stays false and both times stay 0.
  if (!path || stat(path, &info) != 0) return times;
  times.known = true;
  times.access = info.st_atime;
  times.modification = info.st_mtime;
  return times;
}

bool SetFileTimes(const char* path, std::time_t access, std::time_t modification) {
  struct utimbuf times {access, modification};
  return utime(path, &times) == 0;
}

bool PathExists(const char* path) {
  struct stat info {};
  return path && stat(path, &info) == 0;
}

bool IsRegularFile(const char* path) {
  struct stat info {};
  return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSpecialFile(const char* path) {
  struct stat info {};
  return path && stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool IsEnterableFolder(const char* path) {
  struct stat info {};
  if (!path || !*path || stat(path, &info) != 0) return false;
  return S_ISDIR(info.st_mode) && access(path, X_OK) == 0;
}

bool IsFolder(const char* path) {
  struct stat info {};
  return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFile(const char* path) { return path && unlink(path) == 0; }

std::string ReadCurrentDirectory() {
  // Starts at 256 bytes and doubles on ERANGE, giving up once the buffer exceeds 65536 (after the
  // 131072 try). On success it is cut to the string's length.
  std::string text(256, '\0');
  for (;;) {
    if (getcwd(text.data(), text.size())) {
      text.resize(std::char_traits<char>::length(text.c_str()));
      return text;
    }
    if (errno != ERANGE || text.size() > 65536) return {};
    text.resize(text.size() * 2);
  }
}

bool ChangeCurrentDirectory(const char* path) { return path && chdir(path) == 0; }

std::string GetOwnExecutablePath() {
  std::string path(PATH_MAX, '\0');
  // readlink writes no terminating zero, so the string is cut to the n bytes it reports.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  path.resize(static_cast<size_t>(n));
  return path;
}

std::string ResolvePath(const char* path) {
  if (!path) return {};
  // With a null buffer realpath allocates the result, which is freed after copying.
  char* resolved = realpath(path, nullptr);
  if (!resolved) return {};
  std::string text(resolved);
  std::free(resolved);
  return text;
}

namespace {

// Keeps the nanosecond modification time, so two writes within one second still differ.
FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = static_cast<unsigned long long>(info.st_size);
  stamp.modificationSeconds = info.st_mtim.tv_sec;
  stamp.modificationNanoseconds = info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

FileStamp GetFileStamp(const char* path) {
  struct stat info {};
  // A missing file gives the default stamp, with `exists` false.
  if (!path || stat(path, &info) != 0) return {};
  return StampOf(info);
}

FileStamp GetDescriptorStamp(int fd) {
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) return {};
  return StampOf(info);
}

bool EmptyFileIfUnchanged(const char* path, FileStamp* stamp) {
  if (!path || !stamp || !stamp->exists) return false;
  // The file opened is the one compared: a file renamed into its place meanwhile is not
  // touched.
  const int fd = open(path, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // O_NOFOLLOW makes a symbolic link at the path fail the open, and O_NONBLOCK keeps a FIFO open
  // from blocking. Only a regular file whose stamp matches is emptied.
  const bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && StampOf(info) == *stamp;
  // The stamp is retaken from the same descriptor after the cut (size 0, new time), so a later
  // call with it empties again only if nothing wrote meanwhile.
  const bool emptied = same && ftruncate(fd, 0) == 0 && fstat(fd, &info) == 0;
  if (emptied) *stamp = StampOf(info);
  close(fd);
  return emptied;
}

std::string CreatePrivateFolder(const char* parent, const char* prefix) {
  // A null or empty parent means /tmp, and one slash is added if missing: ("/var", "run-") gives
  // "/var/run-XXXXXX".
  std::string pattern = parent && *parent ? parent : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix ? prefix : "";
  pattern += "XXXXXX";
  // mkdtemp makes the folder with mode 0700 under a name no other process chose first.
  if (!mkdtemp(pattern.data())) return {};
  // mkdtemp replaced the Xs in place, so the pattern now is the new folder's path.
  return pattern;
}

bool RemoveEmptyFolder(const char* path) { return path && rmdir(path) == 0; }

bool IsExecutableFile(const char* path) {
  struct stat info {};
  // access tests execute permission with the real user and group ids.
  return path && stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}
