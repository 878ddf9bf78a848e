// The viewer's private folders: a runtime folder for the toolkit when the environment offers
// none (without one Qt prints a notice of its own, "XDG_RUNTIME_DIR not set", on the console
// it shares with Kinetra), and in it a scratch folder of this process for the gnuplot command
// files and the other files the viewer makes for a moment.
#pragma once

#include <QString>

class QxPrivateRuntimeFolder {
 public:
  // Uses XDG_RUNTIME_DIR when it names a folder of this user that only this user may enter;
  // otherwise makes a new such folder in the temporary folder and names it there. Then makes
  // the scratch folder inside. Set up before the application object, so that the toolkit sees
  // the runtime folder.
  QxPrivateRuntimeFolder();
  // Removes what it made.
  ~QxPrivateRuntimeFolder() { Remove(); }
  QxPrivateRuntimeFolder(const QxPrivateRuntimeFolder&) = delete;
  QxPrivateRuntimeFolder& operator=(const QxPrivateRuntimeFolder&) = delete;

  // The runtime folder made, or empty when the environment's own is used (or none could be made).
  const QString& GetMadeFolder() const { return myMadeFolder; }
  // This process's scratch folder (mode 0700), or empty when none could be made.
  const QString& GetScratchFolder() const { return myScratchFolder; }
  // Removes the scratch folder and the runtime folder made, with all they hold; on every way
  // out of the program, also on a signal that ends it.
  void Remove();

 private:
  QString myMadeFolder;
  QString myScratchFolder;
};

// A new folder that only this user may enter, named prefix and six random characters, in the
// parent folder; empty when it cannot be made.
QString MakePrivateFolder(const QString& parent, const QString& prefix);

// The temporary folder as the environment names it (TMPDIR, else /tmp), with why it cannot
// serve when it cannot: for a message, which must name the folder even when it does not
// exist (the toolkit's own temporary path is empty then).
QString DescribeTemporaryFolder();
