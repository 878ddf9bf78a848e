#include "viewer/core/gnuplot_session.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "viewer/core/system_commands.h"

namespace QxGnuplotSession {

namespace {

struct Session {
  QString handBackFile;
  QString viewerFolder;
  char16_t letter = u'A';
  QString privateFolder;
};

Session& State() {
  static Session session;
  return session;
}

// A folder that only this user can enter: an existing one must be a real folder (no link),
// owned by the user, with no access for others.
bool IsPrivateFolder(const QString& path) {
  struct stat info{};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

void SetHandBackFile(const QString& path) { State().handBackFile = path; }
const QString& GetHandBackFile() { return State().handBackFile; }
bool IsHandBackMode() { return !State().handBackFile.isEmpty(); }
void SetViewerFolder(const QString& folder) { State().viewerFolder = folder; }
const QString& GetViewerFolder() { return State().viewerFolder; }

QChar TakeNextCommandFileLetter() {
  const QChar letter(State().letter);
  State().letter = State().letter == u'Z' ? u'A' : static_cast<char16_t>(State().letter + 1);
  return letter;
}

QString GetPrivateTemporaryFolder() {
  Session& s = State();
  if (!s.privateFolder.isEmpty() && IsPrivateFolder(s.privateFolder)) return s.privateFolder;
  const QString path = QDir::tempPath() + QStringLiteral("/chartix-") + QString::number(getuid());
  const QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return QString();
  if (IsPrivateFolder(path)) {
    s.privateFolder = path;
    return path;
  }
  // The name is taken by someone else (or is not private): a fresh folder of our own instead.
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/chartix-XXXXXX"));
  if (mkdtemp(pattern.data()) == nullptr) return QString();
  s.privateFolder = QFile::decodeName(pattern);
  return s.privateFolder;
}

QString GetFolderForCommandFiles() {
  const QString& viewer = State().viewerFolder;
  if (!viewer.isEmpty()) {
    const QFileInfo info(viewer);
    if (info.isDir() && info.isWritable()) return info.absoluteFilePath();
  }
  return GetPrivateTemporaryFolder();
}

QString FindGnuplotProgram() {
  const QString found = QxSystemCommands::FindProgramOnPath(QStringLiteral("gnuplot"));
  return found.isEmpty() ? QStringLiteral("gnuplot") : found;
}

void Reset() { State() = Session(); }

}  // namespace QxGnuplotSession

QxFileStamp QxFileStamp::Of(const QString& path) {
  QxFileStamp stamp;
  struct stat info{};
  if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
  stamp.myExists = true;
  stamp.myModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  stamp.mySize = static_cast<long long>(info.st_size);
  stamp.myInode = static_cast<unsigned long long>(info.st_ino);
  return stamp;
}
