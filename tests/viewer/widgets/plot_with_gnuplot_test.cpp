// The gnuplot runner: command files and their letters, the real gnuplot making a PNG, fit logs,
// hand-back mode, and the wait that only accepts a new graphics file.
#include "viewer/widgets/plot_with_gnuplot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "viewer/core/gnuplot_failure.h"
#include "viewer/core/gnuplot_session.h"
#include "viewer/core/user_messages.h"
#include "tests/viewer/widgets/stand_in_programs.h"

namespace {

class PlotWithGnuplotTest : public testing::Test {
 protected:
  void SetUp() override {
    QxGnuplotSession::Reset();
    QxGnuplotSession::SetViewerFolder(myViewer.path());
    myOldCwd = QDir::currentPath();
    QDir::setCurrent(myWork.path());
    QFile data(myWork.filePath("data.1"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("% x y\n0 1\n1 3\n2 5\n3 7.5\n");
  }
  void TearDown() override {
    QDir::setCurrent(myOldCwd);
    QxGnuplotSession::Reset();
  }

  QxPlotInformation PlotWithFit() const {
    QxPlotInformation plot;
    QxPlotLegendLineMarkerScalingBestFit style;
    style.myLegendDescription = "y";
    style.myPlotBestFitType = QxPlotBestFitType(3);
    plot.SetNextPlotData(QxDirFileName(myWork.filePath("data.1")), style, 1, 2);
    plot.SetXSizeOrScalingFactor(320);
    plot.SetYSizeOrScalingFactor(200);
    return plot;
  }

  QTemporaryDir myViewer, myWork;
  QString myOldCwd;
  QStringList myMessages;
  QxUserMessageHandlerGuard myCollect{[this](const QStringList& lines) { myMessages << lines; }};
};

TEST_F(PlotWithGnuplotTest, PngSaveRunsGnuplotAndCleansUp) {
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("out.png")));
  ASSERT_TRUE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(
      QxDirFileName(myWork.filePath("copy.txt")), std::nullopt));
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join("\n").toStdString();
  const QString scratch = QxGnuplotSession::GetScratchFolder();
  EXPECT_EQ(writer.GetCommandFilePath(), QDir(scratch).filePath("_ktGnuplotCommandsTempA.txt"));
  EXPECT_FALSE(QFileInfo::exists(writer.GetCommandFilePath()));  // used, then deleted
  EXPECT_GT(QFileInfo(myWork.filePath("out.png")).size(), 0);
  EXPECT_EQ(QDir(scratch).entryList(QDir::Files | QDir::Hidden), QStringList());  // no fit log, no errors
  EXPECT_EQ(QDir(myViewer.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  // The copy names itself in its header, not the temporary file it was made beside.
  QFile copy(myWork.filePath("copy.txt"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  const QByteArray copied = copy.readAll();
  EXPECT_TRUE(copied.startsWith("# File: copy.txt\n# Created by Kinetra")) << copied.data();
  EXPECT_TRUE(copied.contains("\nplot \"" + QFile::encodeName(myWork.filePath("data.1")) + "\" using 1:2"));

  // The next file takes the next letter; a fit log the user asked for stays.
  QxPlotWithGnuplot second(nullptr, PlotWithFit());
  second.SetTerminalType("png");
  second.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("out.png")));
  ASSERT_TRUE(second.CreateFileWithGnuplotCommandsAndExecuteGnuplot(
      std::nullopt, QxDirFileName(myWork.filePath("my-fit.log"))));
  EXPECT_TRUE(second.GetCommandFilePath().endsWith("_ktGnuplotCommandsTempB.txt"));
  EXPECT_GT(QFileInfo(myWork.filePath("my-fit.log")).size(), 0);
}

// The graphics file goes through a link to the file it names (gnuplot writes it where it
// is); a link to nothing or to a folder, as the graphics file, the kept command file or the
// fit log, is named before anything is written or run.
TEST_F(PlotWithGnuplotTest, FilesTheUserNamesGoThroughLinksAndNeverThroughALinkToNothing) {
  QTemporaryDir elsewhere;
  {
    QFile old(elsewhere.filePath("graph.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_TRUE(QFile::link(elsewhere.filePath("graph.png"), myWork.filePath("linked.png")));
  {
    QxPlotWithGnuplot writer(nullptr, PlotWithFit());
    writer.SetTerminalType("png");
    writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("linked.png")));
    ASSERT_TRUE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt))
        << myMessages.join("\n").toStdString();
  }
  EXPECT_TRUE(QFileInfo(myWork.filePath("linked.png")).isSymLink());
  EXPECT_GT(QFileInfo(elsewhere.filePath("graph.png")).size(), 3);

  ASSERT_TRUE(QDir(myWork.path()).mkdir("folder"));
  ASSERT_TRUE(QFile::link(myWork.filePath("gone/x"), myWork.filePath("to-nothing")));
  ASSERT_TRUE(QFile::link(myWork.filePath("folder"), myWork.filePath("to-folder")));
  for (const char* bad : {"to-nothing", "to-folder"}) {
    for (int role = 0; role < 3; ++role) {
      const QString path = myWork.filePath(bad);
      QxPlotWithGnuplot writer(nullptr, PlotWithFit());
      writer.SetTerminalType("png");
      writer.SetGraphicsDirFileName(QxDirFileName(role == 0 ? path : myWork.filePath("out.png")));
      myMessages.clear();
      EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(
          role == 1 ? std::optional<QxDirFileName>(QxDirFileName(path)) : std::nullopt,
          role == 2 ? std::optional<QxDirFileName>(QxDirFileName(path)) : std::nullopt))
          << bad << " " << role;
      ASSERT_FALSE(myMessages.isEmpty()) << bad << " " << role;
      EXPECT_EQ(myMessages.front(), QString("Error: Unable to write the file"));
      EXPECT_FALSE(QFileInfo::exists(myWork.filePath("out.png"))) << bad << " " << role;  // gnuplot not run
      EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
  }
  EXPECT_FALSE(QFileInfo::exists(myWork.filePath("gone")));
  EXPECT_TRUE(QDir(myWork.filePath("folder")).isEmpty());
}

// A function that could make gnuplot run a command is not given to gnuplot at all.
TEST_F(PlotWithGnuplotTest, AFunctionThatCouldRunACommandIsRefused) {
  QxPlotInformation plot;
  QxPlotLegendLineMarkerScalingBestFit style;
  plot.SetNextPlotFunction("sin(x) + system(\"touch " + myWork.filePath("MARK") + "\")", style);
  QxPlotWithGnuplot writer(nullptr, plot);
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("out.png")));
  EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt));
  ASSERT_FALSE(myMessages.isEmpty());
  EXPECT_TRUE(myMessages.front().startsWith("Error: gnuplot is not given the text  sin(x) + system(")) << myMessages.front().toStdString();
  EXPECT_FALSE(QFileInfo::exists(writer.GetCommandFilePath()));
  EXPECT_FALSE(QFileInfo::exists(myWork.filePath("MARK")));
  EXPECT_FALSE(QFileInfo::exists(myWork.filePath("out.png")));
}

