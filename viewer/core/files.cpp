/*
 * Builds and tests file paths, reports file problems to the user, deletes marked files when the
 * process exits, and reads and writes files line by line through buffers. QxDirFileName joins a
 * name to a folder and answers questions about the result, and the QxFile functions print one
 * message for each problem they find. QxFileWriter gathers text in a buffer and writes it out once
 * the buffer reaches its size, on Close, or in its destructor. The first write failure is
 * remembered, so each later call returns false without printing another message.
 */
#include "viewer/core/files.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#include "interpreter/platform/write_targets.h"
#include "viewer/core/numbers.h"
#include "viewer/core/user_messages.h"

// The name alone is used when no folder is given or the name is absolute. A missing file is still
// returned unless mustExist is set, so callers can create it. For example, folder "/data" and name
// "a.txt" give "/data/a.txt"; with warn, a missing file gives the "does not exist in the folder"
// message.
std::optional<QxDirFileName> QxDirFileName::NewDirFileName(const QString& folder,
                                                           const QString& name, bool mustExist,
                                                           bool warn) {
  if (name.isEmpty()) return std::nullopt;
  const QString path = folder.isEmpty() || QDir::isAbsolutePath(name)
                           ? name
                           : QDir(folder).filePath(name);
  QxDirFileName file(path);
  if (!file.Exists()) {
    if (warn) {
      if (folder.isEmpty())
        QxFile::IssueFileDoesNotExistMessage(name);
      else
        QxFile::IssueFileDoesNotExistInFolderMessage(name, folder);
    }
    if (mustExist) return std::nullopt;
  }
  return file;
}

std::optional<QxDirFileName> QxDirFileName::NewDirFileNameFromShortOrFullFileNameOnly(
    const QString& name, bool mustExist, bool warn) {
  return NewDirFileName(QString(), name, mustExist, warn);
}

// An empty folder is replaced by the current folder before joining, so a warning about a missing
// file names that folder.
std::optional<QxDirFileName> QxDirFileName::NewDirFileNameMaybeCurrentWorkingDirectory(
    const QString& folder, const QString& name, bool mustExist, bool warn) {
  return NewDirFileName(folder.isEmpty() ? QDir::currentPath() : folder, name, mustExist, warn);
}

// A folder or other path that is not a regular file is refused here without any message; only a
// missing file can produce one.
std::optional<QxDirFileName> QxDirFileName::NewFilenameOnly(const QString& folder,
                                                            const QString& name, bool warn) {
  std::optional<QxDirFileName> file = NewDirFileName(folder, name, true, warn);
  if (file && !file->IsRegularFile()) return std::nullopt;
  return file;
}

QString QxDirFileName::GetAbsolutePath() const { return QFileInfo(myPath).absoluteFilePath(); }

// For example "a/b.txt" gives "b.txt", and "a/b/" gives an empty name.
QString QxDirFileName::GetShortName() const {
  const qsizetype slash = myPath.lastIndexOf(u'/');
  return slash < 0 ? myPath : myPath.mid(slash + 1);
}

// The suffix comes only from the short name, so a dot inside a folder name is ignored: "x.d/file"
// has none. "archive.tar.gz" gives "gz".
QString QxDirFileName::GetSuffix() const {
  const QString shortName = GetShortName();
  const qsizetype dot = shortName.lastIndexOf(u'.');
  return dot < 0 ? QString() : shortName.mid(dot + 1);
}

// A relative "sub/x" gives the absolute path of "sub" under the current folder.
QString QxDirFileName::GetParentFolder() const {
  if (!myPath.contains(u'/')) return QString();
  return QFileInfo(GetAbsolutePath()).absolutePath();
}

bool QxDirFileName::Exists() const { return QFileInfo::exists(myPath); }
bool QxDirFileName::IsRegularFile() const { return QFileInfo(myPath).isFile(); }

