// Texts from the user and from file names on their way into a gnuplot command file: none may
// make gnuplot run a command. The quoted ones go through the real gnuplot, which must create
// no marker file; the ones that stand outside quotes are refused before gnuplot sees them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <utility>

#include "viewer/core/gnuplot_commands.h"

namespace {

// Each would create a file whose name begins with MARK if a shell ever ran it.
const char* const kHostileNames[] = {
    "c`touch MARK1`.1",   "q\"`touch MARK2`\".1", "b\\`touch MARK3`.1", "d\\\"`touch MARK4`.1",
    "e'`touch MARK5`'.1", "f$(touch MARK6).1",    "g\\\\`touch MARK7`",  "h@x;`touch MARK8`",
};

QxPlotLegendLineMarkerScalingBestFit Style(const QString& legend, int fit = 0) {
  QxPlotLegendLineMarkerScalingBestFit style;
  style.myLegendDescription = legend;
  style.myLineType = QxPlotLineType(1);
  style.myPlotBestFitType = QxPlotBestFitType(fit);
  return style;
}

QStringList Markers(const QString& dir) {
  return QDir(dir).entryList({QStringLiteral("MARK*")}, QDir::Files | QDir::Hidden);
}

TEST(ViewerHostileTexts, QuotedTextsReachGnuplotAsTextOnly) {
  QTemporaryDir dir;
  QxPlotInformation plot;
  QxGnuplotTerminal terminal;
  terminal.myTerminalType = "png";
  terminal.myGraphicsFile = dir.filePath("out`touch MARK9`\".png");
  plot.SetXSizeOrScalingFactor(320);
  plot.SetYSizeOrScalingFactor(200);
  plot.SetLegendDisplayed(true);
  plot.SetPlotTitle("title `touch MARK10`");
  plot.SetXAxisTitle("x \\\"`touch MARK11`");
  plot.SetYAxisTitle("y \\`touch MARK12`\\");
  plot.SetXAxisTicFormat("%g`touch MARK13`");
  int k = 0;
  for (const char* name : kHostileNames) {
    QFile data(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly)) << name;
    data.write("% t x\n0 1\n1 2\n2 4\n3 8\n");
    data.close();
    // The first file also gets a fit, whose log name is hostile too.
    plot.SetNextPlotData(QxDirFileName(data.fileName()), Style(QString::fromUtf8(name), k++ == 0 ? 3 : 0), 1, 2);
  }
  plot.SetNextPlotText(QString::fromUtf8(kHostileNames[0]), "1", "2", -1, false, false, std::nullopt);
  QxGnuplotCommandFileContext context;
  context.myCommandFileShortName = "copy\nsystem \"touch " + dir.filePath("MARK15") + "\"\\";
  context.myFitLogPath = dir.filePath("fit`touch MARK14`.log");
  const QxGnuplotCommandText text = WriteGnuplotCommandText(plot, terminal, context);
  EXPECT_FALSE(text.myUnsafeText) << text.myUnsafeText->toStdString();

  QFile commands(dir.filePath("commands.txt"));
  ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
  commands.write(text.myText.toUtf8());
  commands.close();
  QProcess gnuplot;
  gnuplot.setWorkingDirectory(dir.path());
  gnuplot.start(QStringLiteral("gnuplot"), {commands.fileName()});
  ASSERT_TRUE(gnuplot.waitForFinished(60000));
  const QString err = QString::fromLocal8Bit(gnuplot.readAllStandardError());
  EXPECT_EQ(gnuplot.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(Markers(dir.path()).join(u' ').toStdString(), "") << text.myText.toStdString();
  // gnuplot read every file and wrote the graphics file under the name exactly as given.
  EXPECT_FALSE(err.contains("no valid points")) << err.toStdString();
  EXPECT_FALSE(err.contains("Cannot find or open file")) << err.toStdString();
  EXPECT_GT(QFileInfo(terminal.myGraphicsFile).size(), 0) << err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(context.myFitLogPath));
}

// The double-quoted string that begins at `from` in a command line, as written: up to the
// first double quote that no backslash escapes (gnuplot's own reading).
QString QuotedLiteralAt(const QString& line, qsizetype from) {
  if (from < 0 || from >= line.size() || line[from] != u'"') return {};
  for (qsizetype i = from + 1; i < line.size(); ++i) {
    if (line[i] == u'\\') ++i;
    else if (line[i] == u'"') return line.mid(from, i - from + 1);
  }
  return {};
}

