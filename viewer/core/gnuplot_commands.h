// The text of a gnuplot command file for one plot description and one terminal. Written for
// gnuplot 5: every line gnuplot 5 accepts is kept in its traditional form, and the few old forms
// it rejects are written the gnuplot 5 way.
#pragma once

#include <QMap>
#include <QString>

#include <optional>

#include "viewer/core/plot_information.h"

struct QxGnuplotTerminal {
  // "x11" or "windows" (on-screen window), "postscript", "pdf", "png", "gif", "jpeg", "svg",
  // "aifm"; compared ignoring case.
  QString myTerminalType = QStringLiteral("x11");
  QString myTerminalModeEpsPortraitOrLandscape;  // "eps", "portrait", "landscape" or empty
  bool myEnhanced = false;
  bool mySolidPostscript = false;
  QString myPngGifJpgFontSize = QStringLiteral("medium");
  QString myGraphicsFile;                   // empty for a window terminal
  std::optional<QxPlotFont> myDefaultFont;  // the remembered font of this kind of terminal

  bool IsWindowTerminal() const;
  // The canonical lower-case type.
  QString GetType() const;
  // Default sizes: a factor for windows, inches for pdf and postscript, pixels for images.
  double GetDefaultWidth() const;
  double GetDefaultHeight() const;
  static double GetDefaultWidthHeightPdfTerminal(bool width) { return width ? 5.0 : 3.0; }
};

struct QxGnuplotCommandFileContext {
  QString myCommandFileShortName;
  QString myPrologueFolder;   // folder with the PostScript prologue files, or empty
  QString myFitLogPath;       // where a fit writes its log
  // Where gnuplot writes the graph, when not straight into the terminal's graphics file: a
  // scratch file beside it, renamed over it only once gnuplot has drawn the whole graph.
  QString myGraphicsOutputPath;
  // A file the script writes as its very last act (empty: none). gnuplot stops reading a script
  // at its first error, so the file appears only when the whole graph was drawn; a viewer that
  // leaves the running of gnuplot to Kinetra learns so from it.
  QString myFinishedMarkerPath;
  // The rows gnuplot is given instead of the file, for each data file (by absolute path) that
  // gnuplot cannot read as the viewer does (QxDataFileRows): the file's rows with blanks between
  // their values, the rows the viewer does not plot as NaN.
  QMap<QString, QString> myDataBlocks;
};

struct QxGnuplotCommandText {
  QString myText;
  bool myHasFit = false;  // the text sets a fit log
  // The first of the user's texts (a function, a range, a position) that could make gnuplot do
  // more than compute and draw; a text that has one must not be run.
  std::optional<QString> myUnsafeText;
};

QxGnuplotCommandText WriteGnuplotCommandText(const QxPlotInformation& plot,
                                            const QxGnuplotTerminal& terminal,
                                            const QxGnuplotCommandFileContext& context);

// The gnuplot font name of a font: its family, with a style suffix for the PostScript-like
// terminals ("Times-Roman", "Helvetica-BoldOblique").
QString GetGnuplotFontNameWithStyle(const QxPlotFont& font, bool withStyleSuffix);
