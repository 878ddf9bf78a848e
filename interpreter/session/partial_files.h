#pragma once
// Files that are being written under a scratch name and have not been put in place yet,
// and other scratch files of one command (the command files and error texts of a plot).
// Whatever way the program ends while one is open (a signal included), it is removed: it
// holds only part of a file that was never finished, or what nobody will read. The table is plain bytes so that the
// signal handler can walk it.
#include <cstddef>

inline constexpr size_t kPartialFileSlots = 8;

// Registers the path; false when the table is full (the file is then only removed by its
// writer). With inPrivateFolder the file's folder, made for it alone, goes with it.
bool RegisterPartialFile(const char* path, bool inPrivateFolder = false);
// The file was renamed into place or removed by its writer: it is no longer the table's.
void ForgetPartialFile(const char* path);
// Removes every registered file and empties the table. Async-signal-safe.
void RemovePartialFiles();
