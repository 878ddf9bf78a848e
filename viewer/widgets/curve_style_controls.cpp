/*
 * Builds one curve's row of eight style controls into a container and turns their state into a
 * style record. Each control records the cell it was created in, so the same objects can be placed
 * again in a new container in the same layout. Nonlinear fits keep one guess per parameter, and a
 * guess dialog, set once for all rows, can edit them.
 */
#include "viewer/widgets/curve_style_controls.h"

#include "viewer/widgets/look.h"

namespace {

// Function-local static: every row shares this one dialog function, which stays empty until
// SetGuessDialog assigns it; while it is empty, no dialog is shown.
QxPlotLegendLineMarkerScalingBestFitComponents::GuessDialog& Dialog() {
  static QxPlotLegendLineMarkerScalingBestFitComponents::GuessDialog dialog;
  return dialog;
}

constexpr int kNumberFieldColumns = 4;  // width and size fields on this system
using Requirement = QxTextFieldWithListenersIntDoubleString::Requirement;

}  // namespace

QxPlotLineTypeChoice::QxPlotLineTypeChoice(QxContainer& container, int width, int height)
    : QxChoice(QxPlotLineType::GetLineTypeNamesForGuiUserSelection(), QxPlotLineType::kNumberOfGuiLineTypes,
               container, width, height) {
  SetSelectedIndex(1);
}

void QxPlotLegendLineMarkerScalingBestFitComponents::SetGuessDialog(GuessDialog dialog) { Dialog() = std::move(dialog); }

QxPlotLegendLineMarkerScalingBestFitComponents::QxPlotLegendLineMarkerScalingBestFitComponents(QxContainer& c,
                                                                                               bool isDataCurve) {
  // Each control takes the container's current constraints and is one cell wide and high, so the
  // creation order is the order of the row.
  myLineTypeChoice = new QxPlotLineTypeChoice(c, 1, 1);
  myLineWidthTextField = new QxTextFieldWithListenersIntDoubleString("5.0 ", kNumberFieldColumns, c, 1, 1,
                                                                     Requirement::NonNegativeReal);
  myMarkerTypeChoice = new QxChoice(QxPlotMarkerType::GetMarkerTypeNamesForGuiUserSelection(), 10, c, 1, 1);
  myMarkerSizeTextField = new QxTextFieldWithListenersIntDoubleString("1.0 ", kNumberFieldColumns, c, 1, 1,
                                                                      Requirement::NonNegativeReal);
  myLegendDescriptionTextField = new QxTextField(QString(), 8, true, c, 1, 1);
  myScalingFunctionTextField = new QxTextField(QString(), 5, isDataCurve, c, 1, 1);
  myBestFitTypeChoice = new QxChoice(isDataCurve ? QxPlotBestFitType::GetBestFitNames()
                                                 : QStringList{QxPlotBestFitType::GetBestFitName(0)},
                                     10, c, 1, 1);
  // A function row's fit list holds only the entry for index 0, and the grey palette marks it as
  // not to be used.
  if (!isDataCurve) {
    QPalette palette = myBestFitTypeChoice->palette();
    palette.setColor(QPalette::Button, QColor(220, 220, 220));
    palette.setColor(QPalette::Base, QColor(220, 220, 220));
    myBestFitTypeChoice->setPalette(palette);
  }
  // Index 0 is the entry IsBestFitTypeNone tests for.
  myBestFitTypeChoice->SetSelectedIndex(0);
  mySkipIntegerOfDataPointsOnCurveTextField =
      new QxTextFieldWithListenersIntDoubleString("0", 1, c, 0, 1, Requirement::NonNegativeInteger);
  mySkipIntegerOfDataPointsOnCurveTextField->SetEditableAndBackgroundColor(isDataCurve);
}

QList<QWidget*> QxPlotLegendLineMarkerScalingBestFitComponents::Controls() const {
  return {myLineTypeChoice,     myLineWidthTextField,       myMarkerTypeChoice,  myMarkerSizeTextField,
          myLegendDescriptionTextField, myScalingFunctionTextField, myBestFitTypeChoice,
          mySkipIntegerOfDataPointsOnCurveTextField};
}

void QxPlotLegendLineMarkerScalingBestFitComponents::AddAllLegendEtcComponents(QxContainer& container) {
  // Each control goes back to the cell it recorded at creation; the container's current
  // constraints are neither used nor changed.
  container.AddComponentAsCreated(myLineTypeChoice);
  container.AddComponentAsCreated(myLineWidthTextField);
  container.AddComponentAsCreated(myMarkerTypeChoice);
  container.AddComponentAsCreated(myMarkerSizeTextField);
  container.AddComponentAsCreated(myLegendDescriptionTextField);
  container.AddComponentAsCreated(myScalingFunctionTextField);
  container.AddComponentAsCreated(myBestFitTypeChoice);
  container.AddComponentAsCreated(mySkipIntegerOfDataPointsOnCurveTextField);
}

QxPlotLegendLineMarkerScalingBestFit
QxPlotLegendLineMarkerScalingBestFitComponents::CreatePlotInformationLegendLineMarkerScalingBestFit() const {
  // The field texts are passed as typed, together with the selected indices and the stored fit
  // guesses.
  return QxPlotLegendLineMarkerScalingBestFit::FromControlTexts(
      myLegendDescriptionTextField->text(), myLineTypeChoice->GetSelectedIndex(), myLineWidthTextField->text(),
      myMarkerTypeChoice->GetSelectedIndex(), myMarkerSizeTextField->text(), myScalingFunctionTextField->text(),
      myBestFitTypeChoice->GetSelectedIndex(), myBestFitParameterGuesses,
      mySkipIntegerOfDataPointsOnCurveTextField->text());
}

void QxPlotLegendLineMarkerScalingBestFitComponents::ProvideDialogToGuessNonlinearParametersInBestFitChoice(
    QWidget* owner) {
  const int chosen = myBestFitTypeChoice->GetSelectedIndex();
  // Fits listed before cosine take no guesses; returning here leaves both the guesses and the
  // last-fit index as they were.
  if (chosen < QxPlotBestFitType::myBestFitIndexForCosine) return;
  const int n = QxPlotBestFitType::GetNumberOfBestFitParametersStatic(chosen);
  // Guesses are reset when the fit differs from the last one or the count does not match; for a
  // fit with n = 3 they become {1.0, 1.0, 1.0}.
  if (chosen != myLastBestFitFunctionSelected || myBestFitParameterGuesses.size() != n)
    myBestFitParameterGuesses = QList<double>(n, 1.0);
  if (Dialog()) {
    QxPlotBestFitType fit(chosen);
    for (int i = 0; i < n; ++i) fit.SetBestFitParameterGuess(i, myBestFitParameterGuesses[i]);
    QList<double> guesses = myBestFitParameterGuesses;
    // The dialog works on a copy, which is kept only when it answers true and still holds n
    // values.
    if (Dialog()(owner, fit, guesses) && guesses.size() == n) myBestFitParameterGuesses = guesses;
  }
  // Set even when no dialog exists, so choosing the same fit again keeps its guesses.
  myLastBestFitFunctionSelected = chosen;
}
