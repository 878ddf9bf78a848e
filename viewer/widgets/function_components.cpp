/*
 * Holds the function-curve row and the "Function" dialog that creates it. The row shows a number
 * button, an expression field judged against the frame's independent-variable name, and style
 * controls for a non-data curve; it also moves a differing range into the frame. The dialog
 * gathers a variable name and an expression, plus the range and polar options while no data curve
 * exists. The variable name is taken on Enter or on focus loss through the event filter, and the
 * labels are rewritten from it after every change. OK and View build a QxPlotFunctionComponents
 * and give it to the frame; View then also makes the plot.
 */
#include "viewer/widgets/function_components.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "viewer/core/help_texts.h"
#include "viewer/core/numbers.h"
#include "viewer/core/texts.h"
#include "viewer/widgets/help_dialogs.h"
#include "viewer/widgets/look.h"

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
  // The provider asks the frame at each check, so a later change of the frame's variable changes
  // the verdict without rebuilding the field.
  myFunctionQxTextField->SetVariableNameProvider(
      [frame] { return frame->GetFunctionIndependentVarNameXOrTheta(); });
  myOwnControls << myFunctionQxTextField.data();
  // Colours the initial expression straight away.
  VerifyTextFieldIsFunctionOfIndependentVariable();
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

// ---------------------------------------------------------------------------------------------
// The "Function" dialog.

QString QxPlotFunctionDialog::GetExampleFunction(const QString& variable, bool polarDegrees, bool polarRadians) {
  // With no variable name, the example is a plain constant. Otherwise, for variable "t": degrees
  // gives "30 + t", radians gives "0.5 + t", and neither gives "sin(t)". Degrees is tested first,
  // so with both set the degrees form is used.
  if (variable.isEmpty()) return QStringLiteral("1234567");
  if (polarDegrees) return QStringLiteral("30 + ") + variable;
  if (polarRadians) return QStringLiteral("0.5 + ") + variable;
  return QStringLiteral("sin(") + variable + u')';
}

QxPlotFunctionDialog::QxPlotFunctionDialog(QxPlotFrame* frame)
    : QxDialogWithListenersAbstract(frame, QStringLiteral("Function"), true, false), myPlotFrame(frame) {
  const QString variable = frame->GetFunctionIndependentVarNameXOrTheta();
  QxPanel* help = AddStringToContainerReturnNewPanel(QStringLiteral(
      "Use  ^, *, /, +, -,  for exponents, multiplication, division, ...\n"
      "Use 2.0/3.0 to divide floating point numbers (not 2/3).\n"
      "The symbol  pi  is built-in with  pi = 3.14159265358979 ... \n"
      "?  is the C ternary operator, e.g.,  x < 5*pi/4 ? sin(x) : cos(x)\n"
      " \n"
      "Available functions:\n"
      "abs     acos     acosh    asin    asinh    atan   atan2   atanh\n"
      "ceil    cos      cosh     exp     floor    int    log     log10\n"
      "sgn     sin      sinh     sqrt    tan      tanh   real    imag ..."));
  // The help text is shown in a monospaced font, so the columns of function names line up.
  for (QLabel* line : help->findChildren<QLabel*>()) line->setFont(QxFont::GetMonospacedUserFont(false));

  // The variable: its field and the labels that name it.
  auto* instruction = new QxPanel(*this, 0, 1);
  new QxLabel(QStringLiteral("Enter a function of  "), *instruction, 1, 1);
  myVariableNameField = new QxTextField(variable, 5, true, *instruction, 1, 1);
  // As wide as a name, not as the row: the hint after it stays beside it.
  myVariableNameField->setSizePolicy(QSizePolicy::Fixed, myVariableNameField->sizePolicy().verticalPolicy());
  // The event filter catches focus loss and Enter in this field, and both apply the name.
  myVariableNameField->installEventFilter(this);
  myInstructionTailLabel = new QxLabel(QString(), *instruction, 0, 1);
  // The room the row has beyond its texts goes after the hint, which stays beside the field.
  if (auto* grid = qobject_cast<QGridLayout*>(instruction->layout())) grid->setColumnStretch(2, 1);

  auto* expression = new QxPanel(*this, 0, 1);
  myExpressionLabel = new QxLabel(QString(), *expression, 1, 1);
  myExpressionField = new QxTextFieldWithListenersIntDoubleString(
      GetExampleFunction(variable, frame->IsPolarPlotDegrees(), frame->IsPolarPlotRadians()), 64, *expression, 2, 1,
      QxTextFieldWithListenersIntDoubleString::Requirement::FunctionOfVariable);
  // The expression is judged against the name typed in this dialog, not the frame's, so its colour
  // follows the name field as it is applied.
  myExpressionField->SetVariableNameProvider([this] { return Variable(); });

  // The range, only while no data curve decides it.
  if (frame->GetNumberOfDataCurves() == 0) {
    auto* range = new QxPanel(*this, 0, 1);
    QFont bold = QxFont::GetUserFont();
    // The range row uses the user font two points smaller.
    bold.setPointSize(QxFont::kUserFontSize - 2);
    const QString texts[2] = {frame->GetXThetaMinStringForFunctions(), frame->GetXThetaMaxStringForFunctions()};
    for (int i = 0; i < 2; ++i) {
      myRangeLabels[i] = new QxLabel(QString(), *range, 1, 1);
      myRangeLabels[i]->setFont(bold);
      myRangeFields[i] = new QxTextField(texts[i], 8, true, *range, 1, 1);
    }
    auto* polar = new QxLabel(QStringLiteral("Polar plot: "), *range, 1, 1);
    polar->setFont(bold);
    myPolarBoxes[0] = new QxCheckbox(QStringLiteral("Degrees "), frame->IsPolarPlotDegrees(), *range, 1, 1);
    myPolarBoxes[1] = new QxCheckbox(QStringLiteral("Radians"), frame->IsPolarPlotRadians(), *range, 1, 1);
    for (int i = 0; i < 2; ++i) {
      myPolarBoxes[i]->setFont(bold);
      // Box 0 is degrees and box 1 is radians. After the frame switches, the dialog reloads the
      // variable, both boxes and the range from the frame, since the switch can change all of
      // them.
      connect(myPolarBoxes[i], &QCheckBox::clicked, this, [this, i](bool checked) {
        myPlotFrame->SetPolarPlotCheckboxAndSwitch(i == 0, checked);
        FollowWindowPolarState();
      });
    }
  }

  auto* buttons = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  myViewButton = new QPushButton(QStringLiteral(" View "), buttons);
  myOkButton = new QPushButton(QStringLiteral("OK"), buttons);
  myCancelButton = new QPushButton(QStringLiteral("Cancel"), buttons);
  myMoreHelpButton = new QPushButton(QStringLiteral(" More Help "), buttons);
  for (QPushButton* b : {myViewButton, myOkButton, myCancelButton, myMoreHelpButton}) {
    buttons->AddToFlow(b);
    ListenToButton(b);
  }
  // Writes the labels once for the initial variable; the name and polar handlers rewrite them from
  // then on.
  RewriteLabels();
  myExpressionField->CheckTextAndSetColor();
  myExpressionField->setFocus();
}

