// The viewer's window components: frames, dialogs and panels that lay out their controls in a
// grid (each control placed when it is created, its cell remembered so that a panel can be
// rebuilt by re-adding the same controls), and the controls themselves in the viewer's look.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

// Where a component sits in its container's grid and how it fills its cell.
struct QxGridConstraints {
  enum class Fill { None, Horizontal, Vertical, Both };
  enum class Anchor { Center, North, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };
  int myWidth = 1;   // cells; 0 takes the rest of the row
  int myHeight = 1;
  Fill myFill = Fill::Both;
  Anchor myAnchor = Anchor::Center;
  int myInsetTop = 0, myInsetLeft = 0, myInsetBottom = 0, myInsetRight = 0;
  double myWeightX = 0.0, myWeightY = 0.0;
};

// Every control remembers the cell it was created in.
class QxComponentCell {
 public:
  const QxGridConstraints& GetConstraintsWhenCreated() const { return myConstraintsWhenCreated; }
  void SetConstraintsWhenCreated(const QxGridConstraints& c) { myConstraintsWhenCreated = c; }

 protected:
  QxGridConstraints myConstraintsWhenCreated;
};

// A frame, dialog or panel with a grid layout and the current constraints for the next
// component (at creation: fill both, anchor centre, one cell wide and high).
class QxContainer {
 public:
  explicit QxContainer(QWidget* widget, bool insideDialog);
  virtual ~QxContainer() = default;
  QxContainer(const QxContainer&) = delete;
  QxContainer& operator=(const QxContainer&) = delete;

  QWidget* GetContainerWidget() const { return myWidget; }
  bool IsInsideDialog() const { return myInsideDialog; }
  const QxGridConstraints& GetCurrentConstraints() const { return myConstraints; }
  // The current constraints with the given size in cells (what a new control records).
  QxGridConstraints MakeConstraints(int width, int height) const;

  // Places a component with the given constraints; the current constraints stay as they were.
  void AddComponentToLayout(QWidget* component, const QxGridConstraints& constraints);
  // Places a control in the cell it was created with (rebuilding a panel).
  template <typename Control>
  void AddComponentAsCreated(Control* control) {
    AddComponentToLayout(control, control->GetConstraintsWhenCreated());
  }
  QLabel* AddLabelToLayout1Wide1High(const QString& text);
  QLabel* AddLabelToLayoutRow(const QString& text, int width);
  QLabel* AddLabelToLayoutRowRemainder1High(const QString& text);
  QLabel* AddBlankLineOne();
  QLabel* AddDividerLine(int n);
  QLabel* AddBlankLineAsString(int n);

  void SetConstraintFill(QxGridConstraints::Fill fill) { myConstraints.myFill = fill; }
  void SetConstraintAnchor(QxGridConstraints::Anchor anchor) { myConstraints.myAnchor = anchor; }
  void SetConstraintInsets(int top, int left, int bottom, int right);
  void SetConstraintWeightX(double w) { myConstraints.myWeightX = w; }
  void SetConstraintWeightY(double w) { myConstraints.myWeightY = w; }

  void RemoveComponent(QWidget* component);
  // Takes every component out of the layout (the components themselves live on).
  void RemoveAllComponents();
  // Editable fields are white, the others grey.
  static void SetEditableAndBackgroundColorOfTextFields(const QList<QLineEdit*>& fields, bool editable);
  // One label per line of the text, in a new panel placed over the rest of the row.
  class QxPanel* AddStringToContainerReturnNewPanel(const QString& text);

  // The grid position of the next component (row, column).
  int GetNextRow() const { return myRow; }
  int GetNextColumn() const { return myColumn; }

 private:
  QLabel* AddLabel(const QString& text, int width, Qt::Alignment alignment);

  QWidget* myWidget;
  QGridLayout* myLayout;
  bool myInsideDialog;
  QxGridConstraints myConstraints;
  int myRow = 0, myColumn = 0;
};

// What a window does when it is closed.
class QxWindowAdapter {
 public:
  enum CloseAction { DO_NOTHING_ON_CLOSE = 0, HIDE_ON_CLOSE = 1, DISPOSE_ON_CLOSE = 2, EXIT_ON_CLOSE = 3 };
  QxWindowAdapter(QWidget* window, CloseAction action);
  ~QxWindowAdapter();
  CloseAction GetCloseAction() const { return myCloseAction; }
  // Only an exit-on-close adapter takes an exit code.
  void SetSystemExitCode(int code);
  int GetSystemExitCode() const { return mySystemExitCode; }
  // Performs the close action; answers whether the window may close.
  bool ProcessWindowClosing();
  static const QList<QPointer<QWidget>>& GetArrayListOfExistingWindows();

 private:
  QPointer<QWidget> myWindow;
  CloseAction myCloseAction;
  int mySystemExitCode = 0;
};

// A frame lays its grid out inside a scroll area: the window takes the size its contents ask
// for as long as that fits the screen's available area, and scrolls beyond it.
class QxFrame : public QWidget, public QxContainer {
  Q_OBJECT
 public:
  // Exit-on-close (3) or dispose-on-close (2). The first exit-on-close frame owns every
  // message dialog.
  QxFrame(const QString& title, QxWindowAdapter::CloseAction action);
  void SetWindowAdapterSystemExitStatus(int code) { myWindowAdapter.SetSystemExitCode(code); }
  int GetWindowAdapterSystemExitStatus() const { return myWindowAdapter.GetSystemExitCode(); }
  QxWindowAdapter& GetWindowAdapter() { return myWindowAdapter; }
  class QScrollArea* GetScrollArea() const { return myScrollArea; }

