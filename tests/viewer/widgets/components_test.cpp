// Window components on the offscreen platform: message dialogs, validating fields, placement,
// the layout builder, the font chooser and the close actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "viewer/widgets/look.h"
#include "viewer/widgets/message_dialog.h"
#include "viewer/widgets/validating_fields.h"

namespace {

// Closes any modal dialog that opens while it lives and counts them, so that a dialog that
// should not appear fails the test instead of blocking it.
class ModalWatcher {
 public:
  // The timer only fires while an event loop runs, so a dialog opened with exec() is closed from
  // inside its own loop and the blocking call returns instead of hanging the test.
  ModalWatcher() {
    // The connection has no context object, so it lasts as long as the sender myTimer, which is
    // destroyed together with the watcher.
    QObject::connect(&myTimer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++myCount;
        modal->close();
      }
    });
    myTimer.start(20);
  }
  int Count() const { return myCount; }

 private:
  QTimer myTimer;
  int myCount = 0;
};

// One line is centred and several are left-aligned; the default title and button text are checked
// too.
TEST(ViewerMessageDialog, OneLineIsCentredSeveralAreLeftAligned) {
  QxMessageDialog one({"Only line"});
  EXPECT_EQ(one.windowTitle(), QString("User Message"));
  ASSERT_EQ(one.GetLineLabels().size(), 1);
  EXPECT_TRUE(one.GetLineLabels()[0]->alignment() & Qt::AlignHCenter);
  QxMessageDialog three({"a", "b", "c"});
  ASSERT_EQ(three.GetLineLabels().size(), 3);
  for (QLabel* label : three.GetLineLabels()) EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
  EXPECT_EQ(three.GetOkButton()->text(), QString("OK"));

  // Return and Escape are each tried on a fresh dialog, so one key's effect cannot hide the
  // other's.
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    QxMessageDialog dialog({"x"});
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key(key));
    EXPECT_FALSE(dialog.isVisible());
    // Escape is expected to accept here too, not reject.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  QxMessageDialog clicked({"x"});
  clicked.show();
  QTest::mouseClick(clicked.GetOkButton(), Qt::LeftButton);
  EXPECT_FALSE(clicked.isVisible());
}

// With no owning window registered, NewUserMessageDialog must open no modal dialog.
TEST(ViewerMessageDialog, WithoutAnOwningWindowNothingWaits) {
  ModalWatcher watcher;
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
  QxMessageDialog::NewUserMessageDialog({"printed, not shown"});
  QApplication::processEvents();
  EXPECT_EQ(watcher.Count(), 0);
}

// The field takes an initial text, a width, an owner, grid cells and a requirement; with the
// default invalid colour, bad input only tints the field.
TEST(ViewerValidatingField, InvalidNumberTurnsYellowWithoutADialog) {
  ModalWatcher watcher;
  QxFrame owner("owner", QxWindowAdapter::DISPOSE_ON_CLOSE);
  QxMessageDialog::SetCurrentWindowToIssueMessages(&owner);
  QxTextFieldWithListenersIntDoubleString field(
      "5.0 ", 4, owner, 1, 1, QxTextFieldWithListenersIntDoubleString::Requirement::NonNegativeReal);
  QSignalSpy confirmed(&field, &QxTextFieldWithListenersAbstract::ValidTextConfirmed);
  owner.show();
  // The initial "5.0 " is cleared first so the typed keys replace it rather than append to it.
  field.clear();
  QTest::keyClicks(&field, "abc");
  QTest::keyClick(&field, Qt::Key_Return);
  // The default invalid colour is (255, 255, 100), and rejected text emits nothing.
  EXPECT_EQ(field.GetBackgroundColor(), QColor(255, 255, 100));
  EXPECT_EQ(confirmed.count(), 0);
  field.clear();
  QTest::keyClicks(&field, "2.5");
  // Escape also confirms valid text and restores the white background. The signal carries the text
  // as typed.
  QTest::keyClick(&field, Qt::Key_Escape);
  EXPECT_EQ(field.GetBackgroundColor(), QColor(Qt::white));
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed.at(0).at(0).toString(), QString("2.5"));
  // If a dialog had opened during the key clicks, its modal loop would already have let the
  // watcher close and count it.
  QApplication::processEvents();
  EXPECT_EQ(watcher.Count(), 0);

  // A field with another invalid colour does show its error.
  QxTextFieldWithListenersIntDoubleString loud("", 4, owner, 1, 1,
                                               QxTextFieldWithListenersIntDoubleString::Requirement::Integer,
                                               QColor(255, 0, 0));
  // "1.5" fails the Integer requirement. Because this field's invalid colour differs from the
  // default, the error is shown as a dialog, which the watcher counts as one.
  QTest::keyClicks(&loud, "1.5");
  QTest::keyClick(&loud, Qt::Key_Return);
  EXPECT_EQ(watcher.Count(), 1);
  EXPECT_EQ(loud.GetBackgroundColor(), QColor(255, 0, 0));
  // The static message owner is cleared before owner goes out of scope, so later tests do not see
  // a pointer to a destroyed window.
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
}

