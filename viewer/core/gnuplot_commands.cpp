#include "viewer/core/gnuplot_commands.h"

#include <algorithm>

#include "viewer/core/numbers.h"
#include "viewer/core/texts.h"

namespace {

using QxDouble::GetStringFromDouble;

// Texts written outside quotes (ranges, positions, expressions) keep their content but never a
// line break, which would end the command and start another one.
QString OneLine(const QString& text) {
  QString out = text;
  out.remove(u'\n');
  out.remove(u'\r');
  return out;
}

// A text in a comment line: no control character (a line end would start a command), and no
// backslash at its end (it would carry the comment on into the next line).
QString CommentText(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7f) out += c;
  if (out.endsWith(u'\\')) out += u' ';
  return out;
}

QString Quoted(const QString& text) { return u'"' + QxString::EscapeForGnuplotDoubleQuotes(text) + u'"'; }

// A text gnuplot shows, its own backslash escapes kept.
QString QuotedText(const QString& text) { return u'"' + QxString::EscapeTextForGnuplotDoubleQuotes(text) + u'"'; }

// A path as gnuplot reads it: '/' separators, in double quotes, escaped.
QString QuotedPath(const QString& path) { return Quoted(QxFile::GetFileNameForUnixLong(path, false)); }

// The font of the small form when neither the plot nor its terminal kind has one.
const QxPlotFont kSmallFormFallbackFont{QStringLiteral("Times"), 0, 12};
// The least size of the small form in a window.
constexpr int kLeastWindowLabelSize = 10;

bool IsImageTerminal(const QString& type) { return type == "png" || type == "gif" || type == "jpeg"; }

bool IsPdfLike(const QString& type) { return type == "pdf"; }

QString FontScaleOfSizeWord(const QString& word) {
  const QString w = word.trimmed().toLower();
  if (w == "tiny") return QStringLiteral("0.6");
  if (w == "small") return QStringLiteral("0.8");
  if (w == "large") return QStringLiteral("1.2");
  if (w == "giant") return QStringLiteral("1.4");
  return QStringLiteral("1.0");
}

// The style words the cairo terminals understand after the family name.
QString PangoStyle(int style) {
  switch (style) {
    case 1: return QStringLiteral(" Bold");
    case 2: return QStringLiteral(" Italic");
    case 3: return QStringLiteral(" Bold Italic");
    default: return QString();
  }
}

class Writer {
 public:
  Writer(const QxPlotInformation& plot, const QxGnuplotTerminal& terminal,
         const QxGnuplotCommandFileContext& context)
      : myPlot(plot), myTerminal(terminal), myContext(context), myType(terminal.GetType()) {
    // Function expressions are written in lower case, so the variable is too, everywhere.
    myVariable = plot.GetFunctionIndependentVarNameXOrTheta().toLower();
    myKeyShown = plot.GetLegendDisplayed();
  }

  QxGnuplotCommandText Write();

 private:
  void Line(const QString& text) { myOut += text + u'\n'; }
  std::optional<QxPlotFont> GetFont() const;
  QString FontPart() const;
  QString PixelSizePart() const;
  void WriteTerminal();
  void WriteSize();
  void WriteTitles();
  void WriteTics();
  void WriteLabel(const QString& text, const QString& coordinates, const QString& x,
                  const QString& y, int justification, bool rotate, bool behind,
                  const std::optional<QxPlotFont>& font, bool smallForm, const QString& offset = QString());
  void WriteArrow(const QxPlotArrow& arrow);
  void WriteDataBlocks();
  void WriteFitDefinitions();
  // The data file in quotes, or the data block that stands for it.
  QString DataSource(const QxPlotData& data) const;
  void WritePlotCommand();
  QString DataCurveSource(int k, const QxPlotData& data) const;
  static QString PointPart(const QxPlotMarkerType& marker, double size);
  static QString LineTypePart(const QxPlotLineType& type);
  QString FitVariable() const { return myVariable.isEmpty() ? QStringLiteral("x") : myVariable; }
  // A user's text written outside quotes; the first one that is no plain expression is kept,
  // and the command file is then not run at all.
  QString Unquoted(const QString& text) const { return Unquoted(text, text); }
  // The same for a text written otherwise than typed (lower case, "**" for "^"): the one kept
  // for the refusal is the text as the user typed it.
  QString Unquoted(const QString& written, const QString& typed) const;
  // An expression as gnuplot is given it: "**" for "^", in lower case.
  QString Expression(const QString& typed) const {
    return Unquoted(QxString::ReplaceCaretInStringWithDoubleAsterisk(typed).toLower(), typed);
  }
  double SizeFactorY() const { return mySizeFactorY; }