TEST(ViewerGnuplotSession, LettersCycleThroughTheAlphabet) {
  QxGnuplotSession::Reset();
  QString letters;
  for (int i = 0; i < 27; ++i) letters += QxGnuplotSession::TakeNextCommandFileLetter();
  EXPECT_EQ(letters, QString("ABCDEFGHIJKLMNOPQRSTUVWXYZA"));
  QxGnuplotSession::Reset();
}

// Command files go to a scratch folder of this process, never to the viewer folder, which
// another viewer running at the same time would share.
TEST(ViewerGnuplotSession, CommandFilesGoToAPrivateFolderOfThisProcess) {
  QTemporaryDir viewer;
  QxGnuplotSession::Reset();
  QxGnuplotSession::SetViewerFolder(viewer.path());
  const QString folder = QxGnuplotSession::GetScratchFolder();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_FALSE(folder.startsWith(viewer.path()));
  EXPECT_EQ(QxGnuplotSession::GetScratchFolder(), folder);
  struct stat info{};
  ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
  // Made here, it goes when the session does; one given (the runtime folder's) is used.
  QxGnuplotSession::Reset();
  EXPECT_FALSE(QFileInfo::exists(folder));
  QTemporaryDir given;
  QFile::setPermissions(given.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QxGnuplotSession::SetScratchFolder(given.path());
  EXPECT_EQ(QxGnuplotSession::GetScratchFolder(), given.path());
  QxGnuplotSession::Reset();
  EXPECT_TRUE(QFileInfo::exists(given.path()));
}

TEST_F(PlotWithGnuplotTest, HandBackModeWritesTheScratchFileAndWantsANewGraphicsFile) {
  const QString scratch = myWork.filePath("_ktTmp.03");
  QFile(scratch).open(QIODevice::WriteOnly);
  QxGnuplotSession::SetHandBackFile(scratch);
  // An old graphics file of the same name is not the answer: nobody runs gnuplot here.
  QFile old(myWork.filePath("old.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // A stand-in for Kinetra that takes the script, runs no gnuplot and empties the file, as
  // Kinetra does once it has run it.
  QProcess kinetra;
  kinetra.start("/bin/sh", {"-c", "while [ ! -s \"$1\" ]; do sleep 0.02; done; cp \"$1\" \"$1.seen\"; : > \"$1\"", "sh",
                            scratch});
  ASSERT_TRUE(kinetra.waitForStarted());
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("old.png")));
  EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt));
  ASSERT_TRUE(kinetra.waitForFinished(20000));
  ASSERT_FALSE(myMessages.isEmpty());
  EXPECT_EQ(myMessages.front(), QString("Error: The file  GnuplotGraphicsFile  does not exist."));
  QFile written(scratch + ".seen");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("# File: _ktTmp.03\n"));
  // The old file is as it was; the scratch file the script would draw into goes at the end.
  QFile kept(myWork.filePath("old.png"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  EXPECT_EQ(QDir(myWork.path()).entryList({"*.ktpart*", "*.finished"}, QDir::Files | QDir::Hidden), QStringList());

  myMessages.clear();
  QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.09"));
  QxPlotWithGnuplot missing(nullptr, PlotWithFit());
  missing.SetTerminalType("png");
  missing.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("new.png")));
  EXPECT_FALSE(missing.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt));
  ASSERT_FALSE(myMessages.isEmpty());
  EXPECT_TRUE(myMessages.front().endsWith("_ktTmp.09  does not exist."));
}

