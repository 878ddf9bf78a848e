// The command-file lines of every best fit, of function curves, labels and arrows, each file
// also run by the real gnuplot with a png terminal.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include "viewer/core/gnuplot_commands.h"

namespace {

// Fit 0 writes no fit lines (see the first row of kFits), so the default gives a plain curve: line
// type 1, width 2.0.
QxPlotLegendLineMarkerScalingBestFit Style(const QString& legend, int fit = 0) {
  QxPlotLegendLineMarkerScalingBestFit style;
  style.myLegendDescription = legend;
  style.myLineType = QxPlotLineType(1);
  style.myLineWidth = 2.0;
  style.myPlotBestFitType = QxPlotBestFitType(fit);
  return style;
}

// Columns: t, a quintic, a cosine, an exponential and a damped cosine, each with a small
// alternating disturbance so that no fit is exact.
void WriteFitData(const QString& path) {
  // If the file cannot be opened, ASSERT_TRUE ends only this helper; the calling test goes on and
  // fails at its later checks.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QString text = QStringLiteral("% t poly cos exp expcos\n");
  // 31 rows, with t from 0.0 to 3.0 in steps of 0.1.
  for (int i = 0; i <= 30; ++i) {
    // e is +0.01 on odd rows and -0.01 on even rows, so no curve is met exactly and the nonlinear
    // fits must iterate.
    const double t = 0.1 * i, e = (i % 2 ? 0.01 : -0.01);
    const double poly = 1 + t + 0.5 * t * t - 0.2 * t * t * t + 0.05 * std::pow(t, 4) - 0.01 * std::pow(t, 5);
    const double cosine = 1.2 * std::cos(0.9 * t + 1.1) + 0.8;
    const double exponential = 0.9 * std::exp(0.8 * t) + 1.1;
    const double damped = 1.1 * std::exp(-0.3 * t) * std::cos(1.2 * t + 0.9) + 0.9;
    // The columns are 1 t, 2 quintic, 3 cosine, 4 exponential and 5 damped cosine.
    // FitCase::yColumn picks one of these against column 1.
    text += QString::asprintf("%.4f %.6f %.6f %.6f %.6f\n", t, poly + e, cosine + e, exponential + e, damped + e);
  }
  file.write(text.toUtf8());
}

// Writes the text to commands.txt in dir and runs gnuplot on it, with dir as the working
// directory. It waits up to 60 seconds, passes the exit code back through exitCode and returns
// standard error.
QString RunGnuplot(const QString& dir, const QString& text, int* exitCode) {
  const QString commandFile = dir + "/commands.txt";
  QFile file(commandFile);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
  file.close();
  QProcess gnuplot;
  gnuplot.setWorkingDirectory(dir);
  gnuplot.start(QStringLiteral("gnuplot"), {commandFile});
  EXPECT_TRUE(gnuplot.waitForFinished(60000));
  *exitCode = gnuplot.exitCode();
  // Standard error is returned because gnuplot can report errors in a command line and still exit
  // with 0.
  return QString::fromLocal8Bit(gnuplot.readAllStandardError());
}

QxGnuplotTerminal PngTerminal(const QString& dir) {
  QxGnuplotTerminal terminal;
  terminal.myTerminalType = "png";
  // ExpectGnuplotAccepts looks for this out.png after each run.
  terminal.myGraphicsFile = dir + "/out.png";
  return terminal;
}

QxPlotInformation NewPlot() {
  QxPlotInformation plot;
  plot.SetXSizeOrScalingFactor(400);
  plot.SetYSizeOrScalingFactor(300);
  // The independent variable t is what the expected fit lines use, as in f0(t).
  plot.SetFunctionIndependentVarNameXOrTheta("t");
  return plot;
}

// The context fixes the command file name and a fit log in the test folder; the fit test expects
// exactly this log path in the "set fit logfile" line.
QString Write(const QxPlotInformation& plot, const QxGnuplotTerminal& terminal, const QString& dir) {
  QxGnuplotCommandFileContext context;
  context.myCommandFileShortName = "commands.txt";
  context.myFitLogPath = dir + "/fit.log";
  return WriteGnuplotCommandText(plot, terminal, context).myText;
}

void ExpectGnuplotAccepts(const QString& dir, const QString& text, const char* name) {
  // Matches gnuplot's "line N: " messages unless "warning" follows, so warnings pass but errors
  // fail even when the exit code is 0.
  static const QRegularExpression lineError(QStringLiteral("line \\d+: (?!warning)"));
  // The old image is removed first, so the size check at the end sees only this run's output; a
  // missing file has size 0 and fails.
  QFile::remove(dir + "/out.png");
  int exitCode = -1;
  const QString err = RunGnuplot(dir, text, &exitCode);
  EXPECT_EQ(exitCode, 0) << name << "\n" << err.toStdString();
  EXPECT_FALSE(lineError.match(err).hasMatch()) << name << "\n" << err.toStdString();
  EXPECT_GT(QFileInfo(dir + "/out.png").size(), 0) << name;
}

// One row per fit number. An empty lines text belongs to the fits that write no lines of their
// own.
struct FitCase {
  int fit;
  int yColumn;
  QList<double> guesses;   // for the nonlinear fits
  const char* lines;       // the fit's lines of the command file; DIR is the test folder
  const char* plotEntry;   // its entry of the plot command (empty: none)
};

// Indexed by fit number 0 to 10. Fit 1 only adds " smooth csplines " to the plot entry. The
// polynomial fits start every parameter at 1.0. Fits 8 and 10 start from the listed guesses, while
// fit 9 has none and starts at 1.0. The suffix 0 is the curve's position, and t^n is written as
// t**n.
const FitCase kFits[] = {
    {0, 2, {}, "", ""},
    {1, 2, {}, "", " smooth csplines "},
    {2, 2, {}, "a0 = 1.0\nf0(t) = a0\nfit f0(t) \"DIR/fits.1\" using 1:2 via a0\n", "f0(t) title \"Average(curve)\""},
    {3, 2, {}, "a0 = 1.0\nb0 = 1.0\nf0(t) = a0 + b0*t\nfit f0(t) \"DIR/fits.1\" using 1:2 via a0, b0\n",
     "f0(t) title \"Linear(curve)\""},
    {4, 2, {}, "a0 = 1.0\nb0 = 1.0\nc0 = 1.0\nf0(t) = a0 + b0*t + c0*t**2\n"
               "fit f0(t) \"DIR/fits.1\" using 1:2 via a0, b0, c0\n", "f0(t) title \"Quadratic(curve)\""},
    {5, 2, {}, "a0 = 1.0\nb0 = 1.0\nc0 = 1.0\nd0 = 1.0\nf0(t) = a0 + b0*t + c0*t**2 + d0*t**3\n"
               "fit f0(t) \"DIR/fits.1\" using 1:2 via a0, b0, c0, d0\n", "f0(t) title \"Cubic(curve)\""},
    {6, 2, {}, "a0 = 1.0\nb0 = 1.0\nc0 = 1.0\nd0 = 1.0\ne0 = 1.0\n"
               "f0(t) = a0 + b0*t + c0*t**2 + d0*t**3 + e0*t**4\n"
               "fit f0(t) \"DIR/fits.1\" using 1:2 via a0, b0, c0, d0, e0\n", "f0(t) title \"Quartic(curve)\""},
    {7, 2, {}, "a0 = 1.0\nb0 = 1.0\nc0 = 1.0\nd0 = 1.0\ne0 = 1.0\nf0 = 1.0\n"
               "f0(t) = a0 + b0*t + c0*t**2 + d0*t**3 + e0*t**4 + f0*t**5\n"
               "fit f0(t) \"DIR/fits.1\" using 1:2 via a0, b0, c0, d0, e0, f0\n", "f0(t) title \"Quintic(curve)\""},
    {8, 3, {1.2, 0.9, 1.0, 0.8}, "A0 = 1.2\nw0 = 0.9\nphase0 = 1.0\noffset0 = 0.8\n"
               "f0(t) = A0*cos(w0*t + phase0)  +  offset0\n"
               "fit f0(t) \"DIR/fits.1\" using 1:3 via A0, w0, phase0, offset0\n", "f0(t) title \"Cosine(curve)\""},
    {9, 4, {}, "A0 = 1.0\np0 = 1.0\noffset0 = 1.0\nf0(t) = A0*exp(p0*t) + offset0\n"
               "fit f0(t) \"DIR/fits.1\" using 1:4 via A0, p0, offset0\n", "f0(t) title \"Exp(curve)\""},
    {10, 5, {1.0, -0.3, 1.2, 0.9, 0.9}, "A0 = 1.0\np0 = -0.3\nw0 = 1.2\nphase0 = 0.9\noffset0 = 0.9\n"
               "f0(t) = A0*exp(p0*t)*cos(w0*t + phase0)  +  offset0\n"
               "fit f0(t) \"DIR/fits.1\" using 1:5 via A0, p0, w0, phase0, offset0\n", "f0(t) title \"Exp*cos(curve)\""},
};

// For each fit this checks the fit preamble, the fit's own lines and its plot entry. It then runs
// gnuplot and checks that fit.log appears whenever parameters are fitted.
TEST(ViewerBestFits, EachFitWritesItsLinesAndGnuplotFitsIt) {
  QTemporaryDir dir;
  WriteFitData(dir.path() + "/fits.1");
  for (const FitCase& c : kFits) {
    QxPlotInformation plot = NewPlot();
    QxPlotLegendLineMarkerScalingBestFit style = Style("curve", c.fit);
    // The guesses are put on the style before the style is given to the plot.
    for (int i = 0; i < c.guesses.size(); ++i) style.myPlotBestFitType.SetBestFitParameterGuess(i, c.guesses[i]);
    plot.SetNextPlotData(QxDirFileName(dir.path() + "/fits.1"), style, 1, c.yColumn);
    const QxGnuplotTerminal terminal = PngTerminal(dir.path());
    const QString text = Write(plot, terminal, dir.path());
    const std::string name = QxPlotBestFitType::GetBestFitName(c.fit).toStdString();
    // Fits 0 and 1 have no parameters, so the preamble and any "fit " text must both be absent.
    const bool needsParameters = c.fit >= 2;
    EXPECT_EQ(text.contains("set fit logfile \"" + dir.path() + "/fit.log\"\nFIT_LIMIT = 1.0e-5\nFIT_MAXITER = 100\n"),
              needsParameters) << name;
    if (needsParameters) {
      // The fit line names the data file by its absolute path, so DIR is replaced with the folder.
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.lines).replace("DIR", dir.path()))) << name << "\n" << text.toStdString();
    } else {
      EXPECT_FALSE(text.contains("fit ")) << name;
    }
    // An empty plotEntry means that case checks no plot entry.
    if (*c.plotEntry) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.plotEntry))) << name << "\n" << text.toStdString();
    }
    ExpectGnuplotAccepts(dir.path(), text, name.c_str());
    if (needsParameters) {
      EXPECT_TRUE(QFileInfo::exists(dir.path() + "/fit.log")) << name;
    }
    // The log is removed so the next case's existence check cannot pass on this case's file.
    QFile::remove(dir.path() + "/fit.log");
  }
}

