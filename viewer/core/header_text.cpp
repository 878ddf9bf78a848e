/*
 * Character tests and text helpers for header text: white space (NUL included) and comment
 * characters, a squeezer that trims and drops blanks beside the flagged character classes, and a
 * splitter on a set of separator characters.
 */
#include "viewer/core/header_text.h"

namespace QxHeaderText {

namespace {

bool IsOperator(QChar c) { return QStringLiteral("*+-/^").contains(c); }
bool IsDelimiter(QChar c) { return QStringLiteral("&,:;=?|").contains(c); }
bool IsParenthesis(QChar c) { return c == u'(' || c == u')'; }

bool IsFlagged(QChar c, unsigned flags) {
  return ((flags & kOperators) && IsOperator(c)) || ((flags & kDelimiters) && IsDelimiter(c)) ||
         ((flags & kParentheses) && IsParenthesis(c));
}

}  // namespace

bool IsWhiteSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0);
}

bool IsAllWhiteSpace(const QString& text) {
  for (QChar c : text)
    if (!IsWhiteSpace(c)) return false;
  return true;
}

bool IsCommentCharacter(QChar c) { return c == u'#' || c == u'%'; }

QString NormaliseWhiteSpace(const QString& text, unsigned flags) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsWhiteSpace(text[end - 1])) --end;
  QString out;
  out.reserve(end - begin);
  for (qsizetype i = begin; i < end; ++i) {
    // Only tabs become blanks; newlines and carriage returns stay as they are when kept.
    QChar c = text[i] == u'\t' ? QChar(u' ') : text[i];
    if (!IsWhiteSpace(c)) {
      out.append(c);
      continue;
    }
    // The previous character is the one already kept, so a run of blanks keeps its last one.
    QChar prev = out.isEmpty() ? QChar(u' ') : out.back();
    QChar next = text[i + 1];  // i + 1 < end: trailing white space was trimmed
    // A blank right after a parenthesis is always kept; any other is dropped beside white space or
    // a flagged character. With kOperators, "a + b" becomes "a+b", and "(  a" keeps one blank as
    // "( a".
    bool afterParenthesis = c == u' ' && IsParenthesis(prev);
    if (!afterParenthesis && (IsWhiteSpace(next) || IsFlagged(next, flags) ||
                              IsWhiteSpace(prev) || IsFlagged(prev, flags)))
      continue;
    out.append(c);
  }
  return out;
}

QStringList SplitAtSeparators(const QString& text, const QString& separators) {
  QStringList parts;
  QString current;
  for (QChar c : text) {
    if (separators.contains(c)) {
      // Empty parts are dropped: "a,,b" split at "," gives "a" and "b", and an empty text gives no
      // parts.
      if (!current.isEmpty()) parts.append(current);
      current.clear();
    } else {
      current.append(c);
    }
  }
  if (!current.isEmpty()) parts.append(current);
  return parts;
}

}  // namespace QxHeaderText
