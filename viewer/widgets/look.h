// The viewer's fonts and colours: one user font for the run and the fixed colour scheme.
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

namespace QxColor {
inline const QColor kUserBackground{200, 220, 255};
inline const QColor kUserForeground{0, 0, 100};
inline const QColor kDialogBackground{255, 200, 150};
inline const QColor kWarningBackground{255, 255, 100};
inline const QColor kErrorBackground{255, 255, 100};
inline const QColor kErrorForeground{150, 0, 0};
inline const QColor kOkBackground{255, 255, 255};
inline const QColor kOkForeground{0, 0, 0};
inline const QColor kNonEditableBackground{150, 150, 150};
}  // namespace QxColor

namespace QxFont {
enum class Style { Plain = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
inline constexpr int kUserFontSize = 14;
// "Serif" bold 14, fixed for the run.
QFont GetUserFont();
// The user size in a monospaced face: plain for divider lines, bold for text areas.
QFont GetMonospacedUserFont(bool bold);
QFont MakeFont(const QString& family, Style style, int pointSize);
Style GetStyleOfFont(const QFont& font);
const QStringList& GetStyleNames();  // "Plain", "Bold", "Italic", "Bold italic"
const QStringList& GetSizeNames();   // "8" ... "128"
}  // namespace QxFont