// A folder named as the hand-back file is said to be one, not reported in the system's
// words for a call it refuses.
TEST_F(PlotWithGnuplotTest, AFolderAsTheHandBackFileIsSaidToBeOne) {
  ASSERT_TRUE(QDir(myWork.path()).mkdir("_ktTmp.04"));
  QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.04"));
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("new.png")));
  EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt));
  const QString shown = myMessages.join(u'\n');
  EXPECT_TRUE(shown.contains("_ktTmp.04")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("it is a folder")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("Invalid argument")) << shown.toStdString();
  EXPECT_TRUE(QFileInfo(myWork.filePath("_ktTmp.04")).isDir());
}

// gnuplot opens the graphics file before it draws and fills it only at the end: a graph it
// cannot draw (a size cairo refuses, a fit that cannot be made) must leave the file the user
// chose as it was, and make no empty file under a new name.
TEST_F(PlotWithGnuplotTest, AGraphGnuplotCannotDrawLeavesTheFileAsItWas) {
  QFile old(myWork.filePath("keep.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the graph of yesterday");
  old.close();
  QFile exact(myWork.filePath("exact.1"));
  ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
  exact.write("% x y\n0 0\n1 1\n2 4\n3 9\n4 16\n");
  exact.close();
  struct Case {
    const char* name;
    QxPlotInformation plot;
  };
  QxPlotInformation huge = PlotWithFit();
  huge.SetXSizeOrScalingFactor(90000);
  huge.SetYSizeOrScalingFactor(90000);
  QxPlotInformation unfit;
  QxPlotLegendLineMarkerScalingBestFit quadratic;
  quadratic.myPlotBestFitType = QxPlotBestFitType(4);
  unfit.SetNextPlotData(QxDirFileName(myWork.filePath("exact.1")), quadratic, 1, 2);
  const Case cases[] = {{"a size cairo refuses", huge}, {"a fit on exact data", unfit}};
  for (const Case& c : cases) {
    for (const char* file : {"keep.png", "new.png"}) {
      myMessages.clear();
      QxPlotWithGnuplot writer(nullptr, c.plot);
      writer.SetTerminalType("png");
      writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath(file)));
      EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt))
          << c.name << " " << file;
      EXPECT_FALSE(myMessages.isEmpty()) << c.name;
    }
    QFile kept(myWork.filePath("keep.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the graph of yesterday")) << c.name;
    EXPECT_FALSE(QFileInfo::exists(myWork.filePath("new.png"))) << c.name;
    EXPECT_EQ(QDir(myWork.path()).entryList({"*.ktpart*"}, QDir::Files | QDir::Hidden), QStringList()) << c.name;
  }
  // Drawn whole, the graph replaces the old file, keeping its permissions.
  ASSERT_TRUE(QFile::setPermissions(myWork.filePath("keep.png"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("keep.png")));
  ASSERT_TRUE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt))
      << myMessages.join("\n").toStdString();
  QFile drawn(myWork.filePath("keep.png"));
  ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
  EXPECT_TRUE(drawn.readAll().startsWith("\x89PNG"));
  EXPECT_EQ(QFileInfo(myWork.filePath("keep.png")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
            QFile::ReadGroup);
  EXPECT_EQ(QDir(myWork.path()).entryList({"*.ktpart*"}, QDir::Files | QDir::Hidden), QStringList());
}

