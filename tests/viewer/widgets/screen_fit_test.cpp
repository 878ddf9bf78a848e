// The plot window on a 1280x800 screen: it stays on the screen whatever it holds, and what does
// not fit is reached by scrolling. Run with the offscreen platform given that screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "viewer/core/gnuplot_session.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/plot_frame.h"

namespace {

class ChartixScreenFit : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("CHARTIX_SCREEN_1280X800")) GTEST_SKIP() << "needs the 1280x800 screen run";
    QFile handBack(myWork.filePath("_ktTmp.01"));
    ASSERT_TRUE(handBack.open(QIODevice::WriteOnly));
    QxGnuplotSession::Reset();
    QxGnuplotSession::SetHandBackFile(handBack.fileName());
  }
  void TearDown() override { QxGnuplotSession::Reset(); }

  void AddDataRows(QxPlotFrame& frame, int n) {
    for (int i = 0; i < n; ++i)
      frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotDataFileComponents>(
          &frame, QxDirFileName(myWork.filePath("run.1")), QStringList{"t", "x", "v"},
          QStringList{"(s)", "(m)", "(m/s)"}, 1, 2 + i % 2));
  }

  // The window lies within the available area, and the widget can be scrolled into its view.
  static void ExpectOnScreenAndReachable(QxPlotFrame& frame, QWidget* widget, const char* what) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame.frameGeometry())) << what << ": " << frame.frameGeometry().width() << "x"
                                                      << frame.frameGeometry().height();
    frame.GetScrollArea()->ensureWidgetVisible(widget, 0, 0);
    const QRect shown(widget->mapTo(&frame, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(frame.rect().contains(shown)) << what;
  }

  QTemporaryDir myWork;
  QStringList myMessages;
  QxUserMessageHandlerGuard myCollect{[this](const QStringList& lines) { myMessages << lines; }};
};

QPushButton* Button(QWidget* parent, const QString& text) {
  for (QPushButton* b : parent->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST_F(ChartixScreenFit, TheWindowFitsTheScreenAndScrollsToWhatItHolds) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800));
  QxPlotFrame frame(false, {});
  // Without curves the window takes the size it asks for, with no scroll bar.
  EXPECT_FALSE(frame.GetScrollArea()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(frame.GetScrollArea()->verticalScrollBar()->isVisible());
  EXPECT_EQ(frame.size(), frame.GetContainerWidget()->sizeHint());

  // Two data rows are wider than the screen: Help and the last column are scrolled to.
  AddDataRows(frame, 2);
  QxPlotDataFileComponents* row = static_cast<QxPlotDataFileComponents*>(frame.GetCurve(1));
  QLineEdit* skip = row->GetLegendLineMarkerScalingBestFitComponents()->GetSkipTextField();
  ExpectOnScreenAndReachable(frame, Button(&frame, "Help"), "two rows, Help");
  ExpectOnScreenAndReachable(frame, skip, "two rows, Skip");
  EXPECT_TRUE(frame.GetScrollArea()->horizontalScrollBar()->isVisible());

  // The More panel and thirty rows: taller than the screen too.
  Button(&frame, "More")->click();
  AddDataRows(frame, 28);
  QxPlotDataFileComponents* last = static_cast<QxPlotDataFileComponents*>(frame.GetCurve(29));
  ExpectOnScreenAndReachable(frame, last->GetLegendLineMarkerScalingBestFitComponents()->GetSkipTextField(),
                             "thirty rows, last Skip");
  ExpectOnScreenAndReachable(frame, Button(&frame, "Less"), "thirty rows, Less");
  EXPECT_TRUE(frame.GetScrollArea()->verticalScrollBar()->isVisible());
  EXPECT_LE(frame.frameGeometry().height(), 0.95 * 800 + 1);
}

}  // namespace