  const QxPlotInformation& myPlot;
  const QxGnuplotTerminal& myTerminal;
  const QxGnuplotCommandFileContext& myContext;
  QString myType;
  QString myVariable;
  bool myKeyShown;
  double mySizeFactorY = 1.0;
  bool myHasFit = false;
  mutable std::optional<QString> myUnsafeText;
  QMap<QString, QString> myDataBlockNames;  // absolute path -> "$ChartixDataN"
  QStringList myDataBlockOrder;
  QString myOut;
};

QString Writer::Unquoted(const QString& written, const QString& typed) const {
  const QString line = OneLine(written);
  if (!myUnsafeText && !QxString::IsSafeGnuplotExpression(line)) myUnsafeText = typed;
  return line;
}

std::optional<QxPlotFont> Writer::GetFont() const {
  if (myPlot.GetPlotFont()) return myPlot.GetPlotFont();
  return myTerminal.myDefaultFont;
}

// " "Name-Style" size" for the terminal lines that take a font that way.
QString Writer::FontPart() const {
  const std::optional<QxPlotFont> font = GetFont();
  if (!font) return QString();
  return u' ' + Quoted(GetGnuplotFontNameWithStyle(*font, true)) + u' ' + QString::number(font->mySize);
}

QString Writer::PixelSizePart() const {
  const long long x = static_cast<long long>(myPlot.GetXSizeOrScalingFactor());
  const long long y = static_cast<long long>(myPlot.GetYSizeOrScalingFactor());
  if (x <= 0 || y <= 0) return QString();
  return QStringLiteral(" size ") + QString::number(x) + ", " + QString::number(y);
}

void Writer::WriteTerminal() {
  const bool color = myPlot.GetPlotIsColor();
  const QString colorWord = color ? QStringLiteral(" color") : QStringLiteral(" monochrome");
  if (myTerminal.IsWindowTerminal()) {
    // On this system the window terminal takes nothing more but the text mode: gnuplot's own
    // default, enhanced, would make subscripts of v_Q_N and a power of x^2 on the screen.
    Line(QStringLiteral("set terminal ") + myType +
         (myTerminal.myEnhanced ? QStringLiteral(" enhanced") : QStringLiteral(" noenhanced")));
  } else if (myType == "postscript" || myType == "aifm") {
    // There is no Illustrator terminal any more: an .ai file is written as encapsulated
    // PostScript, which Illustrator opens.
    const bool aifm = myType == "aifm";
    QString line = QStringLiteral("set terminal postscript ");
    line += aifm ? QStringLiteral("eps") : myTerminal.myTerminalModeEpsPortraitOrLandscape;
    if (!aifm && myTerminal.myEnhanced) line += QStringLiteral(" enhanced");
    line += colorWord;
    if (!aifm && myTerminal.mySolidPostscript) line += QStringLiteral(" solid");
    line += FontPart();
    Line(line);
    if (!aifm && !myContext.myPrologueFolder.isEmpty())
      Line(QStringLiteral("set loadpath ") + QuotedPath(myContext.myPrologueFolder));
  } else if (IsPdfLike(myType)) {
    // The cairo pdf terminal takes its font as "Name,size" and its canvas size in inches.
    QString line = QStringLiteral("set terminal pdfcairo");
    if (myTerminal.myEnhanced) line += QStringLiteral(" enhanced");
    line += colorWord;
    if (const std::optional<QxPlotFont> font = GetFont())
      line += QStringLiteral(" font ") +
              Quoted(GetGnuplotFontNameWithStyle(*font, false) + PangoStyle(font->myStyle) + u',' +
                     QString::number(font->mySize));
    const double w = myPlot.GetXSizeOrScalingFactor() > 0 ? myPlot.GetXSizeOrScalingFactor() : 5.0;
    const double h = myPlot.GetYSizeOrScalingFactor() > 0 ? myPlot.GetYSizeOrScalingFactor() : 3.0;
    line += QStringLiteral(" size ") + GetStringFromDouble(w) + "in," + GetStringFromDouble(h) + "in";
    line += QStringLiteral("  # fontscale 1.0 linewidth 1.0");
    Line(line);
  } else if (myType == "png") {
    // Only the cairo png terminal draws dash patterns; it takes the font-size word as a scale.
    Line(QStringLiteral("set terminal pngcairo notransparent fontscale ") + FontScaleOfSizeWord(myTerminal.myPngGifJpgFontSize) +
         PixelSizePart() + QStringLiteral(" nocrop") +
         (myTerminal.myEnhanced ? QStringLiteral(" enhanced") : QStringLiteral(" noenhanced")));
  } else if (IsImageTerminal(myType)) {
    Line(QStringLiteral("set terminal ") + myType + QStringLiteral(" notransparent nointerlace ") +
         Unquoted(myTerminal.myPngGifJpgFontSize) + PixelSizePart() + QStringLiteral(" nocrop") +
         (myTerminal.myEnhanced ? QStringLiteral(" enhanced") : QStringLiteral(" noenhanced")));
  } else if (myType == "svg") {
    const std::optional<QxPlotFont> font = GetFont();
    Line(QStringLiteral("set terminal svg ") + PixelSizePart() +
         (myPlot.GetSVGFixedViewSize() ? QStringLiteral(" fixed") : QStringLiteral(" dynamic")) +
         QStringLiteral(" enhanced font \"Arial, ") + QString::number(font ? font->mySize : 12) + u'"');
  } else {
    Line(QStringLiteral("set terminal ") + Unquoted(myType) + u' ');
  }
}

