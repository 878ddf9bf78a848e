// Text helpers of the data-file header readers: white-space normalisation and splitting at
// separator characters, as headings, units and the first data row are read.
#pragma once

#include <QString>
#include <QStringList>

namespace QxHeaderText {

// Which neighbours swallow an adjacent blank during normalisation.
enum : unsigned {
  kOperators = 1,    // * + - / ^
  kParentheses = 2,  // ( )  (a blank right after one stays)
  kDelimiters = 4,   // & , : ; = ? |
  kHeadingForm = kOperators | kDelimiters,
};

// Blank, tab, line feed, carriage return and the zero character.
bool IsWhiteSpace(QChar c);
bool IsAllWhiteSpace(const QString& text);
bool IsCommentCharacter(QChar c);  // '#' or '%'

// Tabs become blanks, leading and trailing white space goes, runs collapse to one character,
// and white space next to a flagged character is removed.
QString NormaliseWhiteSpace(const QString& text, unsigned flags);

// The maximal runs of characters that are not separators, in order; nothing for an empty text.
QStringList SplitAtSeparators(const QString& text, const QString& separators);

}  // namespace QxHeaderText
