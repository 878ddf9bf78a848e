// One data-curve row of the plot window: the file, its x and y column choices and the curve's
// style controls, with a legend that follows the y column until the user types his own.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

#include "viewer/core/files.h"
#include "viewer/widgets/plot_curve_row.h"

class QxPlotFrame;
class QxPlotLegendLineMarkerScalingBestFitComponents;

class QxPlotDataFileComponents : public QxPlotCurveComponents {
 public:
  static inline const QString myRowNumberHeadingName = QStringLiteral("Row number");

  QxPlotDataFileComponents(QxPlotFrame* frame, const QxDirFileName& file,
                           const QStringList& headings, const std::optional<QStringList>& units,
                           int xColumn, int yColumn);
  ~QxPlotDataFileComponents() override;

  Kind GetCurveKind() const override { return Kind::DataFile; }
  void AddAllComponents(QGridLayout* grid, int row) override { AddAllDataFileComponents(grid, row); }
  QList<QWidget*> GetAllComponents() const override;
  QxPlotLegendLineMarkerScalingBestFitComponents* GetLegendLineMarkerScalingBestFitComponents()
      const override {
    return myLegendLineMarkerScalingBestFitComponents.get();
  }

  // Number button, file name, x choice, y choice, style controls.
  void AddAllDataFileComponents(QGridLayout* grid, int row);

  int GetXColumnNumber() const { return myCurveXColumnNumberChoice->currentIndex(); }
  int GetYColumnNumber() const { return myCurveYColumnNumberChoice->currentIndex(); }
  QString GetXColumnChoiceSelectedString() const { return myCurveXColumnNumberChoice->currentText(); }
  QString GetYColumnChoiceSelectedString() const { return myCurveYColumnNumberChoice->currentText(); }
  QString GetXColumnChoiceSelectedUnits() const { return GetXOrYColumnUnits(myCurveXColumnNumberChoice); }
  QString GetYColumnChoiceSelectedUnits() const { return GetXOrYColumnUnits(myCurveYColumnNumberChoice); }
  const QxDirFileName& GetDirFileName() const { return myDirFileName; }
  QComboBox* GetXColumnChoice() const { return myCurveXColumnNumberChoice; }
  QComboBox* GetYColumnChoice() const { return myCurveYColumnNumberChoice; }
  QLineEdit* GetFileNameTextField() const { return myFileNameTextField; }
  QComboBox* GetBestFitTypeChoice() const;
  bool IsBestFitTypeNone() const;
  bool IsBestFitTypeCubicSpline() const;
  void SetLineType(int lineType);

  // The axis-title and legend texts of the chosen columns.
  QString GetXAxisTitleCandidate() const;
  QString GetYAxisTitleCandidate() const;

  void AutomaticallySetTextInLegendFromDataCurveYAxis();
  void AutomaticallySetMarkerDueToBestFitChoice();

 private:
  QString GetXOrYColumnUnits(const QComboBox* choice) const;

  QxDirFileName myDirFileName;
  QPointer<QLineEdit> myFileNameTextField;
  QPointer<QComboBox> myCurveXColumnNumberChoice;
  QPointer<QComboBox> myCurveYColumnNumberChoice;
  std::optional<QStringList> myColumnUnitStrings;
  std::unique_ptr<QxPlotLegendLineMarkerScalingBestFitComponents> myLegendLineMarkerScalingBestFitComponents;
  QString myPreviousAutomaticLegendDescription;
};
