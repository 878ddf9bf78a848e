/*
 * Shows the non-modal help text with buttons to further help texts, and a dialog that reports on
 * the operating system and starts a command typed into its fields. A click on a help button other
 * than OK, OS help or Set X11 opens its text at once and leaves the help open. Those three close
 * the help, and the finished signal then hands the clicked text to ActOnButton, so OS help and Set
 * X11 open the command dialog after the help is gone. Each dialog opened here deletes itself on
 * close, so the pointers returned by the Open functions go stale once it closes.
 */
#include "viewer/widgets/help_dialogs.h"

#include <QProcess>

#include "viewer/core/help_texts.h"
#include "viewer/core/start_up.h"
#include "viewer/core/system_commands.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"

namespace {

// These labels are the buttons' texts and also what CheckButtonActionOrKey and ActOnButton compare
// clicks against.
const QString kOsHelp = QStringLiteral("OS help");
const QString kFunctionHelp = QStringLiteral("Function help");
const QString kSpecialSymbols = QStringLiteral("Special symbols");
const QString kSetX11 = QStringLiteral("Set X11");
const QString kGnuplot = QStringLiteral("Gnuplot?");

}  // namespace

QStringList QxPlotHelpDialog::GetExtraButtonLabels() {
  // Three labels on every system, plus Set X11 on Macintosh or Gnuplot? on other Unix systems;
  // elsewhere there is no fourth.
  QStringList labels{kOsHelp, kFunctionHelp, kSpecialSymbols};
  if (QxSystem::IsOperatingSystemMacintosh()) labels << kSetX11;
  else if (QxSystem::IsOperatingSystemUnixNotMacintosh()) labels << kGnuplot;
  return labels;
}

QxPlotHelpDialog::QxPlotHelpDialog(QWidget* owner, const QString& text)
    : QxTextAreaDialog(owner, QStringLiteral("Chartix Help"), text, 30, 90, GetExtraButtonLabels(), false) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Runs on every close, by button or by key; the text OK and the empty text from Escape match no
  // branch in ActOnButton.
  connect(this, &QDialog::finished, this, [this] { ActOnButton(GetClickedButtonText()); });
}

QxPlotHelpDialog* QxPlotHelpDialog::Open(QWidget* owner, const QString& text) {
  auto* dialog = new QxPlotHelpDialog(owner, text);
  PackLocateShowContainerWithAlignment(dialog);
  return dialog;
}

QxTextAreaDialog* QxPlotHelpDialog::OpenTextDialog(QWidget* owner, const QString& title, const QString& text,
                                                   int rows, int columns, int fontSizeAboveUser) {
  auto* dialog = new QxTextAreaDialog(owner, title, text, rows, columns, {}, false);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Zero keeps the text area's own font. Otherwise the text gets a bold monospaced font of 14 plus
  // the offset, so 6 gives 20 points for the special symbols.
  if (fontSizeAboveUser != 0) {
    QFont font = QxFont::GetMonospacedUserFont(true);
    font.setPointSize(QxFont::kUserFontSize + fontSizeAboveUser);
    dialog->GetTextArea()->setFont(font);
  }
  PackLocateShowContainerWithAlignment(dialog);
  return dialog;
}

void QxPlotHelpDialog::CheckButtonActionOrKey(QPushButton* source, int key) {
  // A null source (a key) also goes to the base class, where Enter counts as OK and Escape as an
  // empty answer.
  if (source && source->text() != kOsHelp && source->text() != kSetX11 && source->text() != QStringLiteral("OK")) {
    ActOnButton(source->text());
    return;
  }
  QxTextAreaDialog::CheckButtonActionOrKey(source, key);
}

void QxPlotHelpDialog::ActOnButton(const QString& label) {
  QWidget* owner = parentWidget();
  if (label == kOsHelp) {
    QxPlotHelpWithOSCommandDialog::Open(owner, {});
  } else if (label == kFunctionHelp) {
    const auto* frame = qobject_cast<const QxPlotFrame*>(owner);
    // Falls back to x when the help's owner is not a plot frame.
    const QString variable = frame ? frame->GetFunctionIndependentVarNameXOrTheta() : QStringLiteral("x");
    OpenTextDialog(owner, QStringLiteral("Function help"), QxPlotHelpTexts::GetHelpFunctionMuchInfo(variable), 30,
                   90);
  } else if (label == kSpecialSymbols) {
    OpenTextDialog(owner, QStringLiteral("Special symbols"), QxPlotHelpTexts::GetSpecialSymbolsText(), 18, 70, 6);
  } else if (label == kGnuplot) {
    OpenTextDialog(owner, QStringLiteral("Help for installing Gnuplot"),
                   QxPlotHelpTexts::GetGnuplotInstallationAdvice(), 14, 70);
  } else if (label == kSetX11) {
    QxPlotHelpWithOSCommandDialog::Open(owner, {});
  }
}

