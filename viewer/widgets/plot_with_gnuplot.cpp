#include "viewer/widgets/plot_with_gnuplot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "interpreter/platform/write_targets.h"

#include "viewer/core/data_file_rows.h"
#include "viewer/core/gnuplot_failure.h"
#include "viewer/core/gnuplot_session.h"
#include "viewer/core/runtime_folder.h"
#include "viewer/core/system_commands.h"
#include "viewer/core/user_messages.h"

namespace {

QxPlotWithGnuplot::CommandDialogOpener& Opener() {
  static QxPlotWithGnuplot::CommandDialogOpener opener;
  return opener;
}

constexpr int kGraphicsFileChecks = 7;
// In hand-back mode: up to 15 s for the script's finishing mark.
constexpr int kHandBackMarkerChecks = 150;
constexpr int kHandBackMarkerPauseMs = 100;

// Each data file is read again as the plot is made (it may have been written anew since it was
// loaded); a file with rows the viewer does not plot, or with commas between its values,
// reaches gnuplot as a data block.
QMap<QString, QString> GetDataBlocksOfFilesGnuplotCannotRead(const QxPlotInformation& plot) {
  QMap<QString, QString> blocks;
  // Each file is read once however many curves it has: an output file may be large.
  QSet<QString> read;
  for (int k = 0; k < plot.GetNumberOfDataAndFunctionCurves(); ++k) {
    const QxPlotData* data = plot.GetPlotData(k);
    if (!data) continue;
    const QString path = data->GetDirFileName().GetAbsolutePath();
    if (read.contains(path)) continue;
    read.insert(path);
    QString rows;
    const auto check = QxDataFileRows::CheckDataFileRows(path, data->GetDataFileLayout(), &rows);
    if (check && check->NeedsDataBlock()) blocks.insert(path, rows);
  }
  return blocks;
}

// Why a name cannot be written, in words ("it is a folder"), not the system's code for it.
QString WriteFailureText(const QString& name, int error) {
  return QFile::decodeName(DescribeWriteFailure(QFile::encodeName(name).toStdString(), error).c_str());
}

}  // namespace

void QxPlotWithGnuplot::SetCommandDialogOpener(CommandDialogOpener opener) { Opener() = std::move(opener); }

QxPlotWithGnuplot::QxPlotWithGnuplot(QWidget* owner, const QxPlotInformation& plotInfo)
    : myOwnerFrameForIssuingMessages(owner), myPlotInfo(plotInfo) {}

void QxPlotWithGnuplot::SetGraphicsDirFileName(const std::optional<QxDirFileName>& file) {
  myGraphicsDirFileName = file;
  myTerminal.myGraphicsFile = file ? file->GetAbsolutePath() : QString();
}

