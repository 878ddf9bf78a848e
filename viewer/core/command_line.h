// The second pass over Chartix's command line: function curves, data files with or without
// column lists, and the "does not exist" reports. The pass decides what each argument is; the
// plot window that receives the curves is reached through QxCommandLineTarget.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A function argument such as function(t)=sin(t): the expression after the "=" (maybe empty)
// and the independent variable names given in the parentheses.
struct QxFunctionArgument {
  QString expression;
  std::optional<QString> variableName;
  std::optional<QString> secondVariableName;
};

// What the pass asks of the window.
class QxCommandLineTarget {
 public:
  virtual ~QxCommandLineTarget() = default;
  // Sets the names (each after the window's consistency check) and, when both checks pass,
  // appends a function row without redrawing. Gives whether the curve was added.
  virtual bool AddFunctionCurveFromCommandLine(const QxFunctionArgument& function) = 0;
  // Creates the curves of an existing file (the column list may be empty: the file's columns
  // decide). Gives the number of curves created.
  virtual int AddDataFileCurvesFromCommandLine(const QString& path, const QList<int>& columns) = 0;
  // Called once after the last argument when at least one curve was added.
  virtual void ViewGraphAfterCommandLine() = 0;
};

namespace QxCommandLine {

// A function argument, or nothing when the text is a file name.
std::optional<QxFunctionArgument> ParseFunctionArgument(const QString& text);

// "[1,2,3]" gives 1, 2, 3; a piece that is no decimal integer above 0 (a blank, "0", "x")
// reads as 0, the row index. Nothing unless the text begins with "[" and ends with "]".
std::optional<QList<int>> ParseStringBufferToMatrixArrayOfPositiveIntegers(const QString& text);

// The file that names an argument: the argument itself when it is an existing regular file;
// else, while no curve has been added and the name has no extension, the name with ".1".
std::optional<QString> FindDataFile(const QString& argument, bool firstCurve);

// The whole pass; gives the number of curves added.
int ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(const QStringList& arguments,
                                                               QxCommandLineTarget& target);

}  // namespace QxCommandLine
