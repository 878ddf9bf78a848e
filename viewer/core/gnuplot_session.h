// What the gnuplot writer keeps for the whole run: the hand-back file and viewer folder given on
// the command line, the letter of the next command file, and where command files go.
#pragma once

#include <QString>

#include <optional>

namespace QxGnuplotSession {
// Set once at start-up. A non-empty hand-back file switches the writer into hand-back mode.
void SetHandBackFile(const QString& path);
const QString& GetHandBackFile();
bool IsHandBackMode();
void SetViewerFolder(const QString& folder);
const QString& GetViewerFolder();

// The letter for the next command file, "A" to "Z" and then "A" again.
QChar TakeNextCommandFileLetter();
// The viewer folder when it is a writable folder, else a private folder of this user in the
// temporary folder (created with mode 0700), else empty when neither can be had.
QString GetFolderForCommandFiles();
QString GetPrivateTemporaryFolder();
// "gnuplot" from PATH; the bare name when PATH has none (starting it then fails visibly).
QString FindGnuplotProgram();

// Forgets everything (tests).
void Reset();
}  // namespace QxGnuplotSession

// What identifies one version of a file, so that a wait can tell a newly written graphics file
// from an old one of the same name.
struct QxFileStamp {
  bool myExists = false;
  long long myModifiedNs = 0;
  long long mySize = -1;
  unsigned long long myInode = 0;
  static QxFileStamp Of(const QString& path);
  bool operator==(const QxFileStamp&) const = default;
};
