#include "codegen/run_output_files.h"

#include <cerrno>

#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/open_output_files.h"

bool RunOutputFiles::Open(const std::string& name) {
  std::FILE* stream = std::fopen(name.c_str(), "w");
  if (!stream) {
    ReportUnwritableFile(name.c_str(), errno, false);
    return false;
  }
  Adopt(stream, name);
  return true;
}

void RunOutputFiles::Adopt(std::FILE* stream, const std::string& name) {
  files_.push_back({stream, name, false});
  RegisterOpenOutputFile(stream);
}

void RunOutputFiles::CheckWrites(File& file) {
  if (!std::ferror(file.stream)) return;
  failed_ = true;
  ReportFailedWrites(file.stream, file.name.c_str(), &file.reported);
}

void RunOutputFiles::Write(size_t k, const std::string& text) {
  if (k >= files_.size()) return;
  File& file = files_[k];
  {
    // A signal that ends the program waits for the row (and is acted on before the write is
    // checked), so that the file it leaves behind ends with a whole row.
    const HoldSignalsScope row;
    std::fwrite(text.data(), 1, text.size(), file.stream);
  }
  CheckWrites(file);
}

void RunOutputFiles::WriteToAll(const std::string& text) {
  for (size_t k = 0; k < files_.size(); ++k) Write(k, text);
}

bool RunOutputFiles::Close() {
  for (File& file : files_) {
    UnregisterOpenOutputFile(file.stream);
    // The last buffer goes out here: a full disk may show only now.
    std::fflush(file.stream);
    CheckWrites(file);
    if (std::fclose(file.stream) != 0 && !file.reported) {
      failed_ = true;
      file.reported = true;
      PrintMessage("972", {file.name.c_str()});
    }
  }
  files_.clear();
  return !failed_;
}
