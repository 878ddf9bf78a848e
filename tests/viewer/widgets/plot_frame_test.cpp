// The plot window driven as a user would: curve rows from the command line, automatic and
// typed titles, the column dialog, the rebuilt curve panel, views and saves through the writer.
#include "viewer/widgets/plot_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "viewer/core/gnuplot_session.h"
#include "viewer/core/start_up.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/function_components.h"
#include "viewer/widgets/save_graph_dialog.h"

namespace {

const QByteArray kRunFile =
    "% FILE: run.1\n"
    "%\n"
    "%       t             x             v\n"
    "%      (s)           (m)          (m/s)\n"
    "\n"
    " 0.000000E+00  1.000000E+00 -2.500000E-01\n"
    " 1.000000E-01  9.950000E-01 -2.400000E-01\n"
    " 2.000000E-01  9.800000E-01 -2.200000E-01\n";

// Catches the URLs handed to the desktop opener.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls.append(url); }
};

class PlotFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    myOldCwd = QDir::currentPath();
    QDir::setCurrent(myWork.path());
    Write("run.1", kRunFile);
    Write("other.1", QByteArray(kRunFile).replace("  t  ", "time "));
    Write("pair.txt", "# a b\n1 2\n2 4\n");
    Write("single.txt", "5\n6\n");
    Write("_ktTmp.01", "");
    QxGnuplotSession::Reset();
    // Views write into a hand-back file: the command text is checked, no gnuplot is started.
    QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.01"));
    QxPlotFrame::ResetRunState();
    QxPlotFunction::ResetIndependentVariableNames();
  }
  void TearDown() override {
    QDir::setCurrent(myOldCwd);
    QxGnuplotSession::Reset();
  }
  void Write(const QString& name, const QByteArray& contents) {
    QFile f(myWork.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  QByteArray HandBackText() const {
    QFile f(myWork.filePath("_ktTmp.01"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QxPlotDataFileComponents* DataRow(QxPlotFrame& frame, int i) {
    return dynamic_cast<QxPlotDataFileComponents*>(frame.GetCurve(i));
  }
  static QCheckBox* Box(QxPlotFrame& frame, const QString& text, int which = 0) {
    int seen = 0;
    for (QCheckBox* b : frame.findChildren<QCheckBox*>())
      if (b->text() == text && seen++ == which) return b;
    return nullptr;
  }

  QTemporaryDir myWork;
  QString myOldCwd;
  QStringList myMessages;
  QxUserMessageHandlerGuard myCollect{[this](const QStringList& lines) { myMessages << lines; }};
};

TEST_F(PlotFrameTest, CommandLineFileWithColumnListGivesCurveRowsAndTitles) {
  QxPlotFrame frame(false, {"run.1", "[1,2,3]"});
  ASSERT_EQ(frame.GetNumberOfCurves(), 2);
  EXPECT_EQ(frame.windowTitle(), "Chartix");
  for (int i = 0; i < 2; ++i) {
    QxPlotDataFileComponents* row = DataRow(frame, i);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetXColumnNumber(), 1);
    EXPECT_EQ(row->GetYColumnNumber(), 2 + i);
    EXPECT_EQ(row->GetCurveNumberButton()->text(), QString::number(i + 1));
    EXPECT_EQ(row->GetFileNameTextField()->text(), "run.1");
  }
  EXPECT_EQ(frame.GetXAxisTitleTextField()->text(), "t (s)");
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "");  // x (m) and v (m/s) differ
  EXPECT_EQ(DataRow(frame, 1)->GetLegendLineMarkerScalingBestFitComponents()->GetLegendDescription(),
            "v (m/s)");
  EXPECT_TRUE(frame.GetLegendEnabledCheckbox()->isChecked());
  // The graph was viewed at once: its commands went to the hand-back file.
  const QByteArray commands = HandBackText();
  // Kinetra's names are shown as typed: no enhanced text on the screen.
  EXPECT_TRUE(commands.contains("set terminal x11 noenhanced\n")) << commands.constData();
  EXPECT_TRUE(commands.contains("using 1:2")) << commands.constData();
  EXPECT_TRUE(commands.contains("using 1:3")) << commands.constData();
  EXPECT_TRUE(commands.contains("set xlabel \"t (s)\"")) << commands.constData();
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join('\n').toStdString();
  EXPECT_EQ(frame.GetSystemExitStatus(), 0);
}

TEST_F(PlotFrameTest, FilesOfOneAndTwoColumnsAndMissingOrUnreadableFiles) {
  QxPlotFrame frame(false, {"single.txt", "pair.txt", "nothing.1", "run.1[1,3]"});
  ASSERT_EQ(frame.GetNumberOfCurves(), 3);
  EXPECT_EQ(DataRow(frame, 0)->GetXColumnNumber(), 0);
  EXPECT_EQ(DataRow(frame, 0)->GetXColumnChoiceSelectedString(), "Row number");
  EXPECT_EQ(DataRow(frame, 0)->GetYColumnNumber(), 1);
  EXPECT_EQ(DataRow(frame, 1)->GetXColumnNumber(), 1);
  EXPECT_EQ(DataRow(frame, 1)->GetYColumnNumber(), 2);
  EXPECT_EQ(DataRow(frame, 2)->GetYColumnNumber(), 3);
  EXPECT_EQ(myMessages, QStringList({"Error: The file  nothing.1  does not exist.",
                                     "Current working directory is:  " + QDir::currentPath()}));
  myMessages.clear();
  Write("words.txt", "no numbers here\n");
  EXPECT_EQ(frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
                QxDirFileName("words.txt"), {}, nullptr),
            0);
  EXPECT_EQ(myMessages, QStringList({"Unable to interpret the data in:  " + myWork.filePath("words.txt")}));
}

// A folder or a device is no missing file: each is said once, with its whole path, whether
// named on the command line or chosen with the Data file button.
TEST_F(PlotFrameTest, FilesThatCannotBeReadAreSaidOnceWithTheirWholePath) {
  QDir(myWork.path()).mkdir("folder.1");
  QxPlotFrame frame(false, {"folder.1", "/dev/zero"});
  EXPECT_EQ(frame.GetNumberOfCurves(), 0);
  EXPECT_EQ(myMessages, QStringList({"Error: The file  " + myWork.filePath("folder.1") + "  is a folder, not a data file.",
                                     "Error: The file  /dev/zero  is not a regular file."}));
  myMessages.clear();
  for (const QString& chosen : {QString("/dev/zero"), myWork.filePath("folder.1")})
    EXPECT_EQ(frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
                  QxDirFileName(chosen), {}, nullptr),
              0);
  EXPECT_EQ(myMessages, QStringList({"Error: The file  /dev/zero  is not a regular file.",
                                     "Error: The file  " + myWork.filePath("folder.1") + "  is a folder, not a data file."}));
}

