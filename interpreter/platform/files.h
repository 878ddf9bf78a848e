#pragma once
// File-system calls: exclusive creation and locking of scratch files, file times,
// folders, the working directory and the program's own path.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// Creates a new file for reading and writing with mode 0600; fails (-1, errno EEXIST)
// when the name exists. The descriptor is not inherited by child processes.
int CreateExclusiveFile(const char* path);
// Creates a new file for writing (-1, errno EEXIST, when the name exists), with the
// permissions of the regular file model when one is given, else those the umask leaves.
// The descriptor is not inherited by child processes.
int CreateNewFileLike(const char* path, const char* model);
// Renames a file over another in the same file system, in one step.
bool RenameFile(const char* from, const char* to);
// An advisory lock on the whole file that lasts while the descriptor is open. With
// `wait` the call blocks until the lock is free; otherwise false when another holds it.
bool LockDescriptor(int fd, bool wait);
// Opens an existing file for reading and writing without creating it (-1 on failure).
int OpenExistingForWriting(const char* path);
void CloseDescriptor(int fd);
// True when the descriptor still names the file at the path (not removed or replaced).
bool DescriptorMatchesPath(int fd, const char* path);
// A stdio stream over a descriptor (the stream owns it).
std::FILE* OpenStreamOnDescriptor(int fd, const char* mode);

struct FileTimes {
  bool known = false;
  std::time_t access = 0;
  std::time_t modification = 0;
};
FileTimes GetFileTimes(const char* path);
bool SetFileTimes(const char* path, std::time_t access, std::time_t modification);

// What tells one version of a file from another: a file written anew, or replaced by a
// rename, differs in at least one of these.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modificationSeconds = 0, modificationNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp GetFileStamp(const char* path);
// The same for an open file.
FileStamp GetDescriptorStamp(int fd);

// A new folder "<parent>/<prefix>XXXXXX" that only this user may enter (mode 0700);
// empty when it cannot be made.
std::string CreatePrivateFolder(const char* parent, const char* prefix);
// Removes an empty folder.
bool RemoveEmptyFolder(const char* path);
// True when the file is a regular file this program may run.
bool IsExecutableFile(const char* path);

bool PathExists(const char* path);
// A regular file, or a link to one.
bool IsRegularFile(const char* path);
// A file that exists and is neither a regular file nor a folder (a device, a pipe).
bool IsSpecialFile(const char* path);
// A folder the program can enter.
bool IsEnterableFolder(const char* path);
bool RemoveFile(const char* path);
// Gives `to` the permission bits of `from`.
bool CopyFileMode(const char* from, const char* to);

// The working directory, empty when it cannot be read.
std::string ReadCurrentDirectory();
bool ChangeCurrentDirectory(const char* path);

// The full path of the running executable (/proc/self/exe), empty when unknown.
std::string GetOwnExecutablePath();
// The absolute, resolved form of a path, empty when it does not exist.
std::string ResolvePath(const char* path);
