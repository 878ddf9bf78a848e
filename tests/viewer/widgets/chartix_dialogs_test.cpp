// The dialogs of fits, function curves, annotations, saving and help, driven offscreen as a
// user would: each modal dialog is answered by the next step of a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "viewer/core/files.h"
#include "viewer/core/gnuplot_session.h"
#include "viewer/core/save_graph_settings.h"
#include "viewer/core/system_commands.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/annotation_components.h"
#include "viewer/widgets/best_fit_components.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/function_components.h"
#include "viewer/widgets/help_dialogs.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"
#include "viewer/widgets/plot_with_gnuplot.h"
#include "tests/viewer/widgets/stand_in_programs.h"
#include "viewer/widgets/save_graph_dialog.h"

namespace {

// Answers each new modal dialog with the next step; a step gets the dialog.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;
  // The timer polls every 10 ms for the active modal dialog. A step runs only when that dialog
  // differs from the last one handled, so each dialog that opens takes the next step in order.
  explicit ModalScript(std::deque<Step> steps) : mySteps(std::move(steps)) {
    myTimer.setInterval(10);
    QObject::connect(&myTimer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // Once the steps run out, later dialogs are left alone. Done then lets a test check that
      // every step was used.
      if (!modal || modal == myLast || mySteps.empty()) return;
      myLast = modal;
      Step step = std::move(mySteps.front());
      mySteps.pop_front();
      // Run outside the timer's own slot: a step may open a modal dialog of its own, and a
      // timer does not fire again while its slot is still running.
      QTimer::singleShot(0, modal, [step, modal] { step(modal); });
    });
    myTimer.start();
  }
  bool Done() const { return mySteps.empty(); }

 private:
  std::deque<Step> mySteps;
  // A QPointer becomes null when the dialog it points to is destroyed, so a dialog created later
  // cannot be mistaken for one already handled.
  QPointer<QWidget> myLast;
  QTimer myTimer;
};

// Returns the first push button with exactly this text, or null if there is none.
QPushButton* Button(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

template <typename T>
T* TopLevel() {
  // Returns the first visible top-level widget of type T, or null. Steps use it to reach a dialog
  // other than the modal one they were given.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

// Types a name into the file dialog's name field.
void SetFileName(QFileDialog* files, const QString& name) {
  // The test fails at once if the file dialog has no line edit with this object name.
  auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_TRUE(edit);
  edit->setText(name);
}

void CloseTopLevelDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(w) && w->isVisible()) w->close();
  // Processing events lets the closes take effect before the next test starts.
  QCoreApplication::processEvents();
}

class ChartixDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    myOldCwd = QDir::currentPath();
    // The working directory is the temporary folder, so the relative name "run.1" used by
    // AddDataRow resolves there.
    QDir::setCurrent(myWork.path());
    QFile f(myWork.filePath("run.1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The "%" line gives the columns the headings t and x, which the function-button test relies
    // on.
    f.write("% t x\n0 1\n1 2\n2 5\n3 10\n");
    f.close();
    QFile handBack(myWork.filePath("_ktTmp.01"));
    ASSERT_TRUE(handBack.open(QIODevice::WriteOnly));
    handBack.close();
    // The session, the run state, the variable names and the remembered save settings are shared
    // between tests, so each one is reset here.
    QxGnuplotSession::Reset();
    // Scripts for gnuplot go to this empty hand-back file, which tests read back or have another
    // process run.
    QxGnuplotSession::SetHandBackFile(myWork.filePath("_ktTmp.01"));
    QxPlotFrame::ResetRunState();
    QxPlotFunction::ResetIndependentVariableNames();
    QxSaveGraphRemembered::Reset();
    InstallChartixDialogHooks();
  }
  void TearDown() override {
    CloseTopLevelDialogs();
    QxPlotLegendLineMarkerScalingBestFitComponents::SetGuessDialog({});
    // The hooks installed in SetUp are cleared here so they do not reach another test.
    QxPlotWithGnuplot::SetCommandDialogOpener({});
    QDir::setCurrent(myOldCwd);
    QxGnuplotSession::Reset();
  }
  QxPlotDataFileComponents* AddDataRow(QxPlotFrame& frame) {
    // Adds a data curve for run.1 with columns 1 and 2, then refreshes the list so that the new
    // row counts.
    frame.EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(QxDirFileName("run.1"),
                                                                                      {1, 2}, nullptr);
    frame.AdjustRefreshCurveListOnly();
    // Null if the last curve is not a data-file row.
    return dynamic_cast<QxPlotDataFileComponents*>(frame.GetCurve(frame.GetNumberOfCurves() - 1));
  }

  QTemporaryDir myWork;
  QString myOldCwd;
  QStringList myMessages;
  // Collects, for every test, the lines of each user message, in order.
  QxUserMessageHandlerGuard myCollect{[this](const QStringList& lines) { myMessages << lines; }};
};

// ---------------------------------------------------------------------------------------------

