// One plot as the window hands it to the gnuplot writer: every plot-wide setting, the curves in
// plot order and the annotations, with the few values derived from them.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <variant>

#include "viewer/core/plot_items.h"

// Holds one plot's settings, with their defaults in the member initialisers below, plus lists of
// curves, texts and arrows. The lists grow only by appending through the SetNext methods, and no
// method removes or reorders an item. Item getters take an index and return nullptr when it is out
// of range, so callers loop up to the matching count and check the pointer.
class QxPlotInformation {
 public:
  using Curve = std::variant<QxPlotData, QxPlotFunction>;

  // These defaults equal the initial offsets of the title and, for a non-polar plot, of the axis
  // titles. The polar values differ, and the class itself never applies them.
  static double GetDefaultTitleYOffset() { return -0.4; }
  static double GetDefaultXLabelYOffset(bool polar) { return polar ? -0.2 : 0.4; }
  static double GetDefaultYLabelXOffset(bool polar) { return polar ? -1.5 : 0.4; }

  // Titles and the independent variable.
  const QString& GetPlotTitle() const { return myPlotTitle; }
  void SetPlotTitle(const QString& s) { myPlotTitle = s; }
  const QString& GetXAxisTitle() const { return myXAxisTitle; }
  void SetXAxisTitle(const QString& s) { myXAxisTitle = s; }
  const QString& GetYAxisTitle() const { return myYAxisTitle; }
  void SetYAxisTitle(const QString& s) { myYAxisTitle = s; }
  const QString& GetFunctionIndependentVarNameXOrTheta() const { return myFunctionIndependentVarNameXOrTheta; }
  void SetFunctionIndependentVarNameXOrTheta(const QString& s) { myFunctionIndependentVarNameXOrTheta = s; }
  const QString& GetRangeThetaMinString() const { return myRangeThetaMinString; }
  const QString& GetRangeThetaMaxString() const { return myRangeThetaMaxString; }
  // The theta range is stored as the texts given, both starting as "0"; nothing here parses or
  // orders them.
  void SetRangeThetaMinMax(const QString& min, const QString& max) { myRangeThetaMinString = min; myRangeThetaMaxString = max; }

  // Title offsets in character units.
  double GetPlotTitleXOffset() const { return myPlotTitleXOffset; }
  double GetPlotTitleYOffset() const { return myPlotTitleYOffset; }
  void SetPlotTitleOffsets(double x, double y) { myPlotTitleXOffset = x; myPlotTitleYOffset = y; }
  double GetXAxisTitleXOffset() const { return myXAxisTitleXOffset; }
  double GetXAxisTitleYOffset() const { return myXAxisTitleYOffset; }
  void SetXAxisTitleOffsets(double x, double y) { myXAxisTitleXOffset = x; myXAxisTitleYOffset = y; }
  double GetYAxisTitleXOffset() const { return myYAxisTitleXOffset; }
  double GetYAxisTitleYOffset() const { return myYAxisTitleYOffset; }
  void SetYAxisTitleOffsets(double x, double y) { myYAxisTitleXOffset = x; myYAxisTitleYOffset = y; }

