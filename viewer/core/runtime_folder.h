// A private runtime folder for the toolkit when the environment offers none: without one Qt
// prints a notice of its own ("XDG_RUNTIME_DIR not set") on the console it shares with Kinetra.
#pragma once

#include <QString>

class QxPrivateRuntimeFolder {
 public:
  // Uses XDG_RUNTIME_DIR when it names a folder of this user that only this user may enter;
  // otherwise makes a new such folder in the temporary folder and names it there. Set up
  // before the application object, so that the toolkit sees it.
  QxPrivateRuntimeFolder();
  // Removes the folder it made.
  ~QxPrivateRuntimeFolder();
  QxPrivateRuntimeFolder(const QxPrivateRuntimeFolder&) = delete;
  QxPrivateRuntimeFolder& operator=(const QxPrivateRuntimeFolder&) = delete;

  // The folder made, or empty when the environment's own is used (or none could be made).
  const QString& GetMadeFolder() const { return myMadeFolder; }

 private:
  QString myMadeFolder;
};
