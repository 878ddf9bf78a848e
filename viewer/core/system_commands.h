// Starting other programs: an argument list is started directly (no shell ever sees it); a
// single command line, which only a user types, runs through "/bin/sh" "-c".
#pragma once

#include <QString>
#include <QStringList>

namespace QxSystemCommands {
// Each answers whether the command could be started; with wait, it returns after the command
// ended. Its output goes to the viewer's own standard output and error.
bool ExecuteSystemCommandFromSingleString(const QString& command, bool reportFailures, bool wait);
bool ExecuteSystemCommandFromArrayOfStrings(const QStringList& command, bool reportFailures, bool wait);

bool GetLastAttemptedSystemCommandWasSuccessful();
QString GetLastAttemptedSystemCommandAsSingleString();
QStringList GetLastAttemptedSystemCommandAsArrayOfStrings();

// Operating-system facts.
QString GetUserName();
QString GetUserHomeFolder();
QString GetCurrentWorkingFolder();
QString GetOperatingSystemName();
QString GetOperatingSystemArchitecture();
QString GetOperatingSystemVersion();
QChar GetFolderSeparator();
QString GetLineSeparator();
void SystemSleepSuspendExecution(int milliseconds);

// A program on PATH, or empty.
QString FindProgramOnPath(const QString& name);
}  // namespace QxSystemCommands