  // Axes.
  const QString& GetXAxisMinimumAsString() const { return myXAxisMinimumAsString; }
  const QString& GetXAxisMaximumAsString() const { return myXAxisMaximumAsString; }
  // Axis limits are kept as text, both "0" at first, and are never checked against each other.
  // Both auto-scaled flags start true.
  void SetXAxisMinMaxValues(const QString& min, const QString& max) { myXAxisMinimumAsString = min; myXAxisMaximumAsString = max; }
  const QString& GetYAxisMinimumAsString() const { return myYAxisMinimumAsString; }
  const QString& GetYAxisMaximumAsString() const { return myYAxisMaximumAsString; }
  void SetYAxisMinMaxValues(const QString& min, const QString& max) { myYAxisMinimumAsString = min; myYAxisMaximumAsString = max; }
  bool GetXAxisAutoScaled() const { return myXAxisAutoScaled; }
  void SetXAxisAutoScaled(bool b) { myXAxisAutoScaled = b; }
  bool GetYAxisAutoScaled() const { return myYAxisAutoScaled; }
  void SetYAxisAutoScaled(bool b) { myYAxisAutoScaled = b; }
  bool GetXAxisDisplayed() const { return myXAxisDisplayed; }
  void SetXAxisDisplayed(bool b) { myXAxisDisplayed = b; }
  bool GetYAxisDisplayed() const { return myYAxisDisplayed; }
  void SetYAxisDisplayed(bool b) { myYAxisDisplayed = b; }
  bool GetXAxisTicsDisplayed() const { return myXAxisTicsDisplayed; }
  void SetXAxisTicsDisplayed(bool b) { myXAxisTicsDisplayed = b; }
  bool GetYAxisTicsDisplayed() const { return myYAxisTicsDisplayed; }
  void SetYAxisTicsDisplayed(bool b) { myYAxisTicsDisplayed = b; }
  const QString& GetXAxisTicFormat() const { return myXAxisTicFormat; }
  void SetXAxisTicFormat(const QString& s) { myXAxisTicFormat = s; }
  const QString& GetYAxisTicFormat() const { return myYAxisTicFormat; }
  void SetYAxisTicFormat(const QString& s) { myYAxisTicFormat = s; }
  // Empty tic texts read as "-1.0E+300", "1.0E+300" and "1.0".
  QString GetXTicMinimumAsString() const;
  QString GetXTicMaximumAsString() const;
  QString GetXTicIncrementAsString() const;
  // Sets all three tic texts at once. An empty one is stored as empty, and only the getters
  // substitute the default.
  void SetXTicMinMaxIncrement(const QString& min, const QString& max, const QString& inc) { myXTicMinimumAsString = min; myXTicMaximumAsString = max; myXTicIncrementAsString = inc; }
  QString GetYTicMinimumAsString() const;
  QString GetYTicMaximumAsString() const;
  QString GetYTicIncrementAsString() const;
  void SetYTicMinMaxIncrement(const QString& min, const QString& max, const QString& inc) { myYTicMinimumAsString = min; myYTicMaximumAsString = max; myYTicIncrementAsString = inc; }
  bool GetXTicAutoScaled() const { return myXTicAutoScaled; }
  void SetXTicAutoScaled(bool b) { myXTicAutoScaled = b; }
  bool GetYTicAutoScaled() const { return myYTicAutoScaled; }
  void SetYTicAutoScaled(bool b) { myYTicAutoScaled = b; }
  bool GetXAxisLogScalingOn() const { return myXAxisLogScalingOn; }
  void SetXAxisLogScalingOn(bool b) { myXAxisLogScalingOn = b; }
  bool GetYAxisLogScalingOn() const { return myYAxisLogScalingOn; }
  void SetYAxisLogScalingOn(bool b) { myYAxisLogScalingOn = b; }
  double GetXAxisLogScalingBase() const { return myXAxisLogScalingBase; }
  void SetXAxisLogScalingBase(double b) { myXAxisLogScalingBase = b; }
  double GetYAxisLogScalingBase() const { return myYAxisLogScalingBase; }
  void SetYAxisLogScalingBase(double b) { myYAxisLogScalingBase = b; }

  // Size, colour and modes.
  double GetXSizeOrScalingFactor() const { return myXSizeOrScalingFactor; }
  void SetXSizeOrScalingFactor(double x) { myXSizeOrScalingFactor = x; }
  double GetYSizeOrScalingFactor() const { return myYSizeOrScalingFactor; }
  void SetYSizeOrScalingFactor(double y) { myYSizeOrScalingFactor = y; }
  bool GetPlotIsColor() const { return myPlotIsColor; }
  void SetPlotIsColor(bool b) { myPlotIsColor = b; }
  bool GetSVGFixedViewSize() const { return mySVGFixedViewSize; }
  void SetSVGFixedViewSize(bool b) { mySVGFixedViewSize = b; }
  // Polar mode also changes how GetXAxisAutoScaledDependsOnDataAndFunctionCurves treats a plot
  // that has only functions. Degrees are the initial angle unit.
  bool GetPolarPlotOn() const { return myPolarPlotOn; }
  void SetPolarPlotOn(bool b) { myPolarPlotOn = b; }
  bool GetPolarPlotDegrees() const { return myPolarPlotDegrees; }
  void SetPolarPlotDegrees(bool b) { myPolarPlotDegrees = b; }

