/*
 * Tests for the curve-style value types and plot description: how GUI line and marker numbers
 * fold, wrap and map to gnuplot names, how a style record is read from control texts, which
 * formula text each fit type gives, and what values a plot description derives from its settings.
 */
#include <gtest/gtest.h>

#include "viewer/core/best_fit_type.h"
#include "viewer/core/curve_style.h"
#include "viewer/core/plot_information.h"

namespace {

TEST(ViewerCurveStyles, LineTypesMarkersAndTheCycle) {
  EXPECT_EQ(QxPlotLineType::GetTotalNumberOfGuiLineTypes(), 13);
  // GUI line types 2 and 3 swap on the way to gnuplot: 2 is written as "3" and 3 as "2".
  EXPECT_EQ(QxPlotLineType(2).GetLineNumberOrStyleNameForGnuplot(), QString("3"));
  EXPECT_EQ(QxPlotLineType(3).GetLineNumberOrStyleNameForGnuplot(), QString("2"));
  EXPECT_EQ(QxPlotLineType(11).GetLineNumberOrStyleNameForGnuplot(), QString("histeps"));
  // A number equal to the total count of 13 reads back as GUI type 1, and -1 on the next line
  // reads as "Solid", so numbers out of range land on a regular type.
  EXPECT_EQ(QxPlotLineType(13).GetGuiLineTypeNumber(), 1);
  EXPECT_EQ(QxPlotLineType(-1).GetGuiLineTypeName(), QString("Solid"));
  EXPECT_TRUE(QxPlotLineType(8).IsGuiLineTypeBarGraph());
  EXPECT_EQ(QxPlotLineType::GetNextRegularGuiLineType(0), 1);
  EXPECT_EQ(QxPlotLineType::GetNextRegularGuiLineType(1), 2);
  // The cycle of regular types runs 1 to 7: after 7 it returns to 1, and 0 also steps to 1.
  EXPECT_EQ(QxPlotLineType::GetNextRegularGuiLineType(7), 1);
  EXPECT_EQ(QxPlotMarkerType::GetNumberOfGuiMarkerTypes(), 17);
  // Marker 17, equal to the count of marker types, reads back as 0, which gnuplot gets as point
  // type -1.
  EXPECT_EQ(QxPlotMarkerType(17).GetGuiMarkerTypeNumber(), 0);
  EXPECT_EQ(QxPlotMarkerType(0).GetGnuplotPointType(), -1);
  EXPECT_EQ(QxPlotMarkerType::GetGuiMarkerTypeNamei(16), QString("HEXAGON"));
}

// Neither width text "abc" nor "-2" gives a width of its own: both records get 3.0. A marker-size
// text of "-1" gives 1.0 while "2.5" is kept, and a skip text of "x" gives 0 while "4" gives 4.
TEST(ViewerCurveStyles, RecordFromControlTexts) {
  const auto style = QxPlotLegendLineMarkerScalingBestFit::FromControlTexts(
      "v", 2, "abc", 3, "-1", "2*x", 8, {0.5, 2.0, 3.0, 4.0, 9.0}, "x");
  EXPECT_EQ(style.myLineWidth, 3.0);
  EXPECT_EQ(style.myMarkerSize, 1.0);
  EXPECT_EQ(style.mySkipIntegerOfDataPointsOnCurve, 0);
  // Fit type 8 keeps the listed guesses in order, so index 3 reads the fourth value, 4.0.
  EXPECT_EQ(style.myPlotBestFitType.GetBestFitParameterGuess(0), 0.5);
  EXPECT_EQ(style.myPlotBestFitType.GetBestFitParameterGuess(3), 4.0);
  const auto linear = QxPlotLegendLineMarkerScalingBestFit::FromControlTexts(
      "v", 1, "-2", 0, "2.5", "", 3, {7.0, 7.0}, "4");
  EXPECT_EQ(linear.myLineWidth, 3.0);
  EXPECT_EQ(linear.myMarkerSize, 2.5);
  EXPECT_EQ(linear.mySkipIntegerOfDataPointsOnCurve, 4);
  EXPECT_EQ(linear.myPlotBestFitType.GetBestFitParameterGuess(0), 1.0);  // linear fits take no guesses
}

TEST(ViewerCurveStyles, FitFunctions) {
  // Each parameter name carries the curve position as a suffix, and the variable name is put in as
  // given: type 4 at position 2 with "t" gives a2, b2 and c2.
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(4, 2, "t"), QString("a2 + b2*t + c2*t^2"));
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(2, 0, ""), QString("a0"));
  // Position -1 leaves the parameter names without a suffix.
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(8, -1, "x"), QString("A*cos(w*x + phase)  +  offset"));
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(9, 3, "x"), QString("A3*exp(p3*x) + offset3"));
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(10, 1, "x"),
            QString("A1*exp(p1*x)*cos(w1*x + phase1)  +  offset1"));
  // Type 1 has no formula, so the text is empty; type 11 lies past the last type and reads as 0.
  EXPECT_EQ(QxPlotBestFitType::GetBestFitFunction(1, 1, "x"), QString());
  EXPECT_EQ(QxPlotBestFitType(11).GetBestFitNameNumber(), 0);
  EXPECT_EQ(QxPlotBestFitType(7).GetBestFitNumberOfParameters(), 6);
}

TEST(ViewerPlotDescription, DerivedValues) {
  QxPlotInformation plot;
  // With no curves, x autoscaling counts as depending on the curves. One function curve turns that
  // off, and polar mode turns it back on.
  EXPECT_TRUE(plot.GetXAxisAutoScaledDependsOnDataAndFunctionCurves());
  EXPECT_FALSE(plot.GetYAxisAutoScaledDependsOnDataAndFunctionCurves());
  plot.SetNextPlotFunction("sin(x)", QxPlotLegendLineMarkerScalingBestFit{});
  EXPECT_FALSE(plot.GetXAxisAutoScaledDependsOnDataAndFunctionCurves());
  plot.SetPolarPlotOn(true);
  EXPECT_TRUE(plot.GetXAxisAutoScaledDependsOnDataAndFunctionCurves());
  EXPECT_FALSE(plot.GetLegendDisplayed());  // legend box checked, but no legend text
  EXPECT_TRUE(plot.GetLegendDisplayed(true));
  plot.SetLegendInDefaultLocation(false);
  // An empty first coordinate leaves the legend in its default place, even though the default
  // place was turned off just before.
  plot.SetLegendLocation("", "1");
  EXPECT_TRUE(plot.GetLegendInDefaultLocation());
  // Empty tic texts fall back to a minimum of -1.0E+300 and an increment of 1.0.
  plot.SetXTicMinMaxIncrement("", "", "");
  EXPECT_EQ(plot.GetXTicMinimumAsString(), QString("-1.0E+300"));
  EXPECT_EQ(plot.GetXTicIncrementAsString(), QString("1.0"));
}

}  // namespace
