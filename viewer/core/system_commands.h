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

// How a program that was waited for ended.
struct QxCommandOutcome {
  bool myStarted = false;
  bool myCrashed = false;  // ended by a signal
  int myExitCode = 0;      // when it ended normally
  bool Succeeded() const { return myStarted && !myCrashed && myExitCode == 0; }
};
// Starts a program with its arguments (no shell), waits for it to end and writes what it says
// on standard error into the file (its standard output goes to the viewer's own; a program it
// leaves running, such as gnuplot's window, may go on writing there). Recorded as the last
// attempted command, with failures to start reported when asked.
QxCommandOutcome ExecuteProgramAndWaitWritingErrorsToFile(const QStringList& command, const QString& errorFile,
                                                          bool reportFailures);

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