  // The contents' own size, bounded by the room the screen offers a window (its available
  // width and 95 % of its available height, less the window's decoration), with room for the
  // scroll bars that the bound brings.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QxWindowAdapter myWindowAdapter;
  class QScrollArea* myScrollArea;
};

// A dialog lays its grid out inside a scroll area too: it takes the size of its contents as
// far as the screen has room for them, and scrolls beyond.
class QxDialog : public QDialog, public QxContainer {
  Q_OBJECT
 public:
  QxDialog(QWidget* owner, const QString& title, bool modal, bool resizable);
  void Dispose();
  void SetDialogVisible(bool visible);
  void RepaintDialogEnsureAndRequestFocus();
  class QScrollArea* GetScrollArea() const { return myScrollArea; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class QScrollArea* myScrollArea;
};

// A dialog whose buttons and typed Enter (10) or Escape (27) all go to one check.
class QxDialogWithListenersAbstract : public QxDialog {
  Q_OBJECT
 public:
  static constexpr int kEnterKey = 10;
  static constexpr int kEscapeKey = 27;
  using QxDialog::QxDialog;
  // Routes a button's clicks to the check.
  void ListenToButton(QPushButton* button);

 protected:
  // The source is the clicked button, or null for a key.
  virtual void CheckButtonActionOrKey(QPushButton* source, int key) = 0;
  void keyPressEvent(QKeyEvent* event) override;
};

class QxPanel : public QWidget, public QxContainer, public QxComponentCell {
  Q_OBJECT
 public:
  // A cell of its parent with a grid of its own.
  QxPanel(QxContainer& parent, int width, int height);
  // A cell of its parent that flows its components in a row with the given alignment and gaps.
  QxPanel(QxContainer& parent, int width, int height, Qt::Alignment alignment, int gapX, int gapY);
  // The panel's own flow row (null for a grid panel).
  class QHBoxLayout* GetFlowLayout() const { return myFlow; }
  void AddToFlow(QWidget* component);

 private:
  class QHBoxLayout* myFlow = nullptr;
};

class QxLabel : public QLabel, public QxComponentCell {
  Q_OBJECT
 public:
  // Alignment 0 left, 1 centre, 2 right.
  QxLabel(const QString& text, QxContainer& container, int width, int height, int alignment = 0);
};

class QxButton : public QPushButton, public QxComponentCell {
  Q_OBJECT
 public:
  QxButton(const QString& text, QxContainer& container, int width, int height);
  void SetLabelFromString(const QString& text) { setText(text); }
  void SetLabelFromInteger(int i) { setText(QString::number(i)); }
  void SetFont(const QFont& font) { setFont(font); }
};

class QxCheckbox : public QCheckBox, public QxComponentCell {
  Q_OBJECT
 public:
  // With a group, the boxes of the group exclude each other.
  QxCheckbox(const QString& text, bool checked, QxContainer& container, int width, int height,
             QButtonGroup* exclusiveGroup = nullptr);
  bool GetCheckboxState() const { return isChecked(); }
  void SetCheckboxState(bool checked) { setChecked(checked); }
};

class QxChoice : public QComboBox, public QxComponentCell {
  Q_OBJECT
 public:
  QxChoice(const QStringList& items, int visibleRows, QxContainer& container, int width, int height);
  void AddString(const QString& item) { addItem(item); }
  int GetSelectedIndex() const { return currentIndex(); }
  void SetSelectedIndex(int i) { setCurrentIndex(i); }
  QString GetSelectedItemAsString() const { return currentText(); }
  QString GetItemAsString(int i) const { return itemText(i); }
  int GetItemCount() const { return count(); }
};

class QxList : public QListWidget, public QxComponentCell {
  Q_OBJECT
 public:
  QxList(const QStringList& items, int visibleRows, QxContainer& container, int width, int height);
};

// A single-line field as wide as its columns, each the average width of a character of its
// font, so that a row of fields asks for the room their texts take (a plain line edit asks for
// seventeen characters, whatever it is to hold).
class QxTextField : public QLineEdit, public QxComponentCell {
  Q_OBJECT
 public:
  QxTextField(const QString& text, int columns, bool editable, QxContainer& container, int width, int height);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QString GetTextFieldString() const { return text(); }
  double GetDoubleOrAlternate(double alternate) const;
  double GetPositiveDoubleOrAlternate(double alternate) const;
  double GetNonNegativeDoubleOrAlternate(double alternate) const;
  int GetIntegerOrAlternate(int alternate) const;
  int GetNonNegativeIntegerOrAlternate(int alternate) const;
  void SetBackgroundColor(const QColor& color);
  void SetForegroundColor(const QColor& color);
  QColor GetBackgroundColor() const;
  void SetEditableAndBackgroundColor(bool editable);

 private:
  int myColumns;
};

// Its lines stand as written, never broken: a text laid out in columns (tables, commands)
// keeps them, and what does not fit is reached by scrolling.
class QxTextArea : public QPlainTextEdit, public QxComponentCell {
  Q_OBJECT
 public:
  QxTextArea(const QString& text, int rows, int columns, QxContainer& container, int width, int height);
  // Room for the rows and columns in the area's font, with its frame, margins and scroll bar.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int myRows;
  int myColumns;
};

// Window placement: pack, then place by the fractions a (across) and b (down) of the free room
// in the owner's area (a dialog whose owner shows) or the screen (its full width and 95 % of its
// height), kept within that screen area and never left of or above 0. Positions are taken
// from the top left corner of the screen's available area.
QPoint ComputeWindowPlacement(const QRect& reference, const QSize& window, const QSize& screen,
                              double a, double b);
void PackLocateShowContainerWithAlignment(QWidget* window, double a = 0.5, double b = 0.25);
void PackLocateShowOrRepaintContainerWithAlignment(QWidget* window, double a = 0.5, double b = 0.25);