// What gnuplot makes of each text: a typed \n starts a new line, a typed \" is a quote and a
// bare quote too, a backslash at the end stays one, a backtick stays a backtick; control
// characters of a text go. A file name with a line feed, quotes, backslashes and backticks in
// it is read as named, not as the file whose name lacks the line feed. gnuplot itself reads
// every string back.
TEST(ViewerHostileTexts, TextsKeepTheirEscapesAndNamesReachGnuplotAsNamed) {
  QTemporaryDir dir;
  const QString named = dir.filePath(QString::fromUtf8("new\nline \\ \" `touch MARKn`.1"));
  const QString decoy = dir.filePath(QString::fromUtf8("newline \\ \" `touch MARKn`.1"));
  for (const auto& [path, rows] : {std::pair{named, "1 3\n2 1\n"}, std::pair{decoy, "1 100\n2 200\n"}}) {
    QFile data(path);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly)) << path.toStdString();
    data.write(rows);
  }
  struct Case {
    const char* prefix;  // the command line the text is written on
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"set title ", "Pendulum\\nangle vs time", "Pendulum\nangle vs time"},
      {"set xlabel ", "say \\\"hi\\\" and \"bare\"", "say \"hi\" and \"bare\""},
      {"set ylabel ", "ends in \\", "ends in \\"},
      {"set format x ", "\\n", "\n"},
      {"set format y ", "%g\" `touch MARKf`", "%g\" `touch MARKf`"},
      {"set label  ", "two\\\\\"x\ty\nz", "two\\\"xyz"},
  };
  QxPlotInformation plot;
  plot.SetLegendDisplayed(true);
  plot.SetPlotTitle(QString::fromUtf8(cases[0].typed));
  plot.SetXAxisTitle(QString::fromUtf8(cases[1].typed));
  plot.SetYAxisTitle(QString::fromUtf8(cases[2].typed));
  plot.SetXAxisTicFormat(QString::fromUtf8(cases[3].typed));
  plot.SetYAxisTicFormat(QString::fromUtf8(cases[4].typed));
  plot.SetNextPlotText(QString::fromUtf8(cases[5].typed), "1", "2", -1, false, false, std::nullopt);
  plot.SetNextPlotData(QxDirFileName(named), Style(QStringLiteral("legend \\n two")), 1, 2);
  QxGnuplotTerminal terminal;
  terminal.myTerminalType = "png";
  terminal.myGraphicsFile = dir.filePath("out.png");
  const QxGnuplotCommandText text = WriteGnuplotCommandText(plot, terminal, {});
  ASSERT_FALSE(text.myUnsafeText);

  // Each string as the command file holds it, printed by gnuplot.
  QStringList literals;
  QStringList expected;
  const QStringList lines = text.myText.split(u'\n');
  for (const Case& c : cases) {
    const QString prefix = QString::fromUtf8(c.prefix);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    ASSERT_NE(line, lines.end()) << c.prefix << "\n" << text.myText.toStdString();
    literals << QuotedLiteralAt(*line, prefix.size());
    expected << QString::fromUtf8(c.shown);
  }
  const auto plotLine = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("plot "); });
  ASSERT_NE(plotLine, lines.end());
  const QString path = QuotedLiteralAt(*plotLine, 5);
  literals << path;
  expected << named;
  const qsizetype title = plotLine->indexOf(QStringLiteral(" title "));
  ASSERT_GT(title, 0);
  literals << QuotedLiteralAt(*plotLine, title + 7);
  expected << QStringLiteral("legend \n two");

  QString script = QStringLiteral("set print \"-\"\n");
  for (const QString& literal : literals) {
    ASSERT_FALSE(literal.isEmpty()) << text.myText.toStdString();
    script += QStringLiteral("print ") + literal + QStringLiteral(".\"\\037\"\n");
  }
  // The data are those of the file named, not of the one without the line feed.
  script += QStringLiteral("stats ") + path + QStringLiteral(" using 2 nooutput\nprint STATS_max\n");
  script += text.myText + u'\n';
  QFile commands(dir.filePath("commands.txt"));
  ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
  commands.write(script.toUtf8());
  commands.close();
  QProcess gnuplot;
  gnuplot.setWorkingDirectory(dir.path());
  gnuplot.start(QStringLiteral("gnuplot"), {commands.fileName()});
  ASSERT_TRUE(gnuplot.waitForFinished(60000));
  const QString err = QString::fromLocal8Bit(gnuplot.readAllStandardError());
  EXPECT_EQ(gnuplot.exitCode(), 0) << err.toStdString();
  QStringList shown = QString::fromUtf8(gnuplot.readAllStandardOutput()).split(QStringLiteral("\037\n"));
  ASSERT_EQ(shown.size(), expected.size() + 1) << shown.join("|").toStdString();
  for (qsizetype i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].toStdString(), expected[i].toStdString()) << literals[i].toStdString();
  }
  EXPECT_EQ(shown.back().trimmed().toDouble(), 3.0) << shown.back().toStdString();
  EXPECT_EQ(Markers(dir.path()).join(u' ').toStdString(), "");
  EXPECT_GT(QFileInfo(terminal.myGraphicsFile).size(), 0) << err.toStdString();
}

