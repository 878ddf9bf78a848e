// One view or save through gnuplot: writes the command file for a plot description, runs gnuplot
// on it (or, in hand-back mode, leaves that to Kinetra), and waits for the graphics file.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "viewer/core/files.h"
#include "viewer/core/gnuplot_commands.h"
#include "viewer/core/gnuplot_session.h"
#include "viewer/core/plot_information.h"
#include "viewer/core/system_commands.h"

class QxPlotWithGnuplot {
 public:
  // Opens the dialog in which the user may correct and retry a command that failed to start.
  using CommandDialogOpener = std::function<void(QWidget* owner, const QStringList& command)>;
  static void SetCommandDialogOpener(CommandDialogOpener opener);

  QxPlotWithGnuplot(QWidget* ownerFrameForIssuingMessages, const QxPlotInformation& plotInfo);

  void SetTerminalType(const QString& type) { myTerminal.myTerminalType = type; }
  void SetTerminalModeEpsPortraitOrLandscape(const QString& mode) { myTerminal.myTerminalModeEpsPortraitOrLandscape = mode; }
  void SetEnhanced(bool enhanced) { myTerminal.myEnhanced = enhanced; }
  void SetSolidPostscript(bool solid) { myTerminal.mySolidPostscript = solid; }
  void SetPngGifJpgFontSize(const QString& size) { myTerminal.myPngGifJpgFontSize = size; }
  void SetGraphicsDirFileName(const std::optional<QxDirFileName>& file);
  // The remembered font of this kind of terminal, used when the plot has no font of its own.
  void SetDefaultFontForTerminal(const std::optional<QxPlotFont>& font) { myTerminal.myDefaultFont = font; }

  // Returns success. The copy and the fit log are the files the user asked for, if any.
  bool CreateFileWithGnuplotCommandsAndExecuteGnuplot(const std::optional<QxDirFileName>& copyOfCommandFile,
                                                      const std::optional<QxDirFileName>& bestFitLogFile);

  // The command file of the last run (tests and the window's messages).
  const QString& GetCommandFilePath() const { return myCommandFilePath; }

  static double GetDefaultWidthHeightPdfTerminal(bool width) {
    return QxGnuplotTerminal::GetDefaultWidthHeightPdfTerminal(width);
  }
  // Line widths and fonts of the window terminal are set from the file on this system: no hint.
  static void WarnLineWidthAndFontNotFullyRelevantForPCWindowsOperatingSystem(QWidget*) {}

  // The message for a gnuplot that failed: how it ended and the last of what it said.
  static QStringList GetGnuplotFailureMessage(const QxSystemCommands::QxCommandOutcome& outcome, const QString& said);

 private:
  bool ExecuteGnuplotUsingSystemCommand();
  // The script, whole, in place of the hand-back file's contents; false after the message.
  bool WriteHandBackFile(const QByteArray& text) const;
  // What gnuplot wrote on standard error (passed on to the viewer's own); the file goes.
  static QString TakeGnuplotErrorText(const QString& errorFile);
  bool WaitForNewGraphicsFile(const QxFileStamp& before) const;
  // In hand-back mode: whether the script Kinetra runs reached its end (the file it writes last).
  bool WaitForFinishedMarker(const QString& marker) const;

  QPointer<QWidget> myOwnerFrameForIssuingMessages;
  QxPlotInformation myPlotInfo;
  QxGnuplotTerminal myTerminal;
  std::optional<QxDirFileName> myGraphicsDirFileName;
  QString myCommandFilePath;
  bool myFileHasBeenWritten = false;
  bool myGnuplotCouldNotStart = false;
};
