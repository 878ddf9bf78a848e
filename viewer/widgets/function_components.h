// Function curves: the row of the curve panel (number button, expression field judged
// against the independent variable, style controls without scaling, fit or skip) and the
// "Function" dialog that adds one.
#pragma once

#include <QPointer>

#include "viewer/widgets/message_dialog.h"
#include "viewer/widgets/plot_curve_row.h"
#include "viewer/widgets/validating_fields.h"

class QxPlotFunctionComponents : public QxPlotCurveComponents {
 public:
  QxPlotFunctionComponents(QxPlotFrame* frame, const QString& expression, const QString& minimum,
                           const QString& maximum);

  Kind GetCurveKind() const override { return Kind::Function; }
  void AddAllComponents(QxContainer& panel) override { AddAllFunctionComponents(panel); }
  void AddAllFunctionComponents(QxContainer& panel);
  QString GetPlotFunctionString() const { return myFunctionQxTextField->text(); }
  QxTextFieldWithListenersIntDoubleString* GetPlotFunctionTextField() const { return myFunctionQxTextField; }
  void SetLineType(int lineType);
  // Colours the expression by whether it is a plausible function of the current variable.
  void VerifyTextFieldIsFunctionOfIndependentVariable();

 private:
  QxPlotFrame* myPlotFrame;
  QPointer<QxTextFieldWithListenersIntDoubleString> myFunctionQxTextField;
};

class QxPlotFunctionDialog : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  // Builds the dialog for the window's current variable and range, not yet shown.
  explicit QxPlotFunctionDialog(QxPlotFrame* frame);
  ~QxPlotFunctionDialog() override;
  // Shows the dialog and waits until it is closed.
  static void Run(QxPlotFrame* frame);
  // The example expression for a variable in the window's polar state.
  static QString GetExampleFunction(const QString& variable, bool polarDegrees, bool polarRadians);

  QxTextField* GetVariableNameField() const { return myVariableNameField; }
  QxTextFieldWithListenersIntDoubleString* GetExpressionField() const { return myExpressionField; }
  QxTextField* GetRangeMinField() const { return myRangeFields[0]; }
  QxTextField* GetRangeMaxField() const { return myRangeFields[1]; }
  QxCheckbox* GetPolarDegreesCheckbox() const { return myPolarBoxes[0]; }
  QxCheckbox* GetPolarRadiansCheckbox() const { return myPolarBoxes[1]; }
  QPushButton* GetViewButton() const { return myViewButton; }
  QPushButton* GetOkButton() const { return myOkButton; }
  QPushButton* GetCancelButton() const { return myCancelButton; }
  // Takes the variable-name field (Enter or leaving it).
  void ApplyVariableNameField();

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Variable() const;
  void RewriteLabels();
  void FollowWindowPolarState();
  void AddFunctionAndClose(bool view);

  QxPlotFrame* myPlotFrame;
  QxLabel* myInstructionTailLabel = nullptr;
  QxLabel* myExpressionLabel = nullptr;
  QxTextField* myVariableNameField = nullptr;
  QxTextFieldWithListenersIntDoubleString* myExpressionField = nullptr;
  QxLabel* myRangeLabels[2] = {nullptr, nullptr};
  QxTextField* myRangeFields[2] = {nullptr, nullptr};
  QxCheckbox* myPolarBoxes[2] = {nullptr, nullptr};
  QPushButton* myViewButton = nullptr;
  QPushButton* myOkButton = nullptr;
  QPushButton* myCancelButton = nullptr;
  QPushButton* myMoreHelpButton = nullptr;
  bool myApplyingVariableName = false;
};