// In hand-back mode Kinetra runs gnuplot on the script; the graph replaces the file only when
// the script got to its end. Here a stand-in for Kinetra waits for the script and runs it.
TEST_F(PlotWithGnuplotTest, HandBackModeReplacesTheFileOnlyWhenTheScriptGotToItsEnd) {
  const QString handBack = myWork.filePath("_ktTmp.03");
  QFile(handBack).open(QIODevice::WriteOnly);
  QxGnuplotSession::SetHandBackFile(handBack);
  QFile old(myWork.filePath("old.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  for (const bool drawable : {false, true}) {
    QProcess kinetra;
    kinetra.start("/bin/sh", {"-c", "while [ ! -s \"$1\" ]; do sleep 0.02; done; gnuplot \"$1\"; : > \"$1\"", "sh", handBack});
    ASSERT_TRUE(kinetra.waitForStarted());
    QxPlotInformation plot = PlotWithFit();
    if (!drawable) plot.SetXSizeOrScalingFactor(90000), plot.SetYSizeOrScalingFactor(90000);
    QxPlotWithGnuplot writer(nullptr, plot);
    writer.SetTerminalType("png");
    writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("old.png")));
    myMessages.clear();
    EXPECT_EQ(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt), drawable)
        << myMessages.join("\n").toStdString();
    kinetra.waitForFinished();
    QFile file(myWork.filePath("old.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.startsWith("\x89PNG"), drawable);
    if (!drawable) {
      EXPECT_EQ(text, QByteArray("old"));
    }
  }
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  EXPECT_EQ(QDir(myWork.path()).entryList({"*.ktpart*", "*.finished"}, QDir::Files | QDir::Hidden), QStringList());
}

