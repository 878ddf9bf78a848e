#pragma once
// How deep command files, macro files and function files are read inside one another.
// Each nested file costs a file handle and a stretch of stack, so a file that runs itself
// would otherwise end in a stack overflow or with every file handle used (after which
// not even the message file opens). The limit lies far below both.
#include <cstdint>

inline constexpr uint32_t kMostNestedFiles = 100;
// Each block of an IF chain being run holds a level of the command reader on the stack
// too, wherever its file is; the count is over all files.
inline constexpr uint32_t kMostNestedBlocks = 1000;

// Counts one more file being read for as long as the guard lives. Past the limit it
// counts nothing, Entered() is false and message 970 has named the file; the caller
// then leaves the file unread and fails, and the files around it unwind normally.
class NestingDepthGuard {
 public:
  explicit NestingDepthGuard(const char* fileName);
  ~NestingDepthGuard();
  NestingDepthGuard(const NestingDepthGuard&) = delete;
  NestingDepthGuard& operator=(const NestingDepthGuard&) = delete;

  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

// The number of files being read inside one another now.
uint32_t CurrentNestingDepth();