bool QxPlotWithGnuplot::CreateFileWithGnuplotCommandsAndExecuteGnuplot(
    const std::optional<QxDirFileName>& copyOfCommandFile,
    const std::optional<QxDirFileName>& bestFitLogFile) {
  const bool handBack = QxGnuplotSession::IsHandBackMode();
  const bool window = myTerminal.IsWindowTerminal();

  // The files the user named are looked at before anything is written: gnuplot, which
  // writes the graphics file and the fit log, would make the file a dangling link names.
  for (const QString& path : {myTerminal.myGraphicsFile,
                              copyOfCommandFile ? copyOfCommandFile->GetAbsolutePath() : QString(),
                              bestFitLogFile ? bestFitLogFile->GetAbsolutePath() : QString()}) {
    if (!path.isEmpty() && QxFile::IssueErrorIfFileCannotBeWritten(path)) return false;
  }

  // 1. The command file.
  if (handBack) {
    myCommandFilePath = QxGnuplotSession::GetHandBackFile();
    if (!QxFile::DoesFileExist(myCommandFilePath)) {
      QxFile::IssueFileDoesNotExistMessage(myCommandFilePath);
      return false;
    }
  } else {
    // In this viewer's own scratch folder: another viewer running beside it has its own.
    const QString folder = QxGnuplotSession::GetScratchFolder();
    if (folder.isEmpty()) {
      IssueUserMessage({QStringLiteral("Error: there is no private folder for the gnuplot command file."),
                        QStringLiteral("Temporary folder:  ") + DescribeTemporaryFolder()});
      return false;
    }
    myCommandFilePath = QDir(folder).filePath(QStringLiteral("_ktGnuplotCommandsTemp") +
                                              QxGnuplotSession::TakeNextCommandFileLetter() + QStringLiteral(".txt"));
  }

  // 2. Its text; a fit log nobody asked for goes into the scratch folder as well.
  QxGnuplotCommandFileContext context;
  context.myCommandFileShortName = QxDirFileName(myCommandFilePath).GetShortName();
  const bool userFitLog = bestFitLogFile.has_value();
  if (userFitLog) {
    context.myFitLogPath = bestFitLogFile->GetAbsolutePath();
  } else {
    const QString scratch = QxGnuplotSession::GetScratchFolder();
    context.myFitLogPath = QDir(scratch.isEmpty() ? QDir::currentPath() : scratch)
                               .filePath(QStringLiteral("ktGnuplotBestFitLogFileTemp.txt"));
  }
  if (myTerminal.GetType() == "postscript") {
    const QString prologue = QDir(QxGnuplotSession::GetViewerFolder()).filePath(QStringLiteral("PCWindows"));
    if (!QxGnuplotSession::GetViewerFolder().isEmpty() && QFileInfo(prologue).isDir())
      context.myPrologueFolder = prologue;
  }
  context.myDataBlocks = GetDataBlocksOfFilesGnuplotCannotRead(myPlotInfo);

  // gnuplot opens its output file as soon as it reads "set output" and writes the graph only
  // when it closes it: a graph it cannot draw (a size cairo refuses, a fit that fails) would
  // leave the file empty. So the graph is drawn into a scratch file beside the user's, which
  // replaces it only once gnuplot has drawn it whole; until then the old file stays as it was.
  // A device or a pipe is written where it is.
  ScratchReplacement graphicsScratch;
  if (!window) {
    const WriteTarget target = FindWriteTarget(QFile::encodeName(myTerminal.myGraphicsFile).toStdString());
    if (target.kind == WriteTargetKind::kAbsent || target.kind == WriteTargetKind::kRegular) {
      const int fd = graphicsScratch.Begin(target);
      if (fd < 0) {
        IssueUserMessage({QStringLiteral("Error: cannot write to file  ") + myTerminal.myGraphicsFile,
                          WriteFailureText(myTerminal.myGraphicsFile, errno)});
        return false;
      }
      close(fd);
      context.myGraphicsOutputPath = QFile::decodeName(QByteArray::fromStdString(graphicsScratch.scratchPath()));
      // Kinetra runs the script; the file the script writes last tells that gnuplot got there.
      if (handBack) {
        context.myFinishedMarkerPath = myCommandFilePath + QStringLiteral(".finished");
        QxFile::DeleteFile(context.myFinishedMarkerPath);
      }
    }
  }
  const QxGnuplotCommandText text = WriteGnuplotCommandText(myPlotInfo, myTerminal, context);
  if (text.myUnsafeText) {
    IssueUserMessage({QStringLiteral("Error: gnuplot is not given the text  ") + *text.myUnsafeText,
                      QStringLiteral("since it could make gnuplot do more than compute and draw."),
                      QStringLiteral("A function, range or position may hold names, numbers, operators, brackets and blanks,"),
                      QStringLiteral("but no quote, backtick, ; # $ @ \\, comma outside brackets, assignment,"),
                      QStringLiteral("or the functions system, sprintf and gprintf.")});
    return false;
  }
  if (text.myHasFit) QxFile::DeleteFile(context.myFitLogPath);

  const QxFileStamp graphicsBefore = QxFileStamp::Of(myTerminal.myGraphicsFile);
  if (handBack) {
    // Kinetra runs gnuplot on the hand-back file as soon as it changes: the script is written
    // beside it and renamed into place, so that Kinetra never reads half a script.
    if (!WriteHandBackFile(text.myText.toUtf8())) return false;
  } else {
    QxFileWriter writer(myCommandFilePath, 32768, false);
    if (!writer.IsOpen() || !writer.WriteStringToFile(text.myText) || !writer.Close()) return false;
  }
  myFileHasBeenWritten = true;

  // 3. The copy the user asked for, whose header names the copy itself and which draws
  // straight into the graphics file.
  if (copyOfCommandFile) {
    QxGnuplotCommandFileContext copyContext = context;
    copyContext.myCommandFileShortName = copyOfCommandFile->GetShortName();
    copyContext.myGraphicsOutputPath.clear();
    copyContext.myFinishedMarkerPath.clear();
    QxFileWriter copy(copyOfCommandFile->GetAbsolutePath(), 32768, false);
    if (copy.IsOpen() && copy.WriteStringToFile(WriteGnuplotCommandText(myPlotInfo, myTerminal, copyContext).myText))
      copy.Close();
  }

  // 4. gnuplot itself, unless Kinetra runs it. It is waited for also when it draws in a
  // window: gnuplot ends once it has read the whole file, its window staying open, and how it
  // ended tells whether it drew at all.
  bool success = true;
  if (!handBack) success = ExecuteGnuplotUsingSystemCommand();

  // 5. The command file lives on while Kinetra may still read it, or while the user may run it
  // from the command dialog of a gnuplot that could not be started.
  if (handBack || myGnuplotCouldNotStart)
    QxFile::DeleteFileOnExit(myCommandFilePath);
  else
    QxFile::DeleteFile(myCommandFilePath);

  // 6. A fit log nobody asked for; the gnuplot Kinetra runs may yet write it.
  if (text.myHasFit && !userFitLog) {
    if (handBack)
      QxFile::DeleteFileOnExit(context.myFitLogPath);
    else
      QxFile::DeleteFile(context.myFitLogPath);
  }

  // 7. The graphics file must be a new one: the scratch file, drawn whole, takes its place.
  if (success && !window) {
    if (!graphicsScratch.scratchPath().empty()) {
      success = handBack ? WaitForFinishedMarker(context.myFinishedMarkerPath) : true;
      if (success) success = QxFileStamp::Of(context.myGraphicsOutputPath).mySize > 0;
      if (!success) {
        QxFile::IssueFileDoesNotExistMessage(QStringLiteral("GnuplotGraphicsFile"));
        // The gnuplot Kinetra runs may be writing it yet: it goes when the viewer ends.
        if (handBack) QxFile::DeleteFileOnExit(QFile::decodeName(QByteArray::fromStdString(graphicsScratch.Release())));
      } else if (!graphicsScratch.PutInPlace()) {
        IssueUserMessage({QStringLiteral("Error: cannot write to file  ") + myTerminal.myGraphicsFile,
                          WriteFailureText(myTerminal.myGraphicsFile, errno)});
        success = false;
      }
    } else if (!WaitForNewGraphicsFile(graphicsBefore)) {
      QxFile::IssueFileDoesNotExistMessage(QStringLiteral("GnuplotGraphicsFile"));
      success = false;
    }
  }
  if (handBack && !context.myFinishedMarkerPath.isEmpty()) {
    // The gnuplot Kinetra runs may still get there after the wait.
    QxFile::DeleteFile(context.myFinishedMarkerPath);
    QxFile::DeleteFileOnExit(context.myFinishedMarkerPath);
  }
  return success;
}

