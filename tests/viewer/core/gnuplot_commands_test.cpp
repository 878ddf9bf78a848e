// The command-file text for a table of plot descriptions, compared with the expected text, and
// each file run by the real gnuplot.
#include "viewer/core/gnuplot_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

// The width defaults to 5.0 and marker and fit to 0; in the golden texts marker 0 is written as
// pointtype -1.
QxPlotLegendLineMarkerScalingBestFit Style(const QString& legend, int lineType, double width = 5.0,
                                           int marker = 0, int fit = 0) {
  QxPlotLegendLineMarkerScalingBestFit style;
  style.myLegendDescription = legend;
  style.myLineType = QxPlotLineType(lineType);
  style.myLineWidth = width;
  style.myMarkerType = QxPlotMarkerType(marker);
  style.myPlotBestFitType = QxPlotBestFitType(fit);
  return style;
}

// build fills in the plot and terminal for the folder it is given, and expected is the whole
// command text that should result.
struct GoldenCase {
  const char* name;
  std::function<void(QxPlotInformation&, QxGnuplotTerminal&, const QString& dir)> build;
  const char* expected;  // DIR stands for the test folder
};

// Columns t, t squared and 2t+1. The "%" heading line is skipped because every command file sets
// commentschars "#%".
void WriteDataFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("% t  x  y\n0 0 1\n1 1 3\n2 4 5\n3 9 7\n4 16 9\n5 25 11\n");
}

