/*
 * Maps each save format to its suffix, title, kind and default size, and keeps the one record of
 * what the save dialog remembered during the run. Sizes are remembered per slot: PostScript splits
 * by orientation and all pixel formats share one slot. GetWidthHeightDimensionWithScaling reads
 * that slot before falling back to the terminal default. The proposed names and folder come from
 * the last saves, with fixed fallbacks, and the unit helpers convert and format size texts.
 */
#include "viewer/core/save_graph_settings.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "viewer/core/numbers.h"

namespace QxSaveGraphFormats {

QString GetSuffix(QxSaveFormat format) {
  switch (format) {
    case QxSaveFormat::Eps: return QStringLiteral("eps");
    case QxSaveFormat::Ps: return QStringLiteral("ps");
    case QxSaveFormat::Pdf: return QStringLiteral("pdf");
    case QxSaveFormat::Png: return QStringLiteral("png");
    case QxSaveFormat::Gif: return QStringLiteral("gif");
    case QxSaveFormat::Jpg: return QStringLiteral("jpg");
    case QxSaveFormat::Svg: return QStringLiteral("svg");
    case QxSaveFormat::Ai: return QStringLiteral("ai");
    // The terminal window and None have no file and so no suffix.
    default: return QString();
  }
}

QString GetTitleWord(QxSaveFormat format) {
  switch (format) {
    case QxSaveFormat::Eps: return QStringLiteral("Encapsulated Postscript (.eps)");
    case QxSaveFormat::Ps: return QStringLiteral("Postscript (.ps)");
    case QxSaveFormat::Pdf: return QStringLiteral("PDF (.pdf)");
    case QxSaveFormat::Png: return QStringLiteral("PNG (.png)");
    case QxSaveFormat::Gif: return QStringLiteral("GIF (.gif)");
    case QxSaveFormat::Jpg: return QStringLiteral("JPG (.jpg)");
    case QxSaveFormat::Svg: return QStringLiteral("SVG (.svg)");
    case QxSaveFormat::Ai: return QStringLiteral("Adobe Illustrator (.ai)");
    case QxSaveFormat::TerminalWindow: return QStringLiteral("Terminal Window");
    default: return QString();
  }
}

bool IsPixelFormat(QxSaveFormat f) {
  return f == QxSaveFormat::Png || f == QxSaveFormat::Gif || f == QxSaveFormat::Jpg || f == QxSaveFormat::Svg;
}

bool IsPostscriptLike(QxSaveFormat f) {
  return f == QxSaveFormat::Eps || f == QxSaveFormat::Ps || f == QxSaveFormat::Pdf;
}

// gnuplot 5 has no Illustrator terminal; an .ai file would be encapsulated PostScript under
// another name, so the format is not offered.
bool IsFormatAvailable(QxSaveFormat format) { return format != QxSaveFormat::Ai && format != QxSaveFormat::None; }

QString GetReasonFormatUnavailable(QxSaveFormat format) {
  if (format == QxSaveFormat::Ai) return QStringLiteral("not available: gnuplot 5 has no Illustrator terminal");
  return QString();
}

double GetTerminalDefaultSize(QxSaveFormat format, bool width, bool psPortrait) {
  switch (format) {
    case QxSaveFormat::Pdf: return width ? 5.0 : 3.0;
    case QxSaveFormat::Eps: return width ? 5.0 : 3.5;
    // 7 by 10 inches in portrait, 10 by 7 in landscape.
    case QxSaveFormat::Ps: return psPortrait ? (width ? 7.0 : 10.0) : (width ? 10.0 : 7.0);
    case QxSaveFormat::Png:
    case QxSaveFormat::Gif:
    case QxSaveFormat::Jpg:
    case QxSaveFormat::Svg: return width ? 840 : 480;
    // Ai, the terminal window and None get 1.0, which is read as a factor rather than a length.
    default: return 1.0;
  }
}

}  // namespace QxSaveGraphFormats

QxSaveGraphRemembered& QxSaveGraphRemembered::Get() {
  // Built on the first call and kept for the whole run.
  static QxSaveGraphRemembered remembered;
  return remembered;
}

// Assigning a default-built record restores every flag, the empty sizes and the default fonts.
void QxSaveGraphRemembered::Reset() { Get() = QxSaveGraphRemembered{}; }

int QxSaveGraphRemembered::GetSizeSlot(QxSaveFormat format, bool psPortrait) {
  switch (format) {
    case QxSaveFormat::Pdf: return kPdf;
    case QxSaveFormat::Eps: return kEps;
    case QxSaveFormat::Ps: return psPortrait ? kPsPortrait : kPsLandscape;
    case QxSaveFormat::Ai: return kAi;
    // All four pixel formats share kPixels, so a size saved for png is proposed for a later gif.
    // The terminal window and None have no slot (-1).
    default: return QxSaveGraphFormats::IsPixelFormat(format) ? kPixels : -1;
  }
}

void QxSaveGraphRemembered::RememberSize(QxSaveFormat format, bool psPortrait, const QString& width,
                                         const QString& height) {
  const int slot = GetSizeSlot(format, psPortrait);
  if (slot < 0) return;
  const bool pixels = QxSaveGraphFormats::IsPixelFormat(format);
  // Width and height are checked each on its own. A valid width is kept even when the height text
  // is rejected, which leaves the old height in place.
  const QString texts[2] = {width.trimmed(), height.trimmed()};
  for (int i = 0; i < 2; ++i) {
    // The -1 fallback makes any text that is not read as a positive number fail the > 0 test.
    const bool valid = pixels ? QxInteger::GetPositiveIntegerFromStringOrAlternate(texts[i], -1) > 0
                              : QxDouble::GetPositiveDoubleFromStringOrAlternate(texts[i], -1.0) > 0;
    if (valid) mySizes[slot][i] = texts[i];
  }
}