  // Key.
  bool GetLegendDisplayedFlag() const { return myLegendDisplayed; }
  void SetLegendDisplayed(bool b) { myLegendDisplayed = b; }
  bool GetLegendBoxed() const { return myLegendBoxed; }
  void SetLegendBoxed(bool b) { myLegendBoxed = b; }
  // This flag has no plain getter; GetLegendInDefaultLocation combines it with the location texts.
  void SetLegendInDefaultLocation(bool b) { myLegendInDefaultLocation = b; }
  bool GetLegendRightAligned() const { return myLegendRightAligned; }
  void SetLegendRightAligned(bool b) { myLegendRightAligned = b; }
  const QString& GetLegendXLocationAsString() const { return myLegendXLocationAsString; }
  const QString& GetLegendYLocationAsString() const { return myLegendYLocationAsString; }
  void SetLegendLocation(const QString& x, const QString& y) { myLegendXLocationAsString = x; myLegendYLocationAsString = y; }

  // Samples, grid, border, font, zero threshold, margins.
  int GetNumberOfSamplePointsForFunctions() const { return myNumberOfSamplePointsForFunctions; }
  void SetNumberOfSamplePointsForFunctions(int n) { myNumberOfSamplePointsForFunctions = n; }
  bool GetGridDisplayed() const { return myGridDisplayed; }
  void SetGridDisplayed(bool b) { myGridDisplayed = b; }
  bool GetBorderDisplayed() const { return myBorderDisplayed; }
  void SetBorderDisplayed(bool b) { myBorderDisplayed = b; }
  // An empty optional means no plot-wide font is set, and it starts empty.
  const std::optional<QxPlotFont>& GetPlotFont() const { return myPlotFont; }
  void SetPlotFont(std::optional<QxPlotFont> f) { myPlotFont = std::move(f); }
  // Starts at 1e-300 and is stored without a range check.
  double GetZeroThreshold() const { return myZeroThreshold; }
  void SetZeroThreshold(double z) { myZeroThreshold = z; }
  bool GetMarginWidthsAutomatic() const { return myMarginWidthsAutomatic; }
  void SetMarginWidthsAutomatic(bool b) { myMarginWidthsAutomatic = b; }
  // Index 0 left, 1 top, 2 right, 3 bottom.
  void SetMarginWidthLeftTopRightBottom(int index, double width) { if (index >= 0 && index < 4) myMarginWidthsLeftRightTopBottom[index] = width; }
  // Out-of-range indexes read as 0.0, which is also each margin's initial width.
  double GetMarginLeftTopRightBottom(int index) const { return index >= 0 && index < 4 ? myMarginWidthsLeftRightTopBottom[index] : 0.0; }

  // Items.
  void SetNextPlotData(const QxDirFileName& file, const QxPlotLegendLineMarkerScalingBestFit& style, int xColumn, int yColumn,
                       const QxDataFileLayout& layout = {});
  void SetNextPlotFunction(const QString& expression, const QxPlotLegendLineMarkerScalingBestFit& style);
  // Texts and arrows have their own lists and are not counted among the curves.
  void SetNextPlotText(const QString& text, const QString& x, const QString& y, int justification, bool rotate, bool behind, std::optional<QxPlotFont> font);
  void SetNextPlotArrow(const QString& startX, const QString& startY, const QString& endX, const QString& endY, int tipTail, int lineType, double width);
  // Counts both kinds of curve; indexes from 0 up to this count minus one address the curves in
  // every per-curve getter.
  int GetNumberOfDataAndFunctionCurves() const { return static_cast<int>(myListOfCurves.size()); }
  bool IsPlotData(int i) const;
  bool IsPlotFunction(int i) const;
  const QxPlotData* GetPlotData(int i) const;
  const QxPlotFunction* GetPlotFunction(int i) const;
  const QxPlotLegendLineMarkerScalingBestFit* GetCurveStyle(int i) const;
  int GetNumberOfPlotText() const { return static_cast<int>(myListOfPlotText.size()); }
  const QxPlotText* GetPlotText(int i) const { return i >= 0 && i < myListOfPlotText.size() ? &myListOfPlotText[i] : nullptr; }
  int GetNumberOfPlotArrows() const { return static_cast<int>(myListOfPlotArrows.size()); }
  const QxPlotArrow* GetPlotArrow(int i) const { return i >= 0 && i < myListOfPlotArrows.size() ? &myListOfPlotArrows[i] : nullptr; }
  // Counted by a scan over all curves, so the cost grows with their number.
  int GetNumberOfPlotData() const;
  int GetNumberOfPlotFunctions() const;

