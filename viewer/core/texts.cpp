#include "viewer/core/texts.h"

namespace QxString {

bool IsEmpty(const QString& text) { return text.isEmpty(); }

bool Equals(const QString& a, const QString& b) {
  return !a.isNull() && !b.isNull() && a == b;
}

bool EqualsIgnoreCase(const QString& a, const QString& b) {
  return !a.isNull() && !b.isNull() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsWhiteSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0);
}
bool IsCommentChar(QChar c) { return c == u'#' || c == u'%'; }
bool IsOperator(QChar c) { return c == u'*' || c == u'+' || c == u'-' || c == u'/' || c == u'^'; }
bool IsMathDelimiter(QChar c) {
  return c == u'&' || c == u',' || c == u':' || c == u';' || c == u'=' || c == u'?' || c == u'|';
}
bool IsParenthesis(QChar c) { return c == u'(' || c == u')'; }

QString DeleteExtraWhiteSpaceInStringBuffer(const QString& text, bool operators, bool parentheses,
                                            bool delimiters) {
  QString s = text;
  s.replace(u'\t', u' ');
  qsizetype first = 0, last = s.size();
  while (first < last && IsWhiteSpace(s[first])) ++first;
  while (last > first && IsWhiteSpace(s[last - 1])) --last;
  s = s.mid(first, last - first);
  auto flagged = [&](QChar c) {
    return IsWhiteSpace(c) || (operators && IsOperator(c)) || (parentheses && IsParenthesis(c)) ||
           (delimiters && IsMathDelimiter(c));
  };
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (IsWhiteSpace(c)) {
      const bool isLast = i + 1 == s.size();
      const bool nextFlagged = !isLast && flagged(s[i + 1]);
      // The previous character is the one kept so far, so runs of blanks shrink to one.
      const QChar prev = out.isEmpty() ? QChar(u' ') : out.back();
      const bool afterParenthesis = c == u' ' && IsParenthesis(prev);
      const bool prevFlagged = flagged(prev);
      if (!afterParenthesis && (isLast || nextFlagged || prevFlagged)) continue;
    }
    out += c;
  }
  return out;
}

QStringList GetTokenizedStringsFromStringBuffer(const QString& text, const QString& separators) {
  QStringList tokens;
  QString current;
  for (QChar c : text) {
    if (separators.contains(c)) {
      if (!current.isEmpty()) tokens << current;
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.isEmpty()) tokens << current;
  return tokens;
}

QString ReplaceDoubleQuoteInStringWithBackslashDoubleQuote(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'"' && (i == 0 || text[i - 1] != u'\\')) out += u'\\';
    out += text[i];
  }
  return out;
}

QString ReplaceCaretInStringWithDoubleAsterisk(const QString& text) {
  QString out = text;
  return out.replace(QStringLiteral("^"), QStringLiteral("**"));
}

QString EscapeForGnuplotDoubleQuotes(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    // A line end would end the command: control characters are written as gnuplot's octal
    // escapes, so a file name that holds one reaches gnuplot as it is named.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
      out += u'\\';
      out += QStringLiteral("%1").arg(c.unicode(), 3, 8, QChar(u'0'));
      continue;
    }
    // Every backslash is the text's own, also one before a quote: a file name that holds one
    // must reach gnuplot as it is.
    if (c == u'\\') out += QStringLiteral("\\\\");
    else if (c == u'"') out += QStringLiteral("\\\"");
    // gnuplot runs the text between backticks through the shell, inside double quotes too.
    else if (c == u'`') out += QStringLiteral("\\`");
    else out += c;
  }
  return out;
}

namespace {

// The backslashes that end the text: an odd count escapes what follows.
qsizetype TrailingBackslashes(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == u'\\') ++n;
  return n;
}

}  // namespace

QString EscapeTextForGnuplotDoubleQuotes(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    // A line end would end the command; a typed \n is how a text breaks its line.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) continue;
    // A quote or backtick that a backslash already escapes stays as typed; any other is
    // escaped, so the text can neither end the string nor run the shell.
    if ((c == u'"' || c == u'`') && TrailingBackslashes(out) % 2 == 0) out += u'\\';
    out += c;
  }
  // A last backslash would escape the closing quote: it is the text's own.
  if (TrailingBackslashes(out) % 2 == 1) out += u'\\';
  return out;
}

