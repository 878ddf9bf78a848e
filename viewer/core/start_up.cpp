/*
 * Keeps the program's start-up facts in one function-local static that main fills and later code
 * reads: the program's folder, the raw arguments, and, after one pass over them, a hand-back
 * script file and a folder given by a directory-key argument. The folder search reads that state
 * and tries the argument's folder, the program's folder, the working folder and a platform
 * default, in that order. The operating-system tests rename two kernel types and check the name by
 * substring. ResetStartUpState replaces the whole state with a default one.
 */
#include "viewer/core/start_up.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "viewer/core/files.h"
#include "viewer/core/user_messages.h"

namespace QxSystem {

namespace {

// Matched in any case at the start of an argument; its 11 characters are also where the value
// begins, so "ChartixDir=/opt/x" yields "/opt/x".
const QString kChartixDirKey = QStringLiteral("ChartixDir=");
// Compared with the first 7 of an argument's last 9 characters; the remaining two must be ASCII
// digits.
const QString kHandBackTail = QStringLiteral("_ktTmp.");

StartUpState& State() {
  static StartUpState state;
  return state;
}

// The operating system's own name, in the spelling the family tests look for.
QString OperatingSystemName() {
  const QString kernel = QSysInfo::kernelType();
  if (kernel == QStringLiteral("winnt")) return QStringLiteral("Windows");
  if (kernel == QStringLiteral("darwin")) return QStringLiteral("Mac OS X");
  return QSysInfo::kernelType();
}

}  // namespace

StartUpState& GetStartUpState() { return State(); }
void ResetStartUpState() { State() = StartUpState{}; }

QString SystemClassStoreFullPathToClassContainingTheProgramsMainMethod(
    const QString& location) {
  // An empty location also clears any folder stored earlier, so the folder search then skips that
  // candidate.
  if (location.isEmpty()) {
    IssueUserMessage({QStringLiteral("Error while getting system resource:"), QStringLiteral(".")});
    State().myFullPathToClassContainingTheProgramsMainMethod.clear();
    return {};
  }
  QString folder = location;
  if (folder.endsWith(u'.')) folder.chop(1);
  // Any leading slash is dropped on Windows, so "/C:/app" becomes "C:/app".
  if (IsOperatingSystemPCWindows() && folder.startsWith(u'/')) folder.remove(0, 1);
  State().myFullPathToClassContainingTheProgramsMainMethod = folder;
  return folder;
}

void StoreCommandLineArgumentsToProgramMainMethod(const QStringList& arguments) {
  State().myCommandLineArgumentsToProgramMainMethod = arguments;
}

const QStringList& GetCommandLineArgumentsToProgramMainMethod() {
  return State().myCommandLineArgumentsToProgramMainMethod;
}

bool IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution(const QString& text) {
  if (text.size() < 9) return false;
  const QString tail = text.right(9);
  // isDigit also accepts digits of other scripts; the code-point test keeps only '0' to '9'.
  return tail.startsWith(kHandBackTail) && tail[7].isDigit() && tail[7].unicode() < 128 &&
         tail[8].isDigit() && tail[8].unicode() < 128;
}

bool BeginsWithChartixDirectoryKey(const QString& text) {
  return text.startsWith(kChartixDirKey, Qt::CaseInsensitive);
}

bool IsCommandLineStringChartixDirectory(const QString& text) {
  return BeginsWithChartixDirectoryKey(text) && text.size() > kChartixDirKey.size();
}

void ParseCommandLineArgumentsSetGnuplotDir(const QStringList& arguments) {
  // The scratch-file test comes first, so an argument that fits both forms takes that role; a
  // later match of either kind overwrites an earlier one.
  for (const QString& argument : arguments) {
    if (IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution(argument)) {
      State().myAbsolutePathToTmpGnuplotScriptFilenameForHostExecution = argument;
    } else if (IsCommandLineStringChartixDirectory(argument)) {
      State().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg =
          argument.mid(kChartixDirKey.size());
    }
  }
}

const QString& GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution() {
  return State().myAbsolutePathToTmpGnuplotScriptFilenameForHostExecution;
}

std::optional<QString> GetAbsolutePathToChartixFolderSomehow(const QString& subItem, bool warn) {
  QStringList candidates{
      State().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg,
      State().myFullPathToClassContainingTheProgramsMainMethod, QDir::currentPath()};
  if (IsOperatingSystemPCWindows()) candidates.append(QStringLiteral("C:\\Kinetra\\KtToolbox\\Chartix"));
  else if (IsOperatingSystemMacintosh())
    candidates.append(QStringLiteral("/Applications/Kinetra/KtToolbox/Chartix"));
  // The number of characters allowed after the last case-insensitive match of the 7-character
  // folder name: one separator with no sub-item, otherwise a separator plus the sub-item. With
  // sub-item "data" it is 5, so a path ending in the name, "/" and "data" passes, but one with
  // "extra/" in between has 11 characters after the name and is skipped.
  const qsizetype slack = subItem.isEmpty() ? 1 : subItem.size() + 1;
  for (const QString& candidate : candidates) {
    if (candidate.isEmpty()) continue;
    const QFileInfo item(subItem.isEmpty() ? candidate : QDir(candidate).filePath(subItem));
    if (!item.exists()) continue;
    const QString path = item.absoluteFilePath();
    const qsizetype at = path.lastIndexOf(QStringLiteral("Chartix"), -1, Qt::CaseInsensitive);
    if (at < 0 || path.size() - (at + 7) > slack) continue;
    return path;
  }
  // The warning names the sub-item, or the folder name when no sub-item was asked for.
  if (warn)
    QxFile::IssueFileDoesNotExistMessage(subItem.isEmpty() ? QStringLiteral("Chartix") : subItem);
  return std::nullopt;
}

bool IsOperatingSystemPCWindows() {
  return OperatingSystemName().contains(QStringLiteral("windows"), Qt::CaseInsensitive);
}

bool IsOperatingSystemMacintosh() {
  return OperatingSystemName().contains(QStringLiteral("Mac OS X"), Qt::CaseInsensitive);
}

bool IsOperatingSystemUnixNotMacintosh() {
  return !IsOperatingSystemPCWindows() && !IsOperatingSystemMacintosh();
}

}  // namespace QxSystem
