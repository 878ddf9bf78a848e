// The items of a plot description: data curves, function curves, text labels and arrows, and
// the font description they and the plot carry (the widget side turns it into a toolkit font).
#pragma once

#include <QString>

#include <optional>

#include "viewer/core/curve_style.h"
#include "viewer/core/data_file_rows.h"
#include "viewer/core/files.h"

// A font by family, style (0 plain, 1 bold, 2 italic, 3 bold italic) and point size.
struct QxPlotFont {
  QString myFamily;
  int myStyle = 0;
  int mySize = 12;
  bool operator==(const QxPlotFont&) const = default;
};

// One column pair of a data file; column 0 stands for the row index.
class QxPlotData {
 public:
  QxPlotData(const QxDirFileName& file, const QxPlotLegendLineMarkerScalingBestFit& style,
             int xColumn, int yColumn)
      : myDirFileName(file), myLegendLineMarkerScalingBestFit(style),
        myXAxisColumnNumber(xColumn), myYAxisColumnNumber(yColumn) {}
  const QxDirFileName& GetDirFileName() const { return myDirFileName; }
  const QxPlotLegendLineMarkerScalingBestFit& GetLegendLineMarkerScalingBestFit() const {
    return myLegendLineMarkerScalingBestFit;
  }
  int GetXAxisColumnNumber() const { return myXAxisColumnNumber; }
  int GetYAxisColumnNumber() const { return myYAxisColumnNumber; }
  // The file's columns and first data line as its header gave them, so that its rows can be
  // checked before gnuplot reads them.
  const QxDataFileLayout& GetDataFileLayout() const { return myDataFileLayout; }
  void SetDataFileLayout(const QxDataFileLayout& layout) { myDataFileLayout = layout; }

 private:
  QxDirFileName myDirFileName;
  QxPlotLegendLineMarkerScalingBestFit myLegendLineMarkerScalingBestFit;
  int myXAxisColumnNumber;
  int myYAxisColumnNumber;
  QxDataFileLayout myDataFileLayout;
};

// A function curve: the expression as typed, in gnuplot's syntax.
class QxPlotFunction {
 public:
  QxPlotFunction(const QString& expression, const QxPlotLegendLineMarkerScalingBestFit& style)
      : myPlotFunctionString(expression), myLegendLineMarkerScalingBestFit(style) {}
  const QString& GetPlotFunctionString() const { return myPlotFunctionString; }
  const QxPlotLegendLineMarkerScalingBestFit& GetLegendLineMarkerScalingBestFit() const {
    return myLegendLineMarkerScalingBestFit;
  }

  // The process-wide independent-variable names: "x", "theta" in polar mode, and "y" (which
  // takes part in the name check only).
  static QString GetIndependentVariableNameX();
  static QString GetIndependentVariableNameTheta();
  static QString GetIndependentVariableNameY();
  static QString GetIndependentVariableNameXTheta(bool polar);
  static void SetIndependentVariableNameX(const QString& name);
  static void SetIndependentVariableNameTheta(const QString& name);
  static void SetIndependentVariableNameY(const QString& name);
  static void ResetIndependentVariableNames();

 private:
  QString myPlotFunctionString;
  QxPlotLegendLineMarkerScalingBestFit myLegendLineMarkerScalingBestFit;
};

// A text label at plot coordinates.
class QxPlotText {
 public:
  static constexpr int myTextLeftJustified = -1;
  static constexpr int myTextCenterJustified = 0;
  static constexpr int myTextRightJustified = 1;

  QxPlotText(const QString& text, const QString& x, const QString& y, int justification,
             bool rotateVertical, bool behindPlot, std::optional<QxPlotFont> font)
      : myText(text), myTextXLocationAsString(x), myTextYLocationAsString(y),
        myTextJustification(justification), myTextRotateVertical(rotateVertical),
        myTextIsBehindPlot(behindPlot), myTextFontChosenOrNull(std::move(font)) {}
  const QString& GetText() const { return myText; }
  // An empty position reads as "0.0".
  QString GetTextXLocationAsString() const { return myTextXLocationAsString.isEmpty() ? "0.0" : myTextXLocationAsString; }
  QString GetTextYLocationAsString() const { return myTextYLocationAsString.isEmpty() ? "0.0" : myTextYLocationAsString; }
  int GetTextJustification() const { return myTextJustification; }
  bool IsTextRotateVertical() const { return myTextRotateVertical; }
  bool IsTextBehindPlot() const { return myTextIsBehindPlot; }
  const std::optional<QxPlotFont>& GetTextFontChosenOrNull() const { return myTextFontChosenOrNull; }

 private:
  QString myText;
  QString myTextXLocationAsString;
  QString myTextYLocationAsString;
  int myTextJustification;
  bool myTextRotateVertical;
  bool myTextIsBehindPlot;
  std::optional<QxPlotFont> myTextFontChosenOrNull;
};

// An arrow or line segment in data coordinates.
class QxPlotArrow {
 public:
  static constexpr int kArrowAtTip = 0;
  static constexpr int kArrowAtTail = 1;
  static constexpr int kArrowAtTipAndTail = 2;
  static constexpr int kNoArrows = 3;

  QxPlotArrow(const QString& startX, const QString& startY, const QString& endX,
              const QString& endY, int tipTail, const QxPlotLineType& lineType, double lineWidth)
      : myStartXLocation(startX), myStartYLocation(startY), myEndXLocation(endX),
        myEndYLocation(endY), myArrowTipTail(tipTail), myArrowLineType(lineType),
        myArrowLineWidth(lineWidth < 0 ? 0.0 : lineWidth) {}
  const QString& GetStartXLocation() const { return myStartXLocation; }
  const QString& GetStartYLocation() const { return myStartYLocation; }
  const QString& GetEndXLocation() const { return myEndXLocation; }
  const QString& GetEndYLocation() const { return myEndYLocation; }
  int GetArrowTipTail() const { return myArrowTipTail; }
  const QxPlotLineType& GetArrowLineType() const { return myArrowLineType; }
  double GetArrowLineWidth() const { return myArrowLineWidth; }

 private:
  QString myStartXLocation;
  QString myStartYLocation;
  QString myEndXLocation;
  QString myEndYLocation;
  int myArrowTipTail;
  QxPlotLineType myArrowLineType;
  double myArrowLineWidth;
};