// The quadratic of the curve at position 2: the numbering follows the curve's place.
TEST(ViewerBestFits, ParameterNamesCarryTheCurvePosition) {
  QTemporaryDir dir;
  WriteFitData(dir.path() + "/fits.1");
  // Positions are 0 for data, 1 for the function and 2 for the fitted data. The quadratic's names
  // therefore get 2 although it is only the second data curve: function curves count in the
  // numbering.
  QxPlotInformation plot = NewPlot();
  plot.SetNextPlotData(QxDirFileName(dir.path() + "/fits.1"), Style("a"), 1, 3);
  plot.SetNextPlotFunction("sin(t)", Style("s"));
  plot.SetNextPlotData(QxDirFileName(dir.path() + "/fits.1"), Style("b", 4), 1, 2);
  const QString text = Write(plot, PngTerminal(dir.path()), dir.path());
  EXPECT_TRUE(text.contains("a2 = 1.0\nb2 = 1.0\nc2 = 1.0\nf2(t) = a2 + b2*t + c2*t**2\nfit f2(t) \"" + dir.path() +
                            "/fits.1\" using 1:2 via a2, b2, c2\n"))
      << text.toStdString();
  ExpectGnuplotAccepts(dir.path(), text, "position 2");
}

// Label lines escape quotes. A label with no x text is placed at 0.0. Each arrow gets its head
// words and a dashtype taken from its line type, and an arrow headed at the tail is written from
// its tail end.
TEST(ViewerAnnotations, FunctionLabelAndArrowLines) {
  QTemporaryDir dir;
  QxPlotInformation plot = NewPlot();
  plot.SetXAxisMinMaxValues("0", "4");
  plot.SetNextPlotFunction("t^2*sin(t)", Style("f"));
  // With true, false this label is written "rotate front"; with false, true on the next call it is
  // written "norotate back".
  plot.SetNextPlotText("peak \"A\"", "2", "3.5", QxPlotText::myTextCenterJustified, true, false,
                       QxPlotFont{"Helvetica", 1, 16});
  // The empty x text is written as 0.0, and the absent font leaves out any font clause.
  plot.SetNextPlotText("plain", "", "1", QxPlotText::myTextRightJustified, false, true, std::nullopt);
  // gnuplot sizes every head from the arrow as it draws it: vertical, steep, slanted, level.
  plot.SetNextPlotArrow("1", "0", "1", "2", QxPlotArrow::kArrowAtTip, 1, 2.0);
  plot.SetNextPlotArrow("2", "1", "2.01", "8", QxPlotArrow::kArrowAtTip, 1, 2.0);
  plot.SetNextPlotArrow("0", "0", "3", "4", QxPlotArrow::kArrowAtTipAndTail, 3, 1.5);
  // kArrowAtTail swaps the ends, so this arrow is written from 2,1 to 0,1 with a single head.
  plot.SetNextPlotArrow("0", "1", "2", "1", QxPlotArrow::kArrowAtTail, 4, 1.0);
  // A coordinate that is not a number, "a", is written unchanged.
  plot.SetNextPlotArrow("a", "0", "2", "1", QxPlotArrow::kArrowAtTip, 1, 1.0);
  const QString text = Write(plot, PngTerminal(dir.path()), dir.path());
  const char* expected[] = {
      "set xrange [ 0 : 4 ]\n",
      "set label  \"peak \\\"A\\\"\"  at first 2, 3.5  center rotate front  font  \"Helvetica, 16\" \n",
      "set label  \"plain\"  at first 0.0, 1  right norotate back\n",
      "set arrow from 1,0 to 1,2 head filled linetype 1 dashtype solid linewidth 2.0\n",
      "set arrow from 2,1 to 2.01,8 head filled linetype 1 dashtype solid linewidth 2.0\n",
      "set arrow from 0,0 to 3,4 heads filled linetype 3 dashtype \"_\" linewidth 1.5\n",
      "set arrow from 2,1 to 0,1 head filled linetype 4 dashtype \".\" linewidth 1.0\n",
      "set arrow from a,0 to 2,1 head filled linetype 1 dashtype solid linewidth 1.0\n",
      "plot t**2*sin(t) title \"f\"",
  };
  // Each expected line only has to appear somewhere in the text; their order is not checked.
  for (const char* line : expected) EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
  // The arrow with a name for a coordinate is for gnuplot to judge; define it so the file runs.
  ExpectGnuplotAccepts(dir.path(), "a = 0.5\n" + text, "annotations");
}

}  // namespace