TEST(ViewerHostileTexts, TextsOutsideQuotesAreRefused) {
  using Setter = std::function<void(QxPlotInformation&, const QString&)>;
  const QxPlotLegendLineMarkerScalingBestFit style = Style("f");
  const std::pair<const char*, Setter> places[] = {
      {"function", [&](QxPlotInformation& p, const QString& t) { p.SetNextPlotFunction(t, style); }},
      {"function scaling",
       [&](QxPlotInformation& p, const QString& t) {
         QxPlotLegendLineMarkerScalingBestFit scaled = style;
         scaled.myScalingFunction = t;
         p.SetNextPlotFunction("sin(x)", scaled);
       }},
      {"data scaling",
       [&](QxPlotInformation& p, const QString& t) {
         QxPlotLegendLineMarkerScalingBestFit scaled = style;
         scaled.myScalingFunction = t;
         p.SetNextPlotData(QxDirFileName("/d/run.1"), scaled, 1, 2);
       }},
      {"x range",
       [&](QxPlotInformation& p, const QString& t) {
         p.SetNextPlotFunction("sin(x)", style);
         p.SetXAxisAutoScaled(false);
         p.SetXAxisMinMaxValues(t, "1");
       }},
      {"tics",
       [](QxPlotInformation& p, const QString& t) {
         p.SetYTicAutoScaled(false);
         p.SetYTicMinMaxIncrement("0", t, "1");
       }},
      {"key",
       [&](QxPlotInformation& p, const QString& t) {
         p.SetNextPlotFunction("sin(x)", style);
         p.SetLegendDisplayed(true);
         p.SetLegendInDefaultLocation(false);
         p.SetLegendLocation("1", t);
       }},
      {"text position", [](QxPlotInformation& p, const QString& t) { p.SetNextPlotText("a", t, "1", 0, false, false, {}); }},
      {"arrow", [](QxPlotInformation& p, const QString& t) { p.SetNextPlotArrow("0", "0", t, "1", 0, 1, 1.0); }},
      {"variable", [](QxPlotInformation& p, const QString& t) { p.SetFunctionIndependentVarNameXOrTheta(t); }},
      {"theta range",
       [&](QxPlotInformation& p, const QString& t) {
         p.SetPolarPlotOn(true);
         p.SetRangeThetaMinMax("0", t);
         p.SetNextPlotFunction("1", style);
       }},
  };
  // The refusal names the text as typed: capitals and "^" too, though expressions are written in
  // lower case with "**".
  for (const char* hostile :
       {"1`touch MARK`", "1; system \"touch MARK\"", "system(x)", "1, '<touch MARK'", "a = b", "X^2 + SYSTEM(X)"}) {
    for (const auto& [where, set] : places) {
      QxPlotInformation plot;
      set(plot, QString::fromUtf8(hostile));
      const QxGnuplotCommandText text = WriteGnuplotCommandText(plot, QxGnuplotTerminal(), {});
      ASSERT_TRUE(text.myUnsafeText) << where << ": " << hostile;
      EXPECT_TRUE(text.myUnsafeText->contains(QString::fromUtf8(hostile))) << where << ": " << text.myUnsafeText->toStdString();
    }
  }
  // Plain expressions pass.
  QxPlotInformation plot;
  plot.SetFunctionIndependentVarNameXOrTheta("t");
  plot.SetNextPlotFunction("t < 5*pi/4 ? sin(t) : atan2(t, 2)", style);
  plot.SetNextPlotArrow("graph 0.1", "-1.5e3", "2", "1", 0, 1, 1.0);
  EXPECT_FALSE(WriteGnuplotCommandText(plot, QxGnuplotTerminal(), {}).myUnsafeText);
}

}  // namespace