TEST_F(ChartixDialogsTest, GuessesAreKeptForTheSameFitAndStartAgainForAnother) {
  QxPlotFrame frame(false, {});
  QxPlotDataFileComponents* row = AddDataRow(frame);
  auto* style = row->GetLegendLineMarkerScalingBestFitComponents();
  // Picks fit number "fit" in the row's choice and tells the frame, as a user's choice would.
  auto choose = [&](int fit) {
    style->GetBestFitTypeChoice()->SetSelectedIndex(fit);
    frame.BestFitChoiceChangedByUser(row);
  };
  QStringList shown;
  QString title, function;
  ModalScript script({
      [&](QWidget* d) {  // Cosine: enter guesses, one of them no number
        title = d->windowTitle();
        auto* dialog = qobject_cast<QxPlotBestFitComponents*>(d);
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->GetGuessFields().size(), 4);
        function = dialog->findChildren<QLabel*>().front()->text();
        dialog->GetGuessFields()[0]->setText("2.5");
        dialog->GetGuessFields()[1]->setText("abc");
        dialog->GetGuessFields()[3]->setText("-0.5");
        dialog->GetOkButton()->click();
      },
      [&](QWidget* d) {  // Cosine again, after Linear: the entered guesses; closed with Escape
        for (QxTextField* f : qobject_cast<QxPlotBestFitComponents*>(d)->GetGuessFields()) shown << f->text();
        // The 9 typed here is dropped because Escape cancels the dialog.
        qobject_cast<QxPlotBestFitComponents*>(d)->GetGuessFields()[0]->setText("9");
        QTest::keyClick(d, Qt::Key_Escape);
      },
      [&](QWidget* d) { d->findChild<QPushButton*>()->click(); },  // Exp
      [&](QWidget* d) {  // Cosine after Exp: from 1.0 again
        for (QxTextField* f : qobject_cast<QxPlotBestFitComponents*>(d)->GetGuessFields()) shown << f->text();
        qobject_cast<QxPlotBestFitComponents*>(d)->GetOkButton()->click();
      },
  });
  choose(8);
  EXPECT_EQ(title, "Guesses for parameter values");
  EXPECT_EQ(function, "A*cos(w*x + phase)  +  offset");
  EXPECT_EQ(style->GetBestFitParameterGuesses(), QList<double>({2.5, 1.0, 1.0, -0.5}));
  choose(3);  // linear: no dialog
  choose(8);
  EXPECT_EQ(style->GetBestFitParameterGuesses(), QList<double>({2.5, 1.0, 1.0, -0.5}));  // Escape kept them
  choose(9);
  choose(8);
  EXPECT_TRUE(script.Done());
  // The first four texts are the guesses kept from the first cosine dialog. The last four are all
  // 1 because choosing Exp in between started them again.
  EXPECT_EQ(shown, QStringList({"2.5", "1", "1", "-0.5", "1", "1", "1", "1"}));
  // The guesses reach the plot description.
  const QxPlotInformation plot = frame.CreatePlotInformation();
  EXPECT_EQ(plot.GetPlotData(0)->GetLegendLineMarkerScalingBestFit().myPlotBestFitType.GetBestFitNameNumber(), 8);
}

TEST_F(ChartixDialogsTest, FunctionDialogFollowsTheVariableAndAddsTheCurveWithItsRange) {
  QxPlotFrame frame(false, {});
  QString example, afterRename, label;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
        ASSERT_TRUE(dialog);
        example = dialog->GetExpressionField()->text();
        // Applying the new name rewrites the example expression from sin(x) to sin(t) and relabels
        // the field.
        dialog->GetVariableNameField()->setText("t");
        dialog->ApplyVariableNameField();
        afterRename = dialog->GetExpressionField()->text();
        for (QLabel* l : dialog->findChildren<QLabel*>())
          if (l->text().contains("f(")) label = l->text();
        dialog->GetRangeMinField()->setText("1");
        // "oops" is not a number, so the upper end keeps its previous value "10.0".
        dialog->GetRangeMaxField()->setText("oops");
        dialog->GetOkButton()->click();
      },
      [&](QWidget* d) {  // an empty expression is refused and the dialog stays
        auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
        ASSERT_TRUE(dialog);
        dialog->GetExpressionField()->setText("");
        dialog->GetOkButton()->click();
      },
      [&](QWidget* d) { d->findChild<QPushButton*>()->click(); },  // the message's OK
      [&](QWidget*) {
        // After the message closes, the modal dialog again is the function dialog. It is reached
        // as a top-level window and cancelled.
        auto* dialog = TopLevel<QxPlotFunctionDialog>();
        ASSERT_TRUE(dialog);
        dialog->GetCancelButton()->click();
      },
  });
  // Messages now open a modal dialog on the frame, which the third step answers.
  QxMessageDialog::SetCurrentWindowToIssueMessages(&frame);
  QxMessageDialog::InstallAsUserMessageHandler();
  QxPlotFunctionDialog::Run(&frame);
  EXPECT_EQ(example, "sin(x)");
  EXPECT_EQ(afterRename, "sin(t)");
  EXPECT_EQ(label.toStdString(), "    f(t) = ");
  ASSERT_EQ(frame.GetNumberOfFunctionCurves(), 1);
  EXPECT_EQ(frame.GetFunctionIndependentVarNameXOrTheta(), "t");
  EXPECT_EQ(frame.GetXThetaMinStringForFunctions(), "1");
  EXPECT_EQ(frame.GetXThetaMaxStringForFunctions(), "10.0");  // the invalid text left it alone
  // This second run opens the dialog again, refuses an empty expression with a message, and is
  // then cancelled, so the number of curves stays 1.
  QxPlotFunctionDialog::Run(&frame);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(frame.GetNumberOfFunctionCurves(), 1);
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
}

TEST_F(ChartixDialogsTest, ASecondVariableNameWarnsInTheDialogButIsTaken) {
  QxPlotFrame frame(false, {});
  frame.AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(
      &frame, "sin(x)", frame.GetXThetaMinStringForFunctions(), frame.GetXThetaMaxStringForFunctions()));
  AddDataRow(frame);
  bool rangeRow = true;
  ModalScript script({[&](QWidget* d) {
    auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
    // The range fields are null when a data curve is present, as the data decides the range.
    rangeRow = dialog->GetRangeMinField() != nullptr;
    dialog->GetVariableNameField()->setText("u");
    dialog->GetExpressionField()->setText("u^2");
    dialog->GetOkButton()->click();
  }});
  QxPlotFunctionDialog::Run(&frame);
  EXPECT_FALSE(rangeRow);  // a data curve decides the range
  EXPECT_EQ(myMessages, QStringList({"Warning: Issue with setting a new independent variable.",
                                     "There is more than one function and an earlier function depends on x",
                                     "whereas the next function was set to depend on u"}));
  // Despite the warning, the new name is taken and the second function is added.
  EXPECT_EQ(frame.GetFunctionIndependentVarNameXOrTheta(), "u");
  EXPECT_EQ(frame.GetNumberOfFunctionCurves(), 2);
}

