// The modal dialogs every part of the viewer uses: the "User Message" dialog, the text-area
// dialog of the help texts, the font chooser, and the file dialog.
#pragma once

#include <QPointer>
#include <QStringList>

#include <optional>

#include "viewer/core/plot_items.h"
#include "viewer/widgets/components.h"

class QxMessageDialog : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  // The window that owns every message dialog (the plot window).
  static QWidget* GetCurrentWindowToIssueMessages();
  static void SetCurrentWindowToIssueMessages(QWidget* window);
  // Shows the lines and waits for "OK", Enter or Escape; without an owning window the lines go
  // to standard output instead.
  static void NewUserMessageDialog(const QStringList& lines);
  // Routes the messages of the pure library into these dialogs.
  static void InstallAsUserMessageHandler();

  // The dialog itself, not yet shown: one line centred, several left-aligned.
  explicit QxMessageDialog(const QStringList& lines);
  const QList<QLabel*>& GetLineLabels() const { return myLineLabels; }
  QPushButton* GetOkButton() const { return myOkButton; }

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  QList<QLabel*> myLineLabels;
  QPushButton* myOkButton = nullptr;
};

// A read-only text with "OK" and up to four more buttons; the answer is the clicked button's
// text (empty when the dialog was closed otherwise).
class QxTextAreaDialog : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  QxTextAreaDialog(QWidget* owner, const QString& title, const QString& text, int rows, int columns,
                   const QStringList& extraButtons = {}, bool modal = true);
  const QString& GetClickedButtonText() const { return myClickedButtonText; }
  QxTextArea* GetTextArea() const { return myTextArea; }
  const QList<QPushButton*>& GetButtons() const { return myButtons; }

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  QxTextArea* myTextArea = nullptr;
  QList<QPushButton*> myButtons;
  QString myClickedButtonText;
};

// Family, style and size lists; "Apply" yields the chosen font, "Cancel" none.
class QxFontChooserDialog : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  QxFontChooserDialog(QWidget* owner, const QStringList& families, const QStringList& styles,
                      const QStringList& sizes, const std::optional<QxPlotFont>& start);
  // The second form: the system's displayable font families.
  static QxFontChooserDialog* WithSystemFamilies(QWidget* owner, const std::optional<QxPlotFont>& start);
  const std::optional<QxPlotFont>& GetChosenFont() const { return myChosenFont; }
  QxList* GetFamilyList() const { return myFamilyList; }
  QxList* GetStyleList() const { return myStyleList; }
  QxList* GetSizeList() const { return mySizeList; }
  QPushButton* GetApplyButton() const { return myApplyButton; }
  QPushButton* GetCancelButton() const { return myCancelButton; }
  // The font of the three selections.
  QxPlotFont GetSelectedFont() const;

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  QxList* myFamilyList = nullptr;
  QxList* myStyleList = nullptr;
  QxList* mySizeList = nullptr;
  QPushButton* myApplyButton = nullptr;
  QPushButton* myCancelButton = nullptr;
  std::optional<QxPlotFont> myChosenFont;
};

// Font conversions between plot descriptions and the toolkit.
QFont ToQFont(const QxPlotFont& font);
QxPlotFont FromQFont(const QFont& font);

namespace QxFileDialog {
enum Mode { kOpen = 0, kSave = 1 };
// Opens in the starting file's folder with its name, shows folders and files with the suffix
// (all files without one), and yields the chosen path or none.
std::optional<QString> ChooseFile(QWidget* owner, const QString& title, Mode mode,
                                  const QString& startFile, const QString& suffix = QString());
}  // namespace QxFileDialog
