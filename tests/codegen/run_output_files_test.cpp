// The output files of the in-program run when a signal ends the program in the middle of a
// row: the stream is handed its buffer's contents while the row is half copied into it, and
// the signal comes at that very moment. The file keeps whole rows only, then the line that
// says it was cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "codegen/run/run_output_files.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/open_output_files.h"
#include "support/test_session.h"

namespace {

// A stream whose first hand-over of its buffer (which comes inside the write of a row that
// does not fit the buffer) delivers the signal before the bytes go to the file.
struct SignalOnFirstWrite {
  int fd = -1;
  int signal = 0;
  bool sent = false;
};

ssize_t WriteAfterSignal(void* cookie, const char* data, size_t size) {
  auto* stream = static_cast<SignalOnFirstWrite*>(cookie);
  if (!stream->sent) {
    stream->sent = true;
    raise(stream->signal);
  }
  return write(stream->fd, data, size);
}

int CloseFile(void* cookie) { return close(static_cast<SignalOnFirstWrite*>(cookie)->fd); }

std::string Row(int i) {
  char row[64];
  std::snprintf(row, sizeof row, "%14.6E %14.6E\n", 0.25 * i, 1.0 / (i + 1));
  return row;
}

TEST(RunOutputFilesDeathTest, ASignalInTheMiddleOfARowLeavesWholeRows) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
  const TemporaryWorkingFolder folder;
  // 30-byte rows in a buffer of 256 bytes: the buffer is handed over inside the ninth row.
  constexpr size_t kBuffer = 256;
  ASSERT_EQ(Row(0).size(), 30u);
  std::string whole;
  for (int i = 0; i < 9; ++i) whole += Row(i);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
    const std::string name = "run." + std::to_string(signal);
    EXPECT_EXIT(
        {
          InstallSignalHandlers(OnSignal, OnSignalInHandler);
          SignalOnFirstWrite cookie;
          cookie.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          cookie.signal = signal;
          std::FILE* stream = fopencookie(&cookie, "w", {nullptr, WriteAfterSignal, nullptr, CloseFile});
          static char buffer[kBuffer];
          if (cookie.fd < 0 || !stream || setvbuf(stream, buffer, _IOFBF, kBuffer) != 0) std::_Exit(9);
          RunOutputFiles files;
          files.Adopt(stream, name);
          for (int i = 0; i < 20; ++i) files.Write(0, Row(i));
          std::_Exit(8);  // the signal ended nothing
        },
        ::testing::ExitedWithCode(3), "")
        << signal;
    EXPECT_EQ(folder.Read(name), whole + kCutShortLine) << signal;
  }
}

}  // namespace
