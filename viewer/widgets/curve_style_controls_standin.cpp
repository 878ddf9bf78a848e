/*
 * Builds the eight style controls of one curve as plain Qt widgets under a given parent, lays them
 * out across one grid row, and reads their texts and indices back into a
 * QxPlotLegendLineMarkerScalingBestFit. User picks in the three combo boxes are forwarded to the
 * listener's callbacks. Every control is held through a QPointer, so one already destroyed
 * elsewhere reads as null and is skipped when the row is listed, laid out or deleted.
 */
#include "viewer/widgets/curve_style_controls_standin.h"

#include <QSignalBlocker>

#include "viewer/widgets/look.h"

namespace {

// The minimum width is `columns` times the advance of 'M'; for example, 4 columns is four 'M'
// widths. A non-editable field is read-only and gets the non-editable background, an editable one
// the OK background.
QLineEdit* NewField(QWidget* parent, const QString& text, int columns, bool editable) {
  auto* field = new QLineEdit(text, parent);
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('M')) * columns);
  field->setReadOnly(!editable);
  QPalette p = field->palette();
  p.setColor(QPalette::Base, editable ? QxColor::kOkBackground : QxColor::kNonEditableBackground);
  field->setPalette(p);
  return field;
}

}  // namespace

QxPlotLegendLineMarkerScalingBestFitComponents::QxPlotLegendLineMarkerScalingBestFitComponents(
    QWidget* parent, Listener listener, bool isDataCurve) {
  myLineTypeChoice = new QComboBox(parent);
  myLineTypeChoice->addItems(QxPlotLineType::GetLineTypeNamesForGuiUserSelection());
  myLineTypeChoice->setMaxVisibleItems(QxPlotLineType::kNumberOfGuiLineTypes);
  // Starts on the second entry of the line-type list, not the first.
  myLineTypeChoice->setCurrentIndex(1);
  myLineWidthTextField = NewField(parent, QStringLiteral("5.0 "), 4, true);
  myMarkerTypeChoice = new QComboBox(parent);
  myMarkerTypeChoice->addItems(QxPlotMarkerType::GetMarkerTypeNamesForGuiUserSelection());
  myMarkerTypeChoice->setMaxVisibleItems(10);
  myMarkerSizeTextField = NewField(parent, QStringLiteral("1.0 "), 4, true);
  myLegendDescriptionTextField = NewField(parent, QString(), 8, true);
  // The scaling and skip fields can be edited only for data curves; otherwise they are read-only
  // and coloured as such.
  myScalingFunctionTextField = NewField(parent, QString(), 5, isDataCurve);
  myBestFitTypeChoice = new QComboBox(parent);
  // A function curve gets only the first best-fit entry, so its index stays 0 and
  // IsBestFitTypeNone is always true for it.
  if (isDataCurve) myBestFitTypeChoice->addItems(QxPlotBestFitType::GetBestFitNames());
  else myBestFitTypeChoice->addItem(QxPlotBestFitType::GetBestFitName(0));
  mySkipIntegerOfDataPointsOnCurveTextField = NewField(parent, QStringLiteral("0"), 1, isDataCurve);
  // Only the user's own choices count as his: activated never fires for programmatic changes.
  QObject::connect(myLineTypeChoice, &QComboBox::activated, myLineTypeChoice,
                   [f = listener.lineOrMarkerTypeChangedByUser](int) { if (f) f(); });
  QObject::connect(myMarkerTypeChoice, &QComboBox::activated, myMarkerTypeChoice,
                   [f = listener.lineOrMarkerTypeChangedByUser](int) { if (f) f(); });
  QObject::connect(myBestFitTypeChoice, &QComboBox::activated, myBestFitTypeChoice,
                   [f = listener.bestFitChangedByUser](int) { if (f) f(); });
}

// Deletes only the controls still alive, because GetAllComponents leaves out null QPointers, so
// none is deleted twice.
QxPlotLegendLineMarkerScalingBestFitComponents::~QxPlotLegendLineMarkerScalingBestFitComponents() {
  for (QWidget* w : GetAllComponents()) delete w;
}

QList<QWidget*> QxPlotLegendLineMarkerScalingBestFitComponents::GetAllComponents() const {
  QList<QWidget*> all;
  // This fixed order is the column order used by AddAllLegendEtcComponents.
  for (QWidget* w : std::initializer_list<QWidget*>{
           myLineTypeChoice, myLineWidthTextField, myMarkerTypeChoice, myMarkerSizeTextField,
           myLegendDescriptionTextField, myScalingFunctionTextField, myBestFitTypeChoice,
           mySkipIntegerOfDataPointsOnCurveTextField})
    if (w) all.append(w);
  return all;
}

void QxPlotLegendLineMarkerScalingBestFitComponents::AddAllLegendEtcComponents(QGridLayout* grid,
                                                                              int row, int column) {
  // Each control takes the next column. Starting at column 3, eight controls fill columns 3 to 10,
  // and a destroyed control shifts the later ones one column left.
  for (QWidget* w : GetAllComponents()) grid->addWidget(w, row, column++);
}

QxPlotLegendLineMarkerScalingBestFit
QxPlotLegendLineMarkerScalingBestFitComponents::CreatePlotInformationLegendLineMarkerScalingBestFit()
    const {
  // Hands over the raw texts and combo indices; turning them into numbers is left to
  // FromControlTexts.
  return QxPlotLegendLineMarkerScalingBestFit::FromControlTexts(
      myLegendDescriptionTextField->text(), myLineTypeChoice->currentIndex(),
      myLineWidthTextField->text(), myMarkerTypeChoice->currentIndex(),
      myMarkerSizeTextField->text(), myScalingFunctionTextField->text(),
      myBestFitTypeChoice->currentIndex(), myBestFitParameterGuesses,
      mySkipIntegerOfDataPointsOnCurveTextField->text());
}

void QxPlotLegendLineMarkerScalingBestFitComponents::SetLegendDescription(const QString& text) {
  myLegendDescriptionTextField->setText(text);
}

void QxPlotLegendLineMarkerScalingBestFitComponents::SetLegendEditableAndBackgroundColorOfTextField(
    bool editable) {
  // Uses the same read-only and background rule as NewField, so the legend field can be switched
  // after construction.
  myLegendDescriptionTextField->setReadOnly(!editable);
  QPalette p = myLegendDescriptionTextField->palette();
  p.setColor(QPalette::Base, editable ? QxColor::kOkBackground : QxColor::kNonEditableBackground);
  myLegendDescriptionTextField->setPalette(p);
}

void QxPlotLegendLineMarkerScalingBestFitComponents::SetLineType(int lineType) {
  // The combo box lists the GUI line types, so the line-type number is first converted to its GUI
  // position.
  myLineTypeChoice->setCurrentIndex(QxPlotLineType(lineType).GetGuiLineTypeNumber());
}