// The Function button lends the data curves' x heading to the functions when gnuplot takes it
// for a name; a table without headings keeps x.
TEST_F(ChartixDialogsTest, FunctionButtonTakesTheXHeadingOnlyWhenItIsAName) {
  QFile table(myWork.filePath("table.txt"));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write("1 2\n2 3\n");
  table.close();
  const struct {
    const char* file;
    const char* variable;
  } cases[] = {{"table.txt", "x"}, {"run.1", "t"}};
  for (const auto& c : cases) {
    // The variable names are shared state, so they are reset for each case.
    QxPlotFunction::ResetIndependentVariableNames();
    QxPlotFrame frame(false, {c.file});
    ASSERT_EQ(frame.GetNumberOfDataCurves(), 1) << c.file;
    QString shown;
    ModalScript script({[&](QWidget* d) {
      auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
      ASSERT_TRUE(dialog);
      shown = dialog->GetVariableNameField()->text();
      dialog->GetCancelButton()->click();
    }});
    Button(&frame, "Function")->click();
    EXPECT_TRUE(script.Done()) << c.file;
    EXPECT_EQ(shown.toStdString(), c.variable) << c.file;
    EXPECT_EQ(frame.GetFunctionIndependentVarNameXOrTheta().toStdString(), c.variable) << c.file;
  }
}

// The focus starts in the expression field: Escape cancels from there, and Enter acts as OK
// when no range row asks for more.
TEST_F(ChartixDialogsTest, FunctionDialogTakesEnterAndEscapeInTheExpressionField) {
  QxPlotFrame frame(false, {});
  // With a data row there is no range row, so Enter in the expression field can act as OK.
  AddDataRow(frame);  // no range row
  bool closedByEscape = false;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
        ASSERT_TRUE(dialog);
        QTest::keyClick(dialog->GetExpressionField(), Qt::Key_Escape);
        closedByEscape = !dialog->isVisible() && dialog->result() == QDialog::Rejected;
        // If the key had no effect, the dialog is closed anyway. This keeps the test from hanging,
        // and the checks report the failure.
        if (dialog->isVisible()) dialog->reject();
      },
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
        ASSERT_TRUE(dialog);
        dialog->GetExpressionField()->setText("cos(t)");
        QTest::keyClick(dialog->GetExpressionField(), Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
      },
  });
  QxPlotFunctionDialog::Run(&frame);
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(frame.GetNumberOfFunctionCurves(), 0);
  QxPlotFunctionDialog::Run(&frame);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(frame.GetNumberOfFunctionCurves(), 1);
  // The data row is curve 0, so the function added by Enter is curve 1.
  EXPECT_EQ(frame.GetCurve(1)->GetCurveKind(), QxPlotCurveComponents::Kind::Function);
}

// A Function dialog destroyed while it shows loses the focus on the way; its fields then ask
// nothing of the half-destroyed dialog (the checked build catches that).
TEST_F(ChartixDialogsTest, AFunctionDialogDestroyedWhileItShowsIsSafe) {
  QxPlotFrame frame(false, {});
  frame.show();
  auto* dialog = new QxPlotFunctionDialog(&frame);
  dialog->show();
  dialog->activateWindow();
  dialog->GetVariableNameField()->setFocus();
  dialog->GetVariableNameField()->setText("u");
  // Moving the focus after editing the variable field leaves an edit pending. Deleting the dialog
  // then takes the focus away while it is being destroyed.
  dialog->GetExpressionField()->setFocus();
  QCoreApplication::processEvents();
  delete dialog;
  // No message may come from the fields while the dialog is being destroyed.
  EXPECT_TRUE(myMessages.isEmpty()) << myMessages.join('\n').toStdString();
}

// A new variable name taken with Enter while a function curve exists warns once, in one dialog.
TEST_F(ChartixDialogsTest, RenamingTheVariableWithEnterWarnsOnce) {
  QxPlotFrame frame(false, {"function(t)=sin(t)"});
  frame.show();
  ASSERT_EQ(frame.GetNumberOfFunctionCurves(), 1);
  int warnings = 0;
  QString name;
  const auto answerWarning = [&](QWidget* d) {
    ++warnings;
    ASSERT_TRUE(qobject_cast<QxMessageDialog*>(d));
    QTest::keyClick(d, Qt::Key_Return);
  };
  // A second warning step is there so that an extra warning is answered rather than left hanging
  // the test. The count then shows whether it happened.
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotFunctionDialog*>(d);
        ASSERT_TRUE(dialog);
        QxTextField* field = dialog->GetVariableNameField();
        field->setFocus();
        field->selectAll();
        // Typing "s" over the selected name replaces it, and Enter takes the new name while the
        // function curve in t exists.
        QTest::keyClicks(field, "s");
        QTest::keyClick(field, Qt::Key_Return);
        name = frame.GetFunctionIndependentVarNameXOrTheta();
        dialog->GetCancelButton()->click();
      },
      answerWarning,
      answerWarning,
  });
  QxMessageDialog::SetCurrentWindowToIssueMessages(&frame);
  QxMessageDialog::InstallAsUserMessageHandler();
  QxPlotFunctionDialog::Run(&frame);
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(name, "s");
}