void Writer::WriteSize() {
  double fx = 1.0, fy = 1.0;
  // Image, svg and pdf terminals get their size on the terminal line; a size factor above 1
  // would only push the plot off their canvas.
  const bool sizeOnTerminalLine = IsImageTerminal(myType) || myType == "svg" || IsPdfLike(myType);
  if (!sizeOnTerminalLine) {
    const double w = myTerminal.GetDefaultWidth(), h = myTerminal.GetDefaultHeight();
    const double x = myPlot.GetXSizeOrScalingFactor(), y = myPlot.GetYSizeOrScalingFactor();
    fx = x > 0 && w > 0 ? x / w : 1.0;
    fy = y > 0 && h > 0 ? y / h : 1.0;
  }
  mySizeFactorY = fy;
  Line(QStringLiteral("set size ") + GetStringFromDouble(fx) + ", " + GetStringFromDouble(fy));
}

void Writer::WriteTitles() {
  auto offsets = [](double x, double y) {
    return x != 0.0 || y != 0.0
               ? QStringLiteral("  offset ") + GetStringFromDouble(x) + ", " + GetStringFromDouble(y)
               : QString();
  };
  if (!myPlot.GetPlotTitle().isEmpty())
    Line(QStringLiteral("set title ") + QuotedText(myPlot.GetPlotTitle()) +
         offsets(myPlot.GetPlotTitleXOffset(), myPlot.GetPlotTitleYOffset()));
  const QString fontComment = QStringLiteral("  # font \"Times-Bold, 24\"");
  if (!myPlot.GetXAxisTitle().isEmpty())
    Line(QStringLiteral("set xlabel ") + QuotedText(myPlot.GetXAxisTitle()) +
         offsets(myPlot.GetXAxisTitleXOffset(), myPlot.GetXAxisTitleYOffset()) + fontComment);
  if (!myPlot.GetYAxisTitle().isEmpty())
    Line(QStringLiteral("set ylabel ") + QuotedText(myPlot.GetYAxisTitle()) +
         offsets(myPlot.GetYAxisTitleXOffset(), myPlot.GetYAxisTitleYOffset()) + fontComment);
}

void Writer::WriteTics() {
  const bool polar = myPlot.GetPolarPlotOn();
  const QString xLimits = Unquoted(myPlot.GetXTicMinimumAsString()) + ", " +
                          Unquoted(myPlot.GetXTicIncrementAsString()) + ", " +
                          Unquoted(myPlot.GetXTicMaximumAsString());
  const QString yLimits = Unquoted(myPlot.GetYTicMinimumAsString()) + ", " +
                          Unquoted(myPlot.GetYTicIncrementAsString()) + ", " +
                          Unquoted(myPlot.GetYTicMaximumAsString());
  const QString tenBlanks(10, u' ');
  const QString xPart = !myPlot.GetXTicAutoScaled() ? xLimits
                        : !myPlot.GetYTicAutoScaled() ? tenBlanks : QString();
  const QString yPart = !myPlot.GetYTicAutoScaled() ? yLimits
                        : !myPlot.GetXTicAutoScaled() ? tenBlanks : QString();
  const QString placement = polar ? QStringLiteral("axis  ") : QStringLiteral("border");
  const QString fontComment = QStringLiteral("   # font \"Times-Bold, 24\"  or   font \"Symbol, 22\"");
  if (!myPlot.GetXAxisTicsDisplayed()) {
    Line(QStringLiteral("unset xtics"));
    Line(QStringLiteral("unset x2tics"));
  } else {
    Line(QStringLiteral("set xtics   ") + placement + QStringLiteral(" mirror norotate  ") + xPart + fontComment);
  }
  if (!myPlot.GetYAxisTicsDisplayed()) {
    Line(QStringLiteral("unset ytics"));
    Line(QStringLiteral("unset y2tics"));
  } else {
    Line(QStringLiteral("set ytics   ") + placement + QStringLiteral(" mirror norotate  ") + yPart + fontComment);
  }
  const QString smallFontComment = QStringLiteral("   # font \"Times-Bold, 12\"");
  if (myPlot.GetXAxisTicsDisplayed())
    Line(QStringLiteral("#set x2tics border nomirror norotate  ") + xPart + smallFontComment);
  if (myPlot.GetYAxisTicsDisplayed())
    Line(QStringLiteral("#set y2tics border nomirror norotate  ") + yPart + smallFontComment);
}

