// Stand-in for the save-graph dialog until it is built: a file dialog for the graphics file,
// whose suffix names the format; sizes are the terminal's defaults times the window's factors.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "viewer/core/files.h"
#include "viewer/core/plot_items.h"

struct QxSaveGraphChoice {
  QxDirFileName myGraphicsFile{QString()};
  QString myFormat = QStringLiteral("png");  // png gif jpg svg pdf eps ps ai
  bool myColor = true;
  std::optional<QxPlotFont> myFont;
  QString myPngGifJpgFontSize = QStringLiteral("medium");
  double myWidth = 840, myHeight = 480;  // pixels or inches, scaling included
  bool myEnhanced = true;
  bool mySolidPostscript = false;
  bool myLandscape = false;
  bool mySvgFixedViewSize = false;
  bool myPreview = false;
  std::optional<QxDirFileName> myCommandFileCopy;
  std::optional<QxDirFileName> myBestFitLog;
};

// The format of a graphics file name by its suffix (png when it has no known one).
QString GetGraphicsFormatFromFileName(const QString& name);
// Default size of a format, before the window's factors.
double GetDefaultGraphicsWidth(const QString& format);
double GetDefaultGraphicsHeight(const QString& format);

std::optional<QxSaveGraphChoice> RunSaveGraphDialog(QWidget* owner, double widthFactor,
                                                    double heightFactor, bool hasFitParameters);
