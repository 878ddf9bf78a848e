#include "codegen/run/run_output_files.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/signals.h"
#include "interpreter/platform/write_targets.h"
#include "interpreter/session/open_output_files.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// The stream's buffer, so that what is handed to it and not yet in the file stays within a
// known reach; the pieces of text kept for a failed write reach further back than that.
constexpr size_t kStreamBuffer = 65536;
constexpr long long kPieceReach = 4 * static_cast<long long>(kStreamBuffer);

constexpr double kNotARow = std::numeric_limits<double>::quiet_NaN();

}  // namespace

bool RunOutputFiles::Open(const std::string& name) {
  std::FILE* stream = OpenOutputFileInPlace(name.c_str());
  if (!stream) return false;
  std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
  Adopt(stream, name);
  return true;
}

void RunOutputFiles::Adopt(std::FILE* stream, const std::string& name) {
  File file;
  file.stream = stream;
  file.name = name;
  file.inFile = RegularFileSizeOfStream(stream) >= 0;
  files_.push_back(std::move(file));
  RegisterOpenOutputFile(stream);
}

void RunOutputFiles::Put(File& file, const std::string& text, double t) {
  if (file.failed) return;
  {
    // A signal that ends the program waits for the row (and is acted on before the write is
    // checked), so that the file it leaves behind ends with a whole row.
    const HoldSignalsScope row;
    std::fwrite(text.data(), 1, text.size(), file.stream);
  }
  const int error = errno;
  if (std::ferror(file.stream)) return ReportFailure(file, error);
  file.handed += static_cast<long long>(text.size());
  if (!file.inFile) return;
  file.pieces.push_back({file.handed, t});
  // Pieces far behind the buffer are in the file: only the last of them is kept.
  while (file.pieces.size() > 1 && file.pieces[1].end < file.handed - kPieceReach) file.pieces.pop_front();
}

void RunOutputFiles::ReportFailure(File& file, int error) {
  failed_ = true;
  file.failed = true;
  // The end of the program writes nothing more into it.
  UnregisterOpenOutputFile(file.stream);
  const std::string reason = DescribeWriteError(error);
  if (file.inFile) {
    // What reached the file ends in the middle of a piece: the file is cut back to the end
    // of the last whole one, so that its rows are what the report says.
    const long long size = RegularFileSizeOfStream(file.stream);
    long long end = 0;
    double t = kNotARow;
    for (const Piece& piece : file.pieces) {
      if (piece.end > size) break;
      end = piece.end;
      if (!std::isnan(piece.t)) t = piece.t;
    }
    if (size >= 0 && CutStreamFileTo(file.stream, end) && !std::isnan(t)) {
      const std::string value = GetScreenSyntaxWriter().FormatNumber(t);
      PrintMessage("931", {file.name.c_str(), reason.c_str(), timeName_.c_str(), value.c_str()});
      rowsEndReported_ = true;
      return;
    }
  }
  PrintMessage("930", {file.name.c_str(), reason.c_str()});
}

void RunOutputFiles::Write(size_t k, const std::string& text) {
  if (k < files_.size()) Put(files_[k], text, kNotARow);
}

void RunOutputFiles::WriteRow(size_t k, const std::string& row, double t) {
  if (k < files_.size()) Put(files_[k], row, t);
}

void RunOutputFiles::WriteToAll(const std::string& text) {
  for (size_t k = 0; k < files_.size(); ++k) Write(k, text);
}

bool RunOutputFiles::Close() {
  for (File& file : files_) {
    if (!file.failed) {
      UnregisterOpenOutputFile(file.stream);
      // The last buffer goes out here: a full disk may show only now.
      const bool flushed = std::fflush(file.stream) == 0;
      if (!flushed) ReportFailure(file, errno);
    }
    const int closed = std::fclose(file.stream);
    const int error = errno;
    if (closed != 0 && !file.failed) {
      failed_ = true;
      file.failed = true;
      PrintMessage("930", {file.name.c_str(), DescribeWriteError(error).c_str()});
    }
  }
  files_.clear();
  return !failed_;
}