  // Derived values.
  bool GetXAxisAutoScaledDependsOnDataAndFunctionCurves() const;
  bool GetYAxisAutoScaledDependsOnDataAndFunctionCurves() const;
  // The legend flag, when told to ignore the texts or when some curve has a legend text.
  bool GetLegendDisplayed(bool ignoreLegendTexts = false) const;
  // True when the flag is set or when either location text is empty.
  bool GetLegendInDefaultLocation() const;

 private:
  QString myPlotTitle, myXAxisTitle, myYAxisTitle;
  QString myFunctionIndependentVarNameXOrTheta;
  // Limit and range texts start as "0", while the title texts and the variable name start empty.
  QString myRangeThetaMinString = QStringLiteral("0"), myRangeThetaMaxString = QStringLiteral("0");
  double myPlotTitleXOffset = 0.0, myPlotTitleYOffset = -0.4;
  double myXAxisTitleXOffset = 0.0, myXAxisTitleYOffset = 0.4;
  double myYAxisTitleXOffset = 0.4, myYAxisTitleYOffset = 0.0;
  QString myXAxisMinimumAsString = QStringLiteral("0"), myXAxisMaximumAsString = QStringLiteral("0");
  QString myYAxisMinimumAsString = QStringLiteral("0"), myYAxisMaximumAsString = QStringLiteral("0");
  bool myXAxisAutoScaled = true, myYAxisAutoScaled = true;
  bool myXAxisDisplayed = true, myYAxisDisplayed = true;
  bool myXAxisTicsDisplayed = true, myYAxisTicsDisplayed = true;
  QString myXAxisTicFormat = QStringLiteral("%g"), myYAxisTicFormat = QStringLiteral("%g");
  // Tic limits of minus and plus 1.0E+300 with increment 1.0 are the same texts the tic getters
  // substitute for an empty one.
  QString myXTicMinimumAsString = QStringLiteral("-1.0E+300"), myXTicMaximumAsString = QStringLiteral("1.0E+300"), myXTicIncrementAsString = QStringLiteral("1.0");
  QString myYTicMinimumAsString = QStringLiteral("-1.0E+300"), myYTicMaximumAsString = QStringLiteral("1.0E+300"), myYTicIncrementAsString = QStringLiteral("1.0");
  bool myXTicAutoScaled = true, myYTicAutoScaled = true;
  bool myXAxisLogScalingOn = false, myYAxisLogScalingOn = false;
  double myXAxisLogScalingBase = 10.0, myYAxisLogScalingBase = 10.0;
  double myXSizeOrScalingFactor = 1.0, myYSizeOrScalingFactor = 1.0;
  bool myPlotIsColor = true;
  bool mySVGFixedViewSize = false;
  bool myPolarPlotOn = false, myPolarPlotDegrees = true;
  // The legend starts shown, unboxed, right aligned and in the default location.
  bool myLegendDisplayed = true, myLegendBoxed = false, myLegendInDefaultLocation = true, myLegendRightAligned = true;
  QString myLegendXLocationAsString = QStringLiteral("0.0"), myLegendYLocationAsString = QStringLiteral("0.0");
  int myNumberOfSamplePointsForFunctions = 201;
  bool myGridDisplayed = true, myBorderDisplayed = true;
  std::optional<QxPlotFont> myPlotFont;
  double myZeroThreshold = 1e-300;
  bool myMarginWidthsAutomatic = false;
  std::array<double, 4> myMarginWidthsLeftRightTopBottom{0.0, 0.0, 0.0, 0.0};
  // Curves of both kinds in plot order, only ever appended to; texts and arrows are kept in the
  // separate lists below.
  QList<Curve> myListOfCurves;
  QList<QxPlotText> myListOfPlotText;
  QList<QxPlotArrow> myListOfPlotArrows;
};
