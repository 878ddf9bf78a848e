// Stand-in for the validating text fields of the window-component library: a single-line field
// that checks its text when the user confirms it (Enter, Escape, leaving the field) and only
// changes its background colour, never popping up a message.
#pragma once

#include <QLineEdit>

#include <functional>

class QxTextFieldWithListenersIntDoubleString : public QLineEdit {
  Q_OBJECT
 public:
  enum class Requirement { Real, NonNegativeReal, Integer, NonNegativeInteger, Text };
  QxTextFieldWithListenersIntDoubleString(const QString& text, int columns,
                                          Requirement requirement, QWidget* parent);
  // Colours the field by its text; gives whether the text meets the requirement.
  bool CheckTextAndColor();
  void SetEditableAndBackgroundColor(bool editable);
  // Called with the field's value after the user confirmed a valid text.
  std::function<void(double)> myOnConfirmedValid;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Confirm();
  Requirement myRequirement;
};
