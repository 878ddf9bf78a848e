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
// The size of the regular file a stream writes, or -1 for anything else (a device, a pipe,
// a stream of no file).
long long RegularFileSizeOfStream(std::FILE* stream);
// Forgets what the stream holds and has not written, then cuts its regular file to the
// size and goes on writing there. False when the file cannot be cut.
bool CutStreamFileTo(std::FILE* stream, long long size);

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
// Empties the file when it is still the one of the stamp (not replaced or changed since);
// true when it was emptied, the stamp then that of the emptied file (taken from the file
// itself, so never that of one renamed into its place meanwhile).
bool EmptyFileIfUnchanged(const char* path, FileStamp* stamp);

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
// A folder, whether or not it can be entered (a link to one counts).
bool IsFolder(const char* path);
bool RemoveFile(const char* path);

// The working directory, empty when it cannot be read.
std::string ReadCurrentDirectory();
bool ChangeCurrentDirectory(const char* path);

// The full path of the running executable (/proc/self/exe), empty when unknown.
std::string GetOwnExecutablePath();
// The absolute, resolved form of a path, empty when it does not exist.
std::string ResolvePath(const char* path);
