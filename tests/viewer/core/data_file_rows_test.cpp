// Every row of a data file is checked when it is read; what cannot be plotted is counted and
// named once, and gnuplot is given exactly the rows that can, each in its place.
#include "viewer/core/data_file_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "viewer/core/data_file_headings.h"
#include "viewer/core/gnuplot_commands.h"

namespace {

// A Kinetra output file of three columns with one row of each fault. The numbers are the rows
// that may be plotted, by line: the check and gnuplot must both end up with exactly these.
const char kRun[] =
    "% FILE: run.1\n"
    "%\n"
    "%  t  x  v\n"
    "%  (s)  (m)  (m/s)\n"
    "\n"
    "0 0 1\n"            // 6
    "1 1 3   # kept\n"   // 7: a comment after the values
    "2 abc 5\n"          // 8: text
    "3 NaN 7\r\n"        // 9: NaN (and a CRLF line end)
    "% a comment line\n" // 10
    "4 16 -inf\n"        // 11: Inf
    "5 25\n"             // 12: ragged, short: v would be read from nowhere
    "6 36 13 1\n"        // 13: ragged, long
    "7 7e 15\n"          // 14: gnuplot would read 7
    "8 0x40 17\n"        // 15: gnuplot would read 64
    "9 1e999 19\n"       // 16: too large: infinite
    "10 100 -nan\n"      // 17
    "11 121 23";         // 18: no line end at the end

void Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(ViewerDataFileRows, EveryRowIsCheckedAndTheSkippedOnesAreNamedOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath("run.1");
  Write(path, kRun);
  const auto headings = QxDataFileHeadings::GetColumnHeadingAndUnitStringsFromDataFile(path);
  ASSERT_TRUE(headings);
  EXPECT_EQ(headings->firstDataLine, 6);
  const auto check = QxDataFileRows::CheckDataFileRows(path, {3, headings->firstDataLine});
  ASSERT_TRUE(check);
  EXPECT_EQ(check->myDataRows, 12);
  EXPECT_EQ(check->myRowsWithText, 3);      // abc, 7e, 0x40
  EXPECT_EQ(check->myRowsWithNaNOrInf, 4);  // NaN, -inf, 1e999, -nan
  EXPECT_EQ(check->myRaggedRows, 2);
  EXPECT_EQ(check->myFirstSkippedLine, 8);
  EXPECT_EQ(QxDataFileRows::GetSkippedRowsNote(*check, path, 3),
            QStringList({"Note: 9 of the 12 data rows in  " + path + "  are skipped (the first is line 8):",
                         "3 hold a value that is not a number, 4 hold NaN or Inf, 2 hold another number of "
                         "values than the 3 columns.",
                         "The other rows are plotted."}));

  Write(path, "# a b\n1 2\n1 x\n");
  const auto one = QxDataFileRows::CheckDataFileRows(path, {2, 2});
  ASSERT_TRUE(one);
  EXPECT_EQ(QxDataFileRows::GetSkippedRowsNote(*one, path, 2).first(),
            "Note: 1 of the 2 data rows in  " + path + "  is skipped (line 3):");
  Write(path, "# a b\n1 2\n3 4\n");
  EXPECT_TRUE(QxDataFileRows::GetSkippedRowsNote(*QxDataFileRows::CheckDataFileRows(path, {2, 2}), path, 2).isEmpty());
  EXPECT_FALSE(QxDataFileRows::CheckDataFileRows(dir.filePath("missing.1"), {2, 1}));
}

// The (x, y) points gnuplot plots for a command text: its plot goes to a table instead.
QList<QPair<double, double>> PlottedPoints(const QString& folder, QString text) {
  const QString table = folder + "/points.txt";
  text.replace(QRegularExpression("\nplot "), "\nset table \"" + table + "\"\nplot ");
  QFile commands(folder + "/commands.txt");
  EXPECT_TRUE(commands.open(QIODevice::WriteOnly | QIODevice::Truncate));
  commands.write(text.toUtf8());
  commands.close();
  QProcess gnuplot;
  gnuplot.start(QStringLiteral("gnuplot"), {commands.fileName()});
  EXPECT_TRUE(gnuplot.waitForFinished(60000));
  EXPECT_EQ(gnuplot.exitCode(), 0) << gnuplot.readAllStandardError().toStdString();
  QList<QPair<double, double>> points;
  QFile out(table);
  if (!out.open(QIODevice::ReadOnly)) return points;
  for (const QByteArray& line : out.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() == 3 && parts[2] == "i") points.append({parts[0].toDouble(), parts[1].toDouble()});
  }
  return points;
}

