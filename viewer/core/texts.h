// Text helpers of the viewer: emptiness and comparison, character classes, white-space
// normalisation, tokens, variable names and the escaping of texts written into gnuplot strings.
#pragma once

#include <QString>
#include <QStringList>

namespace QxString {
// Absent (null) or without characters; blanks count as content.
bool IsEmpty(const QString& text);
// Both false when either text is absent.
bool Equals(const QString& a, const QString& b);
bool EqualsIgnoreCase(const QString& a, const QString& b);

bool IsWhiteSpace(QChar c);      // blank, tab, line feed, carriage return, zero character
bool IsCommentChar(QChar c);     // '#', '%'
bool IsOperator(QChar c);        // '*', '+', '-', '/', '^'
bool IsMathDelimiter(QChar c);   // '&', ',', ':', ';', '=', '?', '|'
bool IsParenthesis(QChar c);     // '(', ')'

// Tabs become blanks, the ends are trimmed, and a white-space character goes when the next or
// previous character is white space or of a flagged kind; a blank right after '(' or ')' stays.
QString DeleteExtraWhiteSpaceInStringBuffer(const QString& text, bool operators, bool parentheses,
                                            bool delimiters);
// The maximal runs of characters that are not among the separators, in order.
QStringList GetTokenizedStringsFromStringBuffer(const QString& text, const QString& separators);

QString ReplaceDoubleQuoteInStringWithBackslashDoubleQuote(const QString& text);
QString ReplaceCaretInStringWithDoubleAsterisk(const QString& text);
// A name (a file, a font) as it may stand between gnuplot's double quotes: quotes, backslashes
// and backticks escaped (each backslash stands for itself, also before a quote), line breaks
// and other control characters written as octal escapes, so gnuplot reads the name as it is
// and no name can end the string, start a command of its own or run one through the shell.
QString EscapeForGnuplotDoubleQuotes(const QString& text);
// A text that gnuplot shows (a title, a label, a legend, a tic format) between its double
// quotes: the text's backslash escapes are gnuplot's (\n starts a new line); each double quote
// or backtick that no backslash escapes is escaped, a backslash at the end is doubled, and
// line breaks and other control characters are removed, so no typed text can end the string,
// start a command of its own or run one through the shell.
QString EscapeTextForGnuplotDoubleQuotes(const QString& text);
// Whether a text may stand outside quotes in a gnuplot command (a function, a range, a
// position): only names, numbers, operators, balanced brackets and blanks; no comma outside
// brackets, no assignment, and none of the functions system, sprintf and gprintf. Such a text
// can make gnuplot compute, but never run a command, read or write a file, or end the command.
bool IsSafeGnuplotExpression(const QString& text);
QString StringPadWithSpacesBefore(const QString& text, int n);

// A letter, then letters, digits or '_'.
bool IsValidIndependentVariableName(const QString& name);
// Whether an expression plausibly is a function of the variable: every name in it is the
// variable, "pi", or a function called with '('.
bool IsValidMathFunctionOfIndependentVariable(const QString& expression, const QString& variable);
}  // namespace QxString
