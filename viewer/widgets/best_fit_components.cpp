/*
 * Builds and runs the modal dialog that collects starting guesses for a nonlinear fit's
 * parameters, and installs it and the gnuplot command dialog into hooks. The constructor pads the
 * guesses to the fit's parameter count and lays out one labelled field per parameter.
 * AskForGuesses shows the dialog and blocks in exec. CheckButtonActionOrKey copies the fields into
 * myGuesses before accepting, so GetGuesses holds the typed values only after OK or Enter.
 */
#include "viewer/widgets/best_fit_components.h"

#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/help_dialogs.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"
#include "viewer/widgets/plot_with_gnuplot.h"

QxPlotBestFitComponents::QxPlotBestFitComponents(QWidget* owner, int fitNumber, const QList<double>& guesses,
                                                 const QString& variable)
    : QxDialogWithListenersAbstract(owner, QStringLiteral("Guesses for parameter values"), true, false),
      myGuesses(guesses) {
  const QxPlotBestFitType fit(fitNumber);
  const int n = fit.GetBestFitNumberOfParameters();
  while (myGuesses.size() < n) myGuesses << 1.0;
  AddLabelToLayoutRowRemainder1High(QxPlotBestFitType::GetBestFitFunction(fitNumber, -1, variable));
  for (int i = 0; i < n; ++i) {
    // A one-cell label aligned right (alignment 2), so the " = " sits against the field that
    // follows it and closes the row.
    new QxLabel(fit.GetBestFitParameterNameAndInteger(i, -1) + QStringLiteral(" = "), *this, 1, 1, 2);
    // Shows the guess with up to 15 significant digits, so a value passed in comes back unchanged
    // unless the user edits it.
    auto* field = new QxTextField(QString::number(myGuesses[i], 'g', 15), 20, true, *this, 0, 1);
    myGuessFields << field;
  }
  auto* advice = new QxTextArea(GetAdviceText(), 12, 70, *this, 0, 1);
  advice->setFont(QxFont::MakeFont(QStringLiteral("Serif"), QxFont::Style::Bold, QxFont::kUserFontSize));
  auto* row = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  myOkButton = new QPushButton(QStringLiteral("OK"), row);
  row->AddToFlow(myOkButton);
  ListenToButton(myOkButton);
  if (!myGuessFields.isEmpty()) myGuessFields.front()->setFocus();
}

bool QxPlotBestFitComponents::AskForGuesses(QWidget* owner, int fitNumber, QList<double>& guesses,
                                            const QString& variable) {
  QxPlotBestFitComponents dialog(owner, fitNumber, guesses, variable);
  PackLocateShowContainerWithAlignment(&dialog);
  // Hidden after packing and placing so that exec shows it again as a modal dialog at the size and
  // place just computed.
  dialog.hide();
  if (dialog.exec() != QDialog::Accepted) return false;
  guesses = dialog.GetGuesses();
  return true;
}

void QxPlotBestFitComponents::CheckButtonActionOrKey(QPushButton* source, int key) {
  if (source == myOkButton || key == kEnterKey) {
    // The index is always valid because myGuesses has at least as many entries as there are
    // fields; a field that is not a real number yields 1.0.
    for (int i = 0; i < myGuessFields.size(); ++i) myGuesses[i] = myGuessFields[i]->GetDoubleOrAlternate(1.0);
    accept();
  } else if (key == kEscapeKey) {
    reject();
  }
}

QString QxPlotBestFitComponents::GetAdviceText() {
  return QStringLiteral(
      "Fitting the selected function requires nonlinear optimization.\n\n"
      "Best results are obtained by providing good guesses for the\n"
      "values of parameters in the function.\n"
      "Otherwise, use the default values (which frequently work).\n\n"
      "Or, try an average, linear, quadratic, cubic, quartic, or\n"
      "quintic function all of which use linear optimization.\n\n"
      "If neither a plot or error message appears, the nonlinear optimization\n"
      "may have failed so try a different guess for the parameter values.\n\n"
      "Note: Nonlinear optimization is as much art as science.\n");
}

void InstallChartixDialogHooks() {
  QxPlotLegendLineMarkerScalingBestFitComponents::SetGuessDialog(
      [](QWidget* owner, const QxPlotBestFitType& fit, QList<double>& guesses) {
        const auto* frame = qobject_cast<const QxPlotFrame*>(owner);
        // An owner that is not a plot frame gives an empty variable name.
        const QString variable = frame ? frame->GetFunctionIndependentVarNameXOrTheta() : QString();
        return QxPlotBestFitComponents::AskForGuesses(owner, fit.GetBestFitNameNumber(), guesses, variable);
      });
  QxPlotWithGnuplot::SetCommandDialogOpener([](QWidget* owner, const QStringList& command) {
    QxPlotHelpWithOSCommandDialog::Open(owner, command);
  });
}