namespace QxFile {

namespace {

// The paths are kept without duplicates, and the exit handler is registered only once for the
// whole process.
struct DeleteOnExitRegistry {
  QStringList paths;
  bool handlerInstalled = false;
};

DeleteOnExitRegistry& Registry() {
  static DeleteOnExitRegistry registry;
  return registry;
}

}  // namespace

qsizetype GetSuffixSeparatorIndex(const QString& text) { return text.lastIndexOf(u'.'); }

bool DoesFileExist(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool CanWrite(const QString& path) { return QFileInfo(path).isWritable(); }

bool DeleteFile(const QString& path) { return !path.isEmpty() && QFile::remove(path); }

void DeleteFileOnExit(const QString& path) {
  DeleteOnExitRegistry& registry = Registry();
  if (!registry.paths.contains(path)) registry.paths << path;
  if (!registry.handlerInstalled) {
    registry.handlerInstalled = true;
    std::atexit(DeleteFilesMarkedForDeletionOnExit);
  }
}

// The paths are moved out and the registry is cleared before removal, so a second call deletes
// nothing already handled. The handler stays registered, and paths added later are still removed
// at exit. std::atexit runs on a normal exit only, not when a signal ends the process.
void DeleteFilesMarkedForDeletionOnExit() {
  const QStringList paths = std::move(Registry().paths);
  Registry().paths.clear();
  for (const QString& path : paths) QFile::remove(path);
}

// The copy moves 32768-byte chunks, and the writer's buffer is that size, so each full chunk is
// written at once. If reading fails, the writer's destructor still flushes what was copied so far.
// The result of Close is returned, so a failure of the last write counts too.
bool CopyFileFromTo(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    IssueUserMessage({QStringLiteral("Error: unable to open file ") + from});
    return false;
  }
  QxFileWriter out(to, 32768, false);
  if (!out.IsOpen()) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(32768);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      IssueUserMessage({QStringLiteral("Error while reading file ") + from});
      return false;
    }
    if (!out.WriteBytesToFile(chunk)) return false;
  }
  return out.Close();
}

bool IssueWarningIfCannotWriteFile(const QString& path) {
  const QFileInfo info(path);
  // A missing file gives no message here, since it may still be created.
  if (!info.exists() || info.isWritable()) return false;
  IssueUserMessage({QStringLiteral("Error: cannot write to file  ") + path,
                    QStringLiteral("File may be read only or write protected.")});
  return true;
}

// The path is converted to bytes with QFile::encodeName before FindWriteTarget checks it. Only a
// kRefused target gives a message, and the message includes the system's reason from
// DescribeWriteFailure.
bool IssueErrorIfFileCannotBeWritten(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const WriteTarget target = FindWriteTarget(name.toStdString());
  if (target.kind != WriteTargetKind::kRefused) return false;
  const QFileInfo info(path);
  const QString reason = QFile::decodeName(DescribeWriteFailure(name.toStdString(), target.error).c_str());
  IssueUserMessage({QStringLiteral("Error: Unable to write the file"), info.absoluteFilePath(),
                    QStringLiteral("in the folder  ") + info.absolutePath() + QStringLiteral("  (") + reason +
                        QStringLiteral(").")});
  return true;
}

bool IssueErrorIfFileDoesNotExist(const QString& path) {
  if (DoesFileExist(path)) return false;
  IssueFileDoesNotExistMessage(path);
  return true;
}

void IssueFileDoesNotExistMessage(const QString& name) {
  QStringList lines{QStringLiteral("Error: The file  ") + name + QStringLiteral("  does not exist.")};
  if (!name.contains(u'/'))
    lines << QStringLiteral("Current working directory is:  ") + QDir::currentPath();
  IssueUserMessage(lines);
}

void IssueFileDoesNotExistInFolderMessage(const QString& name, const QString& folder) {
  IssueUserMessage({QStringLiteral("Error: The file  ") + name +
                        QStringLiteral("  does not exist in the folder:"),
                    folder});
}

namespace {
const QString kDoesNotExist = QStringLiteral("does not exist");
}  // namespace

// The existence check comes first, so a missing path returns kDoesNotExist rather than a folder
// reason.
std::optional<QString> GetReasonDataFileCannotBeRead(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return kDoesNotExist;
  if (info.isDir()) return QStringLiteral("is a folder, not a data file");
  // A device or a pipe may never end (/dev/zero) or never answer.
  if (!info.isFile()) return QStringLiteral("is not a regular file");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot be read: ") + file.errorString();
  return std::nullopt;
}

bool IssueErrorIfDataFileCannotBeRead(const QString& path) {
  const std::optional<QString> reason = GetReasonDataFileCannotBeRead(path);
  if (!reason) return false;
  // The text is compared with the same constant that GetReasonDataFileCannotBeRead returns, so a
  // missing file gets the usual message, including the current folder for a bare name.
  if (*reason == kDoesNotExist)
    IssueFileDoesNotExistMessage(path);
  else
    IssueUserMessage({QStringLiteral("Error: The file  ") + QFileInfo(path).absoluteFilePath() + QStringLiteral("  ") +
                      *reason + u'.'});
  return true;
}

QString WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent(const QString& text) {
  // Only a text of at least three characters that begins and ends with the same quote is left
  // alone. A bare "" has two characters, so it gets wrapped again.
  if (text.size() >= 3 && (text.front() == u'"' || text.front() == u'\'') &&
      text.back() == text.front())
    return text;
  return u'"' + text + u'"';
}

QString GetFileNameForUnixLong(const QString& path, bool quote) {
  const QString unixPath = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
  return quote ? WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent(unixPath) : unixPath;
}

}  // namespace QxFile

