/*
 * Constructs and runs, inside its constructor, the modal dialog for choosing one x column and any
 * number of y columns, and writes the answer back through references bound at construction. The
 * combo box's entry 0 is the row-number heading, so entry i+1 names heading i. The constructor
 * lays the y checkboxes in rows, clears yChecked and calls exec. Accept writes the choice and
 * keeps the dialog open while no y box is checked; Cancel clears every flag. Return or Enter acts
 * as View, Escape as Cancel.
 */
#include "viewer/widgets/column_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "viewer/core/user_messages.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/plot_frame.h"

QxPlotDataFileXYColumnNamesDialog::QxPlotDataFileXYColumnNamesDialog(
    QxPlotFrame* frame, const QString& shortFileName, const QStringList& headings,
    int preselectedXColumn, int& xColumn, QList<bool>& yChecked, bool* viewNow)
    : QxDialog(frame, QStringLiteral("Select x-Axis and y-Axes from ") + shortFileName, true, false),
      myXColumn(xColumn), myYChecked(yChecked), myViewNow(viewNow) {
  const int n = static_cast<int>(headings.size());
  // At least seven boxes per row, more for wide files: 100 headings give 7 per row in 15 rows, 300
  // headings give 13 per row in 24 rows.
  const int perRow = std::max(7, n / 22);
  SetConstraintAnchor(QxGridConstraints::Anchor::West);
  AddComponentToLayout(new QLabel(QStringLiteral(" x-Axis:")), MakeConstraints(1, 1));
  myXColumnChoice = new QComboBox;
  myXColumnChoice->addItem(QxPlotDataFileComponents::myRowNumberHeadingName);
  myXColumnChoice->addItems(headings);
  myXColumnChoice->setMaxVisibleItems(10);
  // The combo box has n + 1 entries, so the clamp to 0..n always names one of them.
  myXColumnChoice->setCurrentIndex(std::clamp(preselectedXColumn, 0, n));
  SetConstraintFill(QxGridConstraints::Fill::None);
  AddComponentToLayout(myXColumnChoice, MakeConstraints(0, 1));
  SetConstraintFill(QxGridConstraints::Fill::Both);

  const bool firstDataCurve = frame->GetNumberOfDataCurves() == 0;
  for (int i = 0; i < n; ++i) {
    auto* box = new QCheckBox(headings[i] + u' ');
    // Only when the frame has no data curve yet is one box preselected, the second heading's; with
    // fewer than two headings none is.
    box->setChecked(firstDataCurve && i == 1);
    // The last box of a row, or of all, closes its row.
    const bool closesRow = i % perRow == perRow - 1 || i == n - 1;
    // A width of 0 spans the rest of the grid row and moves the cursor to the next row.
    AddComponentToLayout(box, MakeConstraints(closesRow ? 0 : 1, 1));
    myYColumnCheckboxes.append(box);
  }

  // A blank line that keeps the dialog wide enough for its title.
  const int blanks = std::min<int>(80, QStringLiteral("Select y-axes columns from ").size() +
                                           shortFileName.size() + 7);
  // At most 80 blanks, however long the file name.
  AddLabelToLayoutRowRemainder1High(QString(blanks, u' '));

  SetConstraintAnchor(QxGridConstraints::Anchor::Center);
  auto* buttons = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  if (myViewNow) {
    auto* view = new QPushButton(QStringLiteral(" View "), buttons);
    // The View button exists only when the caller passed a place for viewNow.
    connect(view, &QPushButton::clicked, this, [this] { Accept(true); });
    view->setAutoDefault(false);
    buttons->AddToFlow(view);
  }
  auto* ok = new QPushButton(QStringLiteral(" OK "), buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Accept(false); });
  auto* cancel = new QPushButton(QStringLiteral(" Cancel "), buttons);
  connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
  auto* help = new QPushButton(QStringLiteral(" Help "), buttons);
  connect(help, &QPushButton::clicked, this, [] {
    IssueUserMessage({QStringLiteral("Select one x-axis column."),
                      QStringLiteral("Select one or more check-boxes for y-axes."),
                      QStringLiteral("Otherwise, press Cancel.")});
  });
  for (QPushButton* b : {ok, cancel, help}) {
    // Without auto-default a focused button does not take Return itself, so the key reaches
    // keyPressEvent.
    b->setAutoDefault(false);
    buttons->AddToFlow(b);
  }

  // Sized before exec so Accept can index one flag per checkbox; closing the window another way
  // leaves every flag false.
  myYChecked = QList<bool>(n, false);
  PackLocateShowContainerWithAlignment(this);
  // Blocks until the dialog closes, so the references hold the answer once the constructor
  // returns.
  exec();
}

void QxPlotDataFileXYColumnNamesDialog::Accept(bool view) {
  // Index 0 is the row-number entry; heading i is index i + 1.
  myXColumn = myXColumnChoice->currentIndex();
  bool any = false;
  for (qsizetype i = 0; i < myYColumnCheckboxes.size(); ++i) {
    myYChecked[i] = myYColumnCheckboxes[i]->isChecked();
    any = any || myYChecked[i];
  }
  if (!any) {
    IssueUserMessage({QStringLiteral("No y-axes columns were selected for graphing."),
                      QStringLiteral("Select one or more check-boxes or press Cancel.")});
    // Returns without accept, so the dialog stays open for another choice.
    return;
  }
  // viewNow is written only on a successful choice.
  if (myViewNow) *myViewNow = view;
  accept();
}

void QxPlotDataFileXYColumnNamesDialog::Cancel() {
  myYChecked.fill(false);
  reject();
}

void QxPlotDataFileXYColumnNamesDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    // Accept(true) is also used when there is no View button; the view flag then has nowhere to go
    // and is dropped.
    case Qt::Key_Enter: Accept(true); return;
    case Qt::Key_Escape: Cancel(); return;
    default: QxDialog::keyPressEvent(event);
  }
}
