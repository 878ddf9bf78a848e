#include "viewer/core/data_file_headings.h"

#include "viewer/core/header_text.h"
#include "viewer/core/numbers.h"

using namespace QxHeaderText;

QxDataFileLineReader::QxDataFileLineReader(const QString& path, const QxReaderMessageSink& sink)
    : myFile(path) {
  if (!myFile.open(QIODevice::ReadOnly) && sink)
    sink({QStringLiteral("Error: unable to open file ") + path});
}

bool QxDataFileLineReader::Next(QString& line) {
  line.clear();
  if (!myFile.isOpen()) return false;
  QByteArray bytes;
  bool any = false;
  for (;;) {
    if (myPosition == myFilled) {
      myFilled = myFile.read(myBuffer.data(), static_cast<qint64>(myBuffer.size()));
      myPosition = 0;
      if (myFilled <= 0) {
        myFilled = 0;
        break;
      }
    }
    char c = myBuffer[static_cast<std::size_t>(myPosition++)];
    any = true;
    if (c == '\n') break;
    if (c != '\r') bytes.append(c);
  }
  // The last line counts even when the file does not end with a line feed: a table written
  // by hand or by another program often lacks it, and its only data row must not be lost.
  line = QString::fromUtf8(bytes);
  return any;
}

namespace QxDataFileHeadings {

namespace {

constexpr int kKtHeaderLines = 6;
constexpr int kLegacyHeaderLines = 9;

QStringList ReadLines(QxDataFileLineReader& reader, int count) {
  QStringList lines;
  QString line;
  while (lines.size() < count && reader.Next(line)) lines.append(line);
  return lines;
}

// A comment line of the Kinetra header: not empty, first character a comment character.
std::optional<QString> CommentBody(const QString& line) {
  if (line.isEmpty() || !IsCommentCharacter(line[0])) return std::nullopt;
  return line.mid(1);
}

QStringList HeadingTokens(const QString& text, const QString& separators) {
  return SplitAtSeparators(NormaliseWhiteSpace(text, kHeadingForm), separators);
}

// Units that do not match the headings one for one are no units at all.
std::optional<QStringList> UnitsTokens(const QString& text, qsizetype count) {
  QStringList units = HeadingTokens(text, QStringLiteral(" "));
  if (units.size() != count) return std::nullopt;
  return units;
}

bool AreAllRealNumbers(const QStringList& parts) {
  if (parts.isEmpty()) return false;
  for (const QString& p : parts)
    if (!QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(p))) return false;
  return true;
}

// The first data row of a header: exactly `count` real numbers separated by blanks.
bool IsDataRowOf(const QString& line, qsizetype count) {
  QStringList parts = SplitAtSeparators(NormaliseWhiteSpace(line, 0), QStringLiteral(" "));
  return parts.size() == count && AreAllRealNumbers(parts);
}

// Headings with units from the heading, units and first-row lines of either header form.
std::optional<QxColumnHeadingsAndUnits> HeadingsUnitsAndRow(const QString& headingLine,
                                                            const QString& unitsLine,
                                                            const QString& rowLine) {
  QxColumnHeadingsAndUnits result;
  result.headings = HeadingTokens(headingLine, QStringLiteral(" "));
  if (result.headings.isEmpty() || IsAllWhiteSpace(unitsLine)) return std::nullopt;
  result.units = UnitsTokens(unitsLine, result.headings.size());
  if (!IsDataRowOf(rowLine, result.headings.size())) return std::nullopt;
  return result;
}

}  // namespace

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromNewKtDataFile(
    const QString& path, const QxReaderMessageSink& sink) {
  QxDataFileLineReader reader(path, sink);
  QStringList lines = ReadLines(reader, kKtHeaderLines);
  if (lines.size() < kKtHeaderLines) return std::nullopt;
  auto fileLine = CommentBody(lines[0]);
  if (!fileLine || !fileLine->startsWith(QStringLiteral(" FILE: "), Qt::CaseInsensitive))
    return std::nullopt;
  auto blankLine = CommentBody(lines[1]);
  if (!blankLine || !IsAllWhiteSpace(*blankLine)) return std::nullopt;
  auto headingLine = CommentBody(lines[2]);
  auto unitsLine = CommentBody(lines[3]);
  if (!headingLine || !unitsLine || !IsAllWhiteSpace(lines[4])) return std::nullopt;
  return HeadingsUnitsAndRow(*headingLine, *unitsLine, lines[5]);
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(
    const QString& path, const QxReaderMessageSink& sink) {
  QxDataFileLineReader reader(path, sink);
  QStringList lines = ReadLines(reader, kLegacyHeaderLines);
  if (lines.size() < kLegacyHeaderLines) return std::nullopt;
  if (!lines[0].startsWith(QStringLiteral(" FILE: "), Qt::CaseInsensitive)) return std::nullopt;
  for (int blank : {1, 3, 4, 7})
    if (!IsAllWhiteSpace(lines[blank])) return std::nullopt;
  return HeadingsUnitsAndRow(lines[5], lines[6], lines[8]);
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndNullUnitStringsFromGenericDataFile(
    const QString& path, const QxReaderMessageSink& sink) {
  QxDataFileLineReader reader(path, sink);
  const QString separators = QStringLiteral(" ,");
  QStringList candidates;
  QString line;
  while (reader.Next(line)) {
    if (line.isEmpty()) continue;
    bool comment = false;
    qsizetype skip = 0;
    while (skip < line.size() && IsCommentCharacter(line[skip])) ++skip;
    if (skip > 0) {
      comment = true;
      line.remove(0, skip);
    }
    QStringList parts = HeadingTokens(line, separators);
    if (parts.isEmpty()) continue;
    if (!comment) {
      // Numbers are judged in plain form: the heading form would glue "1 -2" into "1-2"
      // and so refuse every blank-separated row that holds a negative number.
      QStringList numbers = SplitAtSeparators(NormaliseWhiteSpace(line, 0), separators);
      if (AreAllRealNumbers(numbers)) {
        QxColumnHeadingsAndUnits result;
        if (candidates.size() == numbers.size()) {
          result.headings = candidates;
        } else {
          for (qsizetype i = 1; i <= numbers.size(); ++i)
            result.headings.append(QStringLiteral("Column ") + QString::number(i));
        }
        return result;
      }
    }
    bool allNames = true;
    for (const QString& p : parts)
      if (!(p[0].isLetter() || p[0] == u'_')) allNames = false;
    if (allNames) candidates = parts;
    else candidates.clear();
  }
  return std::nullopt;
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromDataFile(
    const QString& path, const QxReaderMessageSink& sink) {
  // One open-failure message is enough: the readers after the first would only repeat it.
  if (!QxDataFileLineReader(path, sink).IsOpen()) return std::nullopt;
  if (auto r = GetColumnHeadingAndUnitStringsFromNewKtDataFile(path, sink)) return r;
  if (auto r = GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(path, sink)) return r;
  return GetColumnHeadingAndNullUnitStringsFromGenericDataFile(path, sink);
}

bool IsBoringUnits(const QString& units) {
  static const QStringList kBoring = {
      QStringLiteral("Dimensionless"), QStringLiteral("None"), QStringLiteral("NoUnit"),
      QStringLiteral("NoUnits"),       QStringLiteral("Unit"), QStringLiteral("Units")};
  QString word = units;
  if (word.size() >= 2 && word.front() == u'(' && word.back() == u')')
    word = word.mid(1, word.size() - 2);
  return kBoring.contains(word, Qt::CaseInsensitive);
}

QString GetHeadingNameAndUnits(const QString& heading, const QString& units) {
  if (heading.isEmpty()) return {};
  if (units.isEmpty() || IsBoringUnits(units)) return heading;
  return heading + u' ' + units;
}

}  // namespace QxDataFileHeadings
