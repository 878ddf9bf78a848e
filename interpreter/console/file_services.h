#pragma once
// Reading lines of files and opening files with the program's reports.
#include <cstddef>
#include <cstdio>
#include <string_view>

enum ReadLineResult : int {
  kLineRead = 0,
  kLineEndOfFile = 1,   // end of file or a read error
  kLineTooLong = 2,     // did not fit, long lines not allowed (the rest stays unread)
  kLinePiece = 3,       // did not fit, long lines allowed: a piece, the rest comes next
};

// Whether the character just read ends a line: '\n', "\r\n" or a lone '\r' (files written
// on any system). After a '\r' the '\n' that may follow is read too.
bool TakeLineEnd(int c, std::FILE* file);
// Reads one line into buffer (size bytes with the terminator). The line end is removed;
// with keepNewline a "\n" ends the text (one is added to a last line without it). With
// report, kLineTooLong and kLinePiece print messages 598 and 599 with the text and end of
// file prints its stop text; a read error is always reported. *length (when given) is the
// number of bytes read into the buffer, zero bytes included.
int ReadFileLine(char* buffer, size_t size, std::FILE* file, bool allowLong, bool keepNewline,
                 bool report, size_t* length = nullptr);
// A line, or null at end of file. An over-long blank line is skipped piece by piece; an
// over-long line with text prints message 009 (text, size) and is skipped as a whole; a
// line holding a zero byte prints message 678 and is refused whole. After a refusal the
// buffer is not empty.
char* ReadLineWithLengthCheck(char* buffer, size_t size, std::FILE* file);
// Message 678: the line holds a zero byte (shown as \0).
void ReportNulCharacter(std::string_view line);

bool FileIsReadable(const char* name);
// Opens; when opening for anything but "r" fails on a file that exists, says that the
// file seems read-only.
std::FILE* OpenFileReportingReadOnly(const char* name, const char* mode);
// Opens a file the program writes (or reads) on the user's behalf: message 037 for a
// name with a blank, the overwrite question (unless SetAutoOverwrite is ALL) when ask is
// set and the file exists, the failure report (which returns input to the console), and
// the working directory when reportCreated is set or the open failed.
std::FILE* OpenOutputFile(const char* name, const char* mode, bool reportCreated, bool ask);
// Opens a file the program writes on the user's behalf where it is, without a question: an
// old file loses its text, a link is followed, a device or a pipe is opened as it is; a
// folder, or a link that leads nowhere, is not. Null after message 692 (a running command
// file goes on).
std::FILE* OpenOutputFileInPlace(const char* name);
// The overwrite question of OpenOutputFile alone: "The file ... exists.  Overwrite it?";
// true for yes.
bool AskOverwriteQuestion(const char* name);
// Message 972 with the name when a write to the file has failed (a full disk, say), so
// that an incomplete file is never passed over in silence; *reported keeps it to once.
void ReportFailedWrites(std::FILE* file, const char* name, bool* reported);
// Flushes and closes a file written on the user's behalf. False, after message 972 with
// the name, when any write to it failed or the close did.
bool FinishWrittenFile(std::FILE* file, const char* name);
// When the file cannot be read and that was not expected, says so.
void ReportUnopenableFile(const char* name, bool expectedMissing);
// A file that could not be opened for writing (error: the system's error number of the
// open): message 692 with the file, its folder and the reason. With stopCommandFile a
// running command file stops (it stays open for a later Run), as a failed OpenOutputFile
// stops it.
void ReportUnwritableFile(const char* name, int error, bool stopCommandFile);
// Copies the bytes between two positions of a file (500 at a time) to a stream, or to the
// console through the wrapping writer when the stream is null or standard output. The
// file's position is restored.
void CopyFileRange(std::FILE* file, long from, long to, std::FILE* target);