bool QxPlotWithGnuplot::WriteHandBackFile(const QByteArray& text) const {
  const WriteTarget target = FindWriteTarget(QFile::encodeName(myCommandFilePath).toStdString());
  // A pipe or a device is written where it is; anything else through a scratch file.
  const bool inPlace = target.kind == WriteTargetKind::kInPlace;
  ScratchReplacement replacement;
  const int fd = inPlace ? OpenWriteTargetInPlace(target) : replacement.Begin(target);
  bool written = fd >= 0 && WriteAllToDescriptor(fd, text.constData(), static_cast<size_t>(text.size()));
  if (fd >= 0 && close(fd) != 0) written = false;
  if (written && (inPlace || replacement.PutInPlace())) return true;
  const int error = fd < 0 && target.kind == WriteTargetKind::kRefused ? target.error : errno;
  IssueUserMessage({QStringLiteral("Error: cannot write to file  ") + myCommandFilePath,
                    WriteFailureText(myCommandFilePath, error)});
  return false;
}

bool QxPlotWithGnuplot::ExecuteGnuplotUsingSystemCommand() {
  if (!myFileHasBeenWritten) return false;
  // A gnuplot that is not there is said to be so, once: the start's own failure and the command
  // dialog would only speak of a program that cannot be run.
  const QString gnuplot = QxSystemCommands::FindProgramOnPath(QStringLiteral("gnuplot"));
  if (gnuplot.isEmpty()) {
    IssueUserMessage(QxGnuplotFailure::GetGnuplotNotFoundMessage());
    return false;
  }
  QStringList command{gnuplot};
  // The window of an on-screen plot stays open after gnuplot has read the whole file.
  if (myTerminal.IsWindowTerminal()) command << QStringLiteral("-persist");
  command << myCommandFilePath;
  const QString errorFile = myCommandFilePath + QStringLiteral(".errors");
  const QxSystemCommands::QxCommandOutcome outcome =
      QxSystemCommands::ExecuteProgramAndWaitWritingErrorsToFile(command, errorFile, true);
  const QString said = TakeGnuplotErrorText(errorFile);
  if (!outcome.myStarted) {
    myGnuplotCouldNotStart = true;
    if (myOwnerFrameForIssuingMessages && Opener()) Opener()(myOwnerFrameForIssuingMessages, command);
    return false;
  }
  if (outcome.Succeeded()) return true;
  IssueUserMessage(GetGnuplotFailureMessage(outcome, said));
  return false;
}

