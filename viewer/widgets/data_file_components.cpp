/*
 * Builds one data-curve row on the frame's curve panel: the number button, the file name, x and y
 * column choices, and the curve's style controls. Both choices list "Row number" first and then
 * the file's headings, so choice index k stands for heading k-1 and index 0 for the row number.
 * GetXOrYColumnUnits relies on that offset to pick a column's units. A user pick in either choice
 * is reported to the frame with a flag for x or y. The legend is filled from the y column's title
 * through QxAutomaticTitles.
 */
#include "viewer/widgets/data_file_components.h"

#include <algorithm>

#include "viewer/core/automatic_titles.h"
#include "viewer/core/data_file_headings.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/plot_frame.h"

QxPlotDataFileComponents::QxPlotDataFileComponents(QxPlotFrame* frame, const QxDirFileName& file,
                                                   const QStringList& headings,
                                                   const std::optional<QStringList>& units,
                                                   int xColumn, int yColumn, const QxDataFileLayout& layout)
    : myDirFileName(file), myDataFileLayout(layout), myColumnUnitStrings(units) {
  QxContainer& panel = *frame->GetCurvePanelContainer();
  CreateCurveNumberButton(frame, panel);
  myFileNameTextField = new QxTextField(file.GetShortName(), 18, false, panel, 2, 1);
  // Index 0 is the row number, so heading i of the file sits at index i+1.
  QStringList items{myRowNumberHeadingName};
  items << headings;
  myCurveXColumnNumberChoice = new QxChoice(items, 10, panel, 1, 1);
  myCurveYColumnNumberChoice = new QxChoice(items, 10, panel, 1, 1);
  // A long heading would widen every row, and the window with them, beyond the screen: the
  // choices are no wider than "Row number" needs (their lists show a heading whole).
  for (QxChoice* choice : {myCurveXColumnNumberChoice.data(), myCurveYColumnNumberChoice.data()}) {
    const QFontMetrics metrics(choice->font());
    int widest = 0;
    for (const QString& item : items) widest = std::max(widest, metrics.horizontalAdvance(item));
    // The width hint minus the widest item plus the "Row number" width. For example, a hint of 300
    // with a widest item of 220 and "Row number" at 80 gives room 160, so the choice is capped at
    // 160. When "Row number" is itself the widest item, room equals the hint and no cap is set.
    const int room = choice->sizeHint().width() - widest + metrics.horizontalAdvance(myRowNumberHeadingName);
    if (choice->sizeHint().width() > room) choice->setMaximumWidth(room);
  }
  myOwnControls << myFileNameTextField.data() << myCurveXColumnNumberChoice.data()
                << myCurveYColumnNumberChoice.data();
  // Both selections are made without the user, so the activated handlers below never run for them.
  myCurveXColumnNumberChoice->SetSelectedIndex(xColumn);
  myCurveYColumnNumberChoice->SetSelectedIndex(yColumn);
  // activated fires only for the user's own choice, never for the selections made here.
  QObject::connect(myCurveXColumnNumberChoice, &QComboBox::activated, frame,
                   [frame, this](int) { frame->DataColumnChoiceChangedByUser(this, false); });
  QObject::connect(myCurveYColumnNumberChoice, &QComboBox::activated, frame,
                   [frame, this](int) { frame->DataColumnChoiceChangedByUser(this, true); });
  // Built last, after the column choices, with true marking the controls as those of a data curve.
  CreateStyleControls(frame, panel, true);
  // Runs after the initial y selection, so the first legend matches the chosen y column.
  AutomaticallySetTextInLegendFromDataCurveYAxis();
}

void QxPlotDataFileComponents::AddAllDataFileComponents(QxContainer& panel) {
  panel.AddComponentAsCreated(myCurveNumberButton.data());
  panel.AddComponentAsCreated(myFileNameTextField.data());
  panel.AddComponentAsCreated(myCurveXColumnNumberChoice.data());
  panel.AddComponentAsCreated(myCurveYColumnNumberChoice.data());
  // Same order as the constructor builds them: number button, file name, x, y, then the style row.
  myLegendLineMarkerScalingBestFitComponents->AddAllLegendEtcComponents(panel);
}

QxChoice* QxPlotDataFileComponents::GetBestFitTypeChoice() const {
  return myLegendLineMarkerScalingBestFitComponents->GetBestFitTypeChoice();
}

bool QxPlotDataFileComponents::IsBestFitTypeNone() const {
  return myLegendLineMarkerScalingBestFitComponents->IsBestFitTypeNone();
}

bool QxPlotDataFileComponents::IsBestFitTypeCubicSpline() const {
  return myLegendLineMarkerScalingBestFitComponents->IsBestFitTypeCubicSpline();
}

void QxPlotDataFileComponents::SetLineType(int lineType) {
  myLegendLineMarkerScalingBestFitComponents->SetLineType(lineType);
}

QString QxPlotDataFileComponents::GetXOrYColumnUnits(const QxChoice* choice) const {
  const int count = choice->GetItemCount();
  // Returns no units when the choice is empty, when the file gave no units, or when there are
  // fewer units than headings. For example, 3 headings make 4 items: 3 units pass (3+1 is not
  // below 4), but 2 units fail.
  if (count == 0 || !myColumnUnitStrings || myColumnUnitStrings->size() + 1 < count) return {};
  const int selected = choice->GetSelectedIndex();
  // Index 0 is "Row number", which has no units, and a negative index means nothing is selected;
  // value() returns an empty string past the end.
  if (selected <= 0) return {};
  return myColumnUnitStrings->value(selected - 1);
}

QString QxPlotDataFileComponents::GetXAxisTitleCandidate() const {
  return QxDataFileHeadings::GetHeadingNameAndUnits(GetXColumnChoiceSelectedString(),
                                                    GetXColumnChoiceSelectedUnits());
}

QString QxPlotDataFileComponents::GetYAxisTitleCandidate() const {
  return QxDataFileHeadings::GetHeadingNameAndUnits(GetYColumnChoiceSelectedString(),
                                                    GetYColumnChoiceSelectedUnits());
}

void QxPlotDataFileComponents::AutomaticallySetTextInLegendFromDataCurveYAxis() {
  auto* style = myLegendLineMarkerScalingBestFitComponents.get();
  // Gets the current legend, the last automatic text and the new y-axis title; the legend is
  // replaced only when a text comes back.
  const auto text = QxAutomaticTitles::AdjustLegendWithAutomaticText(
      style->GetLegendDescription(), myPreviousAutomaticLegendDescription, GetYAxisTitleCandidate());
  if (text) style->SetLegendDescription(*text);
}

void QxPlotDataFileComponents::AutomaticallySetMarkerDueToBestFitChoice() {
  auto* style = myLegendLineMarkerScalingBestFitComponents.get();
  // A real fit, that is neither none nor cubic spline, with the first marker entry selected moves
  // the marker to the second entry. The marker is left alone in every other case.
  if (!style->IsBestFitTypeNone() && !style->IsBestFitTypeCubicSpline() &&
      style->GetMarkerTypeChoice()->GetSelectedIndex() == 0)
    style->GetMarkerTypeChoice()->SetSelectedIndex(1);
}