// GetErrorText returns an empty string for acceptable text. The third argument names the variable
// a function may use, so "sin(x)" only draws a warning when the variable is t. The messages keep
// two spaces around the quoted value.
TEST(ViewerValidatingField, ErrorTexts) {
  using R = QxTextFieldWithListenersIntDoubleString::Requirement;
  struct Case { const char* text; R requirement; const char* error; };
  const Case cases[] = {
      {"", R::RealNumber, "Error: Empty or null string cannot be interpreted as a real number."},
      {"", R::FunctionOfVariable, "Error: Empty or null string cannot be interpreted as a function."},
      {"-1", R::NonNegativeInteger, "Error: Unable to interpret  -1  as a nonnegative integer."},
      {"1.5", R::Integer, "Error: Unable to interpret  1.5  as an integer."},
      {"-0.1", R::NonNegativeReal, "Error: Unable to interpret  -0.1  as a nonnegative real number."},
      {"x", R::RealNumber, "Error: Unable to interpret  x  as a real number."},
      {"sin(x)", R::FunctionOfVariable, "Warning: The following seems to be a strange function of t\nsin(x)"},
      {"sin(t)", R::FunctionOfVariable, ""},
      {"0", R::NonNegativeInteger, ""},
      {"-3", R::Integer, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QxTextFieldWithListenersIntDoubleString::GetErrorText(c.text, c.requirement, "t"), QString(c.error)) << c.text;
}

// With fractions 0.5 and 0.25 the window sits at (1000−200)·0.5 = 400 and (760−100)·0.25 = 165
// inside the reference. A window larger than the screen falls back to (0, 0).
TEST(ViewerPlacement, WindowsStayOnTheScreen) {
  const QSize screen(1000, 800);
  const QRect reference(0, 0, 1000, 760);
  EXPECT_EQ(ComputeWindowPlacement(reference, QSize(200, 100), screen, 0.5, 0.25), QPoint(400, 165));
  EXPECT_EQ(ComputeWindowPlacement(reference, QSize(1500, 900), screen, 0.5, 0.25), QPoint(0, 0));
  // A dialog over its owner, pushed back inside the screen.
  EXPECT_EQ(ComputeWindowPlacement(QRect(900, 700, 400, 300), QSize(200, 100), screen, 0.5, 0.25), QPoint(800, 660));
}

TEST(ViewerLayout, ControlsRememberTheirCells) {
  QxFrame frame("layout", QxWindowAdapter::DISPOSE_ON_CLOSE);
  new QxLabel("a", frame, 1, 1);
  auto* button = new QxButton("b", frame, 2, 1);
  // The label takes one column and the button two, so the next free column is 3.
  EXPECT_EQ(frame.GetNextColumn(), 3);
  frame.SetConstraintFill(QxGridConstraints::Fill::None);
  // A width of 0 spans the rest of the row, which moves the builder to row 1, column 0.
  auto* choice = new QxChoice({"one", "two"}, 10, frame, 0, 1);  // the rest of the row
  EXPECT_EQ(frame.GetNextRow(), 1);
  EXPECT_EQ(frame.GetNextColumn(), 0);
  EXPECT_EQ(button->GetConstraintsWhenCreated().myWidth, 2);
  // The button keeps the fill of Both that was current when it was made, even though the fill
  // changed afterwards.
  EXPECT_EQ(button->GetConstraintsWhenCreated().myFill, QxGridConstraints::Fill::Both);
  EXPECT_EQ(choice->GetConstraintsWhenCreated().myFill, QxGridConstraints::Fill::None);
  EXPECT_EQ(frame.GetCurrentConstraints().myWidth, 1);  // adding never changes the current ones

  // Rebuilding: the same controls go into a new panel in their remembered cells.
  auto* panel = new QxPanel(frame, 0, 1);
  // AddComponentAsCreated reparents each control and replays its stored constraints. The choice
  // again ends its row, so the panel's next row is 1.
  panel->AddComponentAsCreated(button);
  panel->AddComponentAsCreated(choice);
  EXPECT_EQ(button->parentWidget(), panel);
  EXPECT_EQ(panel->GetNextRow(), 1);
  // Removing all components also resets the builder's position to row 0.
  frame.RemoveAllComponents();
  EXPECT_EQ(frame.GetNextRow(), 0);

  // The divider is a label of the given number of dashes, and a multi-line string gives one label
  // per line.
  QLabel* divider = frame.AddDividerLine(5);
  EXPECT_EQ(divider->text(), QString("-----"));
  QxPanel* lines = frame.AddStringToContainerReturnNewPanel("first\nsecond");
  EXPECT_EQ(lines->findChildren<QLabel*>().size(), 2);
  auto* field = new QxTextField("x", 4, true, frame, 1, 1);
  // Turning editing off also greys the background to (150, 150, 150).
  QxContainer::SetEditableAndBackgroundColorOfTextFields({field}, false);
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_EQ(field->GetBackgroundColor(), QColor(150, 150, 150));
}

TEST(ViewerFontChooser, StartsFromTheGivenFontAndAppliesTheSelection) {
  const QStringList families{"Times", "Helvetica", "Courier", "Arial"};
  QxFontChooserDialog dialog(nullptr, families, QxFont::GetStyleNames(), QxFont::GetSizeNames(),
                             QxPlotFont{"courier", 2, 15});
  EXPECT_EQ(dialog.windowTitle(), QString("Font"));
  EXPECT_EQ(dialog.GetFamilyList()->currentRow(), 2);
  EXPECT_EQ(dialog.GetStyleList()->currentRow(), 2);
  EXPECT_EQ(dialog.GetSizeList()->currentItem()->text(), QString("13"));  // 15 is no size name
  // Size row 0 is 8. Applying keeps the family as spelled in the list.
  dialog.GetSizeList()->setCurrentRow(0);
  dialog.show();
  QTest::mouseClick(dialog.GetApplyButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.GetChosenFont().has_value());
  EXPECT_EQ(*dialog.GetChosenFont(), (QxPlotFont{"Courier", 2, 8}));

  // A family that is not in the list starts at row 0, and Cancel leaves no chosen font.
  QxFontChooserDialog other(nullptr, families, QxFont::GetStyleNames(), QxFont::GetSizeNames(),
                            QxPlotFont{"Symbol", 1, 24});
  EXPECT_EQ(other.GetFamilyList()->currentRow(), 0);
  other.show();
  QTest::mouseClick(other.GetCancelButton(), Qt::LeftButton);
  EXPECT_FALSE(other.GetChosenFont().has_value());
}

TEST(ViewerWindowAdapter, ExitCodesAndTheMessageOwner) {
  // The static owner is reset so that state left by earlier tests does not affect these checks.
  QxMessageDialog::SetCurrentWindowToIssueMessages(nullptr);
  {
    // A DISPOSE_ON_CLOSE frame keeps exit status 0 whatever is set, and does not become the
    // message owner.
    QxFrame dialogLike("child", QxWindowAdapter::DISPOSE_ON_CLOSE);
    dialogLike.SetWindowAdapterSystemExitStatus(-2);
    EXPECT_EQ(dialogLike.GetWindowAdapterSystemExitStatus(), 0);
    EXPECT_EQ(QxMessageDialog::GetCurrentWindowToIssueMessages(), nullptr);
  }
  // An EXIT_ON_CLOSE frame keeps its exit status, becomes the message owner and is listed among
  // the existing windows. It is made on the heap so that deleting it can be shown to clear the
  // owner.
  auto* main = new QxFrame("main", QxWindowAdapter::EXIT_ON_CLOSE);
  main->SetWindowAdapterSystemExitStatus(-2);
  EXPECT_EQ(main->GetWindowAdapterSystemExitStatus(), -2);
  EXPECT_EQ(QxMessageDialog::GetCurrentWindowToIssueMessages(), main);
  EXPECT_TRUE(QxWindowAdapter::GetArrayListOfExistingWindows().contains(QPointer<QWidget>(main)));
  delete main;
  EXPECT_EQ(QxMessageDialog::GetCurrentWindowToIssueMessages(), nullptr);
}

}  // namespace
