#include "viewer/widgets/function_components_standin.h"

#include <QInputDialog>

#include "viewer/core/texts.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls_standin.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"

QxPlotFunctionComponents::QxPlotFunctionComponents(QxPlotFrame* frame, const QString& expression,
                                                   const QString& minimum, const QString& maximum)
    : myPlotFrame(frame) {
  QWidget* panel = frame->GetCurvePanelContainer();
  myCurveNumberButton = new QPushButton(QString::number(frame->GetNumberOfCurves() + 1), panel);
  QObject::connect(myCurveNumberButton, &QPushButton::clicked, frame,
                   [frame, this] { frame->RemoveCurveLater(this); });
  myFunctionQxTextField = new QLineEdit(expression, panel);
  myFunctionQxTextField->setMinimumWidth(
      myFunctionQxTextField->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20 / 2);
  QObject::connect(myFunctionQxTextField, &QLineEdit::editingFinished, frame,
                   [this] { VerifyTextFieldIsFunctionOfIndependentVariable(); });
  VerifyTextFieldIsFunctionOfIndependentVariable();
  myLegendLineMarkerScalingBestFitComponents =
      std::make_unique<QxPlotLegendLineMarkerScalingBestFitComponents>(
          panel,
          QxPlotLegendLineMarkerScalingBestFitComponents::Listener{
              [frame] { frame->UserChangedLineOrMarkerType(); }, {}},
          false);
  // A range other than the window's current one becomes the range of function curves.
  if (minimum != frame->GetXThetaMinStringForFunctions()) {
    if (frame->IsPolarPlot()) frame->SetThetaMinStringForFunctions(minimum);
    else frame->SetXAxisMinForFunctions(minimum, true);
  }
  if (maximum != frame->GetXThetaMaxStringForFunctions()) {
    if (frame->IsPolarPlot()) frame->SetThetaMaxStringForFunctions(maximum);
    else frame->SetXAxisMaxForFunctions(maximum, true);
  }
}

QxPlotFunctionComponents::~QxPlotFunctionComponents() {
  myLegendLineMarkerScalingBestFitComponents.reset();
  delete myCurveNumberButton;
  delete myFunctionQxTextField;
}

QList<QWidget*> QxPlotFunctionComponents::GetAllComponents() const {
  QList<QWidget*> all{myCurveNumberButton, myFunctionQxTextField};
  all << myLegendLineMarkerScalingBestFitComponents->GetAllComponents();
  return all;
}

void QxPlotFunctionComponents::AddAllFunctionComponents(QGridLayout* grid, int row) {
  grid->addWidget(myCurveNumberButton, row, 0);
  grid->addWidget(myFunctionQxTextField, row, 1, 1, 4);
  myLegendLineMarkerScalingBestFitComponents->AddAllLegendEtcComponents(grid, row, 5);
}

void QxPlotFunctionComponents::SetLineType(int lineType) {
  myLegendLineMarkerScalingBestFitComponents->SetLineType(lineType);
}

void QxPlotFunctionComponents::VerifyTextFieldIsFunctionOfIndependentVariable() {
  const bool plausible = QxString::IsValidMathFunctionOfIndependentVariable(
      myFunctionQxTextField->text(), myPlotFrame->GetFunctionIndependentVarNameXOrTheta());
  QPalette p = myFunctionQxTextField->palette();
  p.setColor(QPalette::Base, plausible ? QxColor::kOkBackground : QxColor::kErrorBackground);
  myFunctionQxTextField->setPalette(p);
}

void RunFunctionDialog(QxPlotFrame* frame) {
  const QString variable = frame->GetFunctionIndependentVarNameXOrTheta();
  bool ok = false;
  const QString expression = QInputDialog::getText(
      frame, QStringLiteral("Function"), QStringLiteral("f(") + variable + QStringLiteral(") = "),
      QLineEdit::Normal, QStringLiteral("sin(") + variable + u')', &ok);
  if (!ok) return;
  if (expression.isEmpty()) {
    IssueUserMessage({QStringLiteral("No function was entered for graphing."),
                      QStringLiteral("Enter a function or press Cancel.")});
    return;
  }
  frame->AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(
      frame, expression, frame->GetXThetaMinStringForFunctions(), frame->GetXThetaMaxStringForFunctions()));
}
