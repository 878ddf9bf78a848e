// Column headings and units of the numerical text files that Chartix plots.
//
// gnuplot reads the numbers itself; the viewer only reads the first lines of a file to learn
// what its columns are called, so that the user can pick an x column and y columns by name.
// Three header forms are understood: Kinetra's own output files (a commented file line, the
// headings and the units, an empty line, the rows), the legacy dialect's nine-line header, and
// generic tables whose optional comment line names the columns.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Headings in file order (one per column) and, when the file names them, one units text per
// column. A file is readable when it yields this pair at all.
struct QxColumnHeadingsAndUnits {
  QStringList headings;
  std::optional<QStringList> units;
};

// Where a reader reports a file it cannot open; empty means: say nothing.
using QxReaderMessageSink = std::function<void(const QStringList& lines)>;

// Reads a text file line by line as the header readers see it: a line ends at a line feed,
// carriage returns are dropped, and a last line without a final line feed is read as well.
// A file that cannot be opened reports "Error: unable to open file " and its path and reads
// as empty.
class QxDataFileLineReader {
 public:
  QxDataFileLineReader(const QString& path, const QxReaderMessageSink& sink);
  bool IsOpen() const { return myFile.isOpen(); }
  bool Next(QString& line);

 private:
  QFile myFile;
  std::array<char, 32768> myBuffer{};
  qint64 myPosition = 0;
  qint64 myFilled = 0;
};

namespace QxDataFileHeadings {

// The three readers, each on the first lines of one file; nothing when the file is not of
// that form (or cannot be opened).
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromNewKtDataFile(
    const QString& path, const QxReaderMessageSink& sink = {});
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(
    const QString& path, const QxReaderMessageSink& sink = {});
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndNullUnitStringsFromGenericDataFile(
    const QString& path, const QxReaderMessageSink& sink = {});

// Tries the three readers in the order above and gives the first that reads the file.
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromDataFile(
    const QString& path, const QxReaderMessageSink& sink = {});

// The axis-title and legend text of one column: nothing for an empty heading; the heading
// alone when the units are empty or one of the boring words (Dimensionless, None, NoUnit,
// NoUnits, Unit, Units, alone or in parentheses, any case); else heading, blank, units.
QString GetHeadingNameAndUnits(const QString& heading, const QString& units);
bool IsBoringUnits(const QString& units);

}  // namespace QxDataFileHeadings
