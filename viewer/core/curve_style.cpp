/*
 * Maps the numbers of the line-type and marker choice lists to their names and to what gnuplot is
 * given, and builds a curve's style record from the texts of the style controls. Line types read
 * kLineTypes, which has one row per choice-list position, so the number a QxPlotLineType holds is
 * also its row index. The constructors clamp numbers that are out of range, which keeps these
 * lookups inside the table. Marker names come from one static list, and its order defines the
 * marker numbers.
 */
#include "viewer/core/curve_style.h"

#include "viewer/core/numbers.h"

namespace {

// One choice-list entry holds the name shown, the text gnuplot gets as a line number or
// plotting-style word, and the dash pattern.
struct LineTypeRow {
  const char* name;
  const char* gnuplot;
  const char* dashType;  // gnuplot 5 pattern; empty: solid or not a dashable line
};

// Rows in choice-list order; the gnuplot numbers keep the historic order in which gnuplot's
// line 2 was long and line 3 short dashes, and the dash patterns give each its look back.
constexpr LineTypeRow kLineTypes[QxPlotLineType::kNumberOfGuiLineTypes] = {
    {"None/thin", "0", ""},          {"Solid", "1", "solid"},
    {"Short Dashed", "3", "\"-\""},  {"Long Dashed", "2", "\"_\""},
    {"Dotted", "4", "\".\""},        {"Long Dash/Dot", "5", "\"_.\""},
    {"Short Dash/Dot", "6", "\"-.\""}, {"Dash Dash/Space", "7", "\"--  \""},
    {"Bargraph", "boxes", ""},       {"Impulse", "impulses", ""},
    {"Step-right", "steps", ""},     {"Step-middle", "histeps", ""},
    {"Step-left", "fsteps", ""}};

}  // namespace

// The value is clamped, for example 13 or -1 becomes 1. GetLineNumberOrStyleNameForGnuplot and
// GetGnuplotDashType depend on this, because they index the table with no check.
QxPlotLineType::QxPlotLineType(int number)
    : myNumber(number >= 0 && number < kNumberOfGuiLineTypes ? number : 1) {}

QString QxPlotLineType::GetLineNumberOrStyleNameForGnuplot() const {
  return QString::fromLatin1(kLineTypes[myNumber].gnuplot);
}

QString QxPlotLineType::GetGnuplotDashType() const {
  return QString::fromLatin1(kLineTypes[myNumber].dashType);
}

// The static form checks the range itself and gives an empty text outside 0 to 12.
QString QxPlotLineType::GetGuiLineTypeNamei(int number) {
  if (number < 0 || number >= kNumberOfGuiLineTypes) return QString();
  return QString::fromLatin1(kLineTypes[number].name);
}

const QStringList& QxPlotLineType::GetLineTypeNamesForGuiUserSelection() {
  // The list is built once, on the first call, from the table rows in order, so each name's
  // position equals its line-type number.
  static const QStringList names = [] {
    QStringList list;
    for (const LineTypeRow& row : kLineTypes) list << QString::fromLatin1(row.name);
    return list;
  }();
  return names;
}

int QxPlotLineType::GetNextRegularGuiLineType(int n) {
  // C++ % keeps the sign of n, so a negative remainder is shifted up before adding 1. For example,
  // 0 gives 1, 6 gives 7, 7 gives 1, and -1 gives r = -1, then 6, then 7.
  const int r = n % kMaxGnuplotLineTypeNumber;
  return 1 + (r < 0 ? r + kMaxGnuplotLineTypeNumber : r);
}

QxPlotMarkerType::QxPlotMarkerType(int number)
    : myNumber(number >= 0 && number < kNumberOfGuiMarkerTypes ? number : 0) {}

const QStringList& QxPlotMarkerType::GetMarkerTypeNamesForGuiUserSelection() {
  static const QStringList names{"None",       ". (dot)",      "+ (cross)",  "x",
                                 "* (star)",   "Square",       "SQUARE",     "Circle",
                                 "CIRCLE",     "TriangleUp",   "TRIANGLEUp", "TriangleDown",
                                 "TRIANGLEDown", "Diamond",    "DIAMOND",    "Hexagon",
                                 "HEXAGON"};
  return names;
}

// A number outside the list gives an empty text.
QString QxPlotMarkerType::GetGuiMarkerTypeNamei(int number) {
  const QStringList& names = GetMarkerTypeNamesForGuiUserSelection();
  return number >= 0 && number < names.size() ? names[number] : QString();
}

QxPlotLegendLineMarkerScalingBestFit QxPlotLegendLineMarkerScalingBestFit::FromControlTexts(
    const QString& legend, int lineType, const QString& lineWidth, int markerType,
    const QString& markerSize, const QString& scaling, int bestFit, const QList<double>& guesses,
    const QString& skip) {
  QxPlotLegendLineMarkerScalingBestFit style;
  style.myLegendDescription = legend;
  style.myLineType = QxPlotLineType(lineType);
  style.myLineWidth = QxDouble::GetNonNegativeDoubleFromStringOrAlternate(lineWidth, 3.0);
  style.myMarkerType = QxPlotMarkerType(markerType);
  style.myMarkerSize = QxDouble::GetNonNegativeDoubleFromStringOrAlternate(markerSize, 1.0);
  style.myScalingFunction = scaling;
  style.myPlotBestFitType = QxPlotBestFitType(bestFit);
  // Guesses are copied only for fit types that take them. No more are copied than both the
  // parameter count and the list length allow, and the rest keep what the fit type already holds.
  if (style.myPlotBestFitType.IsBestFitTypeNumberSayGuessParams()) {
    const int n = style.myPlotBestFitType.GetBestFitNumberOfParameters();
    for (int i = 0; i < n && i < guesses.size(); ++i)
      style.myPlotBestFitType.SetBestFitParameterGuess(i, guesses[i]);
  }
  // A skip text that cannot be read as a non-negative integer means skipping none.
  style.mySkipIntegerOfDataPointsOnCurve = QxInteger::GetNonNegativeIntegerFromStringOrAlternate(skip, 0);
  return style;
}
