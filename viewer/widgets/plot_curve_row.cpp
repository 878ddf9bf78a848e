#include "viewer/widgets/plot_curve_row.h"

#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/plot_frame.h"

QxPlotCurveComponents::~QxPlotCurveComponents() {
  // The controls live in the curve panel; a removed row takes its own controls with it.
  QList<QWidget*> all{myCurveNumberButton};
  for (const QPointer<QWidget>& w : myOwnControls) all << w;
  if (auto* s = myLegendLineMarkerScalingBestFitComponents.get())
    all << s->GetLineTypeChoice() << s->GetLineWidthTextField() << s->GetMarkerTypeChoice()
        << s->GetMarkerSizeTextField() << s->GetLegendDescriptionTextField()
        << s->GetScalingFunctionTextField() << s->GetBestFitTypeChoice() << s->GetSkipTextField();
  for (QWidget* w : all) delete w;
}

void QxPlotCurveComponents::CreateCurveNumberButton(QxPlotFrame* frame, QxContainer& panel) {
  myCurveNumberButton = new QxButton(QString::number(frame->GetNumberOfCurves() + 1), panel, 1, 1);
  // A row number needs no more room than its digits; a button's usual least width would widen
  // every row.
  myCurveNumberButton->setMinimumWidth(myCurveNumberButton->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
  myCurveNumberButton->setMaximumWidth(myCurveNumberButton->minimumWidth());
  QObject::connect(myCurveNumberButton, &QPushButton::clicked, frame,
                   [frame, this] { frame->RemoveCurveLater(this); });
}

void QxPlotCurveComponents::CreateStyleControls(QxPlotFrame* frame, QxContainer& panel, bool isDataCurve) {
  myLegendLineMarkerScalingBestFitComponents =
      std::make_unique<QxPlotLegendLineMarkerScalingBestFitComponents>(panel, isDataCurve);
  auto* style = myLegendLineMarkerScalingBestFitComponents.get();
  // activated fires only for the user's own choice, never for a selection the program makes.
  QObject::connect(style->GetLineTypeChoice(), &QComboBox::activated, frame,
                   [frame](int) { frame->UserChangedLineOrMarkerType(); });
  QObject::connect(style->GetMarkerTypeChoice(), &QComboBox::activated, frame,
                   [frame](int) { frame->UserChangedLineOrMarkerType(); });
  if (isDataCurve)
    QObject::connect(style->GetBestFitTypeChoice(), &QComboBox::activated, frame,
                     [frame, this](int) { frame->BestFitChoiceChangedByUser(this); });
}