TEST_F(PlotFrameTest, TypedTitleAndLegendStopAutomaticChanges) {
  QxPlotFrame frame(false, {"run.1", "[1,2]"});
  QxPlotDataFileComponents* row = DataRow(frame, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "x (m)");
  auto* style = row->GetLegendLineMarkerScalingBestFitComponents();
  EXPECT_EQ(style->GetLegendDescription(), "x (m)");

  // The user picks another y column: title and legend follow.
  row->GetYColumnChoice()->setCurrentIndex(3);
  emit row->GetYColumnChoice()->activated(3);
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "v (m/s)");
  EXPECT_EQ(style->GetLegendDescription(), "v (m/s)");

  // He types his own y title and legend; later column changes leave both alone.
  frame.GetYAxisTitleTextField()->clear();
  QTest::keyClicks(frame.GetYAxisTitleTextField(), "Speed");
  style->GetLegendDescriptionTextField()->setText("mine");
  row->GetYColumnChoice()->setCurrentIndex(2);
  emit row->GetYColumnChoice()->activated(2);
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "Speed");
  EXPECT_EQ(style->GetLegendDescription(), "mine");
  frame.GetYAxisTitleTextField()->clear();  // even an emptied title stays his
  frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotDataFileComponents>(
      &frame, QxDirFileName("run.1"), QStringList{"t", "x", "v"}, std::nullopt, 1, 2));
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "");
  // The x title still follows the curves: the second row has no units, so they differ.
  EXPECT_EQ(frame.GetXAxisTitleTextField()->text(), "");
  // Titles typed in one panel follow into the other.
  QTest::mouseClick(frame.GetMoreLessButton(), Qt::LeftButton);
  EXPECT_TRUE(frame.IsMorePanelShown());
  EXPECT_EQ(frame.GetMoreLessButton()->text(), "Less");
}