QxPlotFunctionDialog::~QxPlotFunctionDialog() {
  // A dialog destroyed while it shows loses the focus on the way, when it is no longer this
  // dialog: its fields must not then ask it for the variable or take the name.
  myVariableNameField->removeEventFilter(this);
  myExpressionField->SetVariableNameProvider({});
}

void QxPlotFunctionDialog::Run(QxPlotFrame* frame) {
  // The dialog lives on the stack, so it is destroyed when exec() returns.
  QxPlotFunctionDialog dialog(frame);
  PackLocateShowContainerWithAlignment(&dialog);
  // Focus is set again after the dialog is packed and shown.
  dialog.myExpressionField->setFocus();
  dialog.exec();
}

// Trimmed, so spaces around the typed name are not part of it.
QString QxPlotFunctionDialog::Variable() const { return myVariableNameField->text().trimmed(); }

void QxPlotFunctionDialog::RewriteLabels() {
  const QString name = Variable();
  // rightJustified pads on the left: "f(x) = " is 7 characters, padded to 11, and the range labels
  // pad the name to 5, so "x" becomes four spaces then "x".
  myInstructionTailLabel->setText(QStringLiteral("  (use ") + name + QStringLiteral(" for the independent variable)."));
  myExpressionLabel->setText((QStringLiteral("f(") + name + QStringLiteral(") = ")).rightJustified(11));
  if (myRangeLabels[0]) {
    myRangeLabels[0]->setText(name.rightJustified(5) + QStringLiteral("Min = "));
    myRangeLabels[1]->setText(name.rightJustified(5) + QStringLiteral("Max = "));
  }
}

