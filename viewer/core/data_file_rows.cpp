/*
 * Reads a data file line by line as bytes, splits each row into values and classes it as plotted,
 * text, NaN/Inf or ragged against the column count taken from the header. CheckDataFileRows
 * tallies the classes from the first data line on. When asked, it also rebuilds the file as a
 * blank-separated block in which every unplotted row becomes a row of NaN. GetSkippedRowsNote then
 * turns those tallies into the three lines of the user note, reading nothing but the counts.
 */
#include "viewer/core/data_file_rows.h"

#include <QFile>

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/numbers.h"

namespace QxDataFileRows {

namespace {

enum class RowKind { Plotted, Text, NaNOrInf, Ragged };

// A NUL byte is treated as a blank.
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }
bool IsSeparatorChar(char c) { return IsBlankChar(c) || c == ','; }
bool IsCommentChar(char c) { return c == '#' || c == '%'; }

// The values of a row, up to a value that begins a comment; answers whether a comma stood
// between them.
bool SplitValues(std::string_view line, std::vector<std::string_view>& values) {
  values.clear();
  bool comma = false;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    for (; i < n && IsSeparatorChar(line[i]); ++i)
      if (line[i] == ',') comma = true;
    if (i == n || IsCommentChar(line[i])) break;
    const size_t start = i;
    while (i < n && !IsSeparatorChar(line[i])) ++i;
    values.push_back(line.substr(start, i - start));
  }
  return comma;
}

bool IsNaNOrInfWord(std::string_view word) {
  // One sign is dropped and the case is folded, so "-Infinity" and "nan(1)" both count.
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "nan" || lower == "inf" || lower == "infinity" || lower.rfind("nan(", 0) == 0;
}

RowKind Classify(const std::vector<std::string_view>& values, int columns) {
  // The count is checked before any value, so a short row that holds text is ragged.
  if (values.size() != static_cast<size_t>(columns)) return RowKind::Ragged;
  bool nonFinite = false;
  for (std::string_view v : values) {
    const double x = QxDouble::GetDoubleFromDecimalText(v);
    if (QxDouble::IsValidDouble(x)) continue;
    // A decimal number too large for a double reads as infinite.
    if (IsNaNOrInfWord(v) || !std::isnan(x)) nonFinite = true;
    else return RowKind::Text;
  }
  return nonFinite ? RowKind::NaNOrInf : RowKind::Plotted;
}

// This gives "1 holds" and "3 hold".
QString Rows(long long n) { return QString::number(n) + (n == 1 ? QStringLiteral(" holds") : QStringLiteral(" hold")); }

}  // namespace

std::optional<QxDataFileRowCheck> CheckDataFileRows(const QString& path, const QxDataFileLayout& layout,
                                                    QString* dataBlock) {
  QFile file(path);
  if (layout.myColumnCount <= 0 || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QxDataFileRowCheck check;
  QByteArray block;
  QByteArray skippedRow;
  // For example, 3 columns give "NaN NaN NaN".
  for (int i = 0; i < layout.myColumnCount; ++i) skippedRow += i == 0 ? "NaN" : " NaN";
  long long lineNumber = 0;
  std::vector<std::string_view> values;
  while (!file.atEnd()) {
    const QByteArray bytes = file.readLine();
    // A read error drops the whole check rather than give partial counts.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) return std::nullopt;
    ++lineNumber;
    std::string_view line(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The "\n" is dropped before the "\r", so CRLF line ends are stripped too.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlankChar(line[first])) ++first;
    // Comment lines appear neither in the counts nor in the block.
    if (first < line.size() && IsCommentChar(line[first])) continue;
    if (first == line.size()) {
      // A blank line stays as an empty line in the block, keeping gnuplot's block breaks, but it
      // is not a data row.
      if (dataBlock) block += '\n';
      continue;
    }
    const bool commas = SplitValues(line, values);
    const RowKind kind = Classify(values, layout.myColumnCount);
    // Header lines are classed but not counted.
    if (lineNumber >= layout.myFirstDataLine) {
      ++check.myDataRows;
      // Commas are counted only on plotted rows, since the others are written as NaN anyway.
      if (commas && kind == RowKind::Plotted) ++check.myRowsWithCommas;
      if (kind == RowKind::Text) ++check.myRowsWithText;
      else if (kind == RowKind::NaNOrInf) ++check.myRowsWithNaNOrInf;
      else if (kind == RowKind::Ragged) ++check.myRaggedRows;
      if (kind != RowKind::Plotted && check.myFirstSkippedLine == 0) check.myFirstSkippedLine = lineNumber;
    }
    if (!dataBlock) continue;
    // Header rows, too, keep their place as rows gnuplot does not plot.
    if (kind == RowKind::Plotted && lineNumber >= layout.myFirstDataLine) {
      // A plotted row is rewritten with single blanks, which drops its commas and trailing
      // comment.
      for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) block += ' ';
        block.append(values[i].data(), static_cast<qsizetype>(values[i].size()));
      }
    } else {
      block += skippedRow;
    }
    block += '\n';
  }
  // fromLatin1 maps each byte to one character.
  if (dataBlock) *dataBlock = QString::fromLatin1(block);
  return check;
}

QStringList GetSkippedRowsNote(const QxDataFileRowCheck& check, const QString& absolutePath, int columnCount) {
  const long long skipped = check.GetSkippedRows();
  // Nothing is skipped, so there is no note.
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