TEST_F(PlotFrameTest, ProgrammaticChangesAreNotTakenForTheUsers) {
  QxPlotFrame frame(false, {"run.1", "[1,2,3,2]"});
  ASSERT_EQ(frame.GetNumberOfCurves(), 3);
  auto lineType = [&](int i) {
    return frame.GetCurve(i)->GetLegendLineMarkerScalingBestFitComponents()->GetLineTypeChoice()->currentIndex();
  };
  // Automatic line types 1, 2, 3 survive every rebuild while the user has chosen none.
  frame.AdjustRefreshCurveListOnly();
  frame.AdjustRefreshCurveListOnly();
  EXPECT_EQ(lineType(0), 1);
  EXPECT_EQ(lineType(1), 2);
  EXPECT_EQ(lineType(2), 3);
  // The rebuild's own selections did not count as the user's: a new row still gets its own.
  frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotDataFileComponents>(
      &frame, QxDirFileName("run.1"), QStringList{"t", "x", "v"}, std::nullopt, 1, 3));
  EXPECT_EQ(lineType(3), 4);
  // The user's own choice stops the automatic types.
  QComboBox* choice = frame.GetCurve(0)->GetLegendLineMarkerScalingBestFitComponents()->GetLineTypeChoice();
  choice->setCurrentIndex(9);
  emit choice->activated(9);
  frame.AdjustRefreshCurveListOnly();
  EXPECT_EQ(lineType(0), 9);

  // A polar box set by the program runs no polar switch; the user's click does.
  QCheckBox* degrees = Box(frame, "Polar plot deg");
  ASSERT_TRUE(degrees);
  degrees->setChecked(true);
  degrees->setChecked(false);
  EXPECT_FALSE(frame.IsPolarPlot());
  QTest::mouseClick(degrees, Qt::LeftButton);
  EXPECT_TRUE(frame.IsPolarPlotDegrees());
  QCheckBox* radians = Box(frame, "Polar plot rad");
  QTest::mouseClick(radians, Qt::LeftButton);
  EXPECT_TRUE(frame.IsPolarPlotRadians());
  EXPECT_FALSE(frame.IsPolarPlotDegrees());
  // Legend: the box follows the number of curves until the user clicks it.
  QCheckBox* legend = frame.GetLegendEnabledCheckbox();
  ASSERT_TRUE(legend);
  EXPECT_TRUE(legend->isChecked());
  QTest::mouseClick(legend, Qt::LeftButton);
  EXPECT_FALSE(legend->isChecked());
  EXPECT_FALSE(frame.CreatePlotInformation().GetLegendDisplayedFlag());
}

