#pragma once
// The numbered scratch files "_ktTmp.00" to "_ktTmp.09" in the scratch folder: the two
// transcripts of a session and the viewer's hand-back file. A file is created only when
// its name is free (never taken over) and stays locked while this session has it open,
// so sessions sharing a folder never remove each other's files; only unlocked stale files
// are removed.
#include <cstdio>
#include <string>

inline constexpr unsigned kScratchSlots = 10;
inline constexpr char kScratchFileStem[] = "_ktTmp";

struct ScratchEntry {
  unsigned slot = 0;
  std::FILE* file = nullptr;
  char path[4096] = {};  // kept as plain bytes so the signal handler can remove the file
};

struct ScratchState {
  std::string folder;  // empty until first use (then the working directory)
  ScratchEntry entries[kScratchSlots];
  unsigned count = 0;  // entries in the order they were opened; cleared only at the end
};
ScratchState& GetScratchState();

// The scratch folder (on first use the working directory); with a folder, it becomes the
// scratch folder.
const char* ScratchDirectory(const char* newFolder = nullptr);
// The full path of a slot's file.
std::string MakeScratchFileName(unsigned slot);
// True when the last part of the path is a scratch file name ("_ktTmp." and two digits).
bool IsScratchFileName(const char* path);
// Creates the file of the first free slot ("w+", mode 0600, locked) and registers it; the
// path is left in pathOut. When no slot is free: stale files are removed and the search
// repeated, or the scratch folder falls back to the working directory (message 109), or
// the program ends abnormally after message 101.
std::FILE* OpenScratchFile(std::string* pathOut);
// Removes the scratch files of the folder that no session holds and that can be opened
// for writing: with an age, only those not accessed for 120 s and not modified for that
// many minutes; with 0, every one. Returns the number removed.
unsigned RemoveStaleScratchFiles(unsigned ageMinutes);
