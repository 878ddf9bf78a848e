/*
 * Reads lines from files, opens files for writing, and reports files that cannot be read or
 * written. ReadFileLine does the reading, and TakeLineEnd lets '\n', '\r' and "\r\n" each count as
 * one line end. ReadLineWithLengthCheck builds on ReadFileLine and refuses lines that hold a zero
 * byte or overrun the buffer. OpenOutputFile asks before overwriting, refuses targets that
 * FindWriteTarget marks as refused, and sends each failure to a report, some of which switch input
 * back to the console. FinishWrittenFile and ReportFailedWrites print message 972 when writes
 * fail, and CopyFileRange copies part of a file to another file or to the wrapped console.
 */
#include "interpreter/console/file_services.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/write_targets.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/paths.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {
// An empty text counts as blank.
bool IsBlankText(const char* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// Consumes up to and including the line end, in whichever of its three forms, or up to the end of
// the file.
void SkipRestOfLine(std::FILE* file) {
  int c;
  while ((c = std::getc(file)) != EOF && !TakeLineEnd(c, file)) {
  }
}
}  // namespace

bool TakeLineEnd(int c, std::FILE* file) {
  if (c == '\n') return true;
  // A lone '\r' also ends a line; the next character is pushed back unless it is the '\n' of a
  // "\r\n" pair, so that pair counts once. Any other character, EOF included, returns false.
  if (c != '\r') return false;
  const int next = std::getc(file);
  if (next != '\n' && next != EOF) std::ungetc(next, file);
  return true;
}

int ReadFileLine(char* buffer, size_t size, std::FILE* file, bool allowLong, bool keepNewline,
                 bool report, size_t* length) {
  // Below 3 bytes there is no room for a character, the optional '\n' and the terminator; such
  // calls, and null arguments, read as the end of file with no message.
  if (!buffer || size < 3 || !file) return kLineEndOfFile;
  // Room for the text itself; with keepNewline one byte stays free for the '\n'.
  const size_t room = size - (keepNewline ? 2 : 1);
  size_t n = 0;
  bool sawNewline = false;
  bool sawEnd = false;
  while (n < room) {
    const int c = std::getc(file);
    if (c == EOF) {
      sawEnd = true;
      break;
    }
    if (TakeLineEnd(c, file)) {
      sawNewline = true;
      break;
    }
    buffer[n++] = static_cast<char>(c);
  }
  if (!sawNewline && !sawEnd) {
    // The buffer is full: the line still fits when its newline (or the end) comes next.
    const int c = std::getc(file);
    // Example: size 10 without keepNewline and a 9-character line: the loop stops at n = 9, this
    // read meets the newline, and the line counts as read rather than too long.
    if (TakeLineEnd(c, file)) {
      sawNewline = true;
    } else if (c == EOF) {
      sawEnd = true;
    } else {
      // Any other character is pushed back so that it begins the next piece.
      std::ungetc(c, file);
    }
  }
  buffer[n] = '\0';
  if (length) *length = n;
  // Only an end met before any character counts as the end of file, so a last line without a
  // newline is still returned as read. ferror separates a failed read from a true end, and the
  // error message prints even without report.
  if (n == 0 && sawEnd) {
    if (std::ferror(file)) {
      PrintLiteralMessage("\\nError: Unable to read file (for an unusual reason).\\n\\k");
    } else if (report) {
      PrintLiteralMessage("\\nError: End of file encountered.\\n\\k");
    }
    return kLineEndOfFile;
  }
  // Neither a line end nor the end was found: with allowLong the text is a piece whose rest comes
  // on the next call; otherwise the line is too long.
  if (!sawNewline && !sawEnd) {
    if (report) PrintMessage(allowLong ? "599" : "598", {buffer});
    return allowLong ? kLinePiece : kLineTooLong;
  }
  // The '\n' is added whatever line end the file held, so "\r\n" input and a last line without a
  // newline both come back ending in '\n'.
  if (keepNewline) {
    buffer[n++] = '\n';
    buffer[n] = '\0';
  }
  return kLineRead;
}