void Writer::WriteLabel(const QString& text, const QString& coordinates, const QString& x,
                        const QString& y, int justification, bool rotate, bool behind,
                        const std::optional<QxPlotFont>& font, bool smallForm, const QString& offset) {
  const QString justify = justification < 0 ? QStringLiteral("left")
                          : justification == 0 ? QStringLiteral("center") : QStringLiteral("right");
  QString line = QStringLiteral("set label  ") + QuotedText(text) + QStringLiteral("  at ") + coordinates +
                 u' ' + Unquoted(x) + ", " + Unquoted(y) + QStringLiteral("  ") + justify +
                 (rotate ? QStringLiteral(" rotate") : QStringLiteral(" norotate")) +
                 (behind ? QStringLiteral(" back") : QStringLiteral(" front"));
  // The small form always names its font, half the size of the plot's: gnuplot's own
  // full-size default would push the producer label off the top of the canvas.
  const std::optional<QxPlotFont> used = smallForm ? GetFont().value_or(kSmallFormFallbackFont) : font;
  if (used) {
    const double scale = smallForm ? 0.5 : 1.0;
    const bool suffix = !IsImageTerminal(myType) && myType != "svg";
    int size = static_cast<int>(used->mySize * scale);
    // A window's X server draws the font at that many pixels, where half of a usual size is
    // too small to read.
    if (smallForm && myTerminal.IsWindowTerminal()) size = std::max(size, kLeastWindowLabelSize);
    line += QStringLiteral("  font  \"") + QxString::EscapeForGnuplotDoubleQuotes(GetGnuplotFontNameWithStyle(*used, suffix)) +
            ", " + QString::number(size) + QStringLiteral("\" ");
  }
  if (!offset.isEmpty()) line += QStringLiteral(" offset ") + offset;
  Line(line);
}

void Writer::WriteArrow(const QxPlotArrow& arrow) {
  const int tip = arrow.GetArrowTipTail();
  const bool fromEnd = tip == QxPlotArrow::kArrowAtTail;
  const QString x1 = Unquoted(fromEnd ? arrow.GetEndXLocation() : arrow.GetStartXLocation());
  const QString y1 = Unquoted(fromEnd ? arrow.GetEndYLocation() : arrow.GetStartYLocation());
  const QString x2 = Unquoted(fromEnd ? arrow.GetStartXLocation() : arrow.GetEndXLocation());
  const QString y2 = Unquoted(fromEnd ? arrow.GetStartYLocation() : arrow.GetEndYLocation());
  QString line = QStringLiteral("set arrow from ") + x1 + u',' + y1 + QStringLiteral(" to ") + x2 + u',' + y2;
  const bool hasHead = tip != QxPlotArrow::kNoArrows;
  line += tip == QxPlotArrow::kNoArrows ? QStringLiteral(" nohead")
          : tip == QxPlotArrow::kArrowAtTipAndTail ? QStringLiteral(" heads") : QStringLiteral(" head");
  // gnuplot sizes each head from the arrow as drawn (a part of its length, within a few tic
  // lengths), so every arrow shows one. A length written here would be measured along the x
  // axis: a tenth of the x distance leaves a steep arrow with a head too small to see, and a
  // part of the whole length mixes the units of y into x and draws heads far too large when
  // the axes differ in scale.
  if (hasHead) line += QStringLiteral(" filled");
  const QxPlotLineType& type = arrow.GetArrowLineType();
  line += QStringLiteral(" linetype ") + QString::number(type.GetGuiLineTypeNumber());
  if (!type.GetGnuplotDashType().isEmpty()) line += QStringLiteral(" dashtype ") + type.GetGnuplotDashType();
  line += QStringLiteral(" linewidth ") + GetStringFromDouble(arrow.GetArrowLineWidth());
  Line(line);
}

QString Writer::DataSource(const QxPlotData& data) const {
  const auto name = myDataBlockNames.constFind(data.GetDirFileName().GetAbsolutePath());
  return name != myDataBlockNames.constEnd() ? *name : QuotedPath(data.GetDirFileName().GetPath());
}

