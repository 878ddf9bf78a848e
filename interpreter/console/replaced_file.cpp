#include "interpreter/console/replaced_file.h"

#include <cerrno>

#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"

namespace {

constexpr unsigned kScratchNameTries = 100;

bool CopyInto(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(to.c_str(), "wb");
  bool copied = out != nullptr;
  char chunk[4096];
  size_t got;
  while (copied && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
    copied = std::fwrite(chunk, 1, got, out) == got;
  }
  copied = copied && !std::ferror(in);
  std::fclose(in);
  if (out && std::fclose(out) != 0) copied = false;
  return copied;
}

}  // namespace

bool ReplacedFile::Open(const std::string& name, bool reportCreated, bool ask) {
  Discard();
  name_ = name;
  existed_ = PathExists(name.c_str());
  // Appending changes nothing in an old file: it only asks, reports and checks that the
  // file can be written.
  std::FILE* probe = OpenOutputFile(name.c_str(), "a", reportCreated, ask);
  if (!probe) return false;
  if (IsSpecialFile(name.c_str())) {
    stream_ = probe;
    return true;
  }
  std::fclose(probe);
  const std::string resolved = ResolvePath(name.c_str());
  target_ = resolved.empty() ? name : resolved;
  scratch_ = target_ + ".ktpart";
  for (unsigned i = 1; PathExists(scratch_.c_str()) && i < kScratchNameTries; ++i) {
    scratch_ = target_ + ".ktpart" + std::to_string(i);
  }
  stream_ = PathExists(scratch_.c_str()) ? nullptr : std::fopen(scratch_.c_str(), "w");
  if (stream_) {
    if (existed_) CopyFileMode(target_.c_str(), scratch_.c_str());
    return true;
  }
  // A folder that takes no new file (the old one may still be written): as it is, then.
  scratch_.clear();
  stream_ = std::fopen(name.c_str(), "w");
  if (!stream_) ReportUnwritableFile(name.c_str(), errno, false);
  return stream_ != nullptr;
}

bool ReplacedFile::Commit() {
  if (!stream_) return false;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool done = FinishWrittenFile(stream, name_.c_str());
  if (done && !scratch_.empty() && std::rename(scratch_.c_str(), target_.c_str()) != 0) {
    // A file that may be written but not replaced (another's file in a shared folder): the
    // whole text is there now, so it is copied in.
    done = CopyInto(scratch_, target_);
    if (!done) PrintMessage("972", {name_.c_str()});
  }
  if (done) {
    if (!scratch_.empty()) RemoveFile(scratch_.c_str());  // left only after a copy
    scratch_.clear();
    existed_ = true;
  }
  Discard();
  return done;
}

void ReplacedFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!scratch_.empty()) {
    RemoveFile(scratch_.c_str());
    scratch_.clear();
    // The probe made an empty file where there was none.
    if (!existed_) RemoveFile(name_.c_str());
  }
  existed_ = false;
}
