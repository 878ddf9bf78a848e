// The "Guesses for parameter values" dialog of the nonlinear fits: one field per parameter of
// the fit, the fit function with plain parameter names, and advice on guessing.
#pragma once

#include <QList>

#include "viewer/core/best_fit_type.h"
#include "viewer/widgets/components.h"
#include "viewer/widgets/message_dialog.h"

class QxPlotBestFitComponents : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  // The dialog, not yet shown, for the fit number with the given guesses (one per parameter)
  // in the variable (x when empty).
  QxPlotBestFitComponents(QWidget* owner, int fitNumber, const QList<double>& guesses,
                          const QString& variable);
  // Shows the dialog and waits; on "OK" the guesses receive the fields (1.0 for a field that
  // is no real number) and the answer is true; otherwise they stay as they were.
  static bool AskForGuesses(QWidget* owner, int fitNumber, QList<double>& guesses, const QString& variable);
  static QString GetAdviceText();

  const QList<QxTextField*>& GetGuessFields() const { return myGuessFields; }
  QPushButton* GetOkButton() const { return myOkButton; }
  const QList<double>& GetGuesses() const { return myGuesses; }

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  QList<QxTextField*> myGuessFields;
  QPushButton* myOkButton = nullptr;
  QList<double> myGuesses;
};

// Installs the viewer's dialogs into the hooks of the libraries below them: the guesses
// dialog of the fit choice and the command dialog of the gnuplot runner.
void InstallChartixDialogHooks();
