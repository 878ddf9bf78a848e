// What the save-graph dialog remembers between saves of one run (nothing goes to disk): the
// format, its options, sizes and fonts, and the last file names; and the rules that turn them
// into sizes and proposed file names.
#pragma once

#include <QString>

#include <array>
#include <optional>

#include "viewer/core/plot_items.h"

enum class QxSaveFormat { None = -1, Eps = 0, Ps, Pdf, Png, Gif, Jpg, Svg, Ai, TerminalWindow };

namespace QxSaveGraphFormats {
inline constexpr int kNumberOfFormats = 9;
// "eps" ... "ai"; empty for the terminal window and none.
QString GetSuffix(QxSaveFormat format);
// "Encapsulated Postscript (.eps)" ... "Terminal Window".
QString GetTitleWord(QxSaveFormat format);
bool IsPixelFormat(QxSaveFormat format);       // png, gif, jpg, svg
bool IsPostscriptLike(QxSaveFormat format);     // eps, ps, pdf: inches or centimetres
// Whether this system's gnuplot can write the format, and why not when it cannot.
bool IsFormatAvailable(QxSaveFormat format);
QString GetReasonFormatUnavailable(QxSaveFormat format);
// The terminal's own size for the format: inches for eps, ps and pdf, pixels for the images,
// a factor for ai and the terminal window.
double GetTerminalDefaultSize(QxSaveFormat format, bool width, bool psPortrait);
}  // namespace QxSaveGraphFormats

struct QxSaveGraphRemembered {
  QxSaveFormat myInitialFormat = QxSaveFormat::None;
  QString myPreviousSaveGraphicsDirectoryName;
  QString myPreviousSaveGraphicsShortFileNameNoSuffix;
  QString myPreviousSaveGraphicsFileNameSuffix;
  QString myPreviousSaveGnuplotDirectoryName, myPreviousSaveGnuplotShortFileName;
  QString myPreviousSaveBestFitLogDirectoryName, myPreviousSaveBestFitLogShortFileName;
  bool myCurrentPreviewGraphicsFileCheckBoxState = false;
  bool myUserCheckedPreviewGraphicsFileCheckBox = false;
  bool myPreviousSaveGnuplotFileCheckBoxState = false;
  bool myPreviousSaveBestFitLogFileCheckBoxState = false;
  bool myPreviousPlotIsColor = true;
  bool myPreviousSVGFixedViewSize = false;
  bool myPreviousEnhancedCheckBoxState = true;
  // On screen a legend or title shows as typed (v_Q_N, x^2) unless enhanced text is asked for.
  bool myPreviousTerminalWindowEnhanced = false;
  bool myPreviousSolidCheckBoxState = false;
  bool myPreviousPlotDimensionIsInch = true;
  bool myPreviousPsPortraitCheckBoxState = false;
  // Sizes as texts, empty until a valid one was saved: pdf, eps, ps portrait, ps landscape,
  // the pixel formats, ai; each width then height.
  enum SizeSlot { kPdf = 0, kEps, kPsPortrait, kPsLandscape, kPixels, kAi, kNumberOfSizeSlots };
  std::array<std::array<QString, 2>, kNumberOfSizeSlots> mySizes;
  QxPlotFont myPdfFont{QStringLiteral("Times"), 0, 12};
  QxPlotFont myEpsFont{QStringLiteral("Times"), 0, 22};
  QxPlotFont myPsFont{QStringLiteral("Times"), 0, 22};
  QxPlotFont myAiFont{QStringLiteral("Times"), 0, 14};
  QxPlotFont mySvgFont{QStringLiteral("Arial"), 0, 12};
  QxPlotFont myTerminalWindowFont{QStringLiteral("Times"), 1, 14};
  QString myPngGifJpgFontSize = QStringLiteral("medium");

  // The run's one record; tests reset it.
  static QxSaveGraphRemembered& Get();
  static void Reset();

  static int GetSizeSlot(QxSaveFormat format, bool psPortrait);
  // Remembers a typed size only when it is a positive real (pixels: a positive integer).
  void RememberSize(QxSaveFormat format, bool psPortrait, const QString& width, const QString& height);
  // The remembered font of the format; none for png, gif and jpg.
  std::optional<QxPlotFont> GetFont(QxSaveFormat format) const;
  void SetFont(QxSaveFormat format, const QxPlotFont& font);

  // The size for a save: the terminal default, replaced by the remembered size, times the
  // window's factor (1.0 when it is not above 0) when asked, rounded to a whole number when
  // within 0.5 (pixel formats) or 0.001 (the others) of one.
  double GetWidthHeightDimensionWithScaling(QxSaveFormat format, bool width, bool psPortrait, bool scale,
                                            double widthFactor, double heightFactor) const;

  // The proposed short name of a graphics file: the last one when its suffix was the same
  // (ignoring case), else "someFilename"; then "." and the suffix.
  QString GetProposedGraphicsFileName(QxSaveFormat format) const;
  // The folder in which the graphics file dialog opens: the last graphics folder, else the
  // folder of the last data file, else the working folder.
  QString GetProposedGraphicsFolder(const QString& lastDataFileFolder) const;
  // "someFilenameWithCommandsForGnuplot" or the remembered name, with "Gnuplot" appended
  // unless it already ends so (ignoring case), and ".txt".
  QString GetProposedGnuplotFileName() const;
  QString GetProposedBestFitLogFileName() const;
};

namespace QxSaveGraphUnits {
// The other unit's text for a size: inches times 2.54, or centimetres divided by it, with the
// rounding noise of the conversion removed ("12.7" cm shows "5.0" in).
QString CentimetresFromInches(double inches);
QString InchesFromCentimetres(double centimetres);
// A size text for a field: whole pixels, or a real.
QString SizeText(double size, bool pixels);
}  // namespace QxSaveGraphUnits