// Without a temporary folder there is no private folder for the command file: the message names
// the folder the environment gives, and why it cannot serve.
TEST_F(PlotWithGnuplotTest, NoTemporaryFolderIsNamedInTheMessage) {
  const QByteArray old = qgetenv("TMPDIR");
  const QString missing = myWork.filePath("no-such-folder");
  qputenv("TMPDIR", QFile::encodeName(missing));
  QxGnuplotSession::Reset();
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("x11");
  const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
  qputenv("TMPDIR", old);
  EXPECT_FALSE(ok);
  ASSERT_EQ(myMessages.size(), 2);
  EXPECT_EQ(myMessages[0], "Error: there is no private folder for the gnuplot command file.");
  EXPECT_EQ(myMessages[1], "Temporary folder:  " + missing + "  (No such file or directory)");
}

// A gnuplot on PATH that cannot be started (its interpreter is missing) is reported with the
// command, and the command file stays for the dialog in which the user may run it after all.
TEST_F(PlotWithGnuplotTest, GnuplotThatCannotStartIsReported) {
  const QString bin = WriteGnuplotThatCannotStart(myWork.path());
  ASSERT_FALSE(bin.isEmpty());
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit());
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("never.png")));
  const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
  qputenv("PATH", path);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(myMessages.contains("Unable to execute the following system command:"));
  EXPECT_TRUE(myMessages.contains(myWork.filePath("bin/gnuplot")));
  EXPECT_FALSE(QFileInfo::exists(myWork.filePath("never.png")));
  EXPECT_TRUE(QFileInfo::exists(writer.GetCommandFilePath()));
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  EXPECT_FALSE(QFileInfo::exists(writer.GetCommandFilePath()));
}

// No gnuplot on PATH at all: one message that names gnuplot and PATH, and nothing is left.
TEST_F(PlotWithGnuplotTest, GnuplotThatIsNotThereIsSaidToBeSoOnce) {
  for (const char* terminal : {"png", "x11"}) {
    myMessages.clear();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", myWork.path().toLocal8Bit());
    QxPlotWithGnuplot writer(nullptr, PlotWithFit());
    writer.SetTerminalType(terminal);
    if (QByteArray(terminal) == "png") writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("never.png")));
    const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
    qputenv("PATH", path);
    EXPECT_FALSE(ok) << terminal;
    EXPECT_EQ(myMessages, QxGnuplotFailure::GetGnuplotNotFoundMessage()) << terminal;
    EXPECT_TRUE(myMessages.front().contains("gnuplot") && myMessages.front().contains("PATH"));
    EXPECT_FALSE(QFileInfo::exists(writer.GetCommandFilePath())) << terminal;
  }
}