// A data block per file whose rows gnuplot must not read on its own; its rows that are not
// plotted are NaN, which gnuplot then skips without breaking the curve.
void Writer::WriteDataBlocks() {
  for (int k = 0; k < myPlot.GetNumberOfDataAndFunctionCurves(); ++k) {
    const QxPlotData* data = myPlot.GetPlotData(k);
    if (!data) continue;
    const QString path = data->GetDirFileName().GetAbsolutePath();
    if (!myContext.myDataBlocks.contains(path) || myDataBlockNames.contains(path)) continue;
    myDataBlockNames.insert(path, QStringLiteral("$ChartixData") + QString::number(myDataBlockNames.size() + 1));
    myDataBlockOrder << path;
  }
  if (myDataBlockOrder.isEmpty()) return;
  Line(QStringLiteral("set datafile missing NaN"));
  for (const QString& path : myDataBlockOrder) {
    Line(myDataBlockNames.value(path) + QStringLiteral(" << EOD"));
    QString rows = myContext.myDataBlocks.value(path);
    if (!rows.isEmpty() && !rows.endsWith(u'\n')) rows += u'\n';
    myOut += rows;
    Line(QStringLiteral("EOD"));
  }
}

void Writer::WriteFitDefinitions() {
  const QString v = FitVariable();
  for (int k = 0; k < myPlot.GetNumberOfDataAndFunctionCurves(); ++k) {
    const QxPlotData* data = myPlot.GetPlotData(k);
    if (!data) continue;
    const QxPlotBestFitType& fit = data->GetLegendLineMarkerScalingBestFit().myPlotBestFitType;
    if (!fit.IsBestFitTypeNumberSayNeedParameters()) continue;
    if (!myHasFit) {
      myHasFit = true;
      Line(QStringLiteral("set fit logfile ") + QuotedPath(myContext.myFitLogPath));
      Line(QStringLiteral("FIT_LIMIT = 1.0e-5"));
      Line(QStringLiteral("FIT_MAXITER = 100"));
    }
    QStringList parameters;
    for (int i = 0; i < fit.GetBestFitNumberOfParameters(); ++i) {
      parameters << fit.GetBestFitParameterNameAndInteger(i, k);
      Line(parameters.back() + QStringLiteral(" = ") + GetStringFromDouble(fit.GetBestFitParameterGuess(i)));
    }
    const QString name = u'f' + QString::number(k) + u'(' + v + u')';
    Line(name + QStringLiteral(" = ") +
         QxString::ReplaceCaretInStringWithDoubleAsterisk(fit.GetBestFitFunction(k, v)));
    Line(QStringLiteral("fit ") + name + u' ' + DataSource(*data) +
         QStringLiteral(" using ") + QString::number(data->GetXAxisColumnNumber()) + u':' +
         QString::number(data->GetYAxisColumnNumber()) + QStringLiteral(" via ") + parameters.join(", "));
  }
}

QString Writer::PointPart(const QxPlotMarkerType& marker, double size) {
  return QStringLiteral("  pointtype ") + QString::number(marker.GetGnuplotPointType()) +
         QStringLiteral("  pointsize ") + GetStringFromDouble(size);
}

// "  linetype N" with the dash pattern gnuplot 5 needs to draw it dashed.
QString Writer::LineTypePart(const QxPlotLineType& type) {
  QString part = QStringLiteral("  linetype ") + type.GetLineNumberOrStyleNameForGnuplot();
  if (!type.GetGnuplotDashType().isEmpty()) part += QStringLiteral(" dashtype ") + type.GetGnuplotDashType();
  return part;
}

// The file, the point skip and the columns of a data curve. A scaling function is applied to
// the y column through the function s<k>, defined before the plot command.
QString Writer::DataCurveSource(int k, const QxPlotData& data) const {
  const QxPlotLegendLineMarkerScalingBestFit& style = data.GetLegendLineMarkerScalingBestFit();
  QString entry = DataSource(data);
  if (style.mySkipIntegerOfDataPointsOnCurve > 0)
    entry += QStringLiteral(" every ") + QString::number(style.mySkipIntegerOfDataPointsOnCurve + 1);
  const QString y = QString::number(data.GetYAxisColumnNumber());
  entry += QStringLiteral(" using ") + QString::number(data.GetXAxisColumnNumber()) + u':' +
           (style.myScalingFunction.isEmpty() ? y : QStringLiteral("(s") + QString::number(k) + QStringLiteral("($") + y + QStringLiteral("))"));
  return entry;
}

