/*
 * Keeps one process-wide Session, reached only through State(), which the namespace functions read
 * and change. The scratch folder is either given by SetScratchFolder or made in the temporary
 * folder on demand by GetScratchFolder; only a folder made here is removed, on replacement, Reset
 * or process exit. QxFileStamp::Of reads a file's time, size and inode with stat.
 */
#include "viewer/core/gnuplot_session.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "viewer/core/runtime_folder.h"

namespace QxGnuplotSession {

namespace {

struct Session {
  QString handBackFile;
  QString viewerFolder;
  char16_t letter = u'A';
  QString scratchFolder;
  bool scratchFolderMadeHere = false;
  bool removalAtExitRegistered = false;
};

Session& State() {
  static Session session;
  return session;
}

// A folder that only this user can enter: a real folder (no link), owned by the user, with no
// access for others.
bool IsPrivateFolder(const QString& path) {
  // lstat does not follow links, so a link to a folder fails S_ISDIR; 077 covers every group and
  // other permission bit.
  struct stat info{};
  if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

void RemoveScratchFolderMadeHere() {
  Session& s = State();
  // A folder given from outside is forgotten but not removed here.
  if (s.scratchFolderMadeHere && !s.scratchFolder.isEmpty()) QDir(s.scratchFolder).removeRecursively();
  s.scratchFolderMadeHere = false;
  s.scratchFolder.clear();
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

void SetScratchFolder(const QString& folder) {
  RemoveScratchFolderMadeHere();
  State().scratchFolder = folder;
}

QString GetScratchFolder() {
  Session& s = State();
  // Checked on each call, so a folder that is gone or has been opened to others since the last
  // call is replaced.
  if (IsPrivateFolder(s.scratchFolder)) return s.scratchFolder;
  RemoveScratchFolderMadeHere();
  s.scratchFolder = MakePrivateFolder(QDir::tempPath(), QStringLiteral("chartix-"));
  if (s.scratchFolder.isEmpty()) return QString();
  s.scratchFolderMadeHere = true;
  // The flag is set only when atexit succeeds, so a failed registration is tried again with the
  // next folder made.
  if (!s.removalAtExitRegistered) s.removalAtExitRegistered = std::atexit(RemoveScratchFolderMadeHere) == 0;
  return s.scratchFolder;
}

void Reset() {
  RemoveScratchFolderMadeHere();
  const bool registered = State().removalAtExitRegistered;
  // The exit handler stays registered for the whole process, so the flag survives the reset and
  // the handler is not registered twice; the letter returns to 'A'.
  State() = Session();
  State().removalAtExitRegistered = registered;
}

}  // namespace QxGnuplotSession

QxFileStamp QxFileStamp::Of(const QString& path) {
  QxFileStamp stamp;
  struct stat info{};
  if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
  stamp.myExists = true;
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  stamp.myModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  stamp.mySize = static_cast<long long>(info.st_size);
  stamp.myInode = static_cast<unsigned long long>(info.st_ino);
  return stamp;
}
