// One data-curve row of the plot window: the file, its x and y column choices and the curve's
// style controls, with a legend that follows the y column until the user types his own.
#pragma once

#include <QPointer>
#include <QStringList>

#include <optional>

#include "viewer/core/data_file_rows.h"
#include "viewer/core/files.h"
#include "viewer/widgets/plot_curve_row.h"

class QxPlotDataFileComponents : public QxPlotCurveComponents {
 public:
  static inline const QString myRowNumberHeadingName = QStringLiteral("Row number");

  // The layout (the file's columns and first data line) lets the rows be checked again
  // whenever the plot is made; without one they are not.
  QxPlotDataFileComponents(QxPlotFrame* frame, const QxDirFileName& file,
                           const QStringList& headings, const std::optional<QStringList>& units,
                           int xColumn, int yColumn, const QxDataFileLayout& layout = {});

  Kind GetCurveKind() const override { return Kind::DataFile; }
  void AddAllComponents(QxContainer& panel) override { AddAllDataFileComponents(panel); }
  // Number button, file name, x choice, y choice, style controls.
  void AddAllDataFileComponents(QxContainer& panel);

  int GetXColumnNumber() const { return myCurveXColumnNumberChoice->GetSelectedIndex(); }
  int GetYColumnNumber() const { return myCurveYColumnNumberChoice->GetSelectedIndex(); }
  QString GetXColumnChoiceSelectedString() const { return myCurveXColumnNumberChoice->GetSelectedItemAsString(); }
  QString GetYColumnChoiceSelectedString() const { return myCurveYColumnNumberChoice->GetSelectedItemAsString(); }
  QString GetXColumnChoiceSelectedUnits() const { return GetXOrYColumnUnits(myCurveXColumnNumberChoice); }
  QString GetYColumnChoiceSelectedUnits() const { return GetXOrYColumnUnits(myCurveYColumnNumberChoice); }
  const QxDirFileName& GetDirFileName() const { return myDirFileName; }
  const QxDataFileLayout& GetDataFileLayout() const { return myDataFileLayout; }
  QxChoice* GetXColumnChoice() const { return myCurveXColumnNumberChoice; }
  QxChoice* GetYColumnChoice() const { return myCurveYColumnNumberChoice; }
  QxTextField* GetFileNameTextField() const { return myFileNameTextField; }
  QxChoice* GetBestFitTypeChoice() const;
  bool IsBestFitTypeNone() const;
  bool IsBestFitTypeCubicSpline() const;
  void SetLineType(int lineType);

  // The axis-title and legend texts of the chosen columns.
  QString GetXAxisTitleCandidate() const;
  QString GetYAxisTitleCandidate() const;

  void AutomaticallySetTextInLegendFromDataCurveYAxis();
  void AutomaticallySetMarkerDueToBestFitChoice();

 private:
  QString GetXOrYColumnUnits(const QxChoice* choice) const;

  QxDirFileName myDirFileName;
  QxDataFileLayout myDataFileLayout;
  QPointer<QxTextField> myFileNameTextField;
  QPointer<QxChoice> myCurveXColumnNumberChoice;
  QPointer<QxChoice> myCurveYColumnNumberChoice;
  std::optional<QStringList> myColumnUnitStrings;
  QString myPreviousAutomaticLegendDescription;
};
