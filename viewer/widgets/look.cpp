/*
 * Builds the viewer's fonts from a family, a style and a size, and maps between a font's bold and
 * italic flags and the style enum.
 */
#include "viewer/widgets/look.h"

namespace QxFont {

QFont MakeFont(const QString& family, Style style, int pointSize) {
  QFont font(family, pointSize);
  font.setBold(style == Style::Bold || style == Style::BoldItalic);
  font.setItalic(style == Style::Italic || style == Style::BoldItalic);
  return font;
}

QFont GetUserFont() {
  QFont font = MakeFont(QStringLiteral("Serif"), Style::Bold, kUserFontSize);
  font.setStyleHint(QFont::Serif);
  return font;
}

QFont GetMonospacedUserFont(bool bold) {
  QFont font = MakeFont(QStringLiteral("Monospace"), bold ? Style::Bold : Style::Plain, kUserFontSize);
  font.setStyleHint(QFont::Monospace);
  return font;
}

Style GetStyleOfFont(const QFont& font) {
  // Bold adds 1 and italic adds 2, matching the enum: bold italic gives 3, which is BoldItalic.
  return static_cast<Style>((font.bold() ? 1 : 0) + (font.italic() ? 2 : 0));
}

const QStringList& GetStyleNames() {
  // Listed in enum order, so a row index of this list is the style value.
  static const QStringList names{"Plain", "Bold", "Italic", "Bold italic"};
  return names;
}

const QStringList& GetSizeNames() {
  static const QStringList names{"8",  "9",  "10", "11", "12", "13", "14", "16", "18", "20", "22",
                                 "24", "28", "32", "36", "44", "52", "64", "80", "96", "128"};
  return names;
}

}  // namespace QxFont
