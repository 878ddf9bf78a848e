#include "viewer/core/runtime_folder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// What Qt asks of a runtime folder: a real folder owned by the user, mode 0700.
bool IsUsableRuntimeFolder(const QByteArray& path) {
  struct stat info{};
  if (path.isEmpty() || lstat(path.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

QxPrivateRuntimeFolder::QxPrivateRuntimeFolder() {
  if (IsUsableRuntimeFolder(qgetenv("XDG_RUNTIME_DIR"))) return;
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/chartix-runtime-XXXXXX"));
  if (mkdtemp(pattern.data()) == nullptr) return;  // Qt then says what it says
  myMadeFolder = QFile::decodeName(pattern);
  setenv("XDG_RUNTIME_DIR", pattern.constData(), 1);
}

QxPrivateRuntimeFolder::~QxPrivateRuntimeFolder() {
  if (!myMadeFolder.isEmpty()) QDir(myMadeFolder).removeRecursively();
}
