// The row of style controls of one curve (line, width, marker, size, legend, scaling, fit,
// skip) and the style record it makes for a plot description.
#pragma once

#include <QList>

#include <functional>

#include "viewer/core/curve_style.h"
#include "viewer/widgets/validating_fields.h"

// The choice list of the 13 line types, "Solid" selected.
class QxPlotLineTypeChoice : public QxChoice {
  Q_OBJECT
 public:
  QxPlotLineTypeChoice(QxContainer& container, int width, int height);
  QxPlotLineType GetLineType() const { return QxPlotLineType(GetSelectedIndex()); }
};

class QxPlotLegendLineMarkerScalingBestFitComponents {
 public:
  // Asks the user for the guesses of a nonlinear fit; answers false when the dialog was closed
  // without "OK" (the guesses then stay as they were).
  using GuessDialog = std::function<bool(QWidget* owner, const QxPlotBestFitType& fit, QList<double>& guesses)>;
  static void SetGuessDialog(GuessDialog dialog);

  // Creates the eight controls into the curve panel's container, in their order. Data-curve rows
  // offer scaling, fits and skipping; function rows show those controls greyed.
  QxPlotLegendLineMarkerScalingBestFitComponents(QxContainer& container, bool isDataCurve);

  // Re-adds the eight controls to a new container, in the same cells.
  void AddAllLegendEtcComponents(QxContainer& container);
  QxPlotLegendLineMarkerScalingBestFit CreatePlotInformationLegendLineMarkerScalingBestFit() const;

  QxPlotLineTypeChoice* GetLineTypeChoice() const { return myLineTypeChoice; }
  QxChoice* GetMarkerTypeChoice() const { return myMarkerTypeChoice; }
  QxChoice* GetBestFitTypeChoice() const { return myBestFitTypeChoice; }
  QxTextFieldWithListenersIntDoubleString* GetLineWidthTextField() const { return myLineWidthTextField; }
  QxTextFieldWithListenersIntDoubleString* GetMarkerSizeTextField() const { return myMarkerSizeTextField; }
  QxTextField* GetLegendDescriptionTextField() const { return myLegendDescriptionTextField; }
  QxTextField* GetScalingFunctionTextField() const { return myScalingFunctionTextField; }
  QxTextFieldWithListenersIntDoubleString* GetSkipTextField() const { return mySkipIntegerOfDataPointsOnCurveTextField; }
  QString GetLegendDescription() const { return myLegendDescriptionTextField->text(); }
  // Shown from its start: a legend longer than its field begins with the name.
  void SetLegendDescription(const QString& text) {
    myLegendDescriptionTextField->setText(text);
    myLegendDescriptionTextField->setCursorPosition(0);
  }
  void SetLegendEditableAndBackgroundColorOfTextField(bool editable) {
    myLegendDescriptionTextField->SetEditableAndBackgroundColor(editable);
  }
  void SetLineType(int number) { myLineTypeChoice->SetSelectedIndex(QxPlotLineType(number).GetGuiLineTypeNumber()); }
  bool IsBestFitTypeNone() const { return myBestFitTypeChoice->GetSelectedIndex() == 0; }
  bool IsBestFitTypeCubicSpline() const {
    return myBestFitTypeChoice->GetSelectedIndex() == QxPlotBestFitType::myBestFitIndexForCubicSpline;
  }
  // Run when a data row's fit choice changes: nonlinear fits keep one guess per parameter,
  // starting again from 1.0 when the fit differs from the one guessed for last.
  void ProvideDialogToGuessNonlinearParametersInBestFitChoice(QWidget* owner);
  const QList<double>& GetBestFitParameterGuesses() const { return myBestFitParameterGuesses; }

 private:
  QList<QWidget*> Controls() const;

  QxPlotLineTypeChoice* myLineTypeChoice;
  QxTextFieldWithListenersIntDoubleString* myLineWidthTextField;
  QxChoice* myMarkerTypeChoice;
  QxTextFieldWithListenersIntDoubleString* myMarkerSizeTextField;
  QxTextField* myLegendDescriptionTextField;
  QxTextField* myScalingFunctionTextField;
  QxChoice* myBestFitTypeChoice;
  QxTextFieldWithListenersIntDoubleString* mySkipIntegerOfDataPointsOnCurveTextField;
  int myLastBestFitFunctionSelected = 0;
  QList<double> myBestFitParameterGuesses;
};
