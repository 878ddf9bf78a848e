// Every row of a numerical data file, checked against the file's columns.
//
// gnuplot reads data files leniently: it drops a row with a word where a number should be,
// breaks a curve at NaN or Inf (so that a file riddled with them looks empty), reads "7e" as 7
// and "0x10" as 16, and takes the columns of a short row from wherever its values happen to
// stand. The viewer reads every row itself, says what it cannot use, and hands gnuplot only the
// rows it can.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where a file's data begin and how many values a row holds (from its header).
struct QxDataFileLayout {
  int myColumnCount = 0;          // 0: unknown, nothing is checked
  long long myFirstDataLine = 0;  // 1-based; the lines before it are the header
};

struct QxDataFileRowCheck {
  long long myDataRows = 0;          // rows from the first data row on (no comments, no blank lines)
  long long myRowsWithText = 0;      // a value that is not a number
  long long myRowsWithNaNOrInf = 0;  // NaN or an infinite value
  long long myRaggedRows = 0;        // another number of values than the file has columns
  long long myFirstSkippedLine = 0;  // 1-based, 0 when no row is skipped
  long long myRowsWithCommas = 0;    // plotted rows whose values are separated by commas

  long long GetSkippedRows() const { return myRowsWithText + myRowsWithNaNOrInf + myRaggedRows; }
  // gnuplot splits rows at blanks only: a file with commas between its values, or with rows
  // that are not plotted, reaches it as the viewer read it.
  bool NeedsDataBlock() const { return GetSkippedRows() > 0 || myRowsWithCommas > 0; }
};

namespace QxDataFileRows {

// Reads the whole file (a last line without a line end included; a trailing carriage return
// dropped). Values are separated by blanks, tabs and commas. A row is plotted when it holds
// exactly the file's number of values and each is a finite decimal number; text after a value
// that begins with '#' or '%' is a comment. Lines
// whose first character other than white space is '#' or '%' are comments, and blank lines
// separate blocks as gnuplot reads them.
//
// With dataBlock, it receives the file as gnuplot should read it: every row in its place (so
// that the row index and the skip counts stay those of the file), its values separated by
// blanks, a row that is not plotted written as NaN in every column, comments left out. Nothing when the file cannot be read.
std::optional<QxDataFileRowCheck> CheckDataFileRows(const QString& path, const QxDataFileLayout& layout,
                                                    QString* dataBlock = nullptr);

// The note shown once when a file with skipped rows is read: how many of its data rows are
// skipped, why, and the first such line; empty when none is skipped.
QStringList GetSkippedRowsNote(const QxDataFileRowCheck& check, const QString& absolutePath, int columnCount);

}  // namespace QxDataFileRows
