/*
 * Open chooses where the text goes through FindWriteTarget and OpenWriteTargetForNewText, may ask
 * before overwriting, and registers any scratch file as partial. The caller writes through
 * stream(). Commit then flushes, closes and moves the scratch file into place. Discard, which also
 * runs in the destructor and at the start of Open, closes the stream and abandons a scratch file
 * that was never put in place.
 */
#include "interpreter/console/replaced_file.h"

#include <cerrno>
#include <cstring>

#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/partial_files.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

// The stream over a descriptor; the descriptor is closed when no stream can be made.
std::FILE* StreamOver(int fd) {
  // A negative descriptor is a failed open passed straight through.
  if (fd < 0) return nullptr;
  std::FILE* stream = OpenStreamOnDescriptor(fd, "w");
  if (!stream) CloseDescriptor(fd);
  return stream;
}

}  // namespace

bool ReplacedFile::Open(const std::string& name, bool reportCreated, bool ask, bool quoted) {
  // An earlier, uncommitted write is abandoned, so one object can be opened again.
  Discard();
  name_ = name;
  if (!quoted && name.find(' ') != std::string::npos && name.find('"') == std::string::npos) {
    // Message 037 only warns; the open goes on.
    PrintMessage("037", {name.c_str()});
  }
  const WriteTarget target = FindWriteTarget(name);
  bool directoryReported = false;
  // Stops a running command file, and shows the directory unless it was already shown before the
  // question.
  auto fail = [&](int error) {
    ReportUnwritableFile(name.c_str(), error, true);
    if (!directoryReported) PrintFileCreatedAndDirectory(name.c_str(), nullptr);
    return false;
  };
  // Nothing is asked about what cannot be written.
  if (target.kind == WriteTargetKind::kRefused) return fail(target.error);
  // Only a target that already exists is asked about.
  if (ask && GetSettings().autoOverwrite != kAll && target.kind != WriteTargetKind::kAbsent) {
    if (reportCreated) {
      PrintFileCreatedAndDirectory(name.c_str(), nullptr);
      directoryReported = true;
    }
    // A "no" returns false without any further report.
    if (!AskOverwriteQuestion(name.c_str())) return false;
  }
  if (target.kind == WriteTargetKind::kRegular) {
    // An old file that may not be written is not replaced behind its owner's back.
    std::FILE* probe = OpenFileReportingReadOnly(name.c_str(), "a");
    if (!probe) return fail(errno);
    std::fclose(probe);
  }
  stream_ = StreamOver(OpenWriteTargetForNewText(target, replacement_));
  if (!stream_) {
    // errno is saved before Abandon, which could change it.
    const int error = errno;
    replacement_.Abandon();
    return fail(error);
  }
  if (!replacement_.scratchPath().empty()) RegisterPartialFile(replacement_.scratchPath().c_str());
  if (reportCreated && !directoryReported) PrintFileCreatedAndDirectory(name.c_str(), nullptr);
  return true;
}

bool ReplacedFile::Commit() {
  if (!stream_) return false;
  std::FILE* stream = stream_;
  // Cleared before finishing, so the Discard below does not close the stream a second time.
  stream_ = nullptr;
  bool done = FinishWrittenFile(stream, name_.c_str());
  if (done && !replacement_.scratchPath().empty()) {
    const std::string scratch = replacement_.scratchPath();
    // Reached only when every write and the close succeeded; otherwise Discard abandons the
    // scratch file and the old file stays.
    done = replacement_.PutInPlace();
    ForgetPartialFile(scratch.c_str());
    if (!done) PrintMessage("972", {name_.c_str()});
  }
  Discard();
  return done;
}

void ReplacedFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!replacement_.scratchPath().empty()) {
    ForgetPartialFile(replacement_.scratchPath().c_str());
    replacement_.Abandon();
  }
}
