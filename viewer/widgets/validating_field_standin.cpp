/*
 * A QLineEdit that checks its text against one Requirement when the user presses Return, Enter or
 * Escape or leaves the field. It paints the base colour ok or warning and hands the parsed number
 * to myOnConfirmedValid only when the text is valid. It never shows a message, and read-only
 * fields are neither checked on confirm nor recoloured.
 */
#include "viewer/widgets/validating_field_standin.h"

#include <QKeyEvent>

#include "viewer/core/numbers.h"
#include "viewer/widgets/look.h"

QxTextFieldWithListenersIntDoubleString::QxTextFieldWithListenersIntDoubleString(
    const QString& text, int columns, Requirement requirement, QWidget* parent)
    : QLineEdit(text, parent), myRequirement(requirement) {
  // The minimum width is room for the given number of 'M' glyphs, so 10 columns give ten M widths.
  setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * columns);
  SetEditableAndBackgroundColor(true);
}

bool QxTextFieldWithListenersIntDoubleString::CheckTextAndColor() {
  const QString t = text();
  bool ok = true;
  switch (myRequirement) {
    case Requirement::Real: ok = QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(t)); break;
    case Requirement::NonNegativeReal: {
      const double d = QxDouble::GetDoubleFromString(t);
      ok = QxDouble::IsValidDouble(d) && d >= 0;
      break;
    }
    case Requirement::Integer: ok = QxInteger::IsValidInteger(QxInteger::GetIntegerFromString(t)); break;
    case Requirement::NonNegativeInteger: {
      const int i = QxInteger::GetIntegerFromString(t);
      ok = QxInteger::IsValidInteger(i) && i >= 0;
      break;
    }
    case Requirement::Text: ok = !t.isEmpty(); break;
  }
  // A read-only field keeps its non-editable colour, but the verdict is still returned.
  if (!isReadOnly()) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ok ? QxColor::kOkBackground : QxColor::kWarningBackground);
    setPalette(p);
  }
  return ok;
}

void QxTextFieldWithListenersIntDoubleString::SetEditableAndBackgroundColor(bool editable) {
  setReadOnly(!editable);
  QPalette p = palette();
  p.setColor(QPalette::Base, editable ? QxColor::kOkBackground : QxColor::kNonEditableBackground);
  setPalette(p);
}

void QxTextFieldWithListenersIntDoubleString::Confirm() {
  // A read-only field never calls back.
  if (isReadOnly()) return;
  if (CheckTextAndColor() && myOnConfirmedValid)
    myOnConfirmedValid(QxDouble::GetDoubleFromString(text()));
}

void QxTextFieldWithListenersIntDoubleString::keyPressEvent(QKeyEvent* event) {
  // The line edit handles the key first, so the check sees the text after the keystroke. Escape
  // confirms just as Enter does and does not revert the text.
  QLineEdit::keyPressEvent(event);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape)
    Confirm();
}

void QxTextFieldWithListenersIntDoubleString::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  Confirm();
}
