// Column headings and units of the numerical text files that Chartix plots.
//
// gnuplot reads the numbers itself; the viewer only reads the first lines of a file to learn
// what its columns are called, so that the user can pick an x column and y columns by name.
// Three header forms are understood: Kinetra's own output files (a commented file line, the
// headings and the units, an empty line, the rows), the legacy dialect's nine-line header, and
// generic tables whose optional comment line names the columns.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Headings in file order (one per column) and, when the file names them, one units text per
// column. A file is readable when it yields this pair at all.
struct QxColumnHeadingsAndUnits {
  QStringList headings;
  std::optional<QStringList> units;
  long long firstDataLine = 0;  // the 1-based line of the first data row
};

namespace QxDataFileHeadings {

// The three readers, each on the first lines of one file; nothing when the file is not of
// that form, or cannot be opened ("Error: unable to open file " and the path).
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromNewKtDataFile(
    const QString& path);
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(
    const QString& path);
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndNullUnitStringsFromGenericDataFile(
    const QString& path);

// Tries the three readers in the order above and gives the first that reads the file.
std::optional<QxColumnHeadingsAndUnits> GetColumnHeadingAndUnitStringsFromDataFile(
    const QString& path);

// The axis-title and legend text of one column: nothing for an empty heading; the heading
// alone when the units are empty or one of the boring words (Dimensionless, None, NoUnit,
// NoUnits, Unit, Units, alone or in parentheses, any case); else heading, blank, units.
QString GetHeadingNameAndUnits(const QString& heading, const QString& units);
bool IsBoringUnits(const QString& units);

}  // namespace QxDataFileHeadings