QString QxPlotWithGnuplot::TakeGnuplotErrorText(const QString& errorFile) {
  QFile file(errorFile);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  file.close();
  QxFile::DeleteFile(errorFile);
  // What gnuplot says (the fit's progress, its warnings) still reaches the console.
  if (!bytes.isEmpty()) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
  }
  return QString::fromLocal8Bit(bytes);
}

QStringList QxPlotWithGnuplot::GetGnuplotFailureMessage(const QxSystemCommands::QxCommandOutcome& outcome, const QString& said) {
  QStringList lines{outcome.myCrashed ? QStringLiteral("Error: gnuplot ended abnormally and drew no graph.")
                                      : QStringLiteral("Error: gnuplot could not draw the graph.")};
  QStringList text;
  for (const QString& line : said.split(u'\n'))
    if (!line.trimmed().isEmpty()) text << line;
  // The last lines name the fault; a long fit log before them is on the console.
  constexpr qsizetype kMostLines = 12;
  if (text.size() > kMostLines) text = text.mid(text.size() - kMostLines);
  if (text.isEmpty())
    lines << (outcome.myCrashed ? QStringLiteral("It said nothing.")
                                : QStringLiteral("It ended with exit status ") + QString::number(outcome.myExitCode) +
                                      QStringLiteral(" and said nothing."));
  else
    // Its words first: the command file's long scratch path would push them past the edge.
    lines << QStringLiteral("gnuplot said:") << QxGnuplotFailure::ArrangeWhatGnuplotSaid(text);
  return lines;
}

bool QxPlotWithGnuplot::WaitForFinishedMarker(const QString& marker) const {
  // Kinetra looks at the hand-back file about once a second and then starts gnuplot, which on
  // a busy machine, or drawing a large graph into a PDF, takes seconds more: the mark that the
  // script got to its end is waited for long enough for that, and looked for often, so that
  // the file is in place as soon as it is drawn.
  // Kinetra empties the hand-back file once it has run the script: without the mark by then,
  // the script stopped on its way.
  for (int check = 0; check < kHandBackMarkerChecks; ++check) {
    if (QxFileStamp::Of(marker).myExists) return true;
    const QxFileStamp script = QxFileStamp::Of(myCommandFilePath);
    if (script.myExists && script.mySize == 0) break;
    QxSystemCommands::SystemSleepSuspendExecution(kHandBackMarkerPauseMs);
  }
  return QxFileStamp::Of(marker).myExists;
}

bool QxPlotWithGnuplot::WaitForNewGraphicsFile(const QxFileStamp& before) const {
  const int sleepMs = QxGnuplotSession::IsHandBackMode() ? 700 : 70;
  for (int check = 0; check < kGraphicsFileChecks; ++check) {
    const QxFileStamp now = QxFileStamp::Of(myTerminal.myGraphicsFile);
    if (now.myExists && !(now == before)) return true;
    QxSystemCommands::SystemSleepSuspendExecution(sleepMs);
  }
  return false;
}
