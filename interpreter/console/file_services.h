#pragma once
// Reading lines of files and opening files with the program's reports.
#include <cstddef>
#include <cstdio>

enum ReadLineResult : int {
  kLineRead = 0,
  kLineEndOfFile = 1,   // end of file or a read error
  kLineTooLong = 2,     // did not fit, long lines not allowed (the rest stays unread)
  kLinePiece = 3,       // did not fit, long lines allowed: a piece, the rest comes next
};

// Reads one line into buffer (size bytes with the terminator). The newline and a
// trailing '\r' are removed; with keepNewline a "\n" ends the text (one is added to a last
// line without it). With report, kLineTooLong and kLinePiece print messages 598 and 599
// with the text and end of file prints its stop text; a read error is always reported.
int ReadFileLine(char* buffer, size_t size, std::FILE* file, bool allowLong, bool keepNewline,
                 bool report);
// A line, or null at end of file. An over-long blank line is skipped piece by piece; an
// over-long line with text prints message 009 (text, size) and is skipped as a whole.
char* ReadLineWithLengthCheck(char* buffer, size_t size, std::FILE* file);

bool FileIsReadable(const char* name);
// Opens; when opening for anything but "r" fails on a file that exists, says that the
// file seems read-only.
std::FILE* OpenFileReportingReadOnly(const char* name, const char* mode);
// Opens a file the program writes (or reads) on the user's behalf: message 037 for a
// name with a blank, the overwrite question (unless SetAutoOverwrite is ALL) when ask is
// set and the file exists, the failure report (which returns input to the console), and
// the working directory when reportCreated is set or the open failed.
std::FILE* OpenOutputFile(const char* name, const char* mode, bool reportCreated, bool ask);
// The overwrite question of OpenOutputFile alone: "The file ... exists.  Overwrite it?";
// true for yes.
bool AskOverwriteQuestion(const char* name);
// Message 972 with the name when a write to the file has failed (a full disk, say), so
// that an incomplete file is never passed over in silence; *reported keeps it to once.
void ReportFailedWrites(std::FILE* file, const char* name, bool* reported);
// When the file cannot be read and that was not expected, says so.
void ReportUnopenableFile(const char* name, bool expectedMissing);
// Copies the bytes between two positions of a file (500 at a time) to a stream, or to the
// console through the wrapping writer when the stream is null or standard output. The
// file's position is restored.
void CopyFileRange(std::FILE* file, long from, long to, std::FILE* target);
