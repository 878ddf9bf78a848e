/*
 * Implements the modal user-message dialog, the text dialog with a row of buttons, the font
 * chooser, the conversions between plot fonts and toolkit fonts, and the file chooser. Messages
 * share one owner window; while it is unset or destroyed they go to standard output instead of a
 * dialog. The font chooser's style row, the plot font's style number and the enum value are the
 * same number.
 */
#include "viewer/widgets/message_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>

#include <cstdio>

#include "viewer/core/user_messages.h"
#include "viewer/widgets/look.h"

namespace {

QPointer<QWidget>& MessageOwner() {
  // A guarded pointer, so the owner reads as null once the window is destroyed and messages fall
  // back to standard output.
  static QPointer<QWidget> owner;
  return owner;
}

void SelectRow(QxList* list, int row) {
  // Out-of-range rows, such as -1 from a failed lookup, leave the selection unchanged.
  if (row >= 0 && row < list->count()) list->setCurrentRow(row);
}

}  // namespace

QWidget* QxMessageDialog::GetCurrentWindowToIssueMessages() { return MessageOwner(); }
void QxMessageDialog::SetCurrentWindowToIssueMessages(QWidget* window) { MessageOwner() = window; }

void QxMessageDialog::NewUserMessageDialog(const QStringList& lines) {
  if (!MessageOwner()) {
    for (const QString& line : lines) std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    return;
  }
  // Built on the stack and run with exec, so the call blocks until the dialog is answered.
  QxMessageDialog dialog(lines);
  PackLocateShowContainerWithAlignment(&dialog);
  dialog.exec();
}

void QxMessageDialog::InstallAsUserMessageHandler() {
  SetUserMessageHandler([](const QStringList& lines) { NewUserMessageDialog(lines); });
}

QxMessageDialog::QxMessageDialog(const QStringList& lines)
    : QxDialogWithListenersAbstract(MessageOwner(), QStringLiteral("User Message"), true, false) {
  const int alignment = lines.size() == 1 ? 1 : 0;
  for (const QString& line : lines)
    myLineLabels << new QxLabel(line, *this, 0, 1, alignment);
  // Turned off before the OK button is created so that the button keeps its own width instead of
  // filling the row.
  SetConstraintFill(QxGridConstraints::Fill::None);
  auto* ok = new QxButton(QStringLiteral("OK"), *this, 0, 1);
  myOkButton = ok;
  ListenToButton(ok);
  ok->setFocus();
}

// Any button or key that reaches here closes the dialog as accepted.
void QxMessageDialog::CheckButtonActionOrKey(QPushButton*, int) { accept(); }

QxTextAreaDialog::QxTextAreaDialog(QWidget* owner, const QString& title, const QString& text, int rows,
                                   int columns, const QStringList& extraButtons, bool modal)
    : QxDialogWithListenersAbstract(owner, title, modal, true) {
  myTextArea = new QxTextArea(text, rows, columns, *this, 0, 1);
  auto* row = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  QStringList labels{QStringLiteral("OK")};
  // At most four extra buttons: with six labels, only the first four follow OK.
  labels << extraButtons.mid(0, 4);
  for (const QString& label : labels) {
    auto* button = new QPushButton(label, row);
    row->AddToFlow(button);
    myButtons << button;
    ListenToButton(button);
  }
}

void QxTextAreaDialog::CheckButtonActionOrKey(QPushButton* source, int key) {
  if (source) {
    myClickedButtonText = source->text();
    accept();
  } else if (key == kEnterKey || key == kEscapeKey) {
    // Enter answers OK and accepts; Escape leaves an empty answer and rejects; other keys are
    // ignored.
    myClickedButtonText = key == kEnterKey ? QStringLiteral("OK") : QString();
    key == kEnterKey ? accept() : reject();
  }
}