char* ReadLineWithLengthCheck(char* buffer, size_t size, std::FILE* file) {
  for (;;) {
    size_t length = 0;
    const int result = ReadFileLine(buffer, size, file, true, false, false, &length);
    if (result == kLineEndOfFile) return nullptr;
    if (std::memchr(buffer, '\0', length)) {
      // A zero byte would end the text early: the rest of the line would be dropped unseen.
      ReportNulCharacter(std::string_view(buffer, length));
      // A piece or too-long result leaves the rest of the line unread; skipping it keeps that rest
      // from being read as the next line.
      if (result != kLineRead) SkipRestOfLine(file);
      // Not empty, so that the reader does not take it for the end of the file.
      std::memcpy(buffer, " ", 2);
      return nullptr;
    }
    if (result == kLineRead) return buffer;
    // Example: a line of 3000 spaces in a 1000-byte buffer comes in blank pieces that are each
    // skipped, until the last piece returns kLineRead.
    if (IsBlankText(buffer)) continue;  // the next piece of a long blank line
    char sizeText[24];
    // The buffer size goes into message 009 as text; a failed conversion leaves that text empty.
    const int written = std::snprintf(sizeText, sizeof sizeText, "%u", static_cast<unsigned>(size));
    if (written <= 0 || static_cast<size_t>(written) >= sizeof sizeText) sizeText[0] = '\0';
    PrintMessage("009", {buffer, sizeText});
    SkipRestOfLine(file);
    return nullptr;
  }
}

void ReportNulCharacter(std::string_view line) {
  std::string shown;
  // Each zero byte is shown as a backslash and a 0, so the line can go into the message as one C
  // string.
  for (char c : line) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  // The prompt is still on its line: the report starts on a line of its own.
  PutConsoleChar('\n');
  PrintMessage("678", {shown.c_str()});
}

bool FileIsReadable(const char* name) {
  if (!name || !*name) return false;
  // Readability is tested by opening and at once closing the file; a null or empty name is never
  // readable.
  std::FILE* file = std::fopen(name, "r");
  if (!file) return false;
  std::fclose(file);
  return true;
}

std::FILE* OpenFileReportingReadOnly(const char* name, const char* mode) {
  std::FILE* file = std::fopen(name, mode);
  // For any mode other than exactly "r", a failed open of a path that exists is reported as
  // read-only.
  if (!file && std::strcmp(mode, "r") != 0 && PathExists(name)) {
    PutConsoleText("\nThe file ");
    PutConsoleText(name);
    PutConsoleText(" exists but seems read-only.\n");
  }
  return file;
}

bool AskOverwriteQuestion(const char* name) {
  PutConsoleText("The file ");
  PutConsoleText(name);
  PutConsoleText(" exists.  Overwrite it?  (Y/N): ");
  return AskYesNo();
}

std::FILE* OpenOutputFile(const char* name, const char* mode, bool reportCreated, bool ask) {
  if (!name || !mode) return nullptr;
  // A mode starting with 'r' without '+' only reads; every other mode writes, and only writes get
  // the space-in-name message and the target check.
  const bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  if (!reading && std::strchr(name, ' ') && !std::strchr(name, '"')) PrintMessage("037", {name});
  bool directoryReported = false;
  // The question comes only when ask is set, autoOverwrite is not kAll and the path exists; a No
  // returns null before anything is opened.
  if (ask && GetSettings().autoOverwrite != kAll && PathExists(name)) {
    if (reportCreated) {
      PrintFileCreatedAndDirectory(name, nullptr);
      directoryReported = true;
    }
    if (!AskOverwriteQuestion(name)) return nullptr;
  }
  // A folder, or a link that leads nowhere, is not written (the open would make the file
  // the link names).
  const WriteTarget target = reading ? WriteTarget{} : FindWriteTarget(name);
  const bool refused = !reading && target.kind == WriteTargetKind::kRefused;
  std::FILE* file = refused ? nullptr : OpenFileReportingReadOnly(name, mode);
  // A refused target and a failed write open go to ReportUnwritableFile; only a failed read open
  // is worded as a missing or read-protected file.
  if (refused) {
    ReportUnwritableFile(name, target.error, true);
  } else if (!file && !reading) {
    ReportUnwritableFile(name, errno, true);
  } else if (!file) {
    // A failed open ends a running command file (it stays open for a later Run).
    GetLoopState().inputMode = InputMode::kConsole;
    PutConsoleText("\nUnable to open the file ");
    PutConsoleText(name);
    PutConsoleText("\nFile may be missing or read-protected.\n");
  }
  // The created-file and directory lines print once: after a success with reportCreated or after
  // any failure, unless they were printed before the overwrite question.
  if (!directoryReported && (reportCreated || !file)) PrintFileCreatedAndDirectory(name, nullptr);
  return file;
}