TEST_F(ChartixDialogsTest, TextAndArrowRowsBecomeItemsOfThePlot) {
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  Button(&frame, "Text")->click();
  Button(&frame, "Arrow")->click();
  Button(&frame, "Text")->click();
  ASSERT_EQ(frame.GetNumberOfCurves(), 4);
  auto* text = dynamic_cast<QxPlotTextComponents*>(frame.GetCurve(1));
  auto* arrow = dynamic_cast<QxPlotArrowComponents*>(frame.GetCurve(2));
  auto* cleared = dynamic_cast<QxPlotTextComponents*>(frame.GetCurve(3));
  ASSERT_TRUE(text && arrow && cleared);
  text->GetTextField()->setText("hello");
  // Justify checkbox 0 gives centred text, as checked below.
  text->GetJustifyCheckbox(0)->click();
  text->GetRotateCheckbox()->click();
  // An emptied text row is left out of the plot and gives no message.
  cleared->GetTextField()->clear();
  arrow->GetArrowTipTailChoice()->SetSelectedIndex(QxPlotArrow::kArrowAtTail);
  // A line width that is not a number falls back to 1.0.
  arrow->GetArrowLineWidthField()->setText("abc");
  arrow->GetEndField(0)->setText("0.0");

  const QxPlotInformation plot = frame.CreatePlotInformation();
  ASSERT_EQ(plot.GetNumberOfPlotText(), 1);  // the cleared one is left out, without a message
  EXPECT_TRUE(myMessages.isEmpty());
  EXPECT_EQ(plot.GetPlotText(0)->GetText(), "hello");
  EXPECT_EQ(plot.GetPlotText(0)->GetTextJustification(), QxPlotText::myTextCenterJustified);
  EXPECT_TRUE(plot.GetPlotText(0)->IsTextRotateVertical());
  ASSERT_EQ(plot.GetNumberOfPlotArrows(), 1);
  EXPECT_EQ(plot.GetPlotArrow(0)->GetArrowTipTail(), QxPlotArrow::kArrowAtTail);
  EXPECT_EQ(plot.GetPlotArrow(0)->GetArrowLineWidth(), 1.0);
  EXPECT_EQ(plot.GetPlotArrow(0)->GetEndXLocation(), "0.0");

  // A view writes the label and the arrow, the arrow from its end with its head (of the size
  // gnuplot gives it).
  ASSERT_TRUE(frame.EventViewPlotOrSaveGraphicsFileButton(true)) << myMessages.join('\n').toStdString();
  QFile handBack(myWork.filePath("_ktTmp.01"));
  ASSERT_TRUE(handBack.open(QIODevice::ReadOnly));
  const QByteArray written = handBack.readAll();
  EXPECT_TRUE(written.contains("set label  \"hello\"  at first 0.0, 0.0  center rotate front\n")) << written.data();
  EXPECT_TRUE(written.contains("set arrow from 0.0,1.0 to 0.0,0.0 head filled")) << written.data();
  // The script was written beside the hand-back file and renamed into place.
  EXPECT_FALSE(QFileInfo::exists(myWork.filePath("_ktTmp.01.part")));

  // The number button removes the row.
  QTest::mouseClick(arrow->GetCurveNumberButton(), Qt::LeftButton);
  // Removing the row happens through the event loop, so events are processed before counting.
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.GetNumberOfCurves(), 3);
}

TEST_F(ChartixDialogsTest, ASecondTextRowsFontDialogStartsFromTheFirstRowsFont) {
  QxPlotFrame frame(false, {});
  Button(&frame, "Text")->click();
  Button(&frame, "Text")->click();
  auto* first = dynamic_cast<QxPlotTextComponents*>(frame.GetCurve(0));
  auto* second = dynamic_cast<QxPlotTextComponents*>(frame.GetCurve(1));
  QString startFamily;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxFontChooserDialog*>(d);
        ASSERT_TRUE(dialog);
        dialog->GetFamilyList()->setCurrentRow(2);  // Courier
        dialog->GetApplyButton()->click();
      },
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxFontChooserDialog*>(d);
        // The second row's font dialog starts on the family the first row chose.
        startFamily = dialog->GetFamilyList()->currentItem()->text();
        dialog->GetCancelButton()->click();
      },
  });
  first->GetFontButton()->click();
  second->GetFontButton()->click();
  EXPECT_TRUE(script.Done());
  ASSERT_TRUE(first->GetTextFontChosen());
  EXPECT_EQ(first->GetTextFontChosen()->myFamily, "Courier");
  EXPECT_EQ(startFamily, "Courier");
  EXPECT_FALSE(second->GetTextFontChosen());  // cancelled
}

// ---------------------------------------------------------------------------------------------

