// Chartix's start-up state: the program's own folder, the arguments as received, Kinetra's
// hand-back scratch file and the viewer folder, and the search for that folder.
//
// The state is written once by the program's main before the window exists and only read
// afterwards; tests reset it through ResetStartUpState.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace QxSystem {

struct StartUpState {
  QString myFullPathToClassContainingTheProgramsMainMethod;
  QStringList myCommandLineArgumentsToProgramMainMethod;
  // The hand-back file exactly as written on the command line; empty when Chartix writes and
  // runs its own command files.
  QString myAbsolutePathToTmpGnuplotScriptFilenameForHostExecution;
  QString myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg;
};

StartUpState& GetStartUpState();
void ResetStartUpState();

// Records the program's folder (a trailing "." removed) and gives it back; an empty location
// prints "Error while getting system resource:" and "." and leaves the folder empty.
QString SystemClassStoreFullPathToClassContainingTheProgramsMainMethod(
    const QString& location);
void StoreCommandLineArgumentsToProgramMainMethod(const QStringList& arguments);
const QStringList& GetCommandLineArgumentsToProgramMainMethod();

// At least 9 characters whose last 9 are "_ktTmp." (with case) and two decimal digits.
bool IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution(const QString& text);
// Begins with "ChartixDir=" in any case and has at least one character after the "=".
bool IsCommandLineStringChartixDirectory(const QString& text);
// Begins with the "ChartixDir=" key at all (the second pass skips even an empty value).
bool BeginsWithChartixDirectoryKey(const QString& text);

// The first pass over the arguments: records the viewer folder and the hand-back file, a
// later one of each replacing an earlier one. A hand-back file that does not exist is
// reported when a plot is made, not here.
void ParseCommandLineArgumentsSetGnuplotDir(const QStringList& arguments);

const QString& GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution();

// The viewer folder (or an item inside it): the first of the "ChartixDir=" folder, the
// program's folder, the working folder and the platform default whose item exists and whose
// absolute path ends in "Chartix" (give or take a separator) before the item. Warns with the
// "does not exist" message when none fits and warn is set.
std::optional<QString> GetAbsolutePathToChartixFolderSomehow(const QString& subItem, bool warn);

bool IsOperatingSystemPCWindows();
bool IsOperatingSystemMacintosh();
bool IsOperatingSystemUnixNotMacintosh();

}  // namespace QxSystem