const GoldenCase kCases[] = {
    {"PngTwoCurvesFitAndQuotedLabel",
     [](QxPlotInformation& plot, QxGnuplotTerminal& terminal, const QString& dir) {
       terminal.myTerminalType = "png";
       terminal.myEnhanced = true;
       terminal.myGraphicsFile = dir + "/plot.png";
       plot.SetXSizeOrScalingFactor(640);
       plot.SetYSizeOrScalingFactor(400);
       // A title is written with its own escapes: a typed \\ shows one backslash.
       plot.SetPlotTitle("Speed \"v\" of the \\\\ cart\n");
       plot.SetXAxisTitle("t (s)");
       plot.SetFunctionIndependentVarNameXOrTheta("x");
       // Automatic margins turn the four margin lines into comments (#set lmargin ...); every
       // other case writes them as set lmargin 0.0 and so on.
       plot.SetMarginWidthsAutomatic(true);
       plot.SetNextPlotData(QxDirFileName(dir + "/data.1"), Style("x (m)", 1), 1, 2);
       // Fit 3 is a linear fit on column 3 with parameters a1 and b1, named after curve position
       // 1. It adds a third plot entry titled "Linear(y)", and marker 7 is written as pointtype 6.
       plot.SetNextPlotData(QxDirFileName(dir + "/data.1"), Style("y", 2, 2.5, 7, 3), 1, 3);
       // Justification -1 is written as "left".
       plot.SetNextPlotText("He said \"go\"", "1.5", "20", -1, false, true, QxPlotFont{"Times", 1, 14});
     },
     R"GP(# File: _ktGnuplotCommandsTempA.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal pngcairo notransparent fontscale 1.0 size 640, 400 nocrop enhanced
set output "DIR/plot.png"
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
#set lmargin 0.0    # Left  margin size measured in character widths.
#set rmargin 0.0    # Right margin size measured in character widths.
#set tmargin 0.0    # Top   margin size measured in character heights.
#set bmargin 0.0    # Bottom margin size measured in character heights.
unset timestamp
set size 1.0, 1.0
set border
set grid
set samples 201
unset polar
set dummy x
set zero 1.0E-300
set title "Speed \"v\" of the \\ cart"  offset 0.0, -0.4
set xlabel "t (s)"  offset 0.0, 0.4  # font "Times-Bold, 24"
set format x "%g"
set format y "%g"
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set autoscale x
set autoscale y
set tics in
set xtics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
set ytics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
#set x2tics border nomirror norotate     # font "Times-Bold, 12"
#set y2tics border nomirror norotate     # font "Times-Bold, 12"
unset logscale x
unset logscale y
set key  Right nobox
set boxwidth 1.0 relative
unset mouse
set label  "He said \"go\""  at first 1.5, 20  left norotate back  font  "Times, 14" 
set label  "Created by Kinetra "  at graph 1.0, 1.03  right norotate back  font  "Times, 6" 
set fit logfile "DIR/ktGnuplotBestFitLogFileTemp.txt"
FIT_LIMIT = 1.0e-5
FIT_MAXITER = 100
a1 = 1.0
b1 = 1.0
f1(x) = a1 + b1*x
fit f1(x) "DIR/data.1" using 1:3 via a1, b1
plot "DIR/data.1" using 1:2 title "x (m)"   with linespoints  linetype 1 dashtype solid  linewidth 5.0  pointtype -1  pointsize 1.0,\
     "DIR/data.1" using 1:3 title "y"   with linespoints  linetype 3 dashtype "-"  linewidth 2.5  pointtype 6  pointsize 1.0,\
     f1(x) title "Linear(y)" with linespoints  linetype 4 dashtype "."  linewidth 2.5  pointtype -1  pointsize 1.0
unset output
)GP"},
    {"WindowFunctionsBarsAndPlacedKey",
     [](QxPlotInformation& plot, QxGnuplotTerminal& terminal, const QString&) {
       // The window terminal "X11", in capitals, is written as "x11 noenhanced". That text has no
       // set output line and ends with "pause -1" instead of "unset output".
       terminal.myTerminalType = "X11";
       plot.SetFunctionIndependentVarNameXOrTheta("T");
       plot.SetXAxisAutoScaled(true);  // functions alone still get their x range
       plot.SetXAxisMinMaxValues("0", "6.5");
       plot.SetGridDisplayed(false);
       plot.SetLegendInDefaultLocation(false);
       // Becomes "set key at 2, 30  Left box": a placed, boxed, left-aligned legend.
       plot.SetLegendLocation("2", "30");
       plot.SetLegendBoxed(true);
       plot.SetLegendRightAligned(false);
       // The variable T is written in lower case, both in "set dummy t" and inside the function as
       // sin(t)*t**2. Line type 0 with marker 3 plots points alone, with pointtype 2.
       plot.SetNextPlotFunction("sin(T)*T^2", Style("Damped", 0, 1.0, 3));
       // Line type 8 is a bar graph, and it gives two entries: filled boxes, then an untitled
       // points entry for marker 5 as pointtype 4.
       plot.SetNextPlotFunction("T", Style("Bars", 8, 2.0, 5));
     },
     R"GP(# File: _ktGnuplotCommandsTempA.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal x11 noenhanced
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
set lmargin 0.0    # Left  margin size measured in character widths.
set rmargin 0.0    # Right margin size measured in character widths.
set tmargin 0.0    # Top   margin size measured in character heights.
set bmargin 0.0    # Bottom margin size measured in character heights.
unset timestamp
set size 1.0, 1.0
set border
unset grid
set samples 201
unset polar
set dummy t
set zero 1.0E-300
set format x "%g"
set format y "%g"
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set xrange [ 0 : 6.5 ]
set autoscale y
set tics in
set xtics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
set ytics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
#set x2tics border nomirror norotate     # font "Times-Bold, 12"
#set y2tics border nomirror norotate     # font "Times-Bold, 12"
unset logscale x
unset logscale y
set key at 2, 30  Left box
set boxwidth 1.0 relative
unset mouse
set label  "Created by Kinetra "  at graph 1.0, 1.0  right norotate back  font  "Times-Roman, 10"  offset 0, 0.5
plot sin(t)*t**2 title "Damped"   with points   pointtype 2  pointsize 1.0,\
     t title "Bars"   with boxes  fill solid 0.5   linetype 2  linewidth 2.0,\
     t title ""   with points   linetype  2  linewidth 2.0  pointtype 4  pointsize 1.0
pause -1)GP"},
    {"EpsPolarTicsArrows",
     [](QxPlotInformation& plot, QxGnuplotTerminal& terminal, const QString& dir) {
       // The plot font Helvetica, style 3, size 20 takes the place of the terminal's default font
       // on the terminal line, written as "Helvetica-BoldOblique" 20.
       terminal.myTerminalType = "postscript";
       terminal.myTerminalModeEpsPortraitOrLandscape = "eps";
       terminal.myEnhanced = true;
       terminal.mySolidPostscript = true;
       terminal.myGraphicsFile = dir + "/plot.eps";
       terminal.myDefaultFont = QxPlotFont{"Times", 0, 22};
       // For this eps terminal, 10.0 and 7.0 appear only as "set size 2.0, 2.0"; the terminal line
       // carries no size.
       plot.SetXSizeOrScalingFactor(10.0);
       plot.SetYSizeOrScalingFactor(7.0);
       // Polar in radians writes "set polar", "set angles radians" and "set grid polar", and puts
       // the tics on the axis instead of the border.
       plot.SetPolarPlotOn(true);
       plot.SetPolarPlotDegrees(false);
       plot.SetFunctionIndependentVarNameXOrTheta("theta");
       // The theta range is written as a bracket in front of the function in the plot command, not
       // as a set command.
       plot.SetRangeThetaMinMax("0.0", "6.2831853071795862");
       plot.SetXTicAutoScaled(false);
       // The empty minimum falls back to -1.0E+300, so the tics read "-1.0E+300, 0.5, 2". The same
       // tics are written on the commented x2tics line.
       plot.SetXTicMinMaxIncrement("", "2", "0.5");
       plot.SetPlotFont(QxPlotFont{"Helvetica", 3, 20});
       // "Theta" inside the function is written as "theta". The empty legend leaves out the title,
       // and with no titles the key is unset. Line type 6 gives dashtype "-.".
       plot.SetNextPlotFunction("1 + cos(Theta)", Style("", 6, 3.0));
       // kArrowAtTail gives "from 1,1 to 0,0 head". kNoArrows on the next line gives "nohead" and
       // keeps "pi/4" as written.
       plot.SetNextPlotArrow("0", "0", "1", "1", QxPlotArrow::kArrowAtTail, 3, 2.0);
       plot.SetNextPlotArrow("pi/4", "0", "1", "-1", QxPlotArrow::kNoArrows, 1, 1.0);
     },
     R"GP(# File: _ktGnuplotCommandsTempA.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal postscript eps enhanced color solid "Helvetica-BoldOblique" 20
set output "DIR/plot.eps"
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
set lmargin 0.0    # Left  margin size measured in character widths.
set rmargin 0.0    # Right margin size measured in character widths.
set tmargin 0.0    # Top   margin size measured in character heights.
set bmargin 0.0    # Bottom margin size measured in character heights.
unset timestamp
set size 2.0, 2.0
set border
set grid polar
set samples 201
set polar
set angles radians
set dummy theta
set zero 1.0E-300
set format x "%g"
set format y "%g"
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set autoscale x
set autoscale y
set tics in
set xtics   axis   mirror norotate  -1.0E+300, 0.5, 2   # font "Times-Bold, 24"  or   font "Symbol, 22"
set ytics   axis   mirror norotate               # font "Times-Bold, 24"  or   font "Symbol, 22"
#set x2tics border nomirror norotate  -1.0E+300, 0.5, 2   # font "Times-Bold, 12"
#set y2tics border nomirror norotate               # font "Times-Bold, 12"
unset logscale x
unset logscale y
unset key
set boxwidth 1.0 relative
unset mouse
set label  "Created by Kinetra "  at graph 1.0, 1.014  right norotate back  font  "Helvetica-BoldOblique, 10" 
set arrow from 1,1 to 0,0 head filled linetype 3 dashtype "_" linewidth 2.0
set arrow from pi/4,0 to 1,-1 nohead linetype 1 dashtype solid linewidth 1.0
plot  [0.0 : 6.2831853071795862] 1 + cos(theta)  with linespoints  linetype 6 dashtype "-."  linewidth 3.0  pointtype -1  pointsize 1.0
unset output
)GP"},
    {"PdfSkipScalingLogMargins",
     [](QxPlotInformation& plot, QxGnuplotTerminal& terminal, const QString& dir) {
       terminal.myTerminalType = "pdf";
       terminal.myEnhanced = true;
       terminal.myGraphicsFile = dir + "/plot.pdf";
       terminal.myDefaultFont = QxPlotFont{"Times", 0, 12};
       plot.SetXSizeOrScalingFactor(6.0);
       plot.SetYSizeOrScalingFactor(4.0);
       // No color gives "monochrome" on the pdfcairo line, and the sizes are written in inches as
       // "size 6.0in,4.0in".
       plot.SetPlotIsColor(false);
       plot.SetXAxisLogScalingOn(true);
       plot.SetXAxisAutoScaled(false);
       plot.SetXAxisMinMaxValues("1", "5");
       // Indices 0 to 3 take 8 to 11 and are written as left 8, top 9, right 10 and bottom 11, in
       // the order of the setter's name.
       for (int i = 0; i < 4; ++i) plot.SetMarginWidthLeftTopRightBottom(i, 8 + i);
       // Fit 1 adds "smooth csplines" to the data entry and no fit. Line type 3 is written as
       // linetype 2 dashtype "_", and marker 9 as pointtype 8.
       QxPlotLegendLineMarkerScalingBestFit style = Style("Scaled", 3, 1.5, 9, 1);
       // The scaling function is defined as s0(x) = 2*x**2, named after curve position 0, and
       // column 2 is plotted through it as (s0($2)).
       style.myScalingFunction = "2*x^2";
       // Skipping 1 point gives "every 2".
       style.mySkipIntegerOfDataPointsOnCurve = 1;
       // X column 0 is written as using 0:, gnuplot's row index.
       plot.SetNextPlotData(QxDirFileName(dir + "/data.1"), style, 0, 2);
     },
     R"GP(# File: _ktGnuplotCommandsTempA.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal pdfcairo enhanced monochrome font "Times,12" size 6.0in,4.0in  # fontscale 1.0 linewidth 1.0
set output "DIR/plot.pdf"
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
set lmargin 8.0    # Left  margin size measured in character widths.
set rmargin 10.0    # Right margin size measured in character widths.
set tmargin 9.0    # Top   margin size measured in character heights.
set bmargin 11.0    # Bottom margin size measured in character heights.
unset timestamp
set size 1.0, 1.0
set border
set grid
set samples 201
unset polar
set zero 1.0E-300
set format x "%g"
set format y "%g"
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set xrange [ 1 : 5 ]
set autoscale y
set tics in
set xtics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
set ytics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
#set x2tics border nomirror norotate     # font "Times-Bold, 12"
#set y2tics border nomirror norotate     # font "Times-Bold, 12"
set logscale x 10.0
unset logscale y
set key  Right nobox
set boxwidth 1.0 relative
unset mouse
set label  "Created by Kinetra "  at graph 1.0, 1.03  right norotate back  font  "Times-Roman, 6" 
s0(x) = 2*x**2
plot "DIR/data.1" every 2 using 0:(s0($2)) smooth csplines  title "Scaled"   with linespoints  linetype 2 dashtype "_"  linewidth 1.5  pointtype 8  pointsize 1.0
unset output
)GP"},
    {"SvgWithoutCurves",
     [](QxPlotInformation& plot, QxGnuplotTerminal& terminal, const QString& dir) {
       terminal.myTerminalType = "svg";
       terminal.myGraphicsFile = dir + "/plot.svg";
       terminal.myDefaultFont = QxPlotFont{"Arial", 0, 12};
       plot.SetXSizeOrScalingFactor(900);
       plot.SetYSizeOrScalingFactor(500);
       // A zero threshold of 0.0 is written as "set zero 0.0".
       plot.SetZeroThreshold(0.0);
       // With no curves, the plot command is still written, as "plot -1.0E+300 with lines".
       plot.SetYAxisMinMaxValues("-1", "1");  // without curves the y range is always written
     },
     R"GP(# File: _ktGnuplotCommandsTempA.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal svg  size 900, 500 dynamic enhanced font "Arial, 12"
set output "DIR/plot.svg"
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
set lmargin 0.0    # Left  margin size measured in character widths.
set rmargin 0.0    # Right margin size measured in character widths.
set tmargin 0.0    # Top   margin size measured in character heights.
set bmargin 0.0    # Bottom margin size measured in character heights.
unset timestamp
set size 1.0, 1.0
set border
set grid
set samples 201
unset polar
set zero 0.0
set format x "%g"
set format y "%g"
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set autoscale x
set yrange [ -1 : 1 ]
set tics in
set xtics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
set ytics   border mirror norotate     # font "Times-Bold, 24"  or   font "Symbol, 22"
#set x2tics border nomirror norotate     # font "Times-Bold, 12"
#set y2tics border nomirror norotate     # font "Times-Bold, 12"
unset logscale x
unset logscale y
unset key
set boxwidth 1.0 relative
unset mouse
set label  "Created by Kinetra "  at graph 1.0, 1.03  right norotate back  font  "Arial, 6" 
plot -1.0E+300 with lines
unset output
)GP"},
};