TEST_F(PlotFrameTest, RebuildMovesRowControlsIntoTheNewPanel) {
  QxPlotFrame frame(false, {"run.1", "[1,2,3]"});
  QPointer<QLineEdit> name = DataRow(frame, 1)->GetFileNameTextField();
  QPointer<QWidget> oldPanel = frame.GetCurvePanelContainer();
  for (int i = 0; i < 3; ++i) frame.AdjustRefreshCurveListOnly();
  QTest::mouseClick(frame.GetMoreLessButton(), Qt::LeftButton);
  ASSERT_TRUE(name);
  EXPECT_FALSE(oldPanel);  // the old panels are gone ...
  EXPECT_EQ(name->parentWidget(), frame.GetCurvePanelContainer());  // ... the rows moved on
  // A row's number button deletes its row once the click is done.
  QTest::mouseClick(DataRow(frame, 0)->GetCurveNumberButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(frame.GetNumberOfCurves(), 1);
  ASSERT_TRUE(name);
  EXPECT_EQ(DataRow(frame, 0)->GetCurveNumberButton()->text(), "1");
  QTest::mouseClick(DataRow(frame, 0)->GetCurveNumberButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.GetNumberOfCurves(), 0);
  EXPECT_FALSE(name);
  EXPECT_FALSE(frame.GetLegendEnabledCheckbox());
}

TEST_F(PlotFrameTest, ColumnDialogForFilesOfManyColumns) {
  QString title;
  QStringList boxes;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    title = dialog->windowTitle();
    for (QCheckBox* b : dialog->findChildren<QCheckBox*>())
      boxes << b->text() + (b->isChecked() ? "*" : "");
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == " View ") b->click();
  });
  bool viewNow = false;
  QxPlotFrame frame(false, {});
  EXPECT_EQ(frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
                QxDirFileName("run.1"), {}, &viewNow),
            1);
  EXPECT_EQ(title, "Select x-Axis and y-Axes from run.1");
  EXPECT_EQ(boxes, QStringList({"t ", "x *", "v "}));  // column 2 checked for the first curve
  EXPECT_TRUE(viewNow);

  // No box checked: the dialog says so and stays; Cancel then creates nothing.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    for (QCheckBox* b : dialog->findChildren<QCheckBox*>()) b->setChecked(false);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == " OK ") b->click();
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == " Cancel ") b->click();
  });
  EXPECT_EQ(frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
                QxDirFileName("run.1"), {}, nullptr),
            0);
  EXPECT_EQ(myMessages, QStringList({"No y-axes columns were selected for graphing.",
                                     "Select one or more check-boxes or press Cancel."}));
}

TEST_F(PlotFrameTest, FunctionArgumentsAndTheVariableCheck) {
  QxPlotFrame frame(false, {"function(t)=sin(t)", "FUNCTION(s)=s^2"});
  ASSERT_EQ(frame.GetNumberOfFunctionCurves(), 1);
  EXPECT_EQ(frame.GetFunctionIndependentVarNameXOrTheta(), "t");
  EXPECT_EQ(myMessages, QStringList({"Warning: Issue with setting a new independent variable.",
                                     "There is more than one function and an earlier function depends on t",
                                     "whereas the next function was set to depend on s"}));
  EXPECT_EQ(frame.GetXAxisTitleTextField()->text(), "t");
  EXPECT_EQ(frame.GetYAxisTitleTextField()->text(), "sin(t)");
  EXPECT_TRUE(HandBackText().contains("sin(t)"));
  // Switching to polar mode would change the variable of the one function from t to theta:
  // refused and undone, with a warning that speaks of that switch, not of a second function.
  myMessages.clear();
  QTest::mouseClick(Box(frame, "Polar plot deg"), Qt::LeftButton);
  EXPECT_FALSE(frame.IsPolarPlot());
  EXPECT_FALSE(Box(frame, "Polar plot deg")->isChecked());
  EXPECT_EQ(myMessages,
            QStringList({"Warning: The polar plot boxes are left as they were.",
                         "The function curves are functions of one variable, which a polar plot names theta and a "
                         "plot that is not polar names t.",
                         "Delete the function curves to switch, or switch before adding them."}));
}