TEST_F(ChartixDialogsTest, SaveDialogOffersThisSystemsFormatsAndRemembersTheChoice) {
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  const QString target = myWork.filePath("graph");  // no suffix: ".png" is added
  bool noneChecked = false, aiEnabled = true;
  QString reason, widthText, proposed, title;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
        ASSERT_TRUE(dialog);
        noneChecked = true;
        // At first no format box is checked, because nothing has been remembered after Reset.
        for (int f = 0; f < QxSaveGraphFormats::kNumberOfFormats; ++f)
          noneChecked = noneChecked && !dialog->GetFormatCheckbox(static_cast<QxSaveFormat>(f))->isChecked();
        aiEnabled = dialog->GetFormatCheckbox(QxSaveFormat::Ai)->isEnabled();
        reason = dialog->GetUnavailableReasonLabel()->text();
        dialog->GetSaveButton()->click();  // nothing chosen: nothing happens
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetFormatCheckbox(QxSaveFormat::Png)->click();
        EXPECT_TRUE(dialog->GetFormatCheckbox(QxSaveFormat::Png)->isChecked());
        widthText = dialog->GetWidthField()->text();
        dialog->GetWidthField()->setText("400");
        // A negative height is refused, so the default 480 is the height saved.
        dialog->GetHeightField()->setText("-3");  // not remembered
        dialog->GetFontSizeCheckbox(3)->click();
        dialog->GetSaveButton()->click();
      },
      [&](QWidget* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(files);
        title = files->windowTitle();
        SetFileName(files, "graph");
        // accept is invoked through the meta-object system, the way the dialog's own button would
        // call it.
        QMetaObject::invokeMethod(files, "accept");
      },
  });
  const auto choice = RunSaveGraphDialog(&frame, 1.0, 1.0, false);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(noneChecked);
  EXPECT_FALSE(aiEnabled);
  EXPECT_TRUE(reason.contains("Illustrator"));
  EXPECT_EQ(widthText, "840");
  EXPECT_EQ(title, "Save PNG (.png) file");
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->myFormat, "png");
  EXPECT_EQ(choice->myGraphicsFile.GetAbsolutePath().toStdString(), (target + ".png").toStdString());
  EXPECT_EQ(choice->myWidth, 400);
  EXPECT_EQ(choice->myHeight, 480);
  EXPECT_EQ(choice->myPngGifJpgFontSize, "large");

  // The next save opens with PNG, the remembered sizes and the same name.
  QString width2, selected;
  ModalScript again({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
        ASSERT_TRUE(dialog);
        width2 = dialog->GetWidthField()->text();
        // Return acts on the save dialog, and the file dialog opens with the name remembered from
        // the first save.
        QTest::keyClick(d, Qt::Key_Return);  // Enter saves
      },
      [&](QWidget* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(files);
        selected = files->selectedFiles().value(0);
        // Rejecting the file dialog returns to the save dialog, which the third step cancels, so
        // no choice is returned.
        files->reject();
      },
      [&](QWidget* d) { qobject_cast<QxPlotSaveGraphicsFileChild*>(d)->GetCancelButton()->click(); },
  });
  EXPECT_FALSE(RunSaveGraphDialog(&frame, 2.0, 1.0, false));  // the file dialog cancelled, then Cancel
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(width2, "400");
  EXPECT_EQ(QFileInfo(selected).fileName().toStdString(), "graph.png");
}

// Choosing another format changes the options in the same dialog: it does not move or change
// its size, and every box stays where it was, so that a second click lands on the format aimed
// at. Each format shows its own options.
TEST_F(ChartixDialogsTest, TheSaveDialogKeepsStillWhenAFormatIsChosen) {
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  frame.show();
  std::vector<QxSaveFormat> formats;
  // PNG and EPS come twice, so that the check also covers choosing a format again after others.
  for (const QxSaveFormat f : {QxSaveFormat::Png, QxSaveFormat::Ps, QxSaveFormat::Gif, QxSaveFormat::Eps,
                               QxSaveFormat::TerminalWindow, QxSaveFormat::Svg, QxSaveFormat::Pdf, QxSaveFormat::Jpg,
                               QxSaveFormat::Png, QxSaveFormat::Eps})
    if (QxSaveGraphFormats::IsFormatAvailable(f)) formats.push_back(f);
  ASSERT_GE(formats.size(), 6u);
  struct Seen {
    QRect geometry;
    // The native window id shows whether the dialog was recreated rather than changed in place.
    WId window;
    std::vector<QPoint> boxes;
  };
  std::vector<Seen> seen;
  std::vector<QxSaveFormat> checked;
  bool eachHasItsOptions = true;
  ModalScript script({[&](QWidget* d) {
    auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
    ASSERT_TRUE(dialog);
    auto look = [&] {
      Seen s{dialog->frameGeometry(), dialog->winId(), {}};
      for (int f = 0; f < QxSaveGraphFormats::kNumberOfFormats; ++f)
        s.boxes.push_back(dialog->GetFormatCheckbox(static_cast<QxSaveFormat>(f))->mapToGlobal(QPoint(0, 0)));
      seen.push_back(s);
    };
    look();
    for (size_t i = 0; i < formats.size(); ++i) {
      const QxSaveFormat f = formats[i];
      dialog->GetFormatCheckbox(f)->click();
      QApplication::processEvents();
      look();
      for (int g = 0; g < QxSaveGraphFormats::kNumberOfFormats; ++g)
        if (dialog->GetFormatCheckbox(static_cast<QxSaveFormat>(g))->isChecked()) checked.push_back(static_cast<QxSaveFormat>(g));
      const bool sized = f != QxSaveFormat::TerminalWindow;
      // Only the terminal window has no width field, only PostScript shows the portrait box, and
      // only the pixel formats PNG, GIF and JPEG have font-size boxes.
      eachHasItsOptions = eachHasItsOptions && (dialog->GetWidthField() != nullptr) == sized &&
                          dialog->GetPortraitCheckbox()->isVisible() == (f == QxSaveFormat::Ps) &&
                          (dialog->GetFontSizeCheckbox(0) != nullptr) ==
                              (f == QxSaveFormat::Png || f == QxSaveFormat::Gif || f == QxSaveFormat::Jpg);
    }
    dialog->GetCancelButton()->click();
  }});
  EXPECT_FALSE(RunSaveGraphDialog(&frame, 1.0, 1.0, false));
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(seen.size(), formats.size() + 1);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].window, seen[0].window) << "after format " << i;
    EXPECT_EQ(seen[i].geometry, seen[0].geometry) << "after format " << i;
    EXPECT_EQ(seen[i].boxes, seen[0].boxes) << "after format " << i;
  }
  EXPECT_EQ(checked, formats);  // exactly the format clicked, each time
  EXPECT_TRUE(eachHasItsOptions);
}

