// Stand-in for the row of style controls of one curve (legend, line type and width, marker
// type and size, scaling, best fit, skip) until the window-component library supplies it.
#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <functional>

#include "viewer/core/curve_style.h"

class QxPlotLegendLineMarkerScalingBestFitComponents {
 public:
  struct Listener {
    std::function<void()> lineOrMarkerTypeChangedByUser;
    std::function<void()> bestFitChangedByUser;
  };

  QxPlotLegendLineMarkerScalingBestFitComponents(QWidget* parent, Listener listener,
                                                 bool isDataCurve);
  ~QxPlotLegendLineMarkerScalingBestFitComponents();

  // Re-adds the eight controls to a new grid row, from column `column` on.
  void AddAllLegendEtcComponents(QGridLayout* grid, int row, int column);

  QxPlotLegendLineMarkerScalingBestFit CreatePlotInformationLegendLineMarkerScalingBestFit() const;

  QComboBox* GetLineTypeChoice() const { return myLineTypeChoice; }
  QComboBox* GetMarkerTypeChoice() const { return myMarkerTypeChoice; }
  QComboBox* GetBestFitTypeChoice() const { return myBestFitTypeChoice; }
  QLineEdit* GetLegendDescriptionTextField() const { return myLegendDescriptionTextField; }
  QString GetLegendDescription() const { return myLegendDescriptionTextField->text(); }
  void SetLegendDescription(const QString& text);
  void SetLegendEditableAndBackgroundColorOfTextField(bool editable);
  void SetLineType(int lineType);
  bool IsBestFitTypeNone() const { return myBestFitTypeChoice->currentIndex() == 0; }
  bool IsBestFitTypeCubicSpline() const {
    return myBestFitTypeChoice->currentIndex() == QxPlotBestFitType::myBestFitIndexForCubicSpline;
  }
  // Every control of the row, in the order they are laid out.
  QList<QWidget*> GetAllComponents() const;

 private:
  QPointer<QComboBox> myLineTypeChoice;
  QPointer<QLineEdit> myLineWidthTextField;
  QPointer<QComboBox> myMarkerTypeChoice;
  QPointer<QLineEdit> myMarkerSizeTextField;
  QPointer<QLineEdit> myLegendDescriptionTextField;
  QPointer<QLineEdit> myScalingFunctionTextField;
  QPointer<QComboBox> myBestFitTypeChoice;
  QPointer<QLineEdit> mySkipIntegerOfDataPointsOnCurveTextField;
  QList<double> myBestFitParameterGuesses;
};