void Writer::WritePlotCommand() {
  const int n = myPlot.GetNumberOfDataAndFunctionCurves();
  if (n == 0) {
    Line(QStringLiteral("plot -1.0E+300 with lines"));
    return;
  }
  for (int k = 0; k < n; ++k) {
    const QxPlotData* data = myPlot.GetPlotData(k);
    if (data && !data->GetLegendLineMarkerScalingBestFit().myScalingFunction.isEmpty())
      Line(u's' + QString::number(k) + QStringLiteral("(x) = ") +
           Unquoted(QxString::ReplaceCaretInStringWithDoubleAsterisk(
                        data->GetLegendLineMarkerScalingBestFit().myScalingFunction),
                    data->GetLegendLineMarkerScalingBestFit().myScalingFunction));
  }
  QString command;
  auto startEntry = [&] { command += command.isEmpty() ? QStringLiteral("plot ") : QStringLiteral(",\\\n     "); };
  auto title = [&](const QString& text) {
    return myKeyShown ? QStringLiteral(" title ") + QuotedText(text) + u' ' : QString();
  };
  for (int k = 0; k < n; ++k) {
    const QxPlotLegendLineMarkerScalingBestFit& style = *myPlot.GetCurveStyle(k);
    const QxPlotData* data = myPlot.GetPlotData(k);
    const int lineType = style.myLineType.GetGuiLineTypeNumber();
    const QString width = GetStringFromDouble(style.myLineWidth);
    startEntry();
    QString source;
    if (data) {
      source = DataCurveSource(k, *data);
      command += source;
      if (style.myPlotBestFitType.IsBestFitTypeNumberCubicSpline()) command += QStringLiteral(" smooth csplines ");
    } else {
      if (k == 0 && myPlot.GetPolarPlotOn())
        command += QStringLiteral(" [") + Unquoted(myPlot.GetRangeThetaMinString()) + QStringLiteral(" : ") +
                   Unquoted(myPlot.GetRangeThetaMaxString()) + QStringLiteral("] ");
      QString expression = myPlot.GetPlotFunction(k)->GetPlotFunctionString();
      if (!style.myScalingFunction.isEmpty())
        expression = u'(' + expression + QStringLiteral(")*(") + style.myScalingFunction + u')';
      command += Expression(expression);
    }
    command += title(style.myLegendDescription);
    if (lineType == 0) {
      command += QStringLiteral("  with points ") + PointPart(style.myMarkerType, style.myMarkerSize);
    } else if (QxPlotLineType::IsRegularGnuplotLineTypeNumber(lineType)) {
      command += QStringLiteral("  with linespoints") + LineTypePart(style.myLineType) +
                 QStringLiteral("  linewidth ") + width + PointPart(style.myMarkerType, style.myMarkerSize);
    } else {
      const QString position = QString::number(k + 1);
      command += QStringLiteral("  with ") + style.myLineType.GetLineNumberOrStyleNameForGnuplot();
      if (style.myLineType.IsGuiLineTypeBarGraph()) command += QStringLiteral("  fill solid 0.5 ");
      command += QStringLiteral("  linetype ") + position + QStringLiteral("  linewidth ") + width;
      if (style.myMarkerType.GetGuiMarkerTypeNumber() != 0) {
        // The markers of a bar or step curve are drawn by a second entry without a key line.
        startEntry();
        command += data ? source
                        : Expression(myPlot.GetPlotFunction(k)->GetPlotFunctionString());
        command += title(QString()) + QStringLiteral("  with points ") + QStringLiteral("  linetype  ") +
                   position + QStringLiteral("  linewidth ") + width +
                   PointPart(style.myMarkerType, style.myMarkerSize);
      }
    }
    if (data && style.myPlotBestFitType.IsBestFitTypeNumberSayNeedParameters()) {
      startEntry();
      command += u'f' + QString::number(k) + u'(' + FitVariable() + u')';
      if (myKeyShown) {
        const QString legend = style.myLegendDescription;
        command += QStringLiteral(" title ") +
                   QuotedText(style.myPlotBestFitType.GetBestFitName() + (legend.isEmpty() ? QString() : u'(' + legend + u')'));
      }
      const QxPlotLineType fitType(n <= 2 ? QxPlotLineType::GetNextRegularGuiLineType(k + n) : lineType);
      if (fitType.GetGuiLineTypeNumber() == 0) {
        command += QStringLiteral(" with points");
      } else {
        const QxPlotLineType drawn(fitType.IsRegularGnuplotLineTypeNumber() ? fitType.GetGuiLineTypeNumber() : 1);
        command += QStringLiteral(" with linespoints") + LineTypePart(drawn);
        command += QStringLiteral("  linewidth ") + width;
      }
      command += PointPart(QxPlotMarkerType(0), style.myMarkerSize);
    }
  }
  Line(command);
}

