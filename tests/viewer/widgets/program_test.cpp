// The chartix program itself: its usage and options, and a console that holds only its own
// messages when the environment has no runtime folder for the toolkit.
#include <gtest/gtest.h>

#include <QDir>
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
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  }
  const ProgramRun bad = RunChartix({"run.1", "--frobnicate"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "chartix: unknown option  --frobnicate\nType  chartix --help  for the command-line forms.\n");
  EXPECT_TRUE(bad.out.isEmpty());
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
}

}  // namespace