std::optional<QxPlotFont> QxSaveGraphRemembered::GetFont(QxSaveFormat format) const {
  switch (format) {
    case QxSaveFormat::Pdf: return myPdfFont;
    case QxSaveFormat::Eps: return myEpsFont;
    case QxSaveFormat::Ps: return myPsFont;
    case QxSaveFormat::Ai: return myAiFont;
    case QxSaveFormat::Svg: return mySvgFont;
    case QxSaveFormat::TerminalWindow: return myTerminalWindowFont;
    default: return std::nullopt;
  }
}

void QxSaveGraphRemembered::SetFont(QxSaveFormat format, const QxPlotFont& font) {
  switch (format) {
    case QxSaveFormat::Pdf: myPdfFont = font; break;
    case QxSaveFormat::Eps: myEpsFont = font; break;
    case QxSaveFormat::Ps: myPsFont = font; break;
    case QxSaveFormat::Ai: myAiFont = font; break;
    case QxSaveFormat::Svg: mySvgFont = font; break;
    case QxSaveFormat::TerminalWindow: myTerminalWindowFont = font; break;
    // Formats without a font record are ignored, so GetFont stays empty for them.
    default: break;
  }
}

double QxSaveGraphRemembered::GetWidthHeightDimensionWithScaling(QxSaveFormat format, bool width, bool psPortrait,
                                                                 bool scale, double widthFactor,
                                                                 double heightFactor) const {
  double size = QxSaveGraphFormats::GetTerminalDefaultSize(format, width, psPortrait);
  const int slot = GetSizeSlot(format, psPortrait);
  // A remembered text that does not parse leaves the default, since the default is passed as the
  // fallback.
  if (slot >= 0 && !mySizes[slot][width ? 0 : 1].isEmpty())
    size = QxDouble::GetPositiveDoubleFromStringOrAlternate(mySizes[slot][width ? 0 : 1], size);
  if (scale) {
    const double factor = width ? widthFactor : heightFactor;
    // Example: a pdf width with a remembered "6" and a factor of 1.5 gives 9.0; a factor of 0 or
    // below leaves it at 6.
    size *= factor > 0 ? factor : 1.0;
  }
  // The pixel formats allow 0.5, so 839.7 pixels becomes 840. The others allow 0.001, so 5.0004
  // inches becomes 5.
  return QxDouble::RoundToNearestIntegerIfWithinEpsilon(size, QxSaveGraphFormats::IsPixelFormat(format) ? 0.5 : 0.001);
}

QString QxSaveGraphRemembered::GetProposedGraphicsFileName(QxSaveFormat format) const {
  const QString suffix = QxSaveGraphFormats::GetSuffix(format);
  // Example: a last save of "run" with suffix "PNG" proposes "run.png" for png, but
  // "someFilename.pdf" for pdf.
  const bool same = !myPreviousSaveGraphicsShortFileNameNoSuffix.isEmpty() &&
                    myPreviousSaveGraphicsFileNameSuffix.compare(suffix, Qt::CaseInsensitive) == 0;
  return (same ? myPreviousSaveGraphicsShortFileNameNoSuffix : QStringLiteral("someFilename")) + u'.' + suffix;
}

QString QxSaveGraphRemembered::GetProposedGraphicsFolder(const QString& lastDataFileFolder) const {
  // An empty string counts as unset at each step.
  if (!myPreviousSaveGraphicsDirectoryName.isEmpty()) return myPreviousSaveGraphicsDirectoryName;
  if (!lastDataFileFolder.isEmpty()) return lastDataFileFolder;
  return QDir::currentPath();
}

QString QxSaveGraphRemembered::GetProposedGnuplotFileName() const {
  // completeBaseName drops only the last suffix: "a.b.txt" gives "a.b".
  QString name = myPreviousSaveGnuplotShortFileName.isEmpty() ? QStringLiteral("someFilenameWithCommandsForGnuplot")
                                                               : QFileInfo(myPreviousSaveGnuplotShortFileName).completeBaseName();
  // Example: "cmds.txt" proposes "cmdsGnuplot.txt", while "runGNUPLOT.txt" stays "runGNUPLOT.txt".
  if (!name.endsWith(QStringLiteral("Gnuplot"), Qt::CaseInsensitive)) name += QStringLiteral("Gnuplot");
  return name + QStringLiteral(".txt");
}

QString QxSaveGraphRemembered::GetProposedBestFitLogFileName() const {
  const QString name = myPreviousSaveBestFitLogShortFileName.isEmpty()
                           ? QStringLiteral("someBestFit")
                           : QFileInfo(myPreviousSaveBestFitLogShortFileName).completeBaseName();
  // Unlike the gnuplot name, nothing is appended before ".log".
  return name + QStringLiteral(".log");
}

namespace QxSaveGraphUnits {

namespace {
// Rounds to six decimals to remove conversion noise. A quotient such as 12.7 / 2.54 can land a
// hair off 5, and this rounding brings it back to 5.
QString Clean(double x) { return QxDouble::GetStringFromDouble(std::round(x * 1e6) / 1e6); }
}  // namespace

QString CentimetresFromInches(double inches) { return Clean(inches * 2.54); }
QString InchesFromCentimetres(double centimetres) { return Clean(centimetres / 2.54); }

QString SizeText(double size, bool pixels) {
  // Pixels round half away from zero to a whole number: 839.6 gives "840".
  return pixels ? QString::number(static_cast<long long>(std::llround(size))) : Clean(size);
}

}  // namespace QxSaveGraphUnits