// ---------------------------------------------------------------------------------------------

QxPlotHelpWithOSCommandDialog::QxPlotHelpWithOSCommandDialog(QWidget* owner, const QStringList& command)
    : QxDialogWithListenersAbstract(owner, QStringLiteral("Chartix Operating System Help"), false, true) {
  setAttribute(Qt::WA_DeleteOnClose);
  myTextAreaWithOSHelpInformation =
      new QxTextArea(QxSystem::GetTextForHelpAboutOperatingSystemAndRuntime(), 20, 80, *this, 0, 1);
  AddBlankLineOne();
  AddLabelToLayoutRowRemainder1High(QStringLiteral("Enter Operating System Command (with optional arguments):   "));
  // There are always four fields: command elements beyond four are dropped, and missing ones leave
  // empty fields.
  for (int i = 0; i < myNumberOfTextFieldsForOSCommand; ++i)
    myArrayOfOperatingSystemCommandsQxTextField << new QxTextField(i < command.size() ? command[i] : QString(), 80,
                                                                   true, *this, 0, 1);
  auto* row = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  myExecuteButton = new QPushButton(QStringLiteral("Execute"), row);
  myCancelButton = new QPushButton(QStringLiteral("Cancel"), row);
  for (QPushButton* b : {myExecuteButton, myCancelButton}) {
    row->AddToFlow(b);
    ListenToButton(b);
  }
  myArrayOfOperatingSystemCommandsQxTextField.front()->setFocus();
}

QxPlotHelpWithOSCommandDialog* QxPlotHelpWithOSCommandDialog::Open(QWidget* owner, const QStringList& command) {
  auto* dialog = new QxPlotHelpWithOSCommandDialog(owner, command);
  PackLocateShowContainerWithAlignment(dialog);
  return dialog;
}

QStringList QxPlotHelpWithOSCommandDialog::CommandFromFields(const QStringList& fields) {
  QStringList command;
  for (const QString& field : fields) {
    // Stops at the first blank field, so ls, -l, blank, x gives ls -l and the x is ignored.
    if (field.trimmed().isEmpty()) break;
    command << field;
  }
  // A single field is split like a command line: "ls -l" becomes ls and -l.
  if (command.size() == 1) return QProcess::splitCommand(command.front());
  return command;
}

void QxPlotHelpWithOSCommandDialog::Execute() {
  QStringList fields;
  for (const QxTextField* f : myArrayOfOperatingSystemCommandsQxTextField) fields << f->text();
  const QStringList command = CommandFromFields(fields);
  // When every field is blank, nothing is started and no colour changes.
  if (command.isEmpty()) return;
  // Started directly with its arguments, not waited for, and not reported by message.
  const bool started = QxSystemCommands::ExecuteSystemCommandFromArrayOfStrings(command, false, false);
  for (QxTextField* f : myArrayOfOperatingSystemCommandsQxTextField) {
    f->SetBackgroundColor(started ? QxColor::kOkBackground : QxColor::kErrorBackground);
    f->SetForegroundColor(started ? QxColor::kOkForeground : QxColor::kErrorForeground);
  }
  // The report is rebuilt after each attempt.
  myTextAreaWithOSHelpInformation->setPlainText(QxSystem::GetTextForHelpAboutOperatingSystemAndRuntime());
  myArrayOfOperatingSystemCommandsQxTextField.front()->setFocus();
}

void QxPlotHelpWithOSCommandDialog::CheckButtonActionOrKey(QPushButton* source, int key) {
  // Enter counts only when no button is the source, while Escape closes whatever the source.
  if (source == myExecuteButton || (!source && key == kEnterKey)) Execute();
  else if (source == myCancelButton || key == kEscapeKey) close();
}