void QxPlotFunctionDialog::ApplyVariableNameField() {
  // The warning of the name check opens a dialog, which takes the focus from the name field:
  // that focus loss must not take the name a second time, with a second warning.
  if (myApplyingVariableName) return;
  // The rollback clears the flag again on every way out of this method.
  const QScopedValueRollback<bool> applying(myApplyingVariableName, true);
  const QString oldName = myPlotFrame->GetFunctionIndependentVarNameXOrTheta();
  const QString name = Variable();
  // An invalid name only turns the field to the warning colour; the frame keeps its old name,
  // while the labels still show the typed text.
  const bool valid = QxString::IsValidIndependentVariableName(name);
  myVariableNameField->SetBackgroundColor(valid ? QxColor::kOkBackground : QxColor::kWarningBackground);
  // An unchanged name is not passed to the frame again.
  if (valid && name != oldName) {
    // The warning tells of the earlier functions; the name is taken all the same.
    myPlotFrame->CheckFunctionIndependentVarNameXOrTheta(name);
    myPlotFrame->SetFunctionIndependentVarNameXOrThetaNoCheck(name);
    const bool degrees = myPlotFrame->IsPolarPlotDegrees(), radians = myPlotFrame->IsPolarPlotRadians();
    const QString typed = myExpressionField->text();
    // Replaces the expression only when it is empty or still an example for the old name, either
    // in the current polar state or in the non-polar one. For example, renaming "x" to "t" turns
    // "sin(x)" into "sin(t)", but "sin(x)+1" is kept.
    if (typed.trimmed().isEmpty() || typed == GetExampleFunction(oldName, degrees, radians) ||
        typed == GetExampleFunction(oldName, false, false))
      myExpressionField->setText(GetExampleFunction(name, degrees, radians));
  }
  myExpressionField->CheckTextAndSetColor();
  RewriteLabels();
}

void QxPlotFunctionDialog::FollowWindowPolarState() {
  // Read before the field is overwritten, so the examples are compared against the name the user
  // had.
  const QString oldVariable = Variable();
  myVariableNameField->setText(myPlotFrame->GetFunctionIndependentVarNameXOrTheta());
  if (myPolarBoxes[0]) {
    myPolarBoxes[0]->setChecked(myPlotFrame->IsPolarPlotDegrees());
    myPolarBoxes[1]->setChecked(myPlotFrame->IsPolarPlotRadians());
    myRangeFields[0]->setText(myPlotFrame->GetXThetaMinStringForFunctions());
    myRangeFields[1]->setText(myPlotFrame->GetXThetaMaxStringForFunctions());
  }
  const QString typed = myExpressionField->text().trimmed();
  bool isExample = typed.isEmpty();
  // All four combinations of the flags are tried, so an example from any earlier polar state is
  // recognised.
  for (bool degrees : {false, true})
    for (bool radians : {false, true})
      isExample = isExample || typed == GetExampleFunction(oldVariable, degrees, radians);
  if (isExample)
    myExpressionField->setText(GetExampleFunction(Variable(), myPlotFrame->IsPolarPlotDegrees(),
                                                  myPlotFrame->IsPolarPlotRadians()));
  myExpressionField->CheckTextAndSetColor();
  RewriteLabels();
}

void QxPlotFunctionDialog::AddFunctionAndClose(bool view) {
  const QString expression = myExpressionField->text();
  // With an empty expression, a message is shown and the dialog stays open.
  if (expression.trimmed().isEmpty()) {
    IssueUserMessage({QStringLiteral("No function was entered for graphing."),
                      QStringLiteral("Enter a function or press Cancel.")});
    return;
  }
  // A name typed but not yet taken is applied first, so the new curve uses it.
  ApplyVariableNameField();
  QString minimum = myPlotFrame->GetXThetaMinStringForFunctions();
  QString maximum = myPlotFrame->GetXThetaMaxStringForFunctions();
  // A range text that is not a valid number falls back to the frame's current string. An unchanged
  // range therefore matches in the row's constructor and leaves the frame alone.
  if (myRangeFields[0]) {
    if (QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(myRangeFields[0]->text())))
      minimum = myRangeFields[0]->text().trimmed();
    if (QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(myRangeFields[1]->text())))
      maximum = myRangeFields[1]->text().trimmed();
  }
  QxPlotFrame* frame = myPlotFrame;
  frame->AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(frame, expression, minimum, maximum));
  accept();
  // The plot is made only after the dialog has been accepted and the curve added.
  if (view) frame->EventViewPlotOrSaveGraphicsFileButton(true);
}

void QxPlotFunctionDialog::CheckButtonActionOrKey(QPushButton* source, int key) {
  // Enter adds the function only when there is no range row; with range fields shown, Enter does
  // nothing here. Escape always cancels.
  if (source == myViewButton) AddFunctionAndClose(true);
  else if (source == myOkButton || (!source && key == kEnterKey && !myRangeFields[0])) AddFunctionAndClose(false);
  else if (source == myCancelButton || (!source && key == kEscapeKey)) reject();
  else if (source == myMoreHelpButton)
    QxPlotHelpDialog::Open(myPlotFrame, QxPlotHelpTexts::GetHelpFunctionMuchInfo(Variable()));
}

bool QxPlotFunctionDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == myVariableNameField) {
    // On focus loss the event still goes on to the base filter; only Enter and Return are
    // consumed, so they do not also reach the dialog's own key handling.
    if (event->type() == QEvent::FocusOut) {
      ApplyVariableNameField();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ApplyVariableNameField();
        return true;
      }
    }
  }
  return QxDialogWithListenersAbstract::eventFilter(watched, event);
}
