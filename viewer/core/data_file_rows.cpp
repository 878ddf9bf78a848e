#include "viewer/core/data_file_rows.h"

#include <QFile>

#include <cmath>

#include "viewer/core/numbers.h"

namespace QxDataFileRows {

namespace {

enum class RowKind { Plotted, Text, NaNOrInf, Ragged };

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }
bool IsCommentChar(char c) { return c == '#' || c == '%'; }

// The values of a row, up to a value that begins a comment.
QList<QByteArray> Values(const QByteArray& line) {
  QList<QByteArray> values;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (i < n) {
    while (i < n && IsBlankChar(line[i])) ++i;
    if (i == n || IsCommentChar(line[i])) break;
    const qsizetype start = i;
    while (i < n && !IsBlankChar(line[i])) ++i;
    values.append(line.mid(start, i - start));
  }
  return values;
}

bool IsNaNOrInfWord(QByteArray word) {
  if (word.startsWith('+') || word.startsWith('-')) word.remove(0, 1);
  word = word.toLower();
  return word == "nan" || word == "inf" || word == "infinity" || word.startsWith("nan(");
}

RowKind Classify(const QList<QByteArray>& values, int columns) {
  if (values.size() != columns) return RowKind::Ragged;
  bool nonFinite = false;
  for (const QByteArray& v : values) {
    const double x = QxDouble::GetDoubleFromString(QString::fromLatin1(v));
    if (QxDouble::IsValidDouble(x)) continue;
    // A decimal number too large for a double reads as infinite.
    if (IsNaNOrInfWord(v) || !std::isnan(x)) nonFinite = true;
    else return RowKind::Text;
  }
  return nonFinite ? RowKind::NaNOrInf : RowKind::Plotted;
}

QString Rows(long long n) { return QString::number(n) + (n == 1 ? QStringLiteral(" holds") : QStringLiteral(" hold")); }

}  // namespace

std::optional<QxDataFileRowCheck> CheckDataFileRows(const QString& path, const QxDataFileLayout& layout,
                                                    QString* dataBlock) {
  QFile file(path);
  if (layout.myColumnCount <= 0 || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QxDataFileRowCheck check;
  QByteArray block;
  QByteArray skippedRow;
  for (int i = 0; i < layout.myColumnCount; ++i) skippedRow += i == 0 ? "NaN" : " NaN";
  long long lineNumber = 0;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError) return std::nullopt;
    ++lineNumber;
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    qsizetype first = 0;
    while (first < line.size() && IsBlankChar(line[first])) ++first;
    if (first < line.size() && IsCommentChar(line[first])) continue;
    if (first == line.size()) {
      block += '\n';
      continue;
    }
    const QList<QByteArray> values = Values(line);
    const RowKind kind = Classify(values, layout.myColumnCount);
    if (lineNumber >= layout.myFirstDataLine) {
      ++check.myDataRows;
      if (kind == RowKind::Text) ++check.myRowsWithText;
      else if (kind == RowKind::NaNOrInf) ++check.myRowsWithNaNOrInf;
      else if (kind == RowKind::Ragged) ++check.myRaggedRows;
      if (kind != RowKind::Plotted && check.myFirstSkippedLine == 0) check.myFirstSkippedLine = lineNumber;
    }
    // Header rows, too, keep their place as rows gnuplot does not plot.
    block += kind == RowKind::Plotted && lineNumber >= layout.myFirstDataLine ? values.join(' ') : skippedRow;
    block += '\n';
  }
  if (dataBlock) *dataBlock = QString::fromLatin1(block);
  return check;
}

QStringList GetSkippedRowsNote(const QxDataFileRowCheck& check, const QString& absolutePath, int columnCount) {
  const long long skipped = check.GetSkippedRows();
  if (skipped == 0) return {};
  QStringList reasons;
  if (check.myRowsWithText > 0) reasons << Rows(check.myRowsWithText) + QStringLiteral(" a value that is not a number");
  if (check.myRowsWithNaNOrInf > 0) reasons << Rows(check.myRowsWithNaNOrInf) + QStringLiteral(" NaN or Inf");
  if (check.myRaggedRows > 0)
    reasons << Rows(check.myRaggedRows) + QStringLiteral(" another number of values than the ") +
                   QString::number(columnCount) + (columnCount == 1 ? QStringLiteral(" column") : QStringLiteral(" columns"));
  const bool one = skipped == 1;
  return {QStringLiteral("Note: ") + QString::number(skipped) + QStringLiteral(" of the ") +
              QString::number(check.myDataRows) + QStringLiteral(" data rows in  ") + absolutePath +
              (one ? QStringLiteral("  is skipped (line ") : QStringLiteral("  are skipped (the first is line ")) +
              QString::number(check.myFirstSkippedLine) + QStringLiteral("):"),
          reasons.join(QStringLiteral(", ")) + u'.',
          skipped == check.myDataRows ? QStringLiteral("No row is left to plot.")
                                      : QStringLiteral("The other rows are plotted.")};
}

}  // namespace QxDataFileRows
