/*
 * Implements the plot description's derived getters and the appending of curves, texts and arrows.
 * Curves of both kinds live in one list of variants. An index therefore counts data and function
 * curves together in plot order, and each per-curve getter checks the alternative before handing
 * out a pointer.
 */
#include "viewer/core/plot_information.h"

namespace {
// The tic getters use this, so a tic text set to empty reads back as that member's initial
// default.
QString OrDefault(const QString& text, const char* fallback) {
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}
}  // namespace

QString QxPlotInformation::GetXTicMinimumAsString() const { return OrDefault(myXTicMinimumAsString, "-1.0E+300"); }
QString QxPlotInformation::GetXTicMaximumAsString() const { return OrDefault(myXTicMaximumAsString, "1.0E+300"); }
QString QxPlotInformation::GetXTicIncrementAsString() const { return OrDefault(myXTicIncrementAsString, "1.0"); }
QString QxPlotInformation::GetYTicMinimumAsString() const { return OrDefault(myYTicMinimumAsString, "-1.0E+300"); }
QString QxPlotInformation::GetYTicMaximumAsString() const { return OrDefault(myYTicMaximumAsString, "1.0E+300"); }
QString QxPlotInformation::GetYTicIncrementAsString() const { return OrDefault(myYTicIncrementAsString, "1.0"); }

void QxPlotInformation::SetNextPlotData(const QxDirFileName& file,
                                        const QxPlotLegendLineMarkerScalingBestFit& style,
                                        int xColumn, int yColumn, const QxDataFileLayout& layout) {
  // The data curve is built in place inside the variant, and the layout is then set on the stored
  // element rather than on a copy.
  myListOfCurves.append(Curve(std::in_place_type<QxPlotData>, file, style, xColumn, yColumn));
  std::get<QxPlotData>(myListOfCurves.back()).SetDataFileLayout(layout);
}

void QxPlotInformation::SetNextPlotFunction(const QString& expression,
                                            const QxPlotLegendLineMarkerScalingBestFit& style) {
  myListOfCurves.append(Curve(std::in_place_type<QxPlotFunction>, expression, style));
}

void QxPlotInformation::SetNextPlotText(const QString& text, const QString& x, const QString& y,
                                        int justification, bool rotate, bool behind,
                                        std::optional<QxPlotFont> font) {
  myListOfPlotText.append(QxPlotText(text, x, y, justification, rotate, behind, std::move(font)));
}

void QxPlotInformation::SetNextPlotArrow(const QString& startX, const QString& startY,
                                         const QString& endX, const QString& endY, int tipTail,
                                         int lineType, double width) {
  myListOfPlotArrows.append(QxPlotArrow(startX, startY, endX, endY, tipTail, QxPlotLineType(lineType), width));
}

bool QxPlotInformation::IsPlotData(int i) const {
  // Out-of-range indexes, negative ones included, give false instead of failing, and the pointer
  // getters below turn that into nullptr.
  return i >= 0 && i < myListOfCurves.size() && std::holds_alternative<QxPlotData>(myListOfCurves[i]);
}

bool QxPlotInformation::IsPlotFunction(int i) const {
  return i >= 0 && i < myListOfCurves.size() && std::holds_alternative<QxPlotFunction>(myListOfCurves[i]);
}

const QxPlotData* QxPlotInformation::GetPlotData(int i) const {
  return IsPlotData(i) ? &std::get<QxPlotData>(myListOfCurves[i]) : nullptr;
}

const QxPlotFunction* QxPlotInformation::GetPlotFunction(int i) const {
  return IsPlotFunction(i) ? &std::get<QxPlotFunction>(myListOfCurves[i]) : nullptr;
}

const QxPlotLegendLineMarkerScalingBestFit* QxPlotInformation::GetCurveStyle(int i) const {
  // Every stored curve is one of the two alternatives, so the result is null only for an index out
  // of range.
  if (const QxPlotData* data = GetPlotData(i)) return &data->GetLegendLineMarkerScalingBestFit();
  if (const QxPlotFunction* function = GetPlotFunction(i)) return &function->GetLegendLineMarkerScalingBestFit();
  return nullptr;
}

int QxPlotInformation::GetNumberOfPlotData() const {
  int n = 0;
  for (int i = 0; i < myListOfCurves.size(); ++i) n += IsPlotData(i) ? 1 : 0;
  return n;
}

int QxPlotInformation::GetNumberOfPlotFunctions() const {
  // The variant has exactly two alternatives, so every curve that is not data is a function.
  return GetNumberOfDataAndFunctionCurves() - GetNumberOfPlotData();
}

// When there are data curves, the x flag decides. With only function curves, x counts as
// auto-scaled only when both the flag and polar mode are on. With no curves at all, the result is
// true.
bool QxPlotInformation::GetXAxisAutoScaledDependsOnDataAndFunctionCurves() const {
  if (GetNumberOfPlotData() > 0) return myXAxisAutoScaled;
  if (GetNumberOfPlotFunctions() > 0) return myXAxisAutoScaled && myPolarPlotOn;
  return true;
}

bool QxPlotInformation::GetYAxisAutoScaledDependsOnDataAndFunctionCurves() const {
  // With no curve at all, y is reported as not auto-scaled, whatever the flag says.
  return GetNumberOfDataAndFunctionCurves() > 0 ? myYAxisAutoScaled : false;
}

bool QxPlotInformation::GetLegendDisplayed(bool ignoreLegendTexts) const {
  if (ignoreLegendTexts) return myLegendDisplayed;
  // GetCurveStyle cannot be null here because i stays in range; the first curve with a non-empty
  // legend text ends the search.
  for (int i = 0; i < GetNumberOfDataAndFunctionCurves(); ++i)
    if (!GetCurveStyle(i)->myLegendDescription.isEmpty()) return myLegendDisplayed;
  return false;
}

bool QxPlotInformation::GetLegendInDefaultLocation() const {
  // An empty x or y location text forces the default location even when the flag says otherwise.
  return myLegendInDefaultLocation || myLegendXLocationAsString.isEmpty() ||
         myLegendYLocationAsString.isEmpty();
}
