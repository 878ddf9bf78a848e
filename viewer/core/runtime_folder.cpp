/*
 * Finds or makes a per-user runtime folder for the toolkit and a scratch folder inside it, and
 * describes the temporary folder for messages. The constructor prefers XDG_RUNTIME_DIR, else makes
 * a folder under the temporary path and exports it. Remove deletes the scratch folder first, then
 * the made runtime folder.
 */
#include "viewer/core/runtime_folder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What Qt asks of a runtime folder: a real folder owned by the user, mode 0700.
bool IsUsableRuntimeFolder(const QByteArray& path) {
  struct stat info{};
  // lstat, not stat, so a symbolic link to a folder is refused. The 0777 mask leaves out set-id
  // and sticky bits, and any group or other bit fails the check.
  if (path.isEmpty() || lstat(path.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

QString DescribeTemporaryFolder() {
  const QString named = qEnvironmentVariableIsEmpty("TMPDIR") ? QStringLiteral("/tmp") : qEnvironmentVariable("TMPDIR");
  const QByteArray path = QFile::encodeName(named);
  struct stat info{};
  QString why;
  if (stat(path.constData(), &info) != 0) why = QString::fromLocal8Bit(std::strerror(errno));
  else if (!S_ISDIR(info.st_mode)) why = QStringLiteral("it is no folder");
  else if (access(path.constData(), W_OK | X_OK) != 0) why = QString::fromLocal8Bit(std::strerror(errno));
  return why.isEmpty() ? named : named + QStringLiteral("  (") + why + u')';
}

QString MakePrivateFolder(const QString& parent, const QString& prefix) {
  if (parent.isEmpty()) return QString();
  QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
  // mkdtemp replaces the six X's in the buffer in place and makes the folder with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) return QString();
  return QFile::decodeName(pattern);
}

QxPrivateRuntimeFolder::QxPrivateRuntimeFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (IsUsableRuntimeFolder(runtime)) {
    myScratchFolder = MakePrivateFolder(QFile::decodeName(runtime), QStringLiteral("chartix-"));
    return;
  }
  myMadeFolder = MakePrivateFolder(QDir::tempPath(), QStringLiteral("chartix-runtime-"));
  if (myMadeFolder.isEmpty()) return;  // Qt then says what it says
  // Overwrites any existing value, so the toolkit, created later, finds this folder.
  setenv("XDG_RUNTIME_DIR", QFile::encodeName(myMadeFolder).constData(), 1);
  myScratchFolder = MakePrivateFolder(myMadeFolder, QStringLiteral("chartix-"));
}

void QxPrivateRuntimeFolder::Remove() {
  for (QString* folder : {&myScratchFolder, &myMadeFolder}) {
    if (!folder->isEmpty()) QDir(*folder).removeRecursively();
    // Clearing means a second call, such as the destructor's after an explicit Remove, does
    // nothing.
    folder->clear();
  }
}
