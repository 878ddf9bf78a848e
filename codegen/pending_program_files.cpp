/*
 * Gathers the files of a generated program so that they are put in place together or not at all:
 * each is written to a scratch file beside its target and renamed onto it only in Commit.
 * Constructing a PendingProgramFiles makes it the active set, stacked on the one before;
 * destroying it discards whatever is still pending and restores the previous set.
 * OpenProgramOutputFile and CloseProgramOutputFile go through the active set when there is one and
 * fall back to plain fopen and fclose otherwise. Scratch names are registered as partial files
 * while pending and forgotten once they are renamed or removed.
 */
#include "codegen/pending_program_files.h"

#include <algorithm>
#include <cerrno>

#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/partial_files.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

// The innermost live set; each set keeps the one it replaced in previous_.
PendingProgramFiles* gActivePendingProgramFiles = nullptr;

// Scratch names tried per file: target.ktpart first, then target.ktpart1 through target.ktpart99.
constexpr unsigned kScratchNameTries = 100;

}  // namespace

PendingProgramFiles::PendingProgramFiles() : previous_(gActivePendingProgramFiles) {
  gActivePendingProgramFiles = this;
}

// Without a Commit every scratch file is removed here; sets have to be destroyed in reverse order
// of construction for the restored pointer to be the right one.
PendingProgramFiles::~PendingProgramFiles() {
  Discard();
  gActivePendingProgramFiles = previous_;
}

PendingProgramFiles* ActivePendingProgramFiles() { return gActivePendingProgramFiles; }

std::FILE* PendingProgramFiles::Open(const std::string& name, bool ask) {
  const bool exists = PathExists(name.c_str());
  // With ask, an existing file is replaced only after a yes, unless autoOverwrite is kAll; a no
  // gives null without a message.
  if (ask && exists && GetSettings().autoOverwrite != kAll && !AskOverwriteQuestion(name.c_str())) return nullptr;
  Entry entry;
  entry.name = name;
  entry.target = name;
  if (exists) {
    // An old file that may not be written is not replaced behind its owner's back.
    std::FILE* probe = OpenFileReportingReadOnly(name.c_str(), "r+");
    if (!probe) {
      ReportUnwritableFile(name.c_str(), errno, true);
      return nullptr;
    }
    std::fclose(probe);
    // A link stays a link: the file it names is the one replaced.
    const std::string resolved = ResolvePath(name.c_str());
    if (!resolved.empty()) entry.target = resolved;
  }
  int fd = -1;
  int error = 0;
  // A failure for a name that does not exist ends the tries at once, since another suffix would
  // not help; error keeps that errno for the report.
  for (unsigned i = 0; i < kScratchNameTries && fd < 0; ++i) {
    entry.scratch = entry.target + ".ktpart" + (i ? std::to_string(i) : std::string());
    fd = CreateNewFileLike(entry.scratch.c_str(), exists ? entry.target.c_str() : nullptr);
    error = errno;
    if (fd < 0 && !PathExists(entry.scratch.c_str())) break;  // not a name taken: the folder refuses
  }
  if (fd >= 0) {
    entry.stream = OpenStreamOnDescriptor(fd, "w");
    error = errno;
  }
  // On any failure the descriptor is closed and its scratch file removed, so nothing stays pending
  // under this name.
  if (!entry.stream) {
    if (fd >= 0) {
      CloseDescriptor(fd);
      RemoveFile(entry.scratch.c_str());
    }
    ReportUnwritableFile(name.c_str(), error, true);
    PrintFileCreatedAndDirectory(name.c_str(), nullptr);
    return nullptr;
  }
  RegisterPartialFile(entry.scratch.c_str());
  entries_.push_back(std::move(entry));
  // The stream belongs to the set: Close, Commit or Discard closes it.
  return entries_.back().stream;
}

void PendingProgramFiles::CloseEntry(Entry& entry) {
  if (!entry.stream) return;
  // A failed flush, a set error flag or a failed fclose marks the entry failed, which Commit turns
  // into message 652 and a discard of every file.
  const bool written = std::fflush(entry.stream) == 0 && !std::ferror(entry.stream);
  const bool closed = std::fclose(entry.stream) == 0;
  entry.stream = nullptr;
  if (!written || !closed) entry.failed = true;
}

// False when the stream is not one of this set's, leaving it to the caller to close.
bool PendingProgramFiles::Close(std::FILE* stream) {
  for (Entry& entry : entries_) {
    if (entry.stream != stream) continue;
    CloseEntry(entry);
    return true;
  }
  return false;
}

bool PendingProgramFiles::Commit() {
  for (Entry& entry : entries_) CloseEntry(entry);
  // All streams are closed first; one failed entry anywhere cancels every file.
  const auto failed = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.failed; });
  if (failed != entries_.end()) {
    PrintMessage("652", {failed->name.c_str()});
    Discard();
    return false;
  }
  // The program (the first file) last: a program in place has its header and input file.
  for (size_t i = entries_.size(); i-- > 0;) {
    // Entries are renamed from the last opened back to the first; on a failed rename Discard
    // removes only the entries not yet renamed, while those already in place stay.
    Entry& entry = entries_[i];
    if (!RenameFile(entry.scratch.c_str(), entry.target.c_str())) {
      PrintMessage("652", {entry.name.c_str()});
      Discard();
      return false;
    }
    ForgetPartialFile(entry.scratch.c_str());
    entries_.pop_back();
  }
  // The reports are moved out before they run so that none runs twice, and they run only once
  // every file is in place.
  std::vector<std::function<void()>> reports = std::move(reports_);
  reports_.clear();
  for (const auto& report : reports) report();
  return true;
}

void PendingProgramFiles::Discard() {
  for (Entry& entry : entries_) {
    if (entry.stream) std::fclose(entry.stream);
    entry.stream = nullptr;
    RemoveFile(entry.scratch.c_str());
    ForgetPartialFile(entry.scratch.c_str());
  }
  entries_.clear();
  reports_.clear();
}

std::FILE* OpenProgramOutputFile(const std::string& name) {
  // Inside an active set the file goes through Open without the overwrite question.
  if (PendingProgramFiles* set = ActivePendingProgramFiles()) return set->Open(name, false);
  std::FILE* file = std::fopen(name.c_str(), "w");
  if (!file) ReportUnwritableFile(name.c_str(), errno, false);
  return file;
}

void CloseProgramOutputFile(std::FILE* stream) {
  if (!stream) return;
  PendingProgramFiles* set = ActivePendingProgramFiles();
  // A stream the set does not know is closed directly.
  if (!set || !set->Close(stream)) std::fclose(stream);
}
