// The chartix program itself: its usage and options, and a console that holds only its own
// messages when the environment has no runtime folder for the toolkit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

namespace {

struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

ProgramRun RunChartix(const QStringList& arguments) {
  QProcess chartix;
  chartix.start(QStringLiteral(CHARTIX_PROGRAM), arguments);
  ProgramRun run;
  if (!chartix.waitForFinished(20000)) {
    chartix.kill();  // an open window waits for its user
    chartix.waitForFinished();
    return run;
  }
  run.exitCode = chartix.exitStatus() == QProcess::NormalExit ? chartix.exitCode() : -1;
  run.out = QString::fromLocal8Bit(chartix.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(chartix.readAllStandardError());
  return run;
}

TEST(ChartixProgram, HelpPrintsTheCommandLineFormsAndAnUnknownOptionIsRefused) {
  for (const char* help : {"--help", "-h"}) {
    const ProgramRun run = RunChartix({"run.1", help});
    EXPECT_EQ(run.exitCode, 0) << help;
    EXPECT_TRUE(run.out.startsWith("Usage: chartix [FILE [COLUMNS]]... [function=EXPRESSION]...\n")) << help;
    EXPECT_TRUE(run.out.contains("FOLDER/_ktTmp.NN")) << help;
    // A graph is saved from the window: the text says how.
    EXPECT_TRUE(run.out.contains("Save graph button")) << help;
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  }
  const ProgramRun bad = RunChartix({"run.1", "--frobnicate"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "chartix: unknown option  --frobnicate\nType  chartix --help  for the command-line forms.\n");
  EXPECT_TRUE(bad.out.isEmpty());
}

// Without a display to open the window on, one line says so and the status says nothing was
// shown; the usage needs no display.
TEST(ChartixProgram, NoDisplayIsSaidInOneLine) {
  QTemporaryDir tmp;
  const struct {
    const char* display;  // nullptr: not set
    const char* reason;
  } cases[] = {{nullptr, "DISPLAY is not set"}, {":9071", "the display :9071 does not answer"}};
  for (const auto& c : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    if (c.display) environment.insert("DISPLAY", c.display);
    environment.insert("TMPDIR", tmp.path());
    for (const QStringList& arguments : {QStringList{"two.txt"}, QStringList{"--help"}}) {
      QProcess chartix;
      chartix.setProcessEnvironment(environment);
      chartix.start(QStringLiteral(CHARTIX_PROGRAM), arguments);
      ASSERT_TRUE(chartix.waitForFinished(20000));
      const QString out = QString::fromLocal8Bit(chartix.readAllStandardOutput());
      const QString err = QString::fromLocal8Bit(chartix.readAllStandardError());
      EXPECT_EQ(chartix.exitStatus(), QProcess::NormalExit) << c.reason;
      if (arguments.front() == "--help") {
        EXPECT_EQ(chartix.exitCode(), 0);
        EXPECT_TRUE(out.startsWith("Usage: chartix")) << out.toStdString();
        continue;
      }
      EXPECT_EQ(chartix.exitCode(), 254) << c.reason;
      EXPECT_EQ(err.toStdString(), std::string("chartix: there is no display to open a window on (") + c.reason + ").\n");
      EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
  }
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Started as Kinetra starts it, in an environment without XDG_RUNTIME_DIR: the toolkit says
// nothing about it, since the viewer gives it a private folder of its own.
TEST(ChartixProgram, NoRuntimeFolderNoticeReachesTheConsole) {
  QTemporaryDir tmp;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  environment.insert(QStringLiteral("TMPDIR"), tmp.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess chartix;
  chartix.setProcessEnvironment(environment);
  chartix.start(QStringLiteral(CHARTIX_PROGRAM), {});
  ASSERT_TRUE(chartix.waitForStarted());
  // The window is open once the folder is there and the toolkit has started; then it is closed.
  QStringList made;
  for (int i = 0; i < 200 && made.isEmpty(); ++i) {
    QThread::msleep(20);
    made = QDir(tmp.path()).entryList({QStringLiteral("chartix-runtime-*")}, QDir::Dirs);
  }
  ASSERT_EQ(made.size(), 1);
  struct stat info{};
  ASSERT_EQ(stat(QFile::encodeName(QDir(tmp.path()).filePath(made.front())).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  QThread::msleep(700);
  chartix.terminate();
  chartix.waitForFinished();
  const QString err = QString::fromLocal8Bit(chartix.readAllStandardError());
  EXPECT_FALSE(err.contains("XDG_RUNTIME_DIR")) << err.toStdString();
  EXPECT_FALSE(err.contains("runtime")) << err.toStdString();
  // Ended by the signal, it removed the folder first.
  EXPECT_EQ(chartix.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Two viewers at once each write their gnuplot commands into a scratch folder of their own in
// the runtime folder, and a viewer ended by a signal leaves nothing behind there.
TEST(ChartixProgram, TwoViewersKeepTheirScratchFilesApartAndLeaveNoneBehind) {
  QTemporaryDir tmp;
  QDir(tmp.path()).mkpath("bin");
  QDir(tmp.path()).mkpath("run");
  QDir(tmp.path()).mkpath("t");
  QFile::setPermissions(tmp.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString log = tmp.filePath("gnuplot.log");
  {
    // A gnuplot that notes the command file it was given.
    QFile fake(tmp.filePath("bin/gnuplot"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(("#!/bin/sh\nfor last; do :; done\necho \"$last\" >> '" + log + "'\n").toUtf8());
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));
  environment.insert("TMPDIR", tmp.filePath("t"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("PATH", tmp.filePath("bin") + ":" + environment.value("PATH"));
  QProcess viewers[2];
  for (QProcess& chartix : viewers) {
    chartix.setProcessEnvironment(environment);
    chartix.start(QStringLiteral(CHARTIX_PROGRAM), {"function=sin(x)"});
    ASSERT_TRUE(chartix.waitForStarted());
  }
  // Each views its function at once.
  QStringList commandFiles;
  for (int i = 0; i < 500 && commandFiles.size() < 2; ++i) {
    QThread::msleep(20);
    QFile f(log);
    if (f.open(QIODevice::ReadOnly)) commandFiles = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  ASSERT_EQ(commandFiles.size(), 2);
  EXPECT_NE(commandFiles[0], commandFiles[1]);
  for (const QString& file : commandFiles) {
    const QString folder = QFileInfo(file).absolutePath();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), tmp.filePath("run")) << file.toStdString();
    struct stat info{};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  for (QProcess& chartix : viewers) {
    chartix.terminate();
    chartix.waitForFinished();
    EXPECT_EQ(chartix.exitStatus(), QProcess::CrashExit);
  }
  const auto leftIn = [&](const char* folder) {
    return QDir(tmp.filePath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
  };
  EXPECT_EQ(leftIn("run"), "");
  EXPECT_EQ(leftIn("t"), "");
}

}  // namespace
