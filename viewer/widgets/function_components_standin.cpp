/*
 * Builds one function curve's row in the plot window's curve panel and offers a plain input dialog
 * that appends such a row. The constructor creates the number button, the expression field and the
 * style controls in that order, then may move the window's function range to the given bounds.
 * RunFunctionDialog passes the window's current bounds, so a row from the dialog leaves the range
 * as it is.
 */
#include "viewer/widgets/function_components_standin.h"

#include <QInputDialog>

#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/plot_frame.h"

QxPlotFunctionComponents::QxPlotFunctionComponents(QxPlotFrame* frame, const QString& expression,
                                                   const QString& minimum, const QString& maximum)
    : myPlotFrame(frame) {
  QxContainer& panel = *frame->GetCurvePanelContainer();
  CreateCurveNumberButton(frame, panel);
  myFunctionQxTextField = new QxTextFieldWithListenersIntDoubleString(
      expression, 20, panel, 4, 1, QxTextFieldWithListenersIntDoubleString::Requirement::FunctionOfVariable);
  // The name is asked for at each check, so the field follows a switch between x and theta after
  // the row exists.
  myFunctionQxTextField->SetVariableNameProvider(
      [frame] { return frame->GetFunctionIndependentVarNameXOrTheta(); });
  // Listed so that the row's destructor deletes the field along with the row.
  myOwnControls << myFunctionQxTextField.data();
  // Colours the given expression right at creation.
  VerifyTextFieldIsFunctionOfIndependentVariable();
  // false marks a function curve, so no best-fit choice is connected.
  CreateStyleControls(frame, panel, false);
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

void QxPlotFunctionComponents::AddAllFunctionComponents(QxContainer& panel) {
  panel.AddComponentAsCreated(myCurveNumberButton.data());
  panel.AddComponentAsCreated(myFunctionQxTextField.data());
  myLegendLineMarkerScalingBestFitComponents->AddAllLegendEtcComponents(panel);
}

void QxPlotFunctionComponents::SetLineType(int lineType) {
  myLegendLineMarkerScalingBestFitComponents->SetLineType(lineType);
}

void QxPlotFunctionComponents::VerifyTextFieldIsFunctionOfIndependentVariable() {
  myFunctionQxTextField->CheckTextAndSetColor();
}

void RunFunctionDialog(QxPlotFrame* frame) {
  const QString variable = frame->GetFunctionIndependentVarNameXOrTheta();
  bool ok = false;
  const QString expression = QInputDialog::getText(
      frame, QStringLiteral("Function"), QStringLiteral("f(") + variable + QStringLiteral(") = "),
      QLineEdit::Normal, QStringLiteral("sin(") + variable + u')', &ok);
  // Cancel adds nothing and shows no message.
  if (!ok) return;
  if (expression.isEmpty()) {
    IssueUserMessage({QStringLiteral("No function was entered for graphing."),
                      QStringLiteral("Enter a function or press Cancel.")});
    return;
  }
  frame->AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(
      frame, expression, frame->GetXThetaMinStringForFunctions(), frame->GetXThetaMaxStringForFunctions()));
}