QxFontChooserDialog::QxFontChooserDialog(QWidget* owner, const QStringList& families, const QStringList& styles,
                                         const QStringList& sizes, const std::optional<QxPlotFont>& start)
    : QxDialogWithListenersAbstract(owner, QStringLiteral("Font"), true, false) {
  new QxLabel(QStringLiteral("Font Family"), *this, 1, 1, 1);
  new QxLabel(QStringLiteral("Font Style"), *this, 1, 1, 1);
  new QxLabel(QStringLiteral("Font Size"), *this, 0, 1, 1);
  myFamilyList = new QxList(families, 14, *this, 1, 1);
  myStyleList = new QxList(styles, 14, *this, 1, 1);
  mySizeList = new QxList(sizes, 14, *this, 0, 1);
  const QxPlotFont font = start ? *start : FromQFont(QxFont::GetUserFont());
  int family = 0;
  for (int i = 0; i < families.size(); ++i)
    if (families[i].compare(font.myFamily, Qt::CaseInsensitive) == 0) { family = i; break; }
  SelectRow(myFamilyList, family);
  // The style number is the row, since the style list follows the enum order.
  SelectRow(myStyleList, font.myStyle);
  const int size = static_cast<int>(sizes.indexOf(QString::number(font.mySize)));
  // A size missing from the list falls back to row 5, which in GetSizeNames is 13.
  SelectRow(mySizeList, size >= 0 ? size : 5);
  auto* row = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  myApplyButton = new QPushButton(QStringLiteral("Apply"), row);
  myCancelButton = new QPushButton(QStringLiteral("Cancel"), row);
  row->AddToFlow(myApplyButton);
  row->AddToFlow(myCancelButton);
  ListenToButton(myApplyButton);
  ListenToButton(myCancelButton);
}

QxFontChooserDialog* QxFontChooserDialog::WithSystemFamilies(QWidget* owner, const std::optional<QxPlotFont>& start) {
  return new QxFontChooserDialog(owner, QFontDatabase::families(), QxFont::GetStyleNames(), QxFont::GetSizeNames(), start);
}

QxPlotFont QxFontChooserDialog::GetSelectedFont() const {
  QxPlotFont font;
  if (myFamilyList->currentItem()) font.myFamily = myFamilyList->currentItem()->text();
  // currentRow is -1 when nothing is selected, so the style falls back to 0, Plain. A missing
  // family or size item leaves that member at QxPlotFont's default.
  font.myStyle = std::max(0, myStyleList->currentRow());
  if (mySizeList->currentItem()) font.mySize = mySizeList->currentItem()->text().toInt();
  return font;
}

void QxFontChooserDialog::CheckButtonActionOrKey(QPushButton* source, int key) {
  if (source == myApplyButton || (!source && key == kEnterKey)) {
    myChosenFont = GetSelectedFont();
    accept();
  } else if (source == myCancelButton || (!source && key == kEscapeKey)) {
    myChosenFont.reset();
    reject();
  }
}

QFont ToQFont(const QxPlotFont& font) {
  // The mask keeps any number within the four styles; for example, 5 becomes 1, Bold.
  return QxFont::MakeFont(font.myFamily, static_cast<QxFont::Style>(font.myStyle & 3), font.mySize);
}

QxPlotFont FromQFont(const QFont& font) {
  return QxPlotFont{font.family(), static_cast<int>(QxFont::GetStyleOfFont(font)), font.pointSize()};
}

std::optional<QString> QxFileDialog::ChooseFile(QWidget* owner, const QString& title, Mode mode,
                                                const QString& startFile, const QString& suffix) {
  QString start = startFile;
  for (;;) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(mode == kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == kSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!start.isEmpty()) {
      const QFileInfo info(start);
      dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
    if (!suffix.isEmpty()) dialog.setNameFilter(QStringLiteral("*.") + suffix);
    // Cancel, or an accept with no selected file, yields none.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The dialog reads double quotes in a typed name as a list of names ("a" "b"), so that
    // a"b.png would become b.png, and a question about replacing would be about b.png: such a
    // name is said to be one it cannot take, and the dialog opens again.
    const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The typed-name field is looked up by object name; where it is not found, the check is
    // skipped.
    if (typed && typed->text().contains(u'"')) {
      IssueUserMessage({QStringLiteral("Error: the file name  ") + typed->text() + QStringLiteral("  holds a double quote,"),
                        QStringLiteral("which this dialog reads as a list of names. Choose a name without one.")});
      // The reopened dialog proposes the name with its quotes removed, so a"b.png becomes ab.png
      // in the same folder.
      start = QDir(dialog.directory()).filePath(typed->text().remove(u'"'));
      continue;
    }
    return dialog.selectedFiles().front();
  }
}
