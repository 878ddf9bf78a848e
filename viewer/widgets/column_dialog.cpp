#include "viewer/widgets/column_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "viewer/core/user_messages.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame.h"

QxPlotDataFileXYColumnNamesDialog::QxPlotDataFileXYColumnNamesDialog(
    QxPlotFrame* frame, const QString& shortFileName, const QStringList& headings,
    int preselectedXColumn, int& xColumn, QList<bool>& yChecked, bool* viewNow)
    : QDialog(frame), myXColumn(xColumn), myYChecked(yChecked), myViewNow(viewNow) {
  setWindowTitle(QStringLiteral("Select x-Axis and y-Axes from ") + shortFileName);
  setModal(true);
  setFont(QxFont::GetUserFont());
  QPalette p = palette();
  p.setColor(QPalette::Window, QxColor::kDialogBackground);
  setPalette(p);
  setAutoFillBackground(true);

  const int n = static_cast<int>(headings.size());
  const int perRow = std::max(7, n / 22);
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral(" x-Axis:"), this), row, 0);
  myXColumnChoice = new QComboBox(this);
  myXColumnChoice->addItem(QxPlotDataFileComponents::myRowNumberHeadingName);
  myXColumnChoice->addItems(headings);
  myXColumnChoice->setMaxVisibleItems(10);
  myXColumnChoice->setCurrentIndex(std::clamp(preselectedXColumn, 0, n));
  grid->addWidget(myXColumnChoice, row, 1, 1, std::max(1, perRow - 1));
  ++row;

  const bool firstDataCurve = frame->GetNumberOfDataCurves() == 0;
  for (int i = 0; i < n; ++i) {
    auto* box = new QCheckBox(headings[i] + u' ', this);
    box->setChecked(firstDataCurve && i == 1);
    grid->addWidget(box, row + i / perRow, i % perRow);
    myYColumnCheckboxes.append(box);
  }
  row += (n + perRow - 1) / perRow;

  // A blank line that keeps the dialog wide enough for its title.
  const int blanks = std::min<int>(80, QStringLiteral("Select y-axes columns from ").size() +
                                           shortFileName.size() + 7);
  grid->addWidget(new QLabel(QString(blanks, u' '), this), row++, 0, 1, perRow);

  auto* buttons = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(buttons);
  if (myViewNow) {
    auto* view = new QPushButton(QStringLiteral(" View "), buttons);
    connect(view, &QPushButton::clicked, this, [this] { Accept(true); });
    buttonRow->addWidget(view);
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
    b->setAutoDefault(false);
    buttonRow->addWidget(b);
  }
  grid->addWidget(buttons, row, 0, 1, perRow);

  myYChecked = QList<bool>(n, false);
  exec();
}

void QxPlotDataFileXYColumnNamesDialog::Accept(bool view) {
  myXColumn = myXColumnChoice->currentIndex();
  bool any = false;
  for (qsizetype i = 0; i < myYColumnCheckboxes.size(); ++i) {
    myYChecked[i] = myYColumnCheckboxes[i]->isChecked();
    any = any || myYChecked[i];
  }
  if (!any) {
    IssueUserMessage({QStringLiteral("No y-axes columns were selected for graphing."),
                      QStringLiteral("Select one or more check-boxes or press Cancel.")});
    return;
  }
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
    case Qt::Key_Enter: Accept(true); return;
    case Qt::Key_Escape: Cancel(); return;
    default: QDialog::keyPressEvent(event);
  }
}
