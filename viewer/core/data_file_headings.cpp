/*
 * Finds a data file's column headings, its optional units and its first data line by trying three
 * header layouts in turn on the file's first lines. The Kinetra and legacy readers take a fixed
 * number of lines and check what stands at each place. They then share HeadingsUnitsAndRow to
 * split the headings and units and to confirm that the next line is a row of exactly that many
 * numbers. The generic reader scans forward to the first all-number row and takes as headings the
 * name line just before it. Each reader opens the file anew.
 */
#include "viewer/core/data_file_headings.h"

#include "viewer/core/files.h"
#include "viewer/core/numbers.h"
#include "viewer/core/texts.h"

namespace QxDataFileHeadings {

namespace {

// Each header's length equals the 1-based number of its first data line: 6 and 9.
constexpr int kKtHeaderLines = 6;
constexpr int kLegacyHeaderLines = 9;

// The first lines of a file, empty ones included.
QStringList ReadLines(const QString& path, int count) {
  // Reading stops at the end of the file, so a short file yields fewer lines, and the fixed-layout
  // readers refuse it.
  QxFileReader reader(path, true);
  QStringList lines;
  QString line;
  while (lines.size() < count && reader.ReadLineFromFile(line, true)) lines.append(line);
  reader.Close();
  return lines;
}

// An empty text counts as all white space, so an empty line passes wherever a blank line is
// required.
bool IsAllWhiteSpace(const QString& text) {
  for (QChar c : text)
    if (!QxString::IsWhiteSpace(c)) return false;
  return true;
}

// Plain form: tabs to blanks, ends trimmed, runs collapsed.
QString Plain(const QString& text) {
  return QxString::DeleteExtraWhiteSpaceInStringBuffer(text, false, false, false);
}

// Heading form: blanks next to operators and delimiters go as well.
QString HeadingForm(const QString& text) {
  return QxString::DeleteExtraWhiteSpaceInStringBuffer(text, true, false, true);
}

// A comment line of the Kinetra header: not empty, first character a comment character.
std::optional<QString> CommentBody(const QString& line) {
  if (line.isEmpty() || !QxString::IsCommentChar(line[0])) return std::nullopt;
  return line.mid(1);
}

QStringList HeadingTokens(const QString& text, const QString& separators) {
  return QxString::GetTokenizedStringsFromStringBuffer(HeadingForm(text), separators);
}

// Units that do not match the headings one for one are no units at all.
std::optional<QStringList> UnitsTokens(const QString& text, qsizetype count) {
  // A count mismatch drops only the units, and the headings still stand.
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
  QStringList parts = QxString::GetTokenizedStringsFromStringBuffer(Plain(line), QStringLiteral(" "));
  return parts.size() == count && AreAllRealNumbers(parts);
}

// Headings with units from the heading, units and first-row lines of either header form.
std::optional<QxColumnHeadingsAndUnits> HeadingsUnitsAndRow(const QString& headingLine,
                                                            const QString& unitsLine,
                                                            const QString& rowLine) {
  QxColumnHeadingsAndUnits result;
  result.headings = HeadingTokens(headingLine, QStringLiteral(" "));
  // A blank units line refuses the whole header, not just the units.
  if (result.headings.isEmpty() || IsAllWhiteSpace(unitsLine)) return std::nullopt;
  result.units = UnitsTokens(unitsLine, result.headings.size());
  // The row must hold exactly as many numbers as there are headings. For example, the headings "t
  // x y" need a row such as "0 1.5 -2".
  if (!IsDataRowOf(rowLine, result.headings.size())) return std::nullopt;
  return result;
}

}  // namespace

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromNewKtDataFile(
    const QString& path) {
  QStringList lines = ReadLines(path, kKtHeaderLines);
  if (lines.size() < kKtHeaderLines) return std::nullopt;
  // The body after the comment character must begin with " FILE: ", in any case.
  auto fileLine = CommentBody(lines[0]);
  if (!fileLine || !fileLine->startsWith(QStringLiteral(" FILE: "), Qt::CaseInsensitive))
    return std::nullopt;
  auto blankLine = CommentBody(lines[1]);
  if (!blankLine || !IsAllWhiteSpace(*blankLine)) return std::nullopt;
  auto headingLine = CommentBody(lines[2]);
  auto unitsLine = CommentBody(lines[3]);
  // Line index 4 is checked as a whole line, so it must be blank and not a comment.
  if (!headingLine || !unitsLine || !IsAllWhiteSpace(lines[4])) return std::nullopt;
  auto result = HeadingsUnitsAndRow(*headingLine, *unitsLine, lines[5]);
  if (result) result->firstDataLine = kKtHeaderLines;
  return result;
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(
    const QString& path) {
  QStringList lines = ReadLines(path, kLegacyHeaderLines);
  if (lines.size() < kLegacyHeaderLines) return std::nullopt;
  // Unlike the Kinetra form, " FILE: " must stand at the very start, with no comment character.
  if (!lines[0].startsWith(QStringLiteral(" FILE: "), Qt::CaseInsensitive)) return std::nullopt;
  for (int blank : {1, 3, 4, 7})
    if (!IsAllWhiteSpace(lines[blank])) return std::nullopt;
  auto result = HeadingsUnitsAndRow(lines[5], lines[6], lines[8]);
  if (result) result->firstDataLine = kLegacyHeaderLines;
  return result;
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndNullUnitStringsFromGenericDataFile(
    const QString& path) {
  QxFileReader reader(path, true);
  const QString separators = QStringLiteral(" ,");
  QStringList candidates;
  QString line;
  // The line is counted before empty lines are skipped, so firstDataLine is the file's own line
  // number.
  long long lineNumber = 0;
  while (reader.ReadLineFromFile(line, true)) {
    ++lineNumber;
    if (line.isEmpty()) continue;
    bool comment = false;
    qsizetype skip = 0;
    while (skip < line.size() && QxString::IsCommentChar(line[skip])) ++skip;
    if (skip > 0) {
      comment = true;
      line.remove(0, skip);
    }
    QStringList parts = HeadingTokens(line, separators);
    // A line of only comment characters or blanks leaves the candidate headings as they are.
    if (parts.isEmpty()) continue;
    if (!comment) {
      // Numbers are judged in plain form: the heading form would glue "1 -2" into "1-2"
      // and so refuse every blank-separated row that holds a negative number.
      QStringList numbers = QxString::GetTokenizedStringsFromStringBuffer(Plain(line), separators);
      if (AreAllRealNumbers(numbers)) {
        QxColumnHeadingsAndUnits result;
        result.firstDataLine = lineNumber;
        // "# time speed" followed by "0 1.5" gives time and speed, with firstDataLine 2. "# a b c"
        // followed by "0 1" gives Column 1 and Column 2.
        if (candidates.size() == numbers.size()) {
          result.headings = candidates;
        } else {
          for (qsizetype i = 1; i <= numbers.size(); ++i)
            result.headings.append(QStringLiteral("Column ") + QString::number(i));
        }
        return result;
      }
    }
    // Any line, comment or not, whose tokens all start with a letter or "_" becomes the candidate,
    // and any other line clears it. So the names must come last before the data, apart from empty
    // and comment-only lines.
    bool allNames = true;
    for (const QString& p : parts)
      if (!(p[0].isLetter() || p[0] == u'_')) allNames = false;
    if (allNames) candidates = parts;
    else candidates.clear();
  }
  // A file with names but no all-number row gives nothing.
  return std::nullopt;
}

std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromDataFile(
    const QString& path) {
  // One open-failure message is enough: the readers after the first would only repeat it.
  if (!QxFileReader(path, true).IsOpen()) return std::nullopt;
  if (auto r = GetColumnHeadingAndUnitStringsFromNewKtDataFile(path)) return r;
  if (auto r = GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(path)) return r;
  return GetColumnHeadingAndNullUnitStringsFromGenericDataFile(path);
}

bool IsBoringUnits(const QString& units) {
  static const QStringList kBoring = {
      QStringLiteral("Dimensionless"), QStringLiteral("None"), QStringLiteral("NoUnit"),
      QStringLiteral("NoUnits"),       QStringLiteral("Unit"), QStringLiteral("Units")};
  QString word = units;
  // One enclosing pair of parentheses is stripped: "(None)" becomes "None", and "()" becomes
  // empty, which is not boring.
  if (word.size() >= 2 && word.front() == u'(' && word.back() == u')')
    word = word.mid(1, word.size() - 2);
  return kBoring.contains(word, Qt::CaseInsensitive);
}

QString GetHeadingNameAndUnits(const QString& heading, const QString& units) {
  if (heading.isEmpty()) return {};
  // For example, "speed" with "(m/s)" gives "speed (m/s)", while "speed" with "(none)" gives
  // "speed".
  if (units.isEmpty() || IsBoringUnits(units)) return heading;
  return heading + u' ' + units;
}

}  // namespace QxDataFileHeadings
