/*
 * Gathers a Code command's output files under scratch names and puts them in place together. Sets
 * nest through a global pointer: the constructor makes a set active and the destructor discards
 * what is left and restores the previous set. Open checks the target, may ask about overwriting,
 * probes an old file's writability, opens a scratch replacement and registers it as a partial
 * file. Close and CloseEntry flush and record failures. Commit then either discards everything or
 * renames the files into place, last file first, and finally runs the queued reports.
 */
#include "codegen/programs/pending_program_files.h"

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

// The innermost live set; each set keeps the one active before it in previous_, so sets nest and
// must end in the reverse order of their creation.
PendingProgramFiles* gActivePendingProgramFiles = nullptr;

}  // namespace

PendingProgramFiles::PendingProgramFiles() : previous_(gActivePendingProgramFiles) {
  gActivePendingProgramFiles = this;
}

// Discards before restoring the previous set, so a set that ends without a successful Commit
// leaves no scratch file behind.
PendingProgramFiles::~PendingProgramFiles() {
  Discard();
  gActivePendingProgramFiles = previous_;
}

PendingProgramFiles* ActivePendingProgramFiles() { return gActivePendingProgramFiles; }

std::FILE* PendingProgramFiles::Open(const std::string& name, bool ask) {
  const WriteTarget target = FindWriteTarget(name);
  // Every refusal after the question is reported with the file's name and error code and yields
  // null.
  auto fail = [&](int error) -> std::FILE* {
    ReportUnwritableFile(name.c_str(), error, true);
    PrintFileCreatedAndDirectory(name.c_str(), nullptr);
    return nullptr;
  };
  if (target.kind == WriteTargetKind::kRefused) return fail(target.error);
  const bool exists = target.kind != WriteTargetKind::kAbsent;
  // Nothing is asked for a file that does not exist, when ask is false, or while autoOverwrite is
  // kAll; a refusal returns null without a message.
  if (ask && exists && GetSettings().autoOverwrite != kAll && !AskOverwriteQuestion(name.c_str())) return nullptr;
  Entry entry;
  entry.name = name;
  if (target.kind == WriteTargetKind::kRegular) {
    // An old file that may not be written is not replaced behind its owner's back.
    std::FILE* probe = OpenFileReportingReadOnly(name.c_str(), "r+");
    // The open for reading and writing is only a test and is closed at once; errno from a failed
    // open is what gets reported.
    if (!probe) return fail(errno);
    std::fclose(probe);
  }
  // A file whose folder takes no new file is written where it is, as Save writes it.
  const int fd = OpenWriteTargetForNewText(target, entry.replacement);
  if (fd >= 0) entry.stream = OpenStreamOnDescriptor(fd, "w");
  if (!entry.stream) {
    // errno is read before CloseDescriptor and Abandon run, since they may change it.
    const int error = errno;
    if (fd >= 0) CloseDescriptor(fd);
    entry.replacement.Abandon();
    return fail(error);
  }
  // An empty scratch path means the file is written where it is, so there is nothing to remove if
  // the program is interrupted.
  if (!entry.replacement.scratchPath().empty()) RegisterPartialFile(entry.replacement.scratchPath().c_str());
  entries_.push_back(std::move(entry));
  return entries_.back().stream;
}

void PendingProgramFiles::CloseEntry(Entry& entry) {
  if (!entry.stream) return;
  // Flushing before fclose lets a failing buffered write be seen, and ferror catches earlier
  // failed writes; the entry is only marked here, and Commit reports it.
  const bool written = std::fflush(entry.stream) == 0 && !std::ferror(entry.stream);
  const bool closed = std::fclose(entry.stream) == 0;
  entry.stream = nullptr;
  if (!written || !closed) entry.failed = true;
}

// False tells CloseProgramOutputFile that the stream is not the set's, so it closes the stream
// itself.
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
  // Only the first failed entry is named, and then no file is put in place.
  const auto failed = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.failed; });
  if (failed != entries_.end()) {
    PrintMessage("652", {failed->name.c_str()});
    Discard();
    return false;
  }
  // The program (the first file) last: a program in place has its header and input file.
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& entry = entries_[i];
    const std::string scratch = entry.replacement.scratchPath();
    if (!scratch.empty()) {
      const bool placed = entry.replacement.PutInPlace();
      // The scratch name is forgotten whether or not the rename worked; on failure Discard
      // abandons the remaining entries.
      ForgetPartialFile(scratch.c_str());
      if (!placed) {
        PrintMessage("652", {entry.name.c_str()});
        Discard();
        return false;
      }
    }
    entries_.pop_back();
  }
  // Reports run from a local vector and reports_ is cleared after the move, so no report runs
  // twice.
  std::vector<std::function<void()>> reports = std::move(reports_);
  reports_.clear();
  for (const auto& report : reports) report();
  return true;
}

void PendingProgramFiles::Discard() {
  for (Entry& entry : entries_) {
    // A stream still open is closed without the flush check; its content goes with the abandoned
    // scratch file.
    if (entry.stream) std::fclose(entry.stream);
    entry.stream = nullptr;
    ForgetPartialFile(entry.replacement.scratchPath().c_str());
    entry.replacement.Abandon();
  }
  entries_.clear();
  reports_.clear();
}

std::FILE* OpenProgramOutputFile(const std::string& name) {
  // With an active set, the file is opened without the overwrite question.
  if (PendingProgramFiles* set = ActivePendingProgramFiles()) return set->Open(name, false);
  // Written where it is, as the run's output files are.
  return OpenOutputFileInPlace(name.c_str());
}

void CloseProgramOutputFile(std::FILE* stream) {
  if (!stream) return;
  PendingProgramFiles* set = ActivePendingProgramFiles();
  // A stream the set does not own, or one opened while no set was active, is closed directly.
  if (!set || !set->Close(stream)) std::fclose(stream);
}
