#include "viewer/widgets/data_file_components.h"

#include "viewer/core/automatic_titles.h"
#include "viewer/core/data_file_headings.h"
#include "viewer/widgets/curve_style_controls_standin.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"

QxPlotDataFileComponents::QxPlotDataFileComponents(QxPlotFrame* frame, const QxDirFileName& file,
                                                   const QStringList& headings,
                                                   const std::optional<QStringList>& units,
                                                   int xColumn, int yColumn)
    : myDirFileName(file), myColumnUnitStrings(units) {
  QWidget* panel = frame->GetCurvePanelContainer();
  myCurveNumberButton = new QPushButton(QString::number(frame->GetNumberOfCurves() + 1), panel);
  QObject::connect(myCurveNumberButton, &QPushButton::clicked, frame,
                   [frame, this] { frame->RemoveCurveLater(this); });

  myFileNameTextField = new QLineEdit(file.GetShortName(), panel);
  myFileNameTextField->setReadOnly(true);
  myFileNameTextField->setMinimumWidth(
      myFileNameTextField->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18 / 2);
  QPalette grey = myFileNameTextField->palette();
  grey.setColor(QPalette::Base, QxColor::kNonEditableBackground);
  myFileNameTextField->setPalette(grey);

  QStringList items{myRowNumberHeadingName};
  items << headings;
  for (QPointer<QComboBox>* choice : {&myCurveXColumnNumberChoice, &myCurveYColumnNumberChoice}) {
    *choice = new QComboBox(panel);
    (*choice)->addItems(items);
    (*choice)->setMaxVisibleItems(10);
  }
  myCurveXColumnNumberChoice->setCurrentIndex(xColumn);
  myCurveYColumnNumberChoice->setCurrentIndex(yColumn);
  // activated fires only for the user's own choice, never for the selections made here.
  QObject::connect(myCurveXColumnNumberChoice, &QComboBox::activated, frame,
                   [frame, this](int) { frame->DataColumnChoiceChangedByUser(this, false); });
  QObject::connect(myCurveYColumnNumberChoice, &QComboBox::activated, frame,
                   [frame, this](int) { frame->DataColumnChoiceChangedByUser(this, true); });

  myLegendLineMarkerScalingBestFitComponents =
      std::make_unique<QxPlotLegendLineMarkerScalingBestFitComponents>(
          panel,
          QxPlotLegendLineMarkerScalingBestFitComponents::Listener{
              [frame] { frame->UserChangedLineOrMarkerType(); },
              [frame, this] { frame->BestFitChoiceChangedByUser(this); }},
          true);
  AutomaticallySetTextInLegendFromDataCurveYAxis();
}

QxPlotDataFileComponents::~QxPlotDataFileComponents() {
  myLegendLineMarkerScalingBestFitComponents.reset();
  for (QWidget* w : {static_cast<QWidget*>(myCurveNumberButton), static_cast<QWidget*>(myFileNameTextField),
                     static_cast<QWidget*>(myCurveXColumnNumberChoice),
                     static_cast<QWidget*>(myCurveYColumnNumberChoice)})
    delete w;
}

QList<QWidget*> QxPlotDataFileComponents::GetAllComponents() const {
  QList<QWidget*> all{myCurveNumberButton, myFileNameTextField, myCurveXColumnNumberChoice,
                      myCurveYColumnNumberChoice};
  all << myLegendLineMarkerScalingBestFitComponents->GetAllComponents();
  return all;
}

void QxPlotDataFileComponents::AddAllDataFileComponents(QGridLayout* grid, int row) {
  grid->addWidget(myCurveNumberButton, row, 0);
  grid->addWidget(myFileNameTextField, row, 1, 1, 2);
  grid->addWidget(myCurveXColumnNumberChoice, row, 3);
  grid->addWidget(myCurveYColumnNumberChoice, row, 4);
  myLegendLineMarkerScalingBestFitComponents->AddAllLegendEtcComponents(grid, row, 5);
}

QComboBox* QxPlotDataFileComponents::GetBestFitTypeChoice() const {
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

QString QxPlotDataFileComponents::GetXOrYColumnUnits(const QComboBox* choice) const {
  const int count = choice->count();
  if (count == 0 || !myColumnUnitStrings || myColumnUnitStrings->size() + 1 < count) return {};
  const int selected = choice->currentIndex();
  if (selected <= 0) return {};
  return myColumnUnitStrings->value(selected - 1);
}

QString QxPlotDataFileComponents::GetXAxisTitleCandidate() const {
  return QxDataFileHeadings::GetHeadingNameAndUnits(
      GetXColumnChoiceSelectedString(),
      GetXColumnChoiceSelectedUnits());
}

QString QxPlotDataFileComponents::GetYAxisTitleCandidate() const {
  return QxDataFileHeadings::GetHeadingNameAndUnits(
      GetYColumnChoiceSelectedString(),
      GetYColumnChoiceSelectedUnits());
}

void QxPlotDataFileComponents::AutomaticallySetTextInLegendFromDataCurveYAxis() {
  auto* style = myLegendLineMarkerScalingBestFitComponents.get();
  const auto text = QxAutomaticTitles::AdjustLegendWithAutomaticText(
      style->GetLegendDescription(), myPreviousAutomaticLegendDescription,
      QxDataFileHeadings::GetHeadingNameAndUnits(GetYColumnChoiceSelectedString(),
                                                 GetYColumnChoiceSelectedUnits()));
  if (text) style->SetLegendDescription(*text);
}

void QxPlotDataFileComponents::AutomaticallySetMarkerDueToBestFitChoice() {
  auto* style = myLegendLineMarkerScalingBestFitComponents.get();
  if (!style->IsBestFitTypeNone() && !style->IsBestFitTypeCubicSpline() &&
      style->GetMarkerTypeChoice()->currentIndex() == 0)
    style->GetMarkerTypeChoice()->setCurrentIndex(1);
}
