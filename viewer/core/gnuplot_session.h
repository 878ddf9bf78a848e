// What the gnuplot writer keeps for the whole run: the hand-back file and viewer folder given on
// the command line, the letter of the next command file, and the scratch folder where command
// files and the other passing files go.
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
// The scratch folder of this process, made at start-up in the private runtime folder (it is
// removed on every way out). Without one, a private folder of this process is made in the
// temporary folder at first use and removed when the process ends; empty when none can be had.
// Never a folder another viewer could share: two viewers at once keep apart.
void SetScratchFolder(const QString& folder);
QString GetScratchFolder();

// Forgets everything, and removes a scratch folder made at first use (tests).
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
