// Text fields that check their text when the user confirms it (Enter, Escape or leaving the
// field) and show the verdict in their background colour.
#pragma once

#include <QElapsedTimer>

#include <functional>

#include "viewer/widgets/components.h"

class QxTextFieldWithListenersAbstract : public QxTextField {
  Q_OBJECT
 public:
  // The invalid colour is the warning colour for every field of the viewer: such fields only
  // change colour. Fields with another invalid colour also show the error (at most once per
  // 800 ms) and take the focus back.
  QxTextFieldWithListenersAbstract(const QString& text, int columns, QxContainer& container, int width,
                                   int height, const QColor& invalidColor);
  // Checks the text now and colours the field; answers the error text (empty when valid).
  QString CheckTextAndSetColor();

 signals:
  // The text was confirmed and found valid.
  void ValidTextConfirmed(const QString& text);

 protected:
  virtual QString GetErrorTextOrEmpty(const QString& text) const = 0;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Confirm();
  QColor myInvalidColor;
  QElapsedTimer myLastMessage;
};

class QxTextFieldWithListenersIntDoubleString : public QxTextFieldWithListenersAbstract {
  Q_OBJECT
 public:
  enum class Requirement { RealNumber, NonNegativeReal, Integer, NonNegativeInteger, FunctionOfVariable };
  QxTextFieldWithListenersIntDoubleString(const QString& text, int columns, QxContainer& container, int width,
                                          int height, Requirement requirement,
                                          const QColor& invalidColor = QxTextFieldWithListenersIntDoubleString::DefaultInvalidColor());
  // For function fields: the name of the variable the expression must depend on.
  void SetVariableNameProvider(std::function<QString()> provider) { myVariableName = std::move(provider); }
  Requirement GetRequirement() const { return myRequirement; }
  static QColor DefaultInvalidColor();
  // The verdict on a text, as the field gives it.
  static QString GetErrorText(const QString& text, Requirement requirement, const QString& variable);

 protected:
  QString GetErrorTextOrEmpty(const QString& text) const override;

 private:
  Requirement myRequirement;
  std::function<QString()> myVariableName;
};