TEST(ViewerDataFileRows, GnuplotIsGivenOnlyTheRowsThatCanBePlotted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("run.1");
  Write(path, kRun);
  QxPlotInformation plot;
  plot.SetXSizeOrScalingFactor(320);
  plot.SetYSizeOrScalingFactor(200);
  QxPlotLegendLineMarkerScalingBestFit style;
  style.myLineType = QxPlotLineType(1);
  plot.SetNextPlotData(QxDirFileName(path), style, 1, 3, {3, 6});
  plot.SetNextPlotData(QxDirFileName(path), style, 0, 2, {3, 6});  // against the row index
  QxGnuplotTerminal terminal;
  terminal.myTerminalType = "png";
  terminal.myGraphicsFile = dir.filePath("out.png");
  QxGnuplotCommandFileContext context;
  QString rows;
  ASSERT_TRUE(QxDataFileRows::CheckDataFileRows(path, {3, 6}, &rows));
  context.myDataBlocks.insert(QxDirFileName(path).GetAbsolutePath(), rows);
  const QxGnuplotCommandText text = WriteGnuplotCommandText(plot, terminal, context);
  ASSERT_TRUE(text.myText.contains("\nset datafile missing NaN\n$ChartixData1 << EOD\n\n0 0 1\n1 1 3\nNaN NaN NaN\n"))
      << text.myText.toStdString();
  EXPECT_TRUE(text.myText.contains("plot $ChartixData1 using 1:3 ")) << text.myText.toStdString();

  // Rows 6, 7 and 18 of the file, in one curve each: t against v, and x against the row index,
  // which counts every row of the file as gnuplot counts them (blank and comment lines aside).
  const QList<QPair<double, double>> expected{{0, 1}, {1, 3}, {11, 23}, {0, 0}, {1, 1}, {11, 121}};
  EXPECT_EQ(PlottedPoints(dir.path(), text.myText), expected);
  // gnuplot alone reads the faulty rows as numbers that look right.
  context.myDataBlocks.clear();
  EXPECT_NE(PlottedPoints(dir.path(), WriteGnuplotCommandText(plot, terminal, context).myText), expected);
}

// Commas between the values: the headings are found, every row is plotted, and gnuplot (which
// splits at blanks only) is given the rows as the viewer read them.
TEST(ViewerDataFileRows, CommaSeparatedRowsArePlotted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("table.txt");
  for (const char* table : {"aa,bb\n1,2\n2,3\n", "aa, bb\n1, 2\n2, 3\n", "aa bb\n1 ,2\n2\t,, 3\n"}) {
    Write(path, table);
    const auto headings = QxDataFileHeadings::GetColumnHeadingAndUnitStringsFromDataFile(path);
    ASSERT_TRUE(headings) << table;
    EXPECT_EQ(headings->headings, QStringList({"aa", "bb"})) << table;
    QString rows;
    const auto check = QxDataFileRows::CheckDataFileRows(path, {2, headings->firstDataLine}, &rows);
    ASSERT_TRUE(check) << table;
    EXPECT_EQ(check->GetSkippedRows(), 0) << table;
    EXPECT_EQ(check->myDataRows, 2) << table;
    EXPECT_TRUE(check->NeedsDataBlock()) << table;

    QxPlotInformation plot;
    plot.SetXSizeOrScalingFactor(320);
    plot.SetYSizeOrScalingFactor(200);
    plot.SetNextPlotData(QxDirFileName(path), QxPlotLegendLineMarkerScalingBestFit(), 1, 2, {2, headings->firstDataLine});
    QxGnuplotTerminal terminal;
    terminal.myTerminalType = "png";
    terminal.myGraphicsFile = dir.filePath("out.png");
    QxGnuplotCommandFileContext context;
    context.myDataBlocks.insert(QxDirFileName(path).GetAbsolutePath(), rows);
    const QList<QPair<double, double>> expected{{1, 2}, {2, 3}};
    EXPECT_EQ(PlottedPoints(dir.path(), WriteGnuplotCommandText(plot, terminal, context).myText), expected) << table;
  }
  // Blank-separated rows need no data block.
  Write(path, "aa bb\n1 2\n2 3\n");
  EXPECT_FALSE(QxDataFileRows::CheckDataFileRows(path, {2, 2})->NeedsDataBlock());
}

}  // namespace
