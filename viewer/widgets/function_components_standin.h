// Stand-in for the function-curve row until the function dialog and its row are built: the
// number button, the expression field and the curve's style controls, enough for function
// curves given on the command line.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include <memory>

#include "viewer/widgets/plot_curve_row.h"

class QxPlotFrame;
class QxPlotLegendLineMarkerScalingBestFitComponents;

class QxPlotFunctionComponents : public QxPlotCurveComponents {
 public:
  QxPlotFunctionComponents(QxPlotFrame* frame, const QString& expression, const QString& minimum,
                           const QString& maximum);
  ~QxPlotFunctionComponents() override;

  Kind GetCurveKind() const override { return Kind::Function; }
  void AddAllComponents(QGridLayout* grid, int row) override { AddAllFunctionComponents(grid, row); }
  QList<QWidget*> GetAllComponents() const override;
  QxPlotLegendLineMarkerScalingBestFitComponents* GetLegendLineMarkerScalingBestFitComponents()
      const override {
    return myLegendLineMarkerScalingBestFitComponents.get();
  }

  void AddAllFunctionComponents(QGridLayout* grid, int row);
  QString GetPlotFunctionString() const { return myFunctionQxTextField->text(); }
  QLineEdit* GetPlotFunctionTextField() const { return myFunctionQxTextField; }
  void SetLineType(int lineType);
  // Colours the expression by whether it is a plausible function of the current variable.
  void VerifyTextFieldIsFunctionOfIndependentVariable();

 private:
  QxPlotFrame* myPlotFrame;
  QPointer<QLineEdit> myFunctionQxTextField;
  std::unique_ptr<QxPlotLegendLineMarkerScalingBestFitComponents> myLegendLineMarkerScalingBestFitComponents;
};

// Asks for one function of the current variable and appends its row.
void RunFunctionDialog(QxPlotFrame* frame);
