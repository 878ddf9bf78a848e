// Stand-in for the function-curve row and the "Function" dialog until they are built: the
// number button, the expression field and the curve's style controls, enough for function
// curves given on the command line or typed into a plain input dialog.
#pragma once

#include <QPointer>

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

// Asks for one function of the current variable and appends its row.
void RunFunctionDialog(QxPlotFrame* frame);