QxFileReader::QxFileReader(const QString& path, bool warn) : myFile(path), myWarn(warn) {
  if (!myFile.open(QIODevice::ReadOnly) && warn)
    IssueUserMessage({QStringLiteral("Error: unable to open file ") + QFileInfo(path).absoluteFilePath() +
                      QStringLiteral("  (") + myFile.errorString() + QStringLiteral(").")});
}

// Every carriage return in the line is removed, not just one at the end, so "a\r\n" gives "a" and
// a line holding only "\r\n" counts as empty. The loop goes on past empty lines unless keepEmpty
// is set. It returns false at end of file, on a read error, or when the file never opened.
bool QxFileReader::ReadLineFromFile(QString& line, bool keepEmpty) {
  if (!myFile.isOpen()) return false;
  while (true) {
    if (myFile.atEnd()) return false;
    QByteArray bytes = myFile.readLine();
    if (bytes.isEmpty() && myFile.error() != QFileDevice::NoError) {
      if (myWarn) IssueUserMessage({QStringLiteral("Error while reading file ") + myFile.fileName()});
      return false;
    }
    bytes.replace('\r', QByteArray());
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.isEmpty() && !keepEmpty) continue;
    line = QString::fromUtf8(bytes);
    return true;
  }
}

bool QxFileReader::Close() {
  if (!myFile.isOpen()) return true;
  myFile.close();
  if (myFile.error() != QFileDevice::NoError) {
    if (myWarn) IssueUserMessage({QStringLiteral("Error: unable to close file ") + myFile.fileName()});
    return false;
  }
  return true;
}

// A buffer size of zero or less falls back to 8192. Every failure below leaves myOpen false, so
// later writes return false.
QxFileWriter::QxFileWriter(const QString& path, int bufferSize, bool append)
    : myFile(path), myBufferSize(bufferSize > 0 ? bufferSize : 8192) {
  if (path.isEmpty()) {
    IssueUserMessage({QStringLiteral("Error: FileOpen has an empty or Null file name")});
    return;
  }
  if (QxFile::IssueErrorIfFileCannotBeWritten(path)) return;
  myOpen = myFile.open(append ? QIODevice::WriteOnly | QIODevice::Append
                              : QIODevice::WriteOnly | QIODevice::Truncate);
  if (!myOpen) {
    QStringList lines;
    // When the parent folder is missing, the message says so, and a space in an unquoted path gets
    // an extra line about quoting.
    if (!QFileInfo(path).absoluteDir().exists()) {
      lines << QStringLiteral("Error: The following file could not be opened (or found).") << path;
      const bool quoted = path.startsWith(u'"') || path.startsWith(u'\'');
      if (path.contains(u' ') && !quoted)
        lines << QStringLiteral(
            "Error: Filename has a space in it - but is not enclosed in single (') or double quotes (\").");
    } else {
      lines << QStringLiteral("Error while trying to open the following file:") << path;
    }
    IssueUserMessage(lines);
  }
}

QxFileWriter::~QxFileWriter() { Close(); }

// The buffer is cleared even after a short write, so failed bytes are never written again.
// myFailed makes sure the error message appears only once.
bool QxFileWriter::Flush() {
  if (myBuffer.isEmpty()) return !myFailed;
  if (myFile.write(myBuffer) != myBuffer.size()) {
    if (!myFailed) IssueUserMessage({QStringLiteral("Error while writing to file ") + myFile.fileName()});
    myFailed = true;
  }
  myBuffer.clear();
  return !myFailed;
}

bool QxFileWriter::WriteStringToFile(const QString& text) {
  if (!myOpen) return false;
  // The line separator of this system is the line feed itself.
  return WriteBytesToFile(text.toUtf8());
}

// Bytes build up until the buffer reaches its size, and then the whole buffer is written. For
// example, with size 8192, two 5000-byte writes leave 10000 bytes, which are written by the second
// call.
bool QxFileWriter::WriteBytesToFile(const QByteArray& bytes) {
  if (!myOpen) return false;
  myBuffer += bytes;
  return myBuffer.size() < myBufferSize ? !myFailed : Flush();
}

bool QxFileWriter::WriteDoubleToFile(double x) { return WriteStringToFile(QxDouble::GetStringFromDouble(x)); }

bool QxFileWriter::WriteIntegerToFile(long long i) { return WriteStringToFile(QString::number(i)); }

// myOpen is cleared before closing, so the destructor's later Close only returns the stored
// failure state. The result is false if either the last flush or the close failed.
bool QxFileWriter::Close() {
  if (!myOpen) return !myFailed;
  const bool flushed = Flush();
  myOpen = false;
  const bool ok = myFile.flush();
  myFile.close();
  if (!ok || myFile.error() != QFileDevice::NoError) {
    if (!myFailed) IssueUserMessage({QStringLiteral("Error while closing file ") + myFile.fileName()});
    myFailed = true;
    return false;
  }
  return flushed;
}
