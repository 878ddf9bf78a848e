#include "viewer/core/system_commands.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include "viewer/core/user_messages.h"

namespace QxSystemCommands {

namespace {

struct LastCommand {
  bool myLastAttemptedSystemCommandWasSuccessful = false;
  QString myLastAttemptedSystemCommandAsSingleString;
  QStringList myLastAttemptedSystemCommandAsArrayOfStrings;
};

LastCommand& Last() {
  static LastCommand last;
  return last;
}

bool Run(const QStringList& command, bool reportFailures, bool wait) {
  QString explanation;
  bool started = false;
  if (command.isEmpty() || command.front().isEmpty()) {
    explanation = QStringLiteral("No program to run.");
  } else if (wait) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(command.front(), command.mid(1));
    started = process.waitForStarted(-1);
    if (started)
      process.waitForFinished(-1);
    else
      explanation = process.errorString();
  } else {
    QProcess process;
    process.setProgram(command.front());
    process.setArguments(command.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    started = process.startDetached();
    if (!started) explanation = process.errorString();
  }
  Last().myLastAttemptedSystemCommandWasSuccessful = started;
  if (!started && reportFailures) {
    IssueUserMessage({QStringLiteral("Input/Output Exception Error"), explanation});
    QStringList lines{QStringLiteral("Unable to execute the following system command:")};
    lines << command;
    IssueUserMessage(lines);
  }
  return started;
}

}  // namespace

bool ExecuteSystemCommandFromSingleString(const QString& command, bool reportFailures, bool wait) {
  Last().myLastAttemptedSystemCommandAsSingleString = command;
  Last().myLastAttemptedSystemCommandAsArrayOfStrings.clear();
  return Run({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command}, reportFailures, wait);
}

bool ExecuteSystemCommandFromArrayOfStrings(const QStringList& command, bool reportFailures, bool wait) {
  Last().myLastAttemptedSystemCommandAsSingleString.clear();
  Last().myLastAttemptedSystemCommandAsArrayOfStrings = command;
  return Run(command, reportFailures, wait);
}

bool GetLastAttemptedSystemCommandWasSuccessful() { return Last().myLastAttemptedSystemCommandWasSuccessful; }
QString GetLastAttemptedSystemCommandAsSingleString() { return Last().myLastAttemptedSystemCommandAsSingleString; }
QStringList GetLastAttemptedSystemCommandAsArrayOfStrings() { return Last().myLastAttemptedSystemCommandAsArrayOfStrings; }

QString GetUserName() {
  const QString name = qEnvironmentVariable("USER");
  return name.isEmpty() ? qEnvironmentVariable("LOGNAME") : name;
}
QString GetUserHomeFolder() { return QDir::homePath(); }
QString GetCurrentWorkingFolder() { return QDir::currentPath(); }
QString GetOperatingSystemName() { return QSysInfo::kernelType(); }
QString GetOperatingSystemArchitecture() { return QSysInfo::currentCpuArchitecture(); }
QString GetOperatingSystemVersion() { return QSysInfo::kernelVersion(); }
QChar GetFolderSeparator() { return QDir::separator(); }
QString GetLineSeparator() { return QStringLiteral("\n"); }

void SystemSleepSuspendExecution(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString FindProgramOnPath(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace QxSystemCommands