QString ExpectedFor(const GoldenCase& c, const QString& dir) {
  // Golden texts name data and output files by absolute path, so the folder goes in for DIR.
  return QString::fromUtf8(c.expected).replace("DIR", dir);
}

// The context's names match each golden header line "# File: _ktGnuplotCommandsTempA.txt" and its
// fit log line. With windowAsPng, a window terminal is turned into png at 840 by 480 after the
// case is built, so gnuplot writes a file rather than opening a window that waits on "pause -1".
QxGnuplotCommandText Build(const GoldenCase& c, const QString& dir, QxGnuplotTerminal& terminal,
                           bool windowAsPng = false) {
  QxPlotInformation plot;
  c.build(plot, terminal, dir);
  if (windowAsPng && terminal.IsWindowTerminal()) {
    terminal.myTerminalType = "png";
    terminal.myGraphicsFile = dir + "/window.png";
    plot.SetXSizeOrScalingFactor(840);
    plot.SetYSizeOrScalingFactor(480);
  }
  QxGnuplotCommandFileContext context;
  context.myCommandFileShortName = "_ktGnuplotCommandsTempA.txt";
  context.myFitLogPath = dir + "/ktGnuplotBestFitLogFileTemp.txt";
  return WriteGnuplotCommandText(plot, terminal, context);
}

