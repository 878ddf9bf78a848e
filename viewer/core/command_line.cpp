/*
 * Sorts each command-line argument into a function curve, a data file (with an optional column
 * list, either as the next argument or bracketed onto the name) or an error report, and hands the
 * accepted ones to a QxCommandLineTarget.
 * ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory drives the pass, while the other
 * functions each test one reading of an argument. The running count of added curves is the pass's
 * only state. It decides whether a bare name may also be tried with ".1", and whether the target
 * is asked, once at the end, to show the graph.
 */
#include "viewer/core/command_line.h"

#include <QFileInfo>

#include "viewer/core/files.h"
#include "viewer/core/numbers.h"
#include "viewer/core/start_up.h"

namespace QxCommandLine {

namespace {

bool IsExistingRegularFile(const QString& name) { return QFileInfo(name).isFile(); }

// "run.1[1,3]": the file and the column list written in one argument.
std::optional<std::pair<QString, QList<int>>> SplitBracketedColumnTail(const QString& argument) {
  // The last "[" starts the list. A "[" at index 0 or none at all (-1) leaves no file name, and a
  // tail shorter than three characters ("[]") is refused. For example, "run.1[1,3]" has its "[" at
  // 5, which gives the name "run.1" and the columns 1, 3.
  const qsizetype open = argument.lastIndexOf(u'[');
  if (!argument.endsWith(u']') || open < 1 || argument.size() < 4 ||
      argument.size() - open < 3)
    return std::nullopt;
  auto columns = ParseStringBufferToMatrixArrayOfPositiveIntegers(argument.mid(open));
  if (!columns) return std::nullopt;
  return std::make_pair(argument.left(open), *columns);
}

}  // namespace

std::optional<QxFunctionArgument> ParseFunctionArgument(const QString& text) {
  if (!text.startsWith(QStringLiteral("function"), Qt::CaseInsensitive)) return std::nullopt;
  const qsizetype open = text.indexOf(u'(');
  const qsizetype close = text.indexOf(u')');
  const qsizetype equals = text.indexOf(u'=');
  // "function" has 8 characters, so an "=" at index 8 means "function=expr" with no parentheses
  // and no variable names. A missing "=" (-1) is refused.
  if (equals < 8) return std::nullopt;
  QxFunctionArgument function;
  function.expression = text.mid(equals + 1);
  if (equals == 8) return function;
  // The "(" must follow the word, the ")" must follow the "(", and the "=" must follow the ")".
  if (open < 8 || close <= open || equals <= close) return std::nullopt;
  const qsizetype comma = text.indexOf(u',');
  // The first comma anywhere is taken, even one inside the expression, and then close - comma is
  // negative. "function(t,u)=t*u" (open 8, comma 10, close 12) gives t and u,
  // "function(t)=max(t,1)" gives only t, and "function()=1" gives no name.
  if (comma - open > 1 && close - comma > 1) {
    function.variableName = text.mid(open + 1, comma - open - 1);
    function.secondVariableName = text.mid(comma + 1, close - comma - 1);
  } else if (close - open > 1) {
    function.variableName = text.mid(open + 1, close - open - 1);
  }
  return function;
}

std::optional<QList<int>> ParseStringBufferToMatrixArrayOfPositiveIntegers(const QString& text) {
  if (text.size() < 2 || !text.startsWith(u'[') || !text.endsWith(u']')) return std::nullopt;
  QList<int> numbers;
  for (const QString& piece : text.mid(1, text.size() - 2).split(u',')) {
    const int n = QxInteger::GetIntegerFromString(piece);
    numbers.append(QxInteger::IsValidInteger(n) && n > 0 ? n : 0);
  }
  return numbers;
}

std::optional<QString> FindDataFile(const QString& argument, bool firstCurve) {
  if (IsExistingRegularFile(argument)) return argument;
  // This applies when there is no dot past index 1: "run" is also tried as "run.1", but
  // "results.dat" is not.
  if (firstCurve && argument.lastIndexOf(u'.') <= 1) {
    const QString numbered = argument + QStringLiteral(".1");
    if (IsExistingRegularFile(numbered)) return numbered;
  }
  return std::nullopt;
}

int ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(const QStringList& arguments,
                                                               QxCommandLineTarget& target) {
  int added = 0;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument.isEmpty() ||
        QxSystem::IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution(argument) ||
        QxSystem::BeginsWithChartixDirectoryKey(argument))
      continue;
    if (auto function = ParseFunctionArgument(argument)) {
      if (target.AddFunctionCurveFromCommandLine(*function)) ++added;
      continue;
    }
    // The ".1" lookup is allowed only until the first curve has been added.
    const std::optional<QString> file = FindDataFile(argument, added == 0);
    std::optional<QList<int>> columns;
    // The next argument is peeked at. A list there is taken even when this file is not found, so
    // the list is never read as a file name.
    if (i + 1 < arguments.size() && !arguments[i + 1].isEmpty()) {
      columns = ParseStringBufferToMatrixArrayOfPositiveIntegers(arguments[i + 1]);
      if (columns) ++i;  // the list belongs to this file, found or not
    }
    if (file) {
      added += target.AddDataFileCurvesFromCommandLine(*file, columns.value_or(QList<int>{}));
      continue;
    }
    // The bracketed form is tried only when no file has the whole argument as its name.
    if (auto tail = SplitBracketedColumnTail(argument)) {
      if (IsExistingRegularFile(tail->first)) {
        added += target.AddDataFileCurvesFromCommandLine(tail->first, tail->second);
        continue;
      }
    }
    // A folder or a device of that name is not missing: the message says what it is.
    QxFile::IssueErrorIfDataFileCannotBeRead(argument);
  }
  // This is called once for the whole pass, never once per argument.
  if (added > 0) target.ViewGraphAfterCommandLine();
  return added;
}

}  // namespace QxCommandLine