namespace {

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Characters of a numeric expression: names, numbers, operators, brackets and blanks. Left out
// are the quotes and backticks (strings and the shell), ';' and line ends (another command),
// '#' (a comment that swallows the rest), '$' (columns and data blocks), '@' (macros) and the backslash.
bool IsExpressionChar(QChar c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || QStringView(u" _.+-*/^%(){}[],<>=!&|?:~").contains(c);
}

// The functions that run a command or take a format text.
bool IsRefusedFunctionName(QStringView name) {
  for (const char16_t* refused : {u"system", u"sprintf", u"gprintf"})
    if (name.compare(QStringView(refused), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool IsSafeGnuplotExpression(const QString& text) {
  QString closers;  // the brackets still open, innermost last
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!IsExpressionChar(c)) return false;
    if (c == u'(') closers += u')';
    else if (c == u'[') closers += u']';
    else if (c == u'{') closers += u'}';
    else if (c == u')' || c == u']' || c == u'}') {
      if (closers.isEmpty() || closers.back() != c) return false;
      closers.chop(1);
    } else if (c == u',' && closers.isEmpty()) {
      // A comma outside brackets would start another item of the command.
      return false;
    } else if (c == u'=') {
      // Comparisons only: an assignment could store a text for later use.
      const QChar before = i > 0 ? text[i - 1] : QChar();
      const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
      const bool comparison = after == u'=' || before == u'=' || before == u'!' || before == u'<' || before == u'>';
      if (!comparison) return false;
    } else if (IsAsciiLetter(c) || c == u'_') {
      if (i > 0 && (IsAsciiLetter(text[i - 1]) || IsAsciiDigit(text[i - 1]) || text[i - 1] == u'_')) continue;
      qsizetype end = i;
      while (end < text.size() && (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) || text[end] == u'_')) ++end;
      if (IsRefusedFunctionName(QStringView(text).mid(i, end - i))) return false;
    }
  }
  return closers.isEmpty();
}

QString StringPadWithSpacesBefore(const QString& text, int n) {
  return n <= 0 ? text : QString(n, u' ') + text;
}

bool IsValidIndependentVariableName(const QString& name) {
  if (name.isEmpty() || !name[0].isLetter()) return false;
  for (QChar c : name)
    if (!c.isLetterOrNumber() && c != u'_') return false;
  return true;
}

namespace {

bool CanStartName(QChar prev) {
  return prev == u'(' || prev == u'{' || prev == u'[' || IsMathDelimiter(prev) || IsOperator(prev) ||
         IsWhiteSpace(prev) || IsCommentChar(prev);
}

bool EndsName(QChar c) {
  return c == u')' || c == u'}' || c == u']' || IsMathDelimiter(c) || IsOperator(c) ||
         IsWhiteSpace(c) || IsCommentChar(c);
}

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

bool IsValidMathFunctionOfIndependentVariable(const QString& expression, const QString& variable) {
  if (!IsValidIndependentVariableName(variable) || expression.isEmpty()) return false;
  const qsizetype n = expression.size();
  qsizetype i = 0;
  while (i < n) {
    const bool nameMayStart = i == 0 || CanStartName(expression[i - 1]);
    if (!nameMayStart || !expression[i].isLetter()) {
      ++i;
      continue;
    }
    // A known name: the variable or pi, ending the text or followed by a name-ending character.
    bool accepted = false;
    for (const QString& known : {variable, QStringLiteral("pi")}) {
      if (expression.mid(i, known.size()) != known) continue;
      const qsizetype after = i + known.size();
      if (after == n) return true;
      if (EndsName(expression[after])) {
        i = after;
        accepted = true;
      }
      break;
    }
    if (accepted) continue;
    // Any other name must be a function call.
    qsizetype end = i;
    while (end < n && IsNameChar(expression[end])) ++end;
    if (end == n || expression[end] != u'(') return false;
    i = end;
  }
  return true;
}

}  // namespace QxString
