// The help dialogs: the help text with its further buttons, and the operating-system report
// with fields in which the user types and starts a command (also the way back when gnuplot
// could not be started).
#pragma once

#include <QList>
#include <QStringList>

#include "viewer/widgets/message_dialog.h"

// "Chartix Help": the text, "OK" and the buttons to the other help texts. Not modal.
class QxPlotHelpDialog : public QxTextAreaDialog {
  Q_OBJECT
 public:
  QxPlotHelpDialog(QWidget* owner, const QString& text);
  // Creates, shows and forgets a help dialog (it deletes itself when closed).
  static QxPlotHelpDialog* Open(QWidget* owner, const QString& text);
  // The further buttons of this system, after "OK".
  static QStringList GetExtraButtonLabels();
  // Opens a text dialog that deletes itself when closed.
  static QxTextAreaDialog* OpenTextDialog(QWidget* owner, const QString& title, const QString& text, int rows,
                                          int columns, int fontSizeAboveUser = 0);

 protected:
  // "OK", "OS help" and "Set X11" close the help; the other buttons open their text beside it.
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  void ActOnButton(const QString& label);
};

class QxPlotHelpWithOSCommandDialog : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  static constexpr int myNumberOfTextFieldsForOSCommand = 4;
  // The command goes into the fields, one element each (at most four).
  QxPlotHelpWithOSCommandDialog(QWidget* owner, const QStringList& command);
  static QxPlotHelpWithOSCommandDialog* Open(QWidget* owner, const QStringList& command);

  // The program and its arguments from the fields up to the first empty one; a lone field is
  // split into words at blanks (quotes keep blanks), never handed to a shell.
  static QStringList CommandFromFields(const QStringList& fields);

  QxTextArea* GetReportArea() const { return myTextAreaWithOSHelpInformation; }
  const QList<QxTextField*>& GetCommandFields() const { return myArrayOfOperatingSystemCommandsQxTextField; }
  QPushButton* GetExecuteButton() const { return myExecuteButton; }
  QPushButton* GetCancelButton() const { return myCancelButton; }
  // Starts the command of the fields without waiting; colours the fields by the outcome.
  void Execute();

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  QxTextArea* myTextAreaWithOSHelpInformation = nullptr;
  QList<QxTextField*> myArrayOfOperatingSystemCommandsQxTextField;
  QPushButton* myExecuteButton = nullptr;
  QPushButton* myCancelButton = nullptr;
};