// A window view waits for gnuplot too: gnuplot ends once it has read the file (its window
// stays), so the command file and fit log go at once.
TEST_F(PlotWithGnuplotTest, WindowViewWaitsForGnuplotAndCleansUp) {
  QDir(myWork.path()).mkdir("bin");
  const QString fake = myWork.filePath("bin/gnuplot");
  ASSERT_TRUE(QFile::link("/bin/true", fake));  // a gnuplot that reads nothing and ends
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", myWork.filePath("bin").toLocal8Bit());
  QxPlotWithGnuplot writer(nullptr, PlotWithFit());
  writer.SetTerminalType("x11");
  const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
  qputenv("PATH", path);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join("\n").toStdString();
  EXPECT_EQ(QDir(QxGnuplotSession::GetScratchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A file with several curves is read once for the view, whatever the number of curves: a large
// output file was read again for each. The opens are counted by the system.
TEST_F(PlotWithGnuplotTest, AFileOfSeveralCurvesIsReadOncePerView) {
  QDir(myWork.path()).mkdir("bin");
  ASSERT_TRUE(QFile::link("/bin/true", myWork.filePath("bin/gnuplot")));  // reads nothing
  QFile data(myWork.filePath("wide.1"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("% t x y z\n0 1 2 3\n1 2 3 4\n2 3 4 5\n");
  data.close();
  QxPlotInformation plot;
  for (int column = 2; column <= 4; ++column) {
    QxPlotLegendLineMarkerScalingBestFit style;
    style.myLegendDescription = QString::number(column);
    plot.SetNextPlotData(QxDirFileName(data.fileName()), style, 1, column, QxDataFileLayout{4, 2});
  }
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Closes are watched too: the system merges an event with the one before it when they are
  // alike, and an open and a close never are.
  ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(data.fileName()).constData(), IN_OPEN | IN_CLOSE), 0);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", myWork.filePath("bin").toLocal8Bit());
  QxPlotWithGnuplot writer(nullptr, plot);
  writer.SetTerminalType("x11");
  const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
  qputenv("PATH", path);
  EXPECT_TRUE(ok) << myMessages.join("\n").toStdString();
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
      if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++opens;
    }
  }
  close(watch);
  EXPECT_EQ(opens, 1);
}

// A gnuplot that fails, or dies, while it draws: the view fails, and a message shows how it
// ended with what it said.
TEST_F(PlotWithGnuplotTest, AGnuplotThatFailsIsShownWithWhatItSaid) {
  QDir(myWork.path()).mkdir("bin");
  const QString fake = myWork.filePath("bin/gnuplot");
  const struct {
    const char* script;
    QStringList message;
  } cases[] = {
      {"echo 'plot foo(x)' >&2; echo '\"cmd.txt\" line 40: undefined function: foo' >&2; exit 1",
       {"Error: gnuplot could not draw the graph.", "gnuplot said:", "undefined function: foo", "plot foo(x)",
        "at line 40 of  cmd.txt"}},
      {"echo 'Segmentation fault' >&2; kill -SEGV $$", {"Error: gnuplot ended abnormally and drew no graph.", "gnuplot said:", "Segmentation fault"}},
      {"exit 3", {"Error: gnuplot could not draw the graph.", "It ended with exit status 3 and said nothing."}},
  };
  for (const auto& c : cases) {
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* terminal : {"x11", "png"}) {
      myMessages.clear();
      const QByteArray path = qgetenv("PATH");
      qputenv("PATH", myWork.filePath("bin").toLocal8Bit());
      QxPlotWithGnuplot writer(nullptr, PlotWithFit());
      writer.SetTerminalType(terminal);
      if (QByteArray(terminal) == "png") writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("out.png")));
      const bool ok = writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt);
      qputenv("PATH", path);
      EXPECT_FALSE(ok) << c.script << " " << terminal;
      EXPECT_EQ(myMessages.join('\n').toStdString(), c.message.join('\n').toStdString()) << terminal;
      EXPECT_EQ(QDir(QxGnuplotSession::GetScratchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
  }
  // The real gnuplot's own words for a function it does not know.
  myMessages.clear();
  QxPlotInformation plot;
  plot.SetNextPlotFunction("foo(x)", QxPlotLegendLineMarkerScalingBestFit());
  QxPlotWithGnuplot writer(nullptr, plot);
  writer.SetTerminalType("png");
  writer.SetGraphicsDirFileName(QxDirFileName(myWork.filePath("foo.png")));
  EXPECT_FALSE(writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(std::nullopt, std::nullopt));
  // Its message comes first, the long scratch path of the command file after it, wrapped.
  ASSERT_GE(myMessages.size(), 4);
  EXPECT_EQ(myMessages[0], "Error: gnuplot could not draw the graph.");
  EXPECT_EQ(myMessages[1], "gnuplot said:");
  EXPECT_EQ(myMessages[2], "undefined function: foo") << myMessages.join('\n').toStdString();
  QString where;
  for (const QString& line : myMessages) {
    EXPECT_LE(line.size(), 80) << line.toStdString();
    if (line.startsWith("at line ")) where = line;
    else if (!where.isEmpty()) where += line;
  }
  EXPECT_TRUE(where.endsWith(writer.GetCommandFilePath())) << myMessages.join('\n').toStdString();
}

}  // namespace
