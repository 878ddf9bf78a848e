// One row of the curve panel: a data-file curve, a function curve, an arrow or a text. The
// kind of a row is its class; the frame keeps the rows in its curve list and re-adds their
// controls to every new curve panel.
#pragma once

#include <QGridLayout>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QxPlotLegendLineMarkerScalingBestFitComponents;

class QxPlotCurveComponents {
 public:
  // The curve-kind codes of the window's counting operation.
  enum class Kind { DataFile = 1, Function = 2, Text = 3, Arrow = 4 };

  virtual ~QxPlotCurveComponents() = default;
  virtual Kind GetCurveKind() const = 0;
  // Places the row's controls into the given row of a new curve panel (which takes them over).
  virtual void AddAllComponents(QGridLayout* grid, int row) = 0;
  // Every control the row owns.
  virtual QList<QWidget*> GetAllComponents() const = 0;
  // The style controls of data and function rows; none for texts and arrows.
  virtual QxPlotLegendLineMarkerScalingBestFitComponents* GetLegendLineMarkerScalingBestFitComponents()
      const {
    return nullptr;
  }
  QPushButton* GetCurveNumberButton() const { return myCurveNumberButton; }

 protected:
  QPointer<QPushButton> myCurveNumberButton;
};
