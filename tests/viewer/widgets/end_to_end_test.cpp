// Chartix started as Kinetra starts it, on a real display (Xvfb): the first view goes through
// gnuplot's x11 terminal, then the graph is saved as a PNG by the real gnuplot. Runs only under
// the xvfb test; the offscreen run skips it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>

#include "viewer/core/gnuplot_session.h"
#include "viewer/core/start_up.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/kt_plot.h"
#include "viewer/widgets/plot_frame.h"
#include "viewer/widgets/save_graph_dialog.h"
#include "tests/x11/gnuplot_window.h"

namespace {

TEST(ChartixEndToEnd, ViewThroughGnuplotWindowThenSavePng) {
  if (qEnvironmentVariableIsEmpty("CHARTIX_UNDER_XVFB")) GTEST_SKIP() << "needs the xvfb run";
  QTemporaryDir work;
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(work.path());
  QDir(work.path()).mkpath("KtToolbox/Chartix");
  {
    QFile f("run.1");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("% FILE: run.1\n%\n%   t     y\n%  (s)   (m)\n\n 0.0 1.0\n 1.0 0.5\n 2.0 0.2\n");
  }
  QxGnuplotSession::Reset();
  QxSystem::ResetStartUpState();
  QxPlotFrame::ResetRunState();
  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });

  QPointer<QxPlotFrame> frame = KtPlot::main({"run.1", "[1,2]", "ChartixDir=" + work.filePath("KtToolbox/Chartix")});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetNumberOfCurves(), 1);
  EXPECT_TRUE(QxPlotFrame::HadAtLeastOnePlotAttemptedThatSeemedToSucceed())
      << messages.join('\n').toStdString();
  EXPECT_EQ(QxGnuplotSession::GetViewerFolder(), work.filePath("KtToolbox/Chartix"));

  QxSaveGraphChoice choice;
  choice.myGraphicsFile = QxDirFileName(work.filePath("run.png"));
  choice.myWidth = 640;
  choice.myHeight = 400;
  ASSERT_TRUE(frame->EventSaveGraphicsFileWithChoice(choice)) << messages.join('\n').toStdString();
  EXPECT_EQ(QImageReader(work.filePath("run.png")).size(), QSize(640, 400));
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(frame->GetSystemExitStatus(), 0);
  delete frame;
  QDir::setCurrent(oldCwd);
  QxGnuplotSession::Reset();
  QxSystem::ResetStartUpState();
}

// Xvfb has one font ("fixed"): gnuplot's window draws the producer label in that full-size
// font, and the label must still stand whole above the graph.
TEST(ChartixEndToEnd, TheProducerLabelIsWholeInTheGnuplotWindow) {
  if (qEnvironmentVariableIsEmpty("CHARTIX_UNDER_XVFB")) GTEST_SKIP() << "needs the xvfb run";
  x11_test::Connection x;
  ASSERT_TRUE(x.IsOpen());
  QTemporaryDir work;
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(work.path());
  {
    QFile f("run.1");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("% FILE: run.1\n%\n%   t     y\n%  (s)   (m)\n\n 0.0 1.0\n 1.0 0.5\n 2.0 0.2\n");
  }
  QxGnuplotSession::Reset();
  QxSystem::ResetStartUpState();
  QxPlotFrame::ResetRunState();
  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });
  const std::vector<xcb_window_t> old = x11_test::GnuplotWindows(x);
  {
    QxPlotFrame frame(false, {"run.1", "[1,2]"});  // viewed at once
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  }
  const std::optional<x11_test::Image> image = x11_test::WaitForNewGnuplotGraph(x, old);
  ASSERT_TRUE(image);
  const x11_test::TopRightCorner corner = x11_test::LookAtTopRightCorner(*image);
  EXPECT_GT(corner.inkRows, 0) << "no label above the graph";
  // A server with the font draws it at its size in pixels; a few rows would not be read.
  EXPECT_GE(corner.inkRows, 8) << "the label is too small to read";
  EXPECT_GT(corner.firstInk, 0) << "the label is cut at the window's top edge";
  EXPECT_LE(corner.firstInk + corner.inkRows, corner.border);
  QDir::setCurrent(oldCwd);
  QxGnuplotSession::Reset();
  QxSystem::ResetStartUpState();
}

}  // namespace