TEST_F(PlotFrameTest, LimitsLogsAndMargins) {
  QxPlotFrame frame(false, {});
  // With the x log box checked and default limits in use, functions start at 0.1.
  QTest::mouseClick(Box(frame, "xAxis scaled"), Qt::LeftButton);
  EXPECT_EQ(frame.GetXThetaMinStringForFunctions(), "0.1");
  EXPECT_TRUE(frame.CreatePlotInformation().GetXAxisLogScalingOn());
  // Minimum above maximum makes the x axis automatic for the plot.
  QCheckBox* xAuto = Box(frame, "Automatic ", 0);
  QTest::mouseClick(xAuto, Qt::LeftButton);
  frame.SetXAxisMinForFunctions("5", true);
  frame.SetXAxisMaxForFunctions("2", true);
  EXPECT_TRUE(frame.CreatePlotInformation().GetXAxisAutoScaled());
  frame.SetXAxisMaxForFunctions("7", true);
  QxPlotInformation plot = frame.CreatePlotInformation();
  EXPECT_FALSE(plot.GetXAxisAutoScaled());
  EXPECT_EQ(plot.GetXAxisMinimumAsString(), "5");
  EXPECT_EQ(plot.GetXAxisMaximumAsString(), "7");
  // The log box no longer moves limits the user set.
  QTest::mouseClick(Box(frame, "xAxis scaled"), Qt::LeftButton);
  EXPECT_EQ(frame.GetXThetaMinStringForFunctions(), "5");

  // Margins get their default widths only the first time "Automatic " is unchecked.
  QCheckBox* marginsAuto = Box(frame, "Automatic ", 2);
  ASSERT_TRUE(marginsAuto);
  frame.GetPlotTitleTextField()->setText("A plot");
  QTest::mouseClick(marginsAuto, Qt::LeftButton);
  plot = frame.CreatePlotInformation();
  EXPECT_FALSE(plot.GetMarginWidthsAutomatic());
  EXPECT_EQ(plot.GetMarginLeftTopRightBottom(0), 8.0);
  EXPECT_EQ(plot.GetMarginLeftTopRightBottom(1), 3.0);
  EXPECT_EQ(plot.GetMarginLeftTopRightBottom(2), 2.0);
  EXPECT_EQ(plot.GetMarginLeftTopRightBottom(3), 3.0);
  for (QLineEdit* f : frame.findChildren<QLineEdit*>())
    if (f->text() == "8") f->setText("12");
  QTest::mouseClick(marginsAuto, Qt::LeftButton);
  QTest::mouseClick(marginsAuto, Qt::LeftButton);
  EXPECT_EQ(frame.CreatePlotInformation().GetMarginLeftTopRightBottom(0), 12.0);
}

