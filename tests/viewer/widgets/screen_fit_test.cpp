// The plot window on a 1280x800 screen: it stays on the screen whatever it holds, and what does
// not fit is reached by scrolling. Run with the offscreen platform given that screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "viewer/core/gnuplot_session.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/column_dialog.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/function_components.h"
#include "viewer/widgets/help_dialogs.h"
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
    // The whole widget, not only a field's cursor (which is what a scroll area keeps in view
    // for a line edit).
    const QPoint centre = widget->mapTo(frame.GetScrollArea()->widget(), widget->rect().center());
    frame.GetScrollArea()->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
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

// Dialogs wider than the screen are bounded to it as the main window is: each lies within the
// available area, and the far end of its farthest control is scrolled to.
TEST_F(ChartixScreenFit, DialogsWiderThanTheScreenAreBoundedToIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QxPlotFrame frame(false, {});
  frame.show();
  QxPlotFunctionDialog function(&frame);
  auto* help = QxPlotHelpWithOSCommandDialog::Open(&frame, {"gnuplot"});
  PackLocateShowContainerWithAlignment(&function);
  const std::pair<QxDialog*, QWidget*> dialogs[] = {
      {&function, function.GetExpressionField()},
      {&function, Button(&function, " More Help ")},
      {help, help->GetCommandFields().back()},
      {help, help->GetCancelButton()},
  };
  for (const auto& [dialog, farthest] : dialogs) {
    QCoreApplication::processEvents();
    const std::string what = dialog->windowTitle().toStdString();
    EXPECT_TRUE(area.contains(dialog->frameGeometry()))
        << what << ": " << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
    // Scrolled to the end, the far corner of the farthest control is in view.
    QScrollArea* scroll = dialog->GetScrollArea();
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QPoint corner = farthest->mapTo(scroll->viewport(), QPoint(farthest->width() - 1, farthest->height() - 1));
    EXPECT_TRUE(scroll->viewport()->rect().contains(corner)) << what << ": " << corner.x() << "," << corner.y();
  }
  function.close();
  help->close();
}

// The Function dialog's name field is as wide as a name: the hint after it stands beside it,
// whole, in the dialog's view.
TEST_F(ChartixScreenFit, TheFunctionDialogsNameFieldLeavesItsHintInView) {
  QxPlotFrame frame(false, {});
  frame.show();
  QxPlotFunctionDialog function(&frame);
  PackLocateShowContainerWithAlignment(&function);
  QCoreApplication::processEvents();
  QLineEdit* name = function.GetVariableNameField();
  QLabel* hint = nullptr;
  for (QLabel* label : function.findChildren<QLabel*>())
    if (label->text().startsWith("  (use ")) hint = label;
  ASSERT_TRUE(hint);
  EXPECT_LE(name->width(), name->sizeHint().width());
  const QRect field(name->mapTo(&function, QPoint(0, 0)), name->size());
  const QPoint text = hint->mapTo(&function, QPoint(0, 0));
  EXPECT_LE(text.x() - field.right(), 12) << "the hint stands apart from the field";
  const int textEnd = text.x() + hint->fontMetrics().horizontalAdvance(hint->text());
  EXPECT_LE(textEnd, function.GetScrollArea()->viewport()->width()) << "the hint runs past the dialog's edge";
  function.close();
}

