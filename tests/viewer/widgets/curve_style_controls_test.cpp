/*
 * Tests the row of curve-style controls: its choice lists and defaults, the style record it builds
 * from its fields, and how a rebuild moves its controls into another container. It also tests the
 * reduced controls of a row built with false, and the best-fit parameter guesses kept for each fit
 * as the choice changes. Each test builds the row inside a throwaway frame. The guess test
 * installs a static dialog hook and clears it at the end.
 */
#include "viewer/widgets/curve_style_controls.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerCurveStyleControls, DefaultsAndTheRecord) {
  QxFrame frame("row", QxWindowAdapter::DISPOSE_ON_CLOSE);
  QxPlotLegendLineMarkerScalingBestFitComponents row(frame, true);
  EXPECT_EQ(row.GetLineTypeChoice()->GetSelectedItemAsString(), QString("Solid"));
  EXPECT_EQ(row.GetLineTypeChoice()->GetItemCount(), 13);
  EXPECT_EQ(row.GetMarkerTypeChoice()->GetItemCount(), 17);
  EXPECT_EQ(row.GetBestFitTypeChoice()->GetItemCount(), 11);
  EXPECT_EQ(row.GetSkipTextField()->GetConstraintsWhenCreated().myWidth, 0);
  EXPECT_EQ(frame.GetNextRow(), 1);  // the skip field ends the row
  QxPlotLegendLineMarkerScalingBestFit style = row.CreatePlotInformationLegendLineMarkerScalingBestFit();
  EXPECT_EQ(style.myLineType.GetGuiLineTypeNumber(), 1);
  EXPECT_EQ(style.myLineWidth, 5.0);
  EXPECT_EQ(style.myMarkerSize, 1.0);
  // The width field gets text that is no number. After that and line type 2, the record reports
  // width 3.0 rather than the earlier 5.0.
  row.GetLineWidthTextField()->setText("abc");
  row.SetLegendDescription("speed");
  row.SetLineType(2);
  style = row.CreatePlotInformationLegendLineMarkerScalingBestFit();
  EXPECT_EQ(style.myLineWidth, 3.0);
  EXPECT_EQ(style.myLegendDescription, QString("speed"));
  EXPECT_EQ(style.myLineType.GetGuiLineTypeName(), QString("Short Dashed"));

  // Rebuilding puts the same eight controls into a new container.
  auto* panel = new QxPanel(frame, 0, 1);
  row.AddAllLegendEtcComponents(*panel);
  EXPECT_EQ(row.GetLineTypeChoice()->parentWidget(), panel);
  // After all eight controls go into the panel, its next free place is row 1, column 0, so the
  // controls close that row.
  EXPECT_EQ(panel->GetNextRow(), 1);
  EXPECT_EQ(panel->GetNextColumn(), 0);
}

TEST(ViewerCurveStyleControls, FunctionRowsOfferNoFitScalingOrSkip) {
  QxFrame frame("row", QxWindowAdapter::DISPOSE_ON_CLOSE);
  QxPlotLegendLineMarkerScalingBestFitComponents row(frame, false);
  ASSERT_EQ(row.GetBestFitTypeChoice()->GetItemCount(), 1);
  EXPECT_EQ(row.GetBestFitTypeChoice()->GetItemAsString(0), QString("None"));
  EXPECT_TRUE(row.GetScalingFunctionTextField()->isReadOnly());
  EXPECT_TRUE(row.GetSkipTextField()->isReadOnly());
  // The read-only skip field of a function row is shown grey.
  EXPECT_EQ(row.GetSkipTextField()->GetBackgroundColor(), QColor(150, 150, 150));
}

TEST(ViewerCurveStyleControls, GuessesAreKeptPerFit) {
  QxFrame frame("row", QxWindowAdapter::DISPOSE_ON_CLOSE);
  QxPlotLegendLineMarkerScalingBestFitComponents row(frame, true);
  double next = 2.0;
  QxPlotLegendLineMarkerScalingBestFitComponents::SetGuessDialog(
      [&](QWidget*, const QxPlotBestFitType& fit, QList<double>& guesses) {
        // The dialog is handed the guesses the fit already holds, which is how the second Cosine
        // dialog is shown to start from 2.0.
        for (int i = 0; i < fit.GetBestFitNumberOfParameters(); ++i) EXPECT_EQ(guesses[i], fit.GetBestFitParameterGuess(i));
        guesses[0] = next;
        return true;
      });
  row.GetBestFitTypeChoice()->SetSelectedIndex(8);  // Cosine
  row.ProvideDialogToGuessNonlinearParametersInBestFitChoice(nullptr);
  // The dialog set only the first of Cosine's four guesses; the other three keep 1.0.
  EXPECT_EQ(row.GetBestFitParameterGuesses(), QList<double>({2.0, 1.0, 1.0, 1.0}));
  row.GetBestFitTypeChoice()->SetSelectedIndex(3);  // Linear asks for nothing
  row.ProvideDialogToGuessNonlinearParametersInBestFitChoice(nullptr);
  row.GetBestFitTypeChoice()->SetSelectedIndex(8);
  next = 3.0;
  row.ProvideDialogToGuessNonlinearParametersInBestFitChoice(nullptr);  // the dialog starts from 2.0
  EXPECT_EQ(row.CreatePlotInformationLegendLineMarkerScalingBestFit().myPlotBestFitType.GetBestFitParameterGuess(0), 3.0);
  row.GetBestFitTypeChoice()->SetSelectedIndex(9);  // Exp starts again from 1.0
  next = 1.0;
  row.ProvideDialogToGuessNonlinearParametersInBestFitChoice(nullptr);
  EXPECT_EQ(row.GetBestFitParameterGuesses(), QList<double>({1.0, 1.0, 1.0}));
  // The hook is static and its lambda holds a reference to the local next, so it is cleared before
  // next goes out of scope.
  QxPlotLegendLineMarkerScalingBestFitComponents::SetGuessDialog(nullptr);
}

}  // namespace
