/*
 * Validating text fields: the abstract base decides when to check (Return, Enter, Escape, focus
 * loss) and what to do with the verdict, while the subclass gives the verdict through
 * GetErrorTextOrEmpty. A valid text emits ValidTextConfirmed. An invalid one gets the field's
 * invalid colour and, unless that colour is the warning colour, also raises a message dialog with
 * the error and takes the focus back.
 */
#include "viewer/widgets/validating_fields.h"

#include <QKeyEvent>

#include "viewer/core/numbers.h"
#include "viewer/core/texts.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/message_dialog.h"

QxTextFieldWithListenersAbstract::QxTextFieldWithListenersAbstract(const QString& text, int columns,
                                                                   QxContainer& container, int width, int height,
                                                                   const QColor& invalidColor)
    : QxTextField(text, columns, true, container, width, height), myInvalidColor(invalidColor) {}

QString QxTextFieldWithListenersAbstract::CheckTextAndSetColor() {
  // An empty error text means valid; any other text is both the reason for the colour and the
  // message shown.
  const QString error = GetErrorTextOrEmpty(text());
  SetBackgroundColor(error.isEmpty() ? QxColor::kOkBackground : myInvalidColor);
  return error;
}

void QxTextFieldWithListenersAbstract::Confirm() {
  const QString error = CheckTextAndSetColor();
  if (error.isEmpty()) {
    emit ValidTextConfirmed(text());
    return;
  }
  // Fields whose invalid colour is the warning colour stay silent, so the colour is their only
  // signal.
  if (myInvalidColor == QxColor::kWarningBackground) return;
  // Throttles messages to one per 800 ms, so Enter followed quickly by leaving the field shows the
  // error once. The timer is invalid until the first message, so that first one always shows.
  if (myLastMessage.isValid() && myLastMessage.elapsed() < 800) return;
  myLastMessage.start();
  // Each line of the error text becomes one line of the message, and the field then takes the
  // focus back.
  QxMessageDialog::NewUserMessageDialog(error.split(u'\n'));
  setFocus();
}

void QxTextFieldWithListenersAbstract::keyPressEvent(QKeyEvent* event) {
  // These keys never reach QxTextField's own key handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    Confirm();
    // The key goes on to the window, as it does from a plain field: in a dialog Enter and
    // Escape then act as its buttons.
    event->ignore();
    return;
  }
  QxTextField::keyPressEvent(event);
}

void QxTextFieldWithListenersAbstract::focusOutEvent(QFocusEvent* event) {
  QxTextField::focusOutEvent(event);
  Confirm();
}

QxTextFieldWithListenersIntDoubleString::QxTextFieldWithListenersIntDoubleString(
    const QString& text, int columns, QxContainer& container, int width, int height, Requirement requirement,
    const QColor& invalidColor)
    : QxTextFieldWithListenersAbstract(text, columns, container, width, height, invalidColor),
      myRequirement(requirement) {}

QColor QxTextFieldWithListenersIntDoubleString::DefaultInvalidColor() { return QxColor::kWarningBackground; }

QString QxTextFieldWithListenersIntDoubleString::GetErrorText(const QString& text, Requirement requirement,
                                                              const QString& variable) {
  // An empty text fails every requirement. The message names a function for function fields and a
  // real number for all others, the integer ones included.
  const bool function = requirement == Requirement::FunctionOfVariable;
  if (text.isEmpty())
    return function ? QStringLiteral("Error: Empty or null string cannot be interpreted as a function.")
                    : QStringLiteral("Error: Empty or null string cannot be interpreted as a real number.");
  const QString unable = QStringLiteral("Error: Unable to interpret  ") + text;
  switch (requirement) {
    case Requirement::FunctionOfVariable:
      // For functions the verdict is worded as a warning, yet it still makes the text invalid and
      // colours the field.
      return QxString::IsValidMathFunctionOfIndependentVariable(text, variable)
                 ? QString()
                 : QStringLiteral("Warning: The following seems to be a strange function of ") + variable + u'\n' + text;
    case Requirement::NonNegativeInteger:
      // Any negative result, the alternate -1 included, is rejected, so "7" passes and "-3" fails.
      return QxInteger::GetNonNegativeIntegerFromStringOrAlternate(text, -1) >= 0
                 ? QString() : unable + QStringLiteral("  as a nonnegative integer.");
    case Requirement::Integer:
      return QxInteger::IsValidInteger(QxInteger::GetIntegerFromString(text))
                 ? QString() : unable + QStringLiteral("  as an integer.");
    case Requirement::NonNegativeReal:
      return QxDouble::GetNonNegativeDoubleFromStringOrAlternate(text, -1.0) >= 0
                 ? QString() : unable + QStringLiteral("  as a nonnegative real number.");
    case Requirement::RealNumber:
      return QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(text))
                 ? QString() : unable + QStringLiteral("  as a real number.");
  }
  // Reached only for a value outside the named Requirement values, and that value is taken as
  // valid.
  return QString();
}

QString QxTextFieldWithListenersIntDoubleString::GetErrorTextOrEmpty(const QString& text) const {
  // Without a variable-name provider, a function text is checked against an empty variable name.
  return GetErrorText(text, myRequirement, myVariableName ? myVariableName() : QString());
}