// A number field whose text is no number, or a log base gnuplot cannot take, never reaches
// gnuplot: each takes its field's default, and the graph is drawn (by the real gnuplot here).
TEST_F(PlotFrameTest, NumberFieldsThatHoldNoNumberNeverStopTheGraph) {
  QxGnuplotSession::Reset();  // real gnuplot
  QxGnuplotSession::SetViewerFolder(myWork.path());
  QxPlotFrame frame(false, {});
  frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName("run.1"), {1, 2}, nullptr);
  frame.AdjustRefreshCurveListOnly();
  for (const char* box : {"xAxis scaled", "yAxis scaled"}) QTest::mouseClick(Box(frame, box), Qt::LeftButton);
  QTest::mouseClick(Box(frame, "Automatic ", 0), Qt::LeftButton);                // x limits typed
  QTest::mouseClick(Box(frame, "Default location", 0), Qt::LeftButton);          // x tics typed
  QTest::mouseClick(Box(frame, "Default location", 2), Qt::LeftButton);          // legend placed
  frame.GetXAxisLimitsTextField(0)->setText("abc");
  frame.GetXAxisLimitsTextField(1)->setText("0.35");
  frame.GetXTicLimitsTextField(0)->setText("q");
  frame.GetXTicLimitsTextField(2)->setText("0.1");
  frame.GetLogScalingBaseTextField(0)->setText("1");
  frame.GetLogScalingBaseTextField(1)->setText("0.5");
  frame.GetLegendLocationTextField(0)->setText("left");
  frame.GetLegendLocationTextField(1)->setText("2");
  const QxPlotInformation plot = frame.CreatePlotInformation();
  EXPECT_EQ(plot.GetXAxisMinimumAsString(), frame.GetXThetaMinStringForFunctions());
  EXPECT_EQ(plot.GetXAxisMaximumAsString(), "0.35");
  EXPECT_EQ(plot.GetXTicMinimumAsString(), "-1.0E+300");  // an empty minimum
  EXPECT_EQ(plot.GetXAxisLogScalingBase(), 10.0);
  EXPECT_EQ(plot.GetYAxisLogScalingBase(), 10.0);
  EXPECT_TRUE(plot.GetLegendInDefaultLocation());
  QxSaveGraphChoice choice;
  choice.myGraphicsFile = QxDirFileName(myWork.filePath("fields.png"));
  choice.myWidth = 320;
  choice.myHeight = 200;
  EXPECT_TRUE(frame.EventSaveGraphicsFileWithChoice(choice)) << myMessages.join('\n').toStdString();
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join('\n').toStdString();
  EXPECT_EQ(QImage(myWork.filePath("fields.png")).size(), QSize(320, 200));
}

TEST_F(PlotFrameTest, ViewWithoutCurvesAndExitStatusOfFailedFirstView) {
  // The main window (exit on close) keeps the process exit status.
  QxPlotFrame frame(true, {});
  EXPECT_FALSE(frame.EventViewPlotOrSaveGraphicsFileButton(true));
  EXPECT_EQ(myMessages, QStringList({"Click the  Function  button to add a function curve.",
                                     "Click the  Data file  button to load a data file.",
                                     "Then, click the  View graph  button."}));
  EXPECT_EQ(frame.GetSystemExitStatus(), 0);  // no view attempted
  frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName("run.1"), {1, 2}, nullptr);
  frame.AdjustRefreshCurveListOnly();
  // A hand-back file that has gone makes the first view fail: exit status -2 ...
  QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.09"));
  EXPECT_FALSE(frame.EventViewPlotOrSaveGraphicsFileButton(true));
  EXPECT_EQ(frame.GetSystemExitStatus(), -2);
  // ... which a later success does not reset.
  QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.01"));
  EXPECT_TRUE(frame.EventViewPlotOrSaveGraphicsFileButton(true));
  EXPECT_EQ(frame.GetSystemExitStatus(), -2);
  // After a success, a failure leaves the status alone.
  QxPlotFrame second(true, {});
  second.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName("run.1"), {1, 2}, nullptr);
  QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.09"));
  EXPECT_FALSE(second.EventViewPlotOrSaveGraphicsFileButton(true));
  EXPECT_EQ(second.GetSystemExitStatus(), 0);
  // Closing the main window ends the event loop with the window's status.
  QxPlotFrame::ResetRunState();
  // Closing the window disposes of it, so it lives on the heap like the program's own.
  QPointer<QxPlotFrame> main = new QxPlotFrame(true, {"run.1", "[1,2]"});
  EXPECT_EQ(main->GetSystemExitStatus(), -2);
  main->show();
  QTimer::singleShot(0, main, [&] { main->close(); });
  EXPECT_EQ(QCoreApplication::exec(), -2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(main);
}

