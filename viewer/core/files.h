// File names, file tests, deletion at exit, and line-oriented reading and writing.
#pragma once

#include <QFile>
#include <QString>

#include <optional>

// One file or folder path, absolute or relative to the current working folder.
class QxDirFileName {
 public:
  explicit QxDirFileName(const QString& path) : myPath(path) {}

  // None for an empty name; with warn, a missing file gives the "does not exist" message; with
  // mustExist, a missing file gives none.
  static std::optional<QxDirFileName> NewDirFileName(const QString& folder, const QString& name,
                                                     bool mustExist, bool warn);
  static std::optional<QxDirFileName> NewDirFileNameFromShortOrFullFileNameOnly(const QString& name,
                                                                                bool mustExist,
                                                                                bool warn);
  static std::optional<QxDirFileName> NewDirFileNameMaybeCurrentWorkingDirectory(
      const QString& folder, const QString& name, bool mustExist, bool warn);
  // Like NewDirFileName, but only an existing regular file qualifies.
  static std::optional<QxDirFileName> NewFilenameOnly(const QString& folder, const QString& name,
                                                      bool warn);

  const QString& GetPath() const { return myPath; }
  QString GetAbsolutePath() const;
  QString GetShortName() const;       // after the last separator; empty when the path ends in one
  QString GetSuffix() const;          // after the short name's last '.'
  QString GetParentFolder() const;    // absolute; empty for a path without a folder
  bool Exists() const;
  bool IsRegularFile() const;

 private:
  QString myPath;
};

namespace QxFile {
// The index of the last '.' of the text, -1 without one.
qsizetype GetSuffixSeparatorIndex(const QString& text);
bool DoesFileExist(const QString& path);
bool CanWrite(const QString& path);
bool DeleteFile(const QString& path);
// Deleted when the process ends normally (or when DeleteFilesMarkedForDeletionOnExit runs).
void DeleteFileOnExit(const QString& path);
void DeleteFilesMarkedForDeletionOnExit();
// Character by character through a 32768-character reader; false (with a message) on failure.
bool CopyFileFromTo(const QString& from, const QString& to);
// An existing file that cannot be written: the message, and true.
bool IssueWarningIfCannotWriteFile(const QString& path);
// A name that is not to be written at all (a folder, a link that leads nowhere, a path
// that cannot be followed): the message naming the file, its folder and the reason, and
// true. Anything else may be written: a link through to its file, a device or a pipe in
// place.
bool IssueErrorIfFileCannotBeWritten(const QString& path);
// The "does not exist" message when the file is missing: true when it was shown.
bool IssueErrorIfFileDoesNotExist(const QString& path);
// "Error: The file  NAME  does not exist." and, for a name without a folder, the working folder.
void IssueFileDoesNotExistMessage(const QString& name);
void IssueFileDoesNotExistInFolderMessage(const QString& name, const QString& folder);
// Why a data file cannot be read: nothing for a regular file that opens for reading; else what
// is wrong with it ("is a folder", "is not a regular file", the system's reason it does not
// open), or "does not exist".
std::optional<QString> GetReasonDataFileCannotBeRead(const QString& path);
// One message for a data file that cannot be read, naming its whole path and the reason (the
// "does not exist" message for a missing one); answers whether it was shown.
bool IssueErrorIfDataFileCannotBeRead(const QString& path);

// On this system (like every Unix) a path is always written in double quotes, unless it is
// already enclosed in one kind of quotes.
QString WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent(const QString& text);
// The absolute path with '/' separators, optionally quoted as above.
QString GetFileNameForUnixLong(const QString& path, bool quote);
}  // namespace QxFile

// A buffered reader of one file.
class QxFileReader {
 public:
  QxFileReader(const QString& path, bool warn);
  bool IsOpen() const { return myFile.isOpen(); }
  // The next line without its line end; empty lines skipped unless keepEmpty. An unterminated
  // last line is still a line.
  bool ReadLineFromFile(QString& line, bool keepEmpty);
  bool Close();

 private:
  QFile myFile;
  bool myWarn;
};

// A buffered writer of one file, replacing its contents (or appending). A folder, or a link
// that leads nowhere, is reported and not opened.
class QxFileWriter {
 public:
  QxFileWriter(const QString& path, int bufferSize, bool append);
  ~QxFileWriter();
  bool IsOpen() const { return myOpen; }
  bool WriteStringToFile(const QString& text);
  bool WriteBytesToFile(const QByteArray& bytes);
  bool WriteDoubleToFile(double x);
  bool WriteIntegerToFile(long long i);
  bool Close();

 private:
  bool Flush();
  QFile myFile;
  QByteArray myBuffer;
  int myBufferSize;
  bool myOpen = false;
  bool myFailed = false;
};