// The column dialog of a file with 200 columns is bounded by the screen like every dialog: the
// last box and the buttons are reached by scrolling, and answer.
TEST_F(ChartixScreenFit, AColumnDialogOfManyColumnsScrollsToItsLastBoxAndButtons) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QxPlotFrame frame(false, {});
  frame.show();
  QStringList headings;
  for (int i = 1; i <= 200; ++i) headings << QStringLiteral("c%1").arg(i);
  bool looked = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QxPlotDataFileXYColumnNamesDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    looked = true;
    EXPECT_TRUE(area.contains(dialog->frameGeometry()))
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
    QScrollArea* scroll = dialog->GetScrollArea();
    auto reach = [&](QWidget* widget) {
      const QPoint centre = widget->mapTo(scroll->widget(), widget->rect().center());
      scroll->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
      const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
      EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << widget->metaObject()->className();
    };
    QCheckBox* last = nullptr;
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->text() == "c200 ") last = box;
    ASSERT_TRUE(last);
    reach(last);
    last->click();
    QPushButton* ok = Button(dialog, " OK ");
    ASSERT_TRUE(ok);
    reach(Button(dialog, " Help "));
    reach(ok);
    ok->click();
  });
  int x = 1;
  QList<bool> checked;
  QxPlotDataFileXYColumnNamesDialog(&frame, QStringLiteral("wide.1"), headings, 1, x, checked, nullptr);
  EXPECT_TRUE(looked);
  ASSERT_EQ(checked.size(), 200);
  EXPECT_TRUE(checked[1]);    // column 2, checked at the start
  EXPECT_TRUE(checked[199]);  // the last one, reached and checked
  EXPECT_EQ(checked.count(true), 2);
}

// The help texts are shown as wide as they are written: no line is broken, none needs scrolling.
TEST_F(ChartixScreenFit, HelpTextsAreShownAsWideAsTheyAreWritten) {
  QxPlotFrame frame(false, {});
  frame.show();
  auto* help = QxPlotHelpDialog::Open(&frame, QStringLiteral("help"));
  for (const char* button : {"Gnuplot?", "Function help"}) Button(help, button)->click();
  QCoreApplication::processEvents();
  int checked = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QxTextAreaDialog*>(w);
    if (!dialog || !dialog->isVisible() || dialog == help) continue;
    ++checked;
    const std::string what = dialog->windowTitle().toStdString();
    QxTextArea* text = dialog->GetTextArea();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dialog->frameGeometry())) << what;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
      EXPECT_EQ(block.layout()->lineCount(), 1) << what << ": " << block.text().toStdString();
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << what;
    dialog->close();
  }
  EXPECT_EQ(checked, 2);
  help->close();
}

// On a 1600-pixel screen the window with data curves is as wide as its rows ask and no wider
// than the screen: Help and every control of a row are in view without scrolling, whatever
// the length of a file's headings.
TEST(ChartixWideScreenFit, DataCurvesFitTheScreensWidth) {
  if (qEnvironmentVariableIsEmpty("CHARTIX_SCREEN_1600X900")) GTEST_SKIP() << "needs the 1600x900 screen run";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area, QRect(0, 0, 1600, 900));
  QTemporaryDir work;
  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });
  QxPlotFrame frame(false, {});
  const struct {
    QStringList headings, units;
  } files[] = {
      {{"t", "q1", "q2"}, {"(sec)", "(rad)", "(rad)"}},
      {{"t", "x", "AngularSpeedOfTheFrontWheelAboutItsAxle"}, {"(s)", "(m)", "(rad/s)"}},
  };
  for (const auto& f : files)
    frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotDataFileComponents>(
        &frame, QxDirFileName(work.filePath("run.1")), f.headings, f.units, 1, static_cast<int>(f.headings.size())));
  frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(&frame, "sin(x)", "0.0", "10.0"));
  QCoreApplication::processEvents();
  EXPECT_LE(frame.frameGeometry().width(), area.width());
  EXPECT_EQ(frame.size(), frame.GetContainerWidget()->sizeHint()) << "the window is bounded below its rows' width";
  EXPECT_FALSE(frame.GetScrollArea()->horizontalScrollBar()->isVisible());
  auto* last = static_cast<QxPlotDataFileComponents*>(frame.GetCurve(1));
  for (QWidget* w : {static_cast<QWidget*>(Button(&frame, "Help")),
                     static_cast<QWidget*>(last->GetLegendLineMarkerScalingBestFitComponents()->GetSkipTextField())}) {
    const QRect shown(w->mapTo(&frame, QPoint(0, 0)), w->size());
    EXPECT_TRUE(frame.rect().contains(shown)) << w->metaObject()->className();
  }
}

}  // namespace