TEST(ViewerGnuplotCommands, GoldenTexts) {
  QTemporaryDir dir;
  for (const GoldenCase& c : kCases) {
    QxGnuplotTerminal terminal;
    // Each case gets a fresh terminal, so no setting carries over from the case before.
    const QxGnuplotCommandText text = Build(c, dir.path(), terminal);
    // Compared as std::string, so a mismatch prints both whole texts.
    EXPECT_EQ(text.myText.toStdString(), ExpectedFor(c, dir.path()).toStdString()) << c.name;
  }
}

// The pixel size from a PNG file's header.
std::pair<int, int> PngSize(const QString& path) {
  QFile file(path);
  // Returns {-1, -1} when the file is missing, shorter than 24 bytes or not a PNG, so the size
  // checks fail rather than read other bytes.
  if (!file.open(QIODevice::ReadOnly)) return {-1, -1};
  const QByteArray head = file.read(24);
  if (head.size() < 24 || !head.startsWith("\x89PNG")) return {-1, -1};
  // PNG stores the width and height as big-endian 32-bit values at byte offsets 16 and 20. The
  // uchar casts keep bytes of 0x80 and above from sign-extending as they are shifted.
  auto be32 = [&](int at) {
    return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]);
  };
  return {be32(16), be32(20)};
}