std::FILE* OpenOutputFileInPlace(const char* name) {
  // A null name is looked up as an empty one.
  const int fd = OpenWriteTargetInPlace(FindWriteTarget(name ? name : ""));
  std::FILE* file = fd >= 0 ? OpenStreamOnDescriptor(fd, "w") : nullptr;
  if (!file) {
    // errno is saved before CloseDescriptor runs, so the report gives the cause of the failed
    // open.
    const int error = errno;
    CloseDescriptor(fd);
    ReportUnwritableFile(name, error, false);
  }
  return file;
}

void ReportFailedWrites(std::FILE* file, const char* name, bool* reported) {
  // The flag allows one report per file: once it is set, later failures on the same file stay
  // silent.
  if (!file || *reported || !std::ferror(file)) return;
  *reported = true;
  PrintMessage("972", {name ? name : ""});
}

bool FinishWrittenFile(std::FILE* file, const char* name) {
  if (!file) return false;
  // Flush and error state are checked before the close, and the close runs even when they failed,
  // so the stream is released in every case.
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  PrintMessage("972", {name ? name : ""});
  return false;
}

void ReportUnopenableFile(const char* name, bool expectedMissing) {
  // Silent when the file was expected to be missing, or when it now opens for reading.
  if (expectedMissing || FileIsReadable(name)) return;
  PutConsoleText("\nUnable to open the file ");
  PutConsoleText(name ? name : "");
  PutConsoleText("\nFile may be missing or read-protected.\n");
}

void ReportUnwritableFile(const char* name, int error, bool stopCommandFile) {
  // Input goes back to the console, which ends a running command file.
  if (stopCommandFile) GetLoopState().inputMode = InputMode::kConsole;
  const std::string path = name ? name : "";
  const std::string_view folder = FolderOfPath(path);
  const char* working = GetWorkingDirectory(false);
  // A bare name is placed in the working directory, or in "." when that is unknown; a name with a
  // folder has that folder made absolute.
  const std::string absolute = folder.empty() ? std::string(working ? working : ".") : MakeAbsolutePath(folder);
  // What is wrong with the name or its folder, where the system's words ("No such file or
  // directory", "Not a directory") would point at the wrong one.
  const std::string reason = DescribeWriteFailure(path, error);
  PrintMessage("692", {path.c_str(), absolute.c_str(), reason.c_str()});
}

void CopyFileRange(std::FILE* file, long from, long to, std::FILE* target) {
  if (!file || to <= from) return;
  // The read position is saved and restored at the end so the caller's reading resumes where it
  // was; a failed seek returns before anything is read.
  const long saved = std::ftell(file);
  if (std::fseek(file, from, SEEK_SET) != 0) return;
  // A null or stdout target goes through WrapText, so the copy wraps at the console width and is
  // silenced with the rest of the console.
  const bool toConsole = target == nullptr || target == stdout;
  // Up to 500 bytes per read, plus one byte for the terminator that WrapText needs.
  char chunk[501];
  long left = to - from;
  while (left > 0) {
    const size_t want = static_cast<size_t>(left < 500 ? left : 500);
    const size_t got = std::fread(chunk, 1, want, file);
    // A short file or a read error ends the copy early.
    if (got == 0) break;
    chunk[got] = '\0';
    if (toConsole) {
      WrapText(chunk, true);
    } else {
      std::fwrite(chunk, 1, got, target);
    }
    left -= static_cast<long>(got);
  }
  std::fseek(file, saved, SEEK_SET);
}