// The file dialog reads double quotes as a list of names: a"b.png would be taken as b.png. Such
// a name is refused with a message and the dialog opens again; a plain name is taken as typed.
TEST_F(ChartixDialogsTest, AFileNameWithADoubleQuoteIsNotShortened) {
  QString proposedAgain;
  ModalScript script({
      [&](QWidget* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(files);
        SetFileName(files, "a\"b.png");
        QMetaObject::invokeMethod(files, "accept");
      },
      [&](QWidget* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(files);
        // The dialog opens again proposing the name with the double quote removed.
        proposedAgain = files->findChild<QLineEdit*>("fileNameEdit")->text();
        SetFileName(files, "ab.png");
        QMetaObject::invokeMethod(files, "accept");
      },
  });
  const auto chosen = QxFileDialog::ChooseFile(nullptr, "Save PNG (.png) file", QxFileDialog::kSave,
                                               myWork.filePath("someFilename.png"), "png");
  EXPECT_TRUE(script.Done());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(*chosen).fileName(), "ab.png");
  EXPECT_EQ(proposedAgain, "ab.png");
  ASSERT_FALSE(myMessages.isEmpty());
  // The refusal is a user message whose first line names the file as typed.
  EXPECT_EQ(myMessages.front(), "Error: the file name  a\"b.png  holds a double quote,");
}

TEST_F(ChartixDialogsTest, CentimetresAndInchesFollowEachOther) {
  QxSaveGraphRemembered::Get().myInitialFormat = QxSaveFormat::Eps;
  QxPlotFrame frame(false, {});
  QString inches, heightInches, centimetres;
  bool inchEditable = true;
  ModalScript script({[&](QWidget* d) {
    auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
    ASSERT_TRUE(dialog);
    centimetres = dialog->GetCentimeterWidthField()->text();
    // Ticking centimetres makes the inch fields read-only, and they then follow the centimetre
    // fields.
    dialog->GetCentimetersCheckbox()->click();
    inchEditable = !dialog->GetWidthField()->isReadOnly();
    dialog->GetCentimeterWidthField()->setText("12.7");
    // setText does not emit editingFinished, so it is emitted here as leaving the field would.
    emit dialog->GetCentimeterWidthField()->editingFinished();
    inches = dialog->GetWidthField()->text();
    heightInches = dialog->GetHeightField()->text();
    dialog->GetCancelButton()->click();
  }});
  EXPECT_FALSE(RunSaveGraphDialog(&frame, 1.0, 1.0, false));
  EXPECT_EQ(centimetres, "12.7");  // 5.0 in
  EXPECT_FALSE(inchEditable);
  EXPECT_EQ(inches, "5.0");
  EXPECT_EQ(heightInches, "3.5");
}

// A size of 0 (or no number) is no size: the other unit keeps the previous one, the field shows
// it again, and the save remembers nothing new for it. Measuring the dialog's room says nothing
// on the console.
TEST_F(ChartixDialogsTest, ASizeThatIsNotPositiveIsNotTaken) {
  // A capture-less lambda is needed to be passed as the message handler, so the list it fills must
  // be static.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
  QxSaveGraphRemembered::Get().myInitialFormat = QxSaveFormat::Eps;
  QxPlotFrame frame(false, {});
  QString widthInches, heightInches, heightCentimetres;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
        ASSERT_TRUE(dialog);
        dialog->GetCentimetersCheckbox()->click();
        dialog->GetCentimeterWidthField()->setText("25.4");
        dialog->GetCentimeterHeightField()->setText("0");
        // A height of 0 is refused: the inch height keeps the default 3.5 and the centimetre field
        // shows it again as 8.89.
        emit dialog->GetCentimeterHeightField()->editingFinished();
        widthInches = dialog->GetWidthField()->text();
        heightInches = dialog->GetHeightField()->text();
        heightCentimetres = dialog->GetCentimeterHeightField()->text();
        dialog->GetCentimeterHeightField()->setText("-2");
        dialog->GetSaveButton()->click();
      },
      [&](QWidget* d) { qobject_cast<QFileDialog*>(d)->reject(); },
      [&](QWidget* d) { qobject_cast<QxPlotSaveGraphicsFileChild*>(d)->GetCancelButton()->click(); },
  });
  EXPECT_FALSE(RunSaveGraphDialog(&frame, 1.0, 1.0, false));
  qInstallMessageHandler(previous);
  EXPECT_TRUE(script.Done());
  // 25.4 cm converts to "10.0" inches once the height field's edit is handled.
  EXPECT_EQ(widthInches, "10.0");
  EXPECT_EQ(heightInches, "3.5");  // the default EPS height stays
  EXPECT_EQ(heightCentimetres, "8.89");
  // The remembered EPS sizes: the width 10.0 is kept, while the height holds nothing or the
  // default, never a converted refused value.
  const auto& sizes = QxSaveGraphRemembered::Get().mySizes[QxSaveGraphRemembered::GetSizeSlot(QxSaveFormat::Eps, false)];
  EXPECT_EQ(sizes[0], "10.0");
  EXPECT_NE(sizes[1], "0.393701");
  EXPECT_TRUE(sizes[1].isEmpty() || sizes[1] == "3.5") << sizes[1].toStdString();
  // Measuring the dialog must not cause a console warning about negative sizes.
  for (const QString& w : warnings) EXPECT_FALSE(w.contains("Negative sizes")) << w.toStdString();
}