QxGnuplotCommandText Writer::Write() {
  Line(QStringLiteral("# File: ") + CommentText(myContext.myCommandFileShortName));
  Line(QStringLiteral("# Created by Kinetra for the Gnuplot plotting program."));
  Line(u'#' + QString(69, u'-'));
  WriteTerminal();
  if (!myTerminal.IsWindowTerminal())
    Line(QStringLiteral("set output ") + QuotedPath(myContext.myGraphicsOutputPath.isEmpty() ? myTerminal.myGraphicsFile
                                                                                             : myContext.myGraphicsOutputPath));
  Line(QStringLiteral("set datafile commentschars \"#%\""));
  Line(QStringLiteral("set offsets 0, 0, 0, 0"));
  const QString set = myPlot.GetMarginWidthsAutomatic() ? QStringLiteral("#set") : QStringLiteral("set");
  Line(set + QStringLiteral(" lmargin ") + GetStringFromDouble(myPlot.GetMarginLeftTopRightBottom(0)) +
       QStringLiteral("    # Left  margin size measured in character widths."));
  Line(set + QStringLiteral(" rmargin ") + GetStringFromDouble(myPlot.GetMarginLeftTopRightBottom(2)) +
       QStringLiteral("    # Right margin size measured in character widths."));
  Line(set + QStringLiteral(" tmargin ") + GetStringFromDouble(myPlot.GetMarginLeftTopRightBottom(1)) +
       QStringLiteral("    # Top   margin size measured in character heights."));
  Line(set + QStringLiteral(" bmargin ") + GetStringFromDouble(myPlot.GetMarginLeftTopRightBottom(3)) +
       QStringLiteral("    # Bottom margin size measured in character heights."));
  Line(QStringLiteral("unset timestamp"));
  WriteSize();
  Line(myPlot.GetBorderDisplayed() ? QStringLiteral("set border") : QStringLiteral("unset border"));
  Line(!myPlot.GetGridDisplayed() ? QStringLiteral("unset grid")
       : myPlot.GetPolarPlotOn() ? QStringLiteral("set grid polar") : QStringLiteral("set grid"));
  Line(QStringLiteral("set samples ") + QString::number(myPlot.GetNumberOfSamplePointsForFunctions()));
  if (myPlot.GetPolarPlotOn()) {
    Line(QStringLiteral("set polar"));
    Line(QStringLiteral("set angles ") + (myPlot.GetPolarPlotDegrees() ? QStringLiteral("degrees") : QStringLiteral("radians")));
  } else {
    Line(QStringLiteral("unset polar"));
  }
  if (!myVariable.isEmpty())
    Line(QStringLiteral("set dummy ") + Unquoted(myVariable, myPlot.GetFunctionIndependentVarNameXOrTheta()));
  Line(QStringLiteral("set zero ") + GetStringFromDouble(myPlot.GetZeroThreshold()));
  WriteTitles();
  Line(QStringLiteral("set format x ") + QuotedText(myPlot.GetXAxisTicFormat()));
  Line(QStringLiteral("set format y ") + QuotedText(myPlot.GetYAxisTicFormat()));
  if (myPlot.GetXAxisDisplayed()) Line(QStringLiteral("set xzeroaxis  linetype 0 linewidth 2.2"));
  if (myPlot.GetYAxisDisplayed()) Line(QStringLiteral("set yzeroaxis  linetype 0 linewidth 2.2"));
  if (myPlot.GetXAxisAutoScaledDependsOnDataAndFunctionCurves())
    Line(QStringLiteral("set autoscale x"));
  else
    Line(QStringLiteral("set xrange [ ") + Unquoted(myPlot.GetXAxisMinimumAsString()) + QStringLiteral(" : ") +
         Unquoted(myPlot.GetXAxisMaximumAsString()) + QStringLiteral(" ]"));
  if (myPlot.GetYAxisAutoScaledDependsOnDataAndFunctionCurves())
    Line(QStringLiteral("set autoscale y"));
  else
    Line(QStringLiteral("set yrange [ ") + Unquoted(myPlot.GetYAxisMinimumAsString()) + QStringLiteral(" : ") +
         Unquoted(myPlot.GetYAxisMaximumAsString()) + QStringLiteral(" ]"));
  Line(QStringLiteral("set tics in"));
  WriteTics();
  Line(myPlot.GetXAxisLogScalingOn() ? QStringLiteral("set logscale x ") + GetStringFromDouble(myPlot.GetXAxisLogScalingBase())
                                     : QStringLiteral("unset logscale x"));
  Line(myPlot.GetYAxisLogScalingOn() ? QStringLiteral("set logscale y ") + GetStringFromDouble(myPlot.GetYAxisLogScalingBase())
                                     : QStringLiteral("unset logscale y"));
  if (!myKeyShown) {
    Line(QStringLiteral("unset key"));
  } else {
    QString key = myPlot.GetLegendInDefaultLocation()
                      ? QStringLiteral("set key")
                      : QStringLiteral("set key at ") + Unquoted(myPlot.GetLegendXLocationAsString()) + ", " +
                            Unquoted(myPlot.GetLegendYLocationAsString());
    key += myPlot.GetLegendRightAligned() ? QStringLiteral("  Right") : QStringLiteral("  Left");
    key += myPlot.GetLegendBoxed() ? QStringLiteral(" box") : QStringLiteral(" nobox");
    Line(key);
  }
  Line(QStringLiteral("set boxwidth 1.0 relative"));
  Line(QStringLiteral("unset mouse"));
  for (int i = 0; i < myPlot.GetNumberOfPlotText(); ++i) {
    const QxPlotText& text = *myPlot.GetPlotText(i);
    WriteLabel(text.GetText(), QStringLiteral("first"), text.GetTextXLocationAsString(),
               text.GetTextYLocationAsString(), text.GetTextJustification(), text.IsTextRotateVertical(),
               text.IsTextBehindPlot(), text.GetTextFontChosenOrNull(), false);
  }
  // The producer label stands in the room above the graph. In a window it stands half a line
  // above the graph's top, a place measured in characters: an X server with few fonts draws it
  // in its full-size default font, and a place 3 % of the graph above its top put half of that
  // off the window's top edge.
  const bool window = myTerminal.IsWindowTerminal();
  const double producerY = window ? 1.0 : myType == "postscript" ? 1.0 + 0.028 / (SizeFactorY() + 1e-200) : 1.03;
  WriteLabel(QStringLiteral("Created by Kinetra "), QStringLiteral("graph"), QStringLiteral("1.0"),
             GetStringFromDouble(producerY), QxPlotText::myTextRightJustified, false, true, std::nullopt, true,
             window ? QStringLiteral("0, 0.5") : QString());
  for (int i = 0; i < myPlot.GetNumberOfPlotArrows(); ++i) WriteArrow(*myPlot.GetPlotArrow(i));
  WriteDataBlocks();
  WriteFitDefinitions();
  WritePlotCommand();
  if (myTerminal.IsWindowTerminal())
    myOut += QStringLiteral("pause -1");
  else
    Line(QStringLiteral("unset output"));
  if (!myContext.myFinishedMarkerPath.isEmpty() && !myTerminal.IsWindowTerminal()) {
    Line(QStringLiteral("set print ") + QuotedPath(myContext.myFinishedMarkerPath));
    Line(QStringLiteral("print \"finished\""));
    Line(QStringLiteral("unset print"));
  }
  return {myOut, myHasFit, myUnsafeText};
}

}  // namespace

