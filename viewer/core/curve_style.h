// Line types, markers and the style record every curve carries.
#pragma once

#include <QString>
#include <QStringList>

#include "viewer/core/best_fit_type.h"

// A line type by its number in the choice list (0 "None/thin" ... 12 "Step-left").
class QxPlotLineType {
 public:
  static constexpr int kNumberOfGuiLineTypes = 13;
  static constexpr int kMaxGnuplotLineTypeNumber = 7;
  static constexpr int kGuiLineTypeBarGraph = 8;

  // A number outside 0 to 12 becomes 1 ("Solid").
  explicit QxPlotLineType(int number = 1);
  int GetGuiLineTypeNumber() const { return myNumber; }
  QString GetGuiLineTypeName() const { return GetGuiLineTypeNamei(myNumber); }
  // gnuplot's line number ("0" to "7") or style word ("boxes", ...).
  QString GetLineNumberOrStyleNameForGnuplot() const;
  // gnuplot 5 draws every line type solid: the dash pattern of a regular line type, or empty.
  QString GetGnuplotDashType() const;
  bool IsRegularGnuplotLineTypeNumber() const { return IsRegularGnuplotLineTypeNumber(myNumber); }
  bool IsGuiLineTypeBarGraph() const { return myNumber == kGuiLineTypeBarGraph; }

  static QString GetGuiLineTypeNamei(int number);
  static const QStringList& GetLineTypeNamesForGuiUserSelection();
  static int GetTotalNumberOfGuiLineTypes() { return kNumberOfGuiLineTypes; }
  static int GetMaxGnuplotLineTypeNumber() { return kMaxGnuplotLineTypeNumber; }
  static bool IsRegularGnuplotLineTypeNumber(int number) { return number >= 0 && number <= 7; }
  // Automatic line types cycle through 1 to 7.
  static int GetNextRegularGuiLineType(int n);

 private:
  int myNumber;
};

// A marker by its number in the choice list (0 "None" ... 16 "HEXAGON").
class QxPlotMarkerType {
 public:
  static constexpr int kNumberOfGuiMarkerTypes = 17;
  // A number outside 0 to 16 becomes 0 ("None").
  explicit QxPlotMarkerType(int number = 0);
  int GetGuiMarkerTypeNumber() const { return myNumber; }
  // gnuplot's point type: the number minus 1 (-1 for "None").
  int GetGnuplotPointType() const { return myNumber - 1; }
  static QString GetGuiMarkerTypeNamei(int number);
  static const QStringList& GetMarkerTypeNamesForGuiUserSelection();
  static int GetNumberOfGuiMarkerTypes() { return kNumberOfGuiMarkerTypes; }

 private:
  int myNumber;
};

// The style of one curve as handed to a plot description.
struct QxPlotLegendLineMarkerScalingBestFit {
  QString myLegendDescription;
  QxPlotLineType myLineType{1};
  double myLineWidth = 3.0;
  QxPlotMarkerType myMarkerType{0};
  double myMarkerSize = 1.0;
  QString myScalingFunction;
  QxPlotBestFitType myPlotBestFitType{0};
  int mySkipIntegerOfDataPointsOnCurve = 0;

  // The record as the style controls produce it from their texts: an invalid or negative width
  // is 3.0, marker size 1.0, skip 0; the fit's guesses start at 1.0 and, for the nonlinear fits,
  // are taken from the given list.
  static QxPlotLegendLineMarkerScalingBestFit FromControlTexts(
      const QString& legend, int lineType, const QString& lineWidth, int markerType,
      const QString& markerSize, const QString& scaling, int bestFit, const QList<double>& guesses,
      const QString& skip);
};