// Save graph while Kinetra runs the scripts: a stand-in that runs gnuplot on every new version
// of the hand-back file as Kinetra does (polling, gnuplot reading no console) gets each format's
// file under its own name, drawn whole, and no scratch file stays.
TEST_F(ChartixDialogsTest, SaveGraphInHandBackModeWritesTheFile) {
  const QString handBack = myWork.filePath("_ktTmp.01");
  QProcess kinetra;
  // The loop runs gnuplot whenever the hand-back file's time, size or inode changes and the file
  // is not empty. It truncates the script it ran through the same descriptor, and stops once a
  // ".stop" file exists beside it.
  kinetra.start("/bin/sh",
                {"-c",
                 // The first script waits longer than Kinetra's look once a second: a busy machine.
                 "last=; slow=5.5; while [ ! -e \"$1.stop\" ]; do now=$(stat -c '%Y %s %i' \"$1\"); "
                 // The script run is emptied through its own descriptor, never a newer one that
                 // was renamed into place meanwhile.
                 "if [ \"$now\" != \"$last\" ] && [ -s \"$1\" ]; then exec 3<\"$1\"; sleep $slow; slow=0; "
                 "gnuplot -persist /proc/$$/fd/3 </dev/null; truncate -s 0 /proc/$$/fd/3; "
                 "last=$(stat -L -c '%Y %s %i' /proc/$$/fd/3); exec 3<&-; fi; "
                 "sleep 0.3; done",
                 "sh", handBack});
  ASSERT_TRUE(kinetra.waitForStarted());
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  struct Format {
    const char* name;
    double width, height;
    const char* magic;
  } formats[] = {{"pdf", 5.0, 3.0, "%PDF"}, {"png", 320, 200, "\x89PNG"}, {"svg", 320, 200, "<?xml"}};
  for (const Format& format : formats) {
    QxSaveGraphChoice choice;
    choice.myFormat = format.name;
    choice.myWidth = format.width;
    choice.myHeight = format.height;
    const QString out = myWork.filePath(QStringLiteral("out1.") + format.name);
    choice.myGraphicsFile = QxDirFileName(out);
    myMessages.clear();
    // Each save must wait until gnuplot has drawn the whole file, even while the first run is
    // delayed.
    EXPECT_TRUE(frame.EventSaveGraphicsFileWithChoice(choice)) << format.name << ": " << myMessages.join('\n').toStdString();
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << format.name;
    EXPECT_TRUE(saved.readAll().startsWith(format.magic)) << format.name;
  }
  QFile(handBack + ".stop").open(QIODevice::WriteOnly);
  // The ".stop" file ends the loop, and the wait allows for the delayed first script.
  ASSERT_TRUE(kinetra.waitForFinished(20000));
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  // No partial or finished-marker file may remain once the files marked for deletion are removed.
  EXPECT_EQ(QDir(myWork.path()).entryList({"*.ktpart*", "*.finished"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ChartixDialogsTest, TerminalWindowWithGnuplotFileAsksOnlyForTheCommandFile) {
  QxSaveGraphRemembered::Get().myInitialFormat = QxSaveFormat::TerminalWindow;
  // With the gnuplot-file box remembered as ticked, the terminal-window format asks only for the
  // command file.
  QxSaveGraphRemembered::Get().myPreviousSaveGnuplotFileCheckBoxState = true;
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  QStringList titles;
  ModalScript script({
      [&](QWidget* d) {
        auto* dialog = qobject_cast<QxPlotSaveGraphicsFileChild*>(d);
        // On screen enhanced text is the user's choice, off unless ticked.
        EXPECT_FALSE(dialog->GetEnhancedCheckbox()->isChecked());
        dialog->GetEnhancedCheckbox()->click();
        dialog->GetSaveButton()->click();
      },
      [&](QWidget* d) {
        titles << d->windowTitle();
        auto* files = qobject_cast<QFileDialog*>(d);
        SetFileName(files, "mine");
        QMetaObject::invokeMethod(files, "accept");
      },
  });
  const auto choice = RunSaveGraphDialog(&frame, 1.0, 1.0, false);
  EXPECT_TRUE(script.Done());
  // Exactly one file dialog opens, the one for the command file.
  EXPECT_EQ(titles, QStringList({"Save Gnuplot command file"}));
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->myFormat, "terminal");
  ASSERT_TRUE(choice->myCommandFileCopy);
  // The suffix ".txt" is added to the typed name "mine".
  EXPECT_EQ(choice->myCommandFileCopy->GetAbsolutePath().toStdString(), myWork.filePath("mine.txt").toStdString());
  // The view goes through the hand-back file, and the user's copy is made.
  EXPECT_TRUE(frame.EventSaveGraphicsFileWithChoice(*choice)) << myMessages.join('\n').toStdString();
  QFile copy(myWork.filePath("mine.txt"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  // The ticked enhanced box reaches the user's copy as the terminal line.
  EXPECT_TRUE(copy.readAll().contains("set terminal x11 enhanced\n"));
}

// ---------------------------------------------------------------------------------------------

TEST_F(ChartixDialogsTest, HelpDialogHasThisSystemsButtons) {
  QxPlotFrame frame(false, {});
  Button(&frame, "Help")->click();
  QPointer<QxPlotHelpDialog> help = TopLevel<QxPlotHelpDialog>();
  ASSERT_TRUE(help);
  EXPECT_EQ(help->windowTitle(), "Chartix Help");
  // The help dialog is not modal, so the test reaches it through the top-level widgets.
  EXPECT_FALSE(help->isModal());
  EXPECT_TRUE(help->GetTextArea()->toPlainText().contains("Click the  \"More\"  button for More options"));
  QStringList labels;
  for (QPushButton* b : help->GetButtons()) labels << b->text();
  EXPECT_EQ(labels, QStringList({"OK", "OS help", "Function help", "Special symbols", "Gnuplot?"}));
  auto shown = [](const QString& title) -> QxTextAreaDialog* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<QxTextAreaDialog*>(w); t && t->isVisible() && t->windowTitle() == title) return t;
    return nullptr;
  };
  // The further texts open beside the help, which stays open for the next one.
  for (const char* button : {"Gnuplot?", "Special symbols", "Function help"}) {
    // Each further text opens in a dialog of its own, and the help stays visible for the next
    // button.
    Button(help, button)->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(help && help->isVisible()) << button;
  }
  EXPECT_TRUE(shown("Help for installing Gnuplot"));
  EXPECT_TRUE(shown("Function help"));
  QxTextAreaDialog* symbols = shown("Special symbols");
  ASSERT_TRUE(symbols);
  EXPECT_TRUE(symbols->GetTextArea()->toPlainText().startsWith("\\240 = "));
  EXPECT_TRUE(symbols->GetTextArea()->toPlainText().contains(QString("\\377 = ") + QChar(255)));
  // "OS help" takes its place.
  Button(help, "OS help")->click();
  QCoreApplication::processEvents();
  // The help is either gone or hidden once the command dialog has opened in its place.
  EXPECT_TRUE(!help || !help->isVisible());
  EXPECT_TRUE(TopLevel<QxPlotHelpWithOSCommandDialog>());
}

TEST_F(ChartixDialogsTest, CommandDialogStartsTheFieldsAsAnArgumentList) {
  QxPlotFrame frame(false, {});
  const QString marker = myWork.filePath("started");
  // The fields are filled from the list as separate arguments, so the path is one argument even if
  // it held a blank.
  auto* dialog = QxPlotHelpWithOSCommandDialog::Open(&frame, {"/usr/bin/touch", marker});
  EXPECT_EQ(dialog->windowTitle(), "Chartix Operating System Help");
  EXPECT_FALSE(dialog->isModal());
  ASSERT_EQ(dialog->GetCommandFields().size(), 4);
  EXPECT_EQ(dialog->GetCommandFields()[1]->text(), marker);
  QTest::keyClick(dialog->GetCommandFields()[0], Qt::Key_Return);  // Enter executes
  // The program runs asynchronously, so the test waits up to about two seconds for the marker
  // file.
  for (int i = 0; i < 200 && !QFileInfo::exists(marker); ++i) QTest::qWait(10);
  EXPECT_TRUE(QFileInfo::exists(marker));  // a blank in no argument, no shell
  EXPECT_EQ(dialog->GetCommandFields()[0]->GetBackgroundColor(), QxColor::kOkBackground);
  EXPECT_TRUE(dialog->GetReportArea()->toPlainText().contains("Last attempted operating system command:  SUCCESS"));

  dialog->GetCommandFields()[0]->setText("/no/such/program");
  dialog->GetExecuteButton()->click();
  // On failure the third field turns to the error colour, and the report names the program.
  EXPECT_EQ(dialog->GetCommandFields()[2]->GetBackgroundColor(), QxColor::kErrorBackground);
  EXPECT_TRUE(dialog->GetReportArea()->toPlainText().contains("FAIL\n /no/such/program"));
  EXPECT_TRUE(myMessages.isEmpty());  // the outcome is shown by colour only

  // An empty first field: nothing runs, whatever the later fields hold.
  dialog->GetCommandFields()[0]->clear();
  dialog->GetCommandFields()[1]->setText("/usr/bin/true");
  dialog->GetExecuteButton()->click();
  // The last attempted command stays the failed one, which shows that nothing was tried.
  EXPECT_EQ(QxSystemCommands::GetLastAttemptedSystemCommandAsArrayOfStrings().value(0), "/no/such/program");

  // A lone field holds the program and its words; quotes keep a blank.
  EXPECT_EQ(QxPlotHelpWithOSCommandDialog::CommandFromFields({"gnuplot \"my file.txt\"", "", "x"}),
            QStringList({"gnuplot", "my file.txt"}));
  dialog->GetCancelButton()->click();
}

TEST_F(ChartixDialogsTest, GnuplotThatCannotStartOpensTheCommandDialog) {
  QxGnuplotSession::Reset();
  QxGnuplotSession::SetViewerFolder(myWork.path());
  QxPlotFrame frame(false, {});
  AddDataRow(frame);
  // Not there at all: one message, and no command dialog for a program there is none of.
  {
    const QByteArray path = qgetenv("PATH");
    // PATH points at the temporary folder, which has no gnuplot, so the view must fail to find it.
    qputenv("PATH", myWork.path().toLocal8Bit());
    myMessages.clear();
    const bool ok = frame.EventViewPlotOrSaveGraphicsFileButton(true);
    qputenv("PATH", path);
    EXPECT_FALSE(ok);
    EXPECT_EQ(myMessages.size(), 3);
    EXPECT_TRUE(myMessages.value(0).startsWith("Error: gnuplot was not found")) << myMessages.join('\n').toStdString();
    // When gnuplot is missing entirely, no command dialog opens.
    EXPECT_FALSE(TopLevel<QxPlotHelpWithOSCommandDialog>());
  }
  // There but not startable (its interpreter is missing): the dialog opens with the command.
  const QString bin = WriteGnuplotThatCannotStart(myWork.path());
  ASSERT_FALSE(bin.isEmpty());
  // Each of the two message dialogs that follow is answered with its first push button.
  ModalScript script({[](QWidget* d) { d->findChild<QPushButton*>()->click(); },
                      [](QWidget* d) { d->findChild<QPushButton*>()->click(); }});
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit());
  // Messages then open as dialogs without a parent window, which the two steps answer.
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
  const bool ok = frame.EventViewPlotOrSaveGraphicsFileButton(true);
  qputenv("PATH", path);
  EXPECT_FALSE(ok);
  auto* dialog = TopLevel<QxPlotHelpWithOSCommandDialog>();
  ASSERT_TRUE(dialog);
  // The command dialog is filled with the gnuplot found on PATH and its -persist argument, so the
  // user can try it again.
  EXPECT_EQ(dialog->GetCommandFields()[0]->text(), myWork.filePath("bin/gnuplot"));
  EXPECT_EQ(dialog->GetCommandFields()[1]->text(), "-persist");
  EXPECT_TRUE(dialog->GetReportArea()->toPlainText().contains("Last attempted operating system command:  FAIL"));
}

}  // namespace