bool QxGnuplotTerminal::IsWindowTerminal() const {
  const QString type = GetType();
  return type == "windows" || type == "x11";
}

QString QxGnuplotTerminal::GetType() const { return myTerminalType.toLower(); }

double QxGnuplotTerminal::GetDefaultWidth() const {
  const QString type = GetType();
  if (type == "pdf") return 5.0;
  if (type == "postscript") {
    const QString mode = myTerminalModeEpsPortraitOrLandscape.toLower();
    return mode == "eps" ? 5.0 : mode == "portrait" ? 7.0 : mode == "landscape" ? 10.0 : 1.0;
  }
  if (IsImageTerminal(type) || type == "svg") return 840;
  return 1.0;
}

double QxGnuplotTerminal::GetDefaultHeight() const {
  const QString type = GetType();
  if (type == "pdf") return 3.0;
  if (type == "postscript") {
    const QString mode = myTerminalModeEpsPortraitOrLandscape.toLower();
    return mode == "eps" ? 3.5 : mode == "portrait" ? 10.0 : mode == "landscape" ? 7.0 : 1.0;
  }
  if (IsImageTerminal(type) || type == "svg") return 480;
  return 1.0;
}

QString GetGnuplotFontNameWithStyle(const QxPlotFont& font, bool withStyleSuffix) {
  if (!withStyleSuffix) return font.myFamily;
  const bool times = font.myFamily.compare(QStringLiteral("Times"), Qt::CaseInsensitive) == 0;
  switch (font.myStyle) {
    case 1: return font.myFamily + QStringLiteral("-Bold");
    case 2: return font.myFamily + (times ? QStringLiteral("-Italic") : QStringLiteral("-Oblique"));
    case 3: return font.myFamily + (times ? QStringLiteral("-BoldItalic") : QStringLiteral("-BoldOblique"));
    default: return times ? font.myFamily + QStringLiteral("-Roman") : font.myFamily;
  }
}

QxGnuplotCommandText WriteGnuplotCommandText(const QxPlotInformation& plot,
                                            const QxGnuplotTerminal& terminal,
                                            const QxGnuplotCommandFileContext& context) {
  return Writer(plot, terminal, context).Write();
}
