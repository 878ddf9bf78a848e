/*
 * Starts external programs through QProcess, either detached or waited for, and records the last
 * attempt in a function-local static that the getters read back. The single-string form runs the
 * text as "/bin/sh" "-c" text; the list form uses its first element as the program and the rest as
 * arguments, with no shell. All three entry points go through Run, which alone sets the started
 * flag and reports failures to start. The remaining functions read user, folder and system facts
 * from the environment, the account database or Qt.
 */
#include "viewer/core/system_commands.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include "viewer/core/user_messages.h"

namespace QxSystemCommands {

namespace {

// Each entry point sets one of the two command forms and clears the other, so the getters show
// only the form of the last command.
struct LastCommand {
  bool myLastAttemptedSystemCommandWasSuccessful = false;
  QString myLastAttemptedSystemCommandAsSingleString;
  QStringList myLastAttemptedSystemCommandAsArrayOfStrings;
};

LastCommand& Last() {
  static LastCommand last;
  return last;
}

void ReportFailureToStart(const QStringList& command, const QString& explanation) {
  IssueUserMessage({QStringLiteral("Input/Output Exception Error"), explanation});
  QStringList lines{QStringLiteral("Unable to execute the following system command:")};
  lines << command;
  IssueUserMessage(lines);
}

// Starts the program; with wait, waits for it to end. The errors go to the file when one is
// named, else to the viewer's own standard error.
QxCommandOutcome Run(const QStringList& command, bool reportFailures, bool wait, const QString& errorFile = QString()) {
  QString explanation;
  QxCommandOutcome outcome;
  // An empty list or an empty program name is refused before any process is made, and the outcome
  // stays not started.
  if (command.isEmpty() || command.front().isEmpty()) {
    explanation = QStringLiteral("No program to run.");
  } else if (wait) {
    QProcess process;
    // Without an error file, both output channels go to the viewer's own; with one, only standard
    // output is forwarded and standard error goes to the file.
    process.setProcessChannelMode(errorFile.isEmpty() ? QProcess::ForwardedChannels : QProcess::ForwardedOutputChannel);
    // The child reads from the null device, so a program that reads standard input gets end of
    // file instead of waiting on the viewer's.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!errorFile.isEmpty()) process.setStandardErrorFile(errorFile);
    process.start(command.front(), command.mid(1));
    outcome.myStarted = process.waitForStarted(-1);
    if (outcome.myStarted) {
      process.waitForFinished(-1);
      outcome.myCrashed = process.exitStatus() == QProcess::CrashExit;
      // After a crash, exitCode is not used: 0 is stored and myCrashed carries the failure.
      outcome.myExitCode = outcome.myCrashed ? 0 : process.exitCode();
    } else {
      explanation = process.errorString();
    }
  } else {
    QProcess process;
    process.setProgram(command.front());
    process.setArguments(command.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    outcome.myStarted = process.startDetached();
    if (!outcome.myStarted) explanation = process.errorString();
  }
  // Only the start is recorded, so a program that started and then failed or crashed still counts
  // as successful here.
  Last().myLastAttemptedSystemCommandWasSuccessful = outcome.myStarted;
  if (!outcome.myStarted && reportFailures) ReportFailureToStart(command, explanation);
  return outcome;
}

}  // namespace

bool ExecuteSystemCommandFromSingleString(const QString& command, bool reportFailures, bool wait) {
  Last().myLastAttemptedSystemCommandAsSingleString = command;
  Last().myLastAttemptedSystemCommandAsArrayOfStrings.clear();
  // The whole text reaches the shell as one argument, so its quoting, pipes and redirections are
  // for the shell to read.
  return Run({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command}, reportFailures, wait).myStarted;
}

bool ExecuteSystemCommandFromArrayOfStrings(const QStringList& command, bool reportFailures, bool wait) {
  Last().myLastAttemptedSystemCommandAsSingleString.clear();
  Last().myLastAttemptedSystemCommandAsArrayOfStrings = command;
  return Run(command, reportFailures, wait).myStarted;
}

QxCommandOutcome ExecuteProgramAndWaitWritingErrorsToFile(const QStringList& command, const QString& errorFile,
                                                          bool reportFailures) {
  Last().myLastAttemptedSystemCommandAsSingleString.clear();
  Last().myLastAttemptedSystemCommandAsArrayOfStrings = command;
  return Run(command, reportFailures, true, errorFile);
}

bool GetLastAttemptedSystemCommandWasSuccessful() { return Last().myLastAttemptedSystemCommandWasSuccessful; }
QString GetLastAttemptedSystemCommandAsSingleString() { return Last().myLastAttemptedSystemCommandAsSingleString; }
QStringList GetLastAttemptedSystemCommandAsArrayOfStrings() { return Last().myLastAttemptedSystemCommandAsArrayOfStrings; }

QString GetUserName() {
  // The account database is asked only when USER and LOGNAME are both unset or empty.
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
  if (!name.isEmpty()) return name;
  // A session started without them (a service, a bare environment) still runs as an account:
  // the account database names it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  return {};
}
QString GetUserHomeFolder() { return QDir::homePath(); }
QString GetCurrentWorkingFolder() { return QDir::currentPath(); }
QString GetOperatingSystemName() { return QSysInfo::kernelType(); }
QString GetOperatingSystemArchitecture() { return QSysInfo::currentCpuArchitecture(); }
QString GetOperatingSystemVersion() { return QSysInfo::kernelVersion(); }
QChar GetFolderSeparator() { return QDir::separator(); }
QString GetLineSeparator() { return QStringLiteral("\n"); }

void SystemSleepSuspendExecution(int milliseconds) {
  // A zero or negative duration returns at once and is never cast to a huge unsigned value.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString FindProgramOnPath(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace QxSystemCommands