TEST_F(PlotFrameTest, SavedPngOpensThroughTheDesktopOpener) {
  QxGnuplotSession::Reset();  // real gnuplot this time
  QxGnuplotSession::SetViewerFolder(myWork.path());
  QxPlotFrame frame(false, {});
  frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName("run.1"), {1, 2}, nullptr);
  frame.AdjustRefreshCurveListOnly();
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  QxSaveGraphChoice choice;
  choice.myGraphicsFile = QxDirFileName(myWork.filePath("graph with blank.png"));
  choice.myWidth = 400;
  choice.myHeight = 300;
  choice.myPreview = true;
  const bool saved = frame.EventSaveGraphicsFileWithChoice(choice);
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_TRUE(saved) << myMessages.join('\n').toStdString();
  QImageReader png(myWork.filePath("graph with blank.png"));
  EXPECT_EQ(png.size(), QSize(400, 300));
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(myWork.filePath("graph with blank.png")));
}

// The producer label is written small: it stays on the canvas of a saved PNG, in the room
// above the graph, where a label of the full size would take that room whole and touch the edge.
TEST_F(PlotFrameTest, SavedPngKeepsTheProducerLabelSmallAboveTheGraph) {
  QxGnuplotSession::Reset();  // real gnuplot
  QxGnuplotSession::SetViewerFolder(myWork.path());
  QxPlotFrame frame(false, {});
  frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName("run.1"), {1, 2, 3}, nullptr);
  frame.AdjustRefreshCurveListOnly();
  QxSaveGraphChoice choice;
  choice.myGraphicsFile = QxDirFileName(myWork.filePath("label.png"));
  choice.myWidth = 840;
  choice.myHeight = 480;
  ASSERT_TRUE(frame.EventSaveGraphicsFileWithChoice(choice)) << myMessages.join('\n').toStdString();
  const QImage image(myWork.filePath("label.png"));
  ASSERT_EQ(image.size(), QSize(840, 480));
  // Ink in the right quarter of a row, where the label stands; the graph's top border is the
  // first row that is mostly ink.
  const QRgb background = image.pixel(image.width() / 2, 1);
  auto ink = [&](int y) {
    int n = 0;
    for (int x = image.width() * 3 / 4; x < image.width(); ++x) n += image.pixel(x, y) != background;
    return n;
  };
  int border = 0;
  while (border < 60 && ink(border) < image.width() / 8) ++border;
  int labelRows = 0;
  for (int y = 0; y < border; ++y) labelRows += ink(y) > 0;
  EXPECT_EQ(ink(0), 0);
  EXPECT_GT(labelRows, 0);
  EXPECT_LE(2 * labelRows, border) << labelRows << " rows of label above a border at " << border;
}

// Every row of a data file is read as it is loaded; the rows that cannot be plotted are named
// once, and the view gives gnuplot the others only.
TEST_F(PlotFrameTest, DataRowsThatCannotBePlottedAreNamedOnceAndLeftOut) {
  Write("faulty.1", QByteArray(kRunFile) + " 3.0E-01  9.5E-01\n 4.0E-01  NaN  -2.0E-01\n 5.0E-01  9.0E-01 -1.5E-01\n");
  QxPlotFrame frame(false, {"faulty.1", "[1,2,3]"});
  ASSERT_EQ(frame.GetNumberOfCurves(), 2);
  ASSERT_EQ(myMessages.size(), 3) << myMessages.join('\n').toStdString();
  EXPECT_EQ(myMessages[0], "Note: 2 of the 6 data rows in  " + myWork.filePath("faulty.1") +
                               "  are skipped (the first is line 9):");
  EXPECT_EQ(myMessages[1], "1 holds NaN or Inf, 1 holds another number of values than the 3 columns.");
  const QByteArray text = HandBackText();
  EXPECT_TRUE(text.contains("\nplot $ChartixData1 using 1:2 ")) << text.data();
  EXPECT_TRUE(text.contains("NaN NaN NaN\nNaN NaN NaN\n5.0E-01 9.0E-01 -1.5E-01\nEOD\n")) << text.data();
  // A second view says nothing more.
  myMessages.clear();
  EXPECT_TRUE(frame.EventViewPlotOrSaveGraphicsFileButton(true));
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join('\n').toStdString();
}

}  // namespace

#include "plot_frame_test.moc"