// Every written file runs in the real gnuplot without an error and makes its graphics file;
// the window case is run with a png terminal of the default size.
TEST(ViewerGnuplotCommands, RealGnuplotRunsEachFile) {
  QTemporaryDir dir;
  WriteDataFile(dir.path() + "/data.1");
  const QRegularExpression lineError(QStringLiteral("line \\d+: (?!warning)"));
  for (const GoldenCase& c : kCases) {
    QxGnuplotTerminal terminal;
    const QxGnuplotCommandText text = Build(c, dir.path(), terminal, true);
    const QString commandFile = dir.path() + "/commands.txt";
    QFile file(commandFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.myText.toUtf8());
    file.close();
    // Removing any earlier graphics file first means the size check below can only pass on this
    // run's output.
    QFile::remove(terminal.myGraphicsFile);
    QProcess gnuplot;
    gnuplot.setWorkingDirectory(dir.path());
    gnuplot.start(QStringLiteral("gnuplot"), {commandFile});
    ASSERT_TRUE(gnuplot.waitForFinished(60000)) << c.name;
    const QString err = QString::fromLocal8Bit(gnuplot.readAllStandardError());
    EXPECT_EQ(gnuplot.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(gnuplot.exitCode(), 0) << c.name << "\n" << err.toStdString();
    EXPECT_FALSE(lineError.match(err).hasMatch()) << c.name << "\n" << err.toStdString();
    ASSERT_TRUE(QFileInfo(terminal.myGraphicsFile).size() > 0) << c.name;
    if (terminal.GetType() == "png") {
      // Build returns no plot, and may have changed the terminal to png. The case is therefore
      // built again into a plot and a throwaway terminal, to learn the sizes it asked for and
      // whether it was a window case.
      QxPlotInformation plot;
      QxGnuplotTerminal unused;
      c.build(plot, unused, dir.path());
      const bool window = unused.IsWindowTerminal();
      const auto [w, h] = PngSize(terminal.myGraphicsFile);
      // A png case must come out at the pixel size it set, 640 by 400 for the first case; the
      // window case must come out at 840 by 480.
      EXPECT_EQ(w, window ? 840 : int(plot.GetXSizeOrScalingFactor())) << c.name;
      EXPECT_EQ(h, window ? 480 : int(plot.GetYSizeOrScalingFactor())) << c.name;
    }
    // Only a text with a fit has to leave the fit log behind.
    if (text.myHasFit) {
      EXPECT_TRUE(QFileInfo::exists(dir.path() + "/ktGnuplotBestFitLogFileTemp.txt"));
    }
  }
}

// Every terminal line the writer can produce is accepted by gnuplot and makes a file.
TEST(ViewerGnuplotCommands, EveryFileTerminalRunsInGnuplot) {
  QTemporaryDir dir;
  WriteDataFile(dir.path() + "/data.1");
  struct Terminal { const char* type; const char* mode; double x, y; bool font; };
  // Sizes are pixels for the raster and svg terminals and inches for pdf and postscript. The pdf
  // and PNG rows with 0 sizes cover the no-size case, and "PNG" covers a type in capitals.
  const Terminal terminals[] = {
      {"png", "", 500, 300, false},      {"gif", "", 500, 300, false},      {"jpeg", "", 500, 300, false},
      {"svg", "", 500, 300, true},       {"pdf", "", 4.0, 2.5, false},      {"pdf", "", 0.0, 0.0, true},
      {"postscript", "eps", 5.0, 3.5, true}, {"postscript", "portrait", 7.0, 10.0, false},
      {"postscript", "landscape", 5.0, 3.5, true}, {"aifm", "", 1.5, 1.5, true}, {"PNG", "", 0, 0, false},
  };
  const QRegularExpression lineError(QStringLiteral("line \\d+: (?!warning)"));
  int n = 0;
  for (const Terminal& t : terminals) {
    QxPlotInformation plot;
    plot.SetXSizeOrScalingFactor(t.x);
    plot.SetYSizeOrScalingFactor(t.y);
    plot.SetPlotTitle("Title");
    // Fit 2 is a one-parameter fit, so every file also carries a fit command.
    plot.SetNextPlotData(QxDirFileName(dir.path() + "/data.1"), Style("curve", 4, 2.0, 3, 2), 1, 2);
    plot.SetNextPlotText("label", "1", "2", 0, true, false, QxPlotFont{"Helvetica", 2, 10});
    QxGnuplotTerminal terminal;
    terminal.myTerminalType = t.type;
    terminal.myTerminalModeEpsPortraitOrLandscape = t.mode;
    // enhanced and solid alternate between rows, so both settings of each are run across the
    // terminals.
    terminal.myEnhanced = n % 2 == 0;
    terminal.mySolidPostscript = n % 2 == 1;
    // n counts up here, so each row writes its own file, named with its type: the last is
    // out10.PNG.
    terminal.myGraphicsFile = dir.path() + "/out" + QString::number(n++) + "." + t.type;
    // Only rows marked with a font set a default font, so the writer's line with no font is run as
    // well.
    if (t.font) terminal.myDefaultFont = QxPlotFont{"Times", 3, 14};
    QxGnuplotCommandFileContext context;
    context.myCommandFileShortName = "c.txt";
    context.myFitLogPath = dir.path() + "/fit.log";
    const QString text = WriteGnuplotCommandText(plot, terminal, context).myText;
    QFile file(dir.path() + "/c.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    QProcess gnuplot;
    gnuplot.start(QStringLiteral("gnuplot"), {dir.path() + "/c.txt"});
    ASSERT_TRUE(gnuplot.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(gnuplot.readAllStandardError());
    EXPECT_EQ(gnuplot.exitCode(), 0) << t.type << " " << t.mode << "\n" << err.toStdString();
    EXPECT_FALSE(lineError.match(err).hasMatch()) << t.type << " " << t.mode << "\n" << err.toStdString();
    EXPECT_GT(QFileInfo(terminal.myGraphicsFile).size(), 0) << t.type << " " << t.mode;
  }
}

}  // namespace
