// One row of the curve panel: a data-file curve, a function curve, an arrow or a text. The
// kind of a row is its class; the frame keeps the rows in its curve list and re-adds their
// controls to every new curve panel.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "viewer/widgets/components.h"

class QxPlotFrame;
class QxPlotLegendLineMarkerScalingBestFitComponents;

class QxPlotCurveComponents {
 public:
  // The curve-kind codes of the window's counting operation.
  enum class Kind { DataFile = 1, Function = 2, Text = 3, Arrow = 4 };

  virtual ~QxPlotCurveComponents();
  virtual Kind GetCurveKind() const = 0;
  // Places the row's controls, in their cells, into a new curve panel (which takes them over).
  virtual void AddAllComponents(QxContainer& panel) = 0;
  // The style controls of data and function rows; none for texts and arrows.
  QxPlotLegendLineMarkerScalingBestFitComponents* GetLegendLineMarkerScalingBestFitComponents() const {
    return myLegendLineMarkerScalingBestFitComponents.get();
  }
  QxButton* GetCurveNumberButton() const { return myCurveNumberButton; }

 protected:
  // The number button (a click deletes the row) and, for data and function rows, the style
  // controls with their user-choice signals routed to the frame.
  void CreateCurveNumberButton(QxPlotFrame* frame, QxContainer& panel);
  void CreateStyleControls(QxPlotFrame* frame, QxContainer& panel, bool isDataCurve);
  // Controls of the row besides the number button and the style controls.
  QList<QPointer<QWidget>> myOwnControls;
  QPointer<QxButton> myCurveNumberButton;
  std::unique_ptr<QxPlotLegendLineMarkerScalingBestFitComponents> myLegendLineMarkerScalingBestFitComponents;
};
