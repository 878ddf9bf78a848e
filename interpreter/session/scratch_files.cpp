#include "interpreter/session/scratch_files.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "interpreter/console/working_directory.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/paths.h"
#include "interpreter/settings/preferences.h"

namespace {

ScratchState gScratch;

// Rounds of the slot search before giving up (each round may free slots).
constexpr int kSearchRounds = 4;

bool IsRegistered(unsigned slot) {
  for (unsigned i = 0; i < gScratch.count; ++i) {
    if (gScratch.entries[i].slot == slot) return true;
  }
  return false;
}

bool Register(unsigned slot, std::FILE* file, const std::string& path) {
  if (gScratch.count >= kScratchSlots || path.size() >= sizeof(ScratchEntry::path)) return false;
  ScratchEntry& entry = gScratch.entries[gScratch.count++];
  entry.slot = slot;
  entry.file = file;
  std::memcpy(entry.path, path.c_str(), path.size() + 1);
  return true;
}

// Takes the slot when its name is free. The lock is taken before anyone can see the file
// as unlocked for long; if a stale-file sweep of another session removed the name in that
// moment, the slot is given up. *folderError is the system's error number when the file
// could not be made for another reason than its name being taken (the folder cannot be
// written).
std::FILE* TryCreate(unsigned slot, const std::string& path, int* folderError) {
  const int fd = CreateExclusiveFile(path.c_str());
  if (fd < 0) {
    if (errno != EEXIST) *folderError = errno;
    return nullptr;
  }
  if (!LockDescriptor(fd, true) || !DescriptorMatchesPath(fd, path.c_str())) {
    CloseDescriptor(fd);
    return nullptr;
  }
  std::FILE* file = OpenStreamOnDescriptor(fd, "w+");
  if (!file) {
    CloseDescriptor(fd);
    RemoveFile(path.c_str());
    return nullptr;
  }
  if (!Register(slot, file, path)) {
    std::fclose(file);
    RemoveFile(path.c_str());
    return nullptr;
  }
  return file;
}

}  // namespace

ScratchState& GetScratchState() { return gScratch; }

const char* ScratchDirectory(const char* newFolder) {
  if (newFolder) {
    gScratch.folder = newFolder;
  } else if (gScratch.folder.empty()) {
    const char* cwd = GetWorkingDirectory(false);
    gScratch.folder = cwd ? cwd : ".";
  }
  return gScratch.folder.c_str();
}

std::string MakeScratchFileName(unsigned slot) {
  char name[32];
  const int n = std::snprintf(name, sizeof name, "%s.%02u", kScratchFileStem, slot % 100);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof name) return {};
  return JoinPath(ScratchDirectory(), {}, name);
}

bool IsScratchFileName(const char* path) {
  if (!path) return false;
  const std::string_view text(path);
  const size_t separator = FindLastPathSeparator(text);
  const std::string_view name = separator == std::string_view::npos ? text : text.substr(separator + 1);
  const size_t stem = std::strlen(kScratchFileStem);
  return name.size() == stem + 3 && name.substr(0, stem) == kScratchFileStem && name[stem] == '.' &&
         name[stem + 1] >= '0' && name[stem + 1] <= '9' && name[stem + 2] >= '0' && name[stem + 2] <= '9';
}

std::FILE* OpenScratchFile(std::string* pathOut) {
  std::string lastTried;
  int folderError = 0;
  for (int round = 0; round < kSearchRounds; ++round) {
    unsigned used = 0;
    folderError = 0;
    for (unsigned slot = 0; slot < kScratchSlots; ++slot) {
      const std::string path = MakeScratchFileName(slot);
      lastTried = path;
      if (std::FILE* file = TryCreate(slot, path, &folderError)) {
        if (pathOut) *pathOut = path;
        return file;
      }
      ++used;
    }
    const char* cwd = GetWorkingDirectory(false);
    const bool inWorkingDirectory = cwd && gScratch.folder == cwd;
    if (gScratch.count > 0 || inWorkingDirectory) {
      if (folderError == 0 && used >= 2 && RemoveStaleScratchFiles(0) >= 2) continue;
      break;
    }
    PrintMessage("109", {lastTried.c_str(), gScratch.folder.c_str(), kPreferencesFileName});
    ScratchDirectory(cwd ? cwd : ".");
  }
  // No slot: ending with status 0 here would report a failure as success. Files that could
  // not be made at all are no sign of other sessions.
  if (folderError != 0) {
    PrintMessage("679", {lastTried.c_str(), gScratch.folder.c_str(), std::strerror(folderError), kPreferencesFileName});
  } else {
    PrintMessage("101", {lastTried.c_str(), "Kinetra", "Chartix"});
  }
  EndProgram(EndMode::kAbnormal);
}

unsigned RemoveStaleScratchFiles(unsigned ageMinutes) {
  unsigned removed = 0;
  const std::time_t now = std::time(nullptr);
  for (unsigned slot = 0; slot < kScratchSlots; ++slot) {
    if (IsRegistered(slot)) continue;
    const std::string path = MakeScratchFileName(slot);
    const FileTimes times = GetFileTimes(path.c_str());
    if (!times.known) continue;
    if (ageMinutes > 0) {
      const bool stale = now - times.access > 120 && now - times.modification > static_cast<std::time_t>(ageMinutes) * 60;
      if (!stale) continue;
    }
    const int fd = OpenExistingForWriting(path.c_str());
    if (fd < 0) continue;
    // A file another session holds is its live transcript.
    if (LockDescriptor(fd, false) && DescriptorMatchesPath(fd, path.c_str()) && RemoveFile(path.c_str())) {
      ++removed;
    }
    CloseDescriptor(fd);
  }
  return removed;
}
