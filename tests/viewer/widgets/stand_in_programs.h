// Stand-ins for the programs the viewer starts, written into a test's folder.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A "gnuplot" in folder/bin that is found on PATH but cannot be started: its interpreter is
// missing. Gives the folder to put on PATH, or an empty text when it could not be written.
inline QString WriteGnuplotThatCannotStart(const QString& folder) {
  QDir(folder).mkpath("bin");
  QFile broken(QDir(folder).filePath("bin/gnuplot"));
  if (!broken.open(QIODevice::WriteOnly) || broken.write("#!/nonexistent/interpreter\n") < 0) return {};
  broken.close();
  broken.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return QDir(folder).filePath("bin");
}
