#pragma once
// The working directory: a cached text, changed by SetWorkingDirectory.
#include <cstdint>

// True when the path is a folder the program can enter.
bool IsExistingFolder(const char* path);
// The cached working directory; with `refresh` it is read again (null when that fails).
const char* GetWorkingDirectory(bool refresh);
// The SetWorkingDirectory command: 1 when the directory changed, else 0 after a message
// (187 for an empty path, 180 when the change failed). A quoted path loses its quotes.
uint8_t ChangeWorkingDirectory(const char* path);

inline constexpr char kSetWorkingDirectory[] = "SetWorkingDirectory";
