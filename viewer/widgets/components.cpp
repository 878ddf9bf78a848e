/*
 * Supplies the grid-based widget kit behind the viewer's windows. QxContainer wraps a QGridLayout
 * with a cursor (myRow, myColumn) that each added component advances, and the Qx widgets add
 * themselves to a container as they are constructed. QxFrame and QxDialog put their container
 * inside a scroll area whose size hint is the contents' hint bounded by the screen, so a large
 * grid scrolls rather than running off screen. QxWindowAdapter keeps a registry of live windows
 * and decides what a close does. The pack-locate-show functions size a window from these hints,
 * place it against its owner or the screen, and repeat both once the decoration is known.
 */
#include "viewer/widgets/components.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "viewer/core/numbers.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/message_dialog.h"

namespace {

void ApplyColors(QWidget* widget, const QColor& background, const QColor& foreground) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, foreground);
  // The button role takes the background too, so buttons on the widget match it; auto-fill makes
  // the widget paint the window color at all.
  palette.setColor(QPalette::Button, background);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Anchors on the west side align left, east right, the rest centered; north is top, south bottom,
// the rest centered.
Qt::Alignment AlignmentOf(const QxGridConstraints& c) {
  using A = QxGridConstraints::Anchor;
  using F = QxGridConstraints::Fill;
  Qt::Alignment h, v;
  switch (c.myAnchor) {
    case A::NorthWest: case A::West: case A::SouthWest: h = Qt::AlignLeft; break;
    case A::NorthEast: case A::East: case A::SouthEast: h = Qt::AlignRight; break;
    default: h = Qt::AlignHCenter; break;
  }
  switch (c.myAnchor) {
    case A::NorthWest: case A::North: case A::NorthEast: v = Qt::AlignTop; break;
    case A::SouthWest: case A::South: case A::SouthEast: v = Qt::AlignBottom; break;
    default: v = Qt::AlignVCenter; break;
  }
  // A filled direction takes no alignment, so the component stretches over its cell.
  if (c.myFill == F::Horizontal || c.myFill == F::Both) h = {};
  if (c.myFill == F::Vertical || c.myFill == F::Both) v = {};
  return h | v;
}

QList<QPointer<QWidget>>& ExistingWindows() {
  // Held through QPointer so a destroyed window turns into a null entry instead of a dangling one;
  // readers purge the nulls.
  static QList<QPointer<QWidget>> windows;
  return windows;
}

// The screen's area that windows may use (without panels and docks).
QRect AvailableArea(const QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // With no screen at all a 1024 x 768 area stands in.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A window's contents at the size they ask for, bounded by the room the screen offers a window
// (its available width and 95 % of its available height, less the window's decoration once it
// is shown), with room for the scroll bars that the bound brings.
QSize BoundedToScreen(const QWidget* window, QSize want, const QScrollArea* scroll) {
  // The decoration is only known once the window is visible; before that it counts as nothing.
  const QSize decoration = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(0, 0);
  const QRect area = AvailableArea(window);
  const QSize room(area.width() - decoration.width(), static_cast<int>(0.95 * area.height()) - decoration.height());
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  // A bound in one direction brings that direction's scroll bar, which takes room across.
  bool acrossBar = false, downBar = false;
  // Two passes because a bar added for one direction can push the other over its bound. With room
  // 800 x 600, a bar of 16 and want 790 x 700: the first pass adds the down bar (806 x 700), the
  // second the across bar (806 x 716), bounded to 800 x 600.
  for (int pass = 0; pass < 2; ++pass) {
    if (!acrossBar && want.width() > room.width()) {
      acrossBar = true;
      want.rheight() += bar;
    }
    if (!downBar && want.height() > room.height()) {
      downBar = true;
      want.rwidth() += bar;
    }
  }
  return want.boundedTo(room);
}

// The scroll area that fills a window: it asks for its contents' size as far as the screen
// has room for it (a plain scroll area asks for a few dozen characters at most), and follows
// the contents when they change.
class QxWindowScrollArea : public QScrollArea {
 public:
  explicit QxWindowScrollArea(QWidget* window) : QScrollArea(window) {}
  QSize sizeHint() const override {
    return widget() ? BoundedToScreen(window(), widget()->sizeHint(), this) : QScrollArea::sizeHint();
  }
  // Small, so a window can be shrunk well below its contents, which then scroll.
  QSize minimumSizeHint() const override { return QSize(100, 60); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The contents' layout changed: updateGeometry makes the window's layout read the new size
    // hint.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

// The widget that holds a window's grid, inside a scroll area that fills the window.
QWidget* NewScrolledContents(QWidget* window, const QColor& background) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QxWindowScrollArea(window);
  scroll->setFrameShape(QFrame::NoFrame);
  // Resizable contents fill the viewport when the window is larger than they need.
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll);
  auto* contents = new QWidget;
  scroll->setWidget(contents);
  // Without this filter eventFilter would never see the contents' layout requests.
  contents->installEventFilter(scroll);
  ApplyColors(window, background, QxColor::kUserForeground);
  ApplyColors(scroll->viewport(), background, QxColor::kUserForeground);
  return contents;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
QxContainer::QxContainer(QWidget* widget, bool insideDialog)
    : myWidget(widget), myLayout(new QGridLayout(widget)), myInsideDialog(insideDialog) {
  myLayout->setContentsMargins(4, 4, 4, 4);
  myLayout->setSpacing(2);
  widget->setFont(QxFont::GetUserFont());
  ApplyColors(widget, insideDialog ? QxColor::kDialogBackground : QxColor::kUserBackground,
              QxColor::kUserForeground);
}

QxGridConstraints QxContainer::MakeConstraints(int width, int height) const {
  // A copy of the current constraints with the given span; later SetConstraint calls do not change
  // constraints already made.
  QxGridConstraints c = myConstraints;
  c.myWidth = width;
  c.myHeight = height;
  return c;
}

void QxContainer::AddComponentToLayout(QWidget* component, const QxGridConstraints& c) {
  // A width of 0 or less becomes a span of -1, which QGridLayout takes as reaching to the last
  // column; row spans are at least 1.
  const int columnSpan = c.myWidth <= 0 ? -1 : c.myWidth;
  const int rowSpan = std::max(1, c.myHeight);
  if (component->parentWidget() != myWidget) component->setParent(myWidget);
  component->setContentsMargins(c.myInsetLeft, c.myInsetTop, c.myInsetRight, c.myInsetBottom);
  myLayout->addWidget(component, myRow, myColumn, rowSpan, columnSpan, AlignmentOf(c));
  // Weights become integer stretch factors at 100 per unit, so 0.5 gives 50; a column weight
  // applies only to a component with a positive width.
  if (c.myWeightX > 0 && c.myWidth > 0) myLayout->setColumnStretch(myColumn, static_cast<int>(c.myWeightX * 100));
  if (c.myWeightY > 0) myLayout->setRowStretch(myRow, static_cast<int>(c.myWeightY * 100));
  // Reparenting with setParent leaves a widget hidden, and RemoveComponent hides widgets, so each
  // added component is shown again here.
  component->show();
  // A row-closing component moves the cursor to column 0 of the next row; any other moves it right
  // by its width.
  if (c.myWidth <= 0) {
    ++myRow;
    myColumn = 0;
  } else {
    myColumn += c.myWidth;
  }
}

QLabel* QxContainer::AddLabel(const QString& text, int width, Qt::Alignment alignment) {
  auto* label = new QLabel(text, myWidget);
  label->setAlignment(alignment | Qt::AlignVCenter);
  AddComponentToLayout(label, MakeConstraints(width, 1));
  return label;
}

QLabel* QxContainer::AddLabelToLayout1Wide1High(const QString& text) { return AddLabel(text, 1, Qt::AlignLeft); }
QLabel* QxContainer::AddLabelToLayoutRow(const QString& text, int width) { return AddLabel(text, width, Qt::AlignLeft); }
QLabel* QxContainer::AddLabelToLayoutRowRemainder1High(const QString& text) { return AddLabel(text, 0, Qt::AlignLeft); }
// A single space so the line keeps the height of a text row.
QLabel* QxContainer::AddBlankLineOne() { return AddLabel(QStringLiteral(" "), 0, Qt::AlignHCenter); }

QLabel* QxContainer::AddDividerLine(int n) {
  // A negative n gives an empty line; the monospaced font makes the width follow n.
  QLabel* label = AddLabel(QString(std::max(0, n), u'-'), 0, Qt::AlignHCenter);
  label->setFont(QxFont::GetMonospacedUserFont(false));
  return label;
}

QLabel* QxContainer::AddBlankLineAsString(int n) {
  QLabel* label = AddLabel(QString(std::max(0, n), u' '), 0, Qt::AlignHCenter);
  label->setFont(QxFont::GetMonospacedUserFont(false));
  return label;
}

void QxContainer::SetConstraintInsets(int top, int left, int bottom, int right) {
  myConstraints.myInsetTop = top;
  myConstraints.myInsetLeft = left;
  myConstraints.myInsetBottom = bottom;
  myConstraints.myInsetRight = right;
}

void QxContainer::RemoveComponent(QWidget* component) {
  myLayout->removeWidget(component);
  component->hide();
}

void QxContainer::RemoveAllComponents() {
  // Empties the grid from its first item on; widgets are hidden, not deleted, and stay children of
  // the container widget. The cursor goes back to the top left.
  while (QLayoutItem* item = myLayout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->hide();
    delete item;
  }
  myRow = 0;
  myColumn = 0;
}

void QxContainer::SetEditableAndBackgroundColorOfTextFields(const QList<QLineEdit*>& fields, bool editable) {
  for (QLineEdit* field : fields) {
    field->setReadOnly(!editable);
    QPalette palette = field->palette();
    // Read-only fields take the non-editable background, so the two states are told apart by
    // color.
    palette.setColor(QPalette::Base, editable ? QxColor::kOkBackground : QxColor::kNonEditableBackground);
    field->setPalette(palette);
  }
}

QxPanel* QxContainer::AddStringToContainerReturnNewPanel(const QString& text) {
  auto* panel = new QxPanel(*this, 0, 1);
  // Each line of the text becomes its own label row in a new panel that closes the container's
  // row.
  for (const QString& line : text.split(u'\n')) panel->AddLabelToLayoutRowRemainder1High(line);
  return panel;
}

// ---------------------------------------------------------------------------------------------
QxWindowAdapter::QxWindowAdapter(QWidget* window, CloseAction action) : myWindow(window), myCloseAction(action) {
  // Each adapter registers its window for the lifetime of the adapter.
  ExistingWindows().append(myWindow);
}

QxWindowAdapter::~QxWindowAdapter() {
  ExistingWindows().removeAll(myWindow);
  // Also drops entries whose windows were destroyed meanwhile.
  ExistingWindows().removeAll(QPointer<QWidget>());
}

void QxWindowAdapter::SetSystemExitCode(int code) {
  // Only a window that exits on close stores the code; for any other action the call has no
  // effect.
  if (myCloseAction == EXIT_ON_CLOSE) mySystemExitCode = code;
}

// The answer says whether the close event is accepted: no for DO_NOTHING_ON_CLOSE, yes for the
// rest. Disposing removes the window from the registry and deletes it later; exiting does the same
// and also ends the event loop with the stored code.
bool QxWindowAdapter::ProcessWindowClosing() {
  switch (myCloseAction) {
    case DO_NOTHING_ON_CLOSE: return false;
    case HIDE_ON_CLOSE: return true;
    case DISPOSE_ON_CLOSE:
      ExistingWindows().removeAll(myWindow);
      if (myWindow) myWindow->deleteLater();
      return true;
    case EXIT_ON_CLOSE:
      ExistingWindows().removeAll(myWindow);
      if (myWindow) myWindow->deleteLater();
      QCoreApplication::exit(mySystemExitCode);
      return true;
  }
  // Reached only for a value outside the four actions.
  return true;
}

const QList<QPointer<QWidget>>& QxWindowAdapter::GetArrayListOfExistingWindows() {
  ExistingWindows().removeAll(QPointer<QWidget>());
  return ExistingWindows();
}

// ---------------------------------------------------------------------------------------------
QxFrame::QxFrame(const QString& title, QxWindowAdapter::CloseAction action)
    : QWidget(nullptr),
      QxContainer(NewScrolledContents(this, QxColor::kUserBackground), false),
      myWindowAdapter(this, action),
      myScrollArea(findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
  // The QWidget base is built before the QxContainer base, so NewScrolledContents can give this
  // window its scroll area; myScrollArea then finds that area as the one direct child of that
  // type.
  setWindowTitle(title);
  // The first exiting frame becomes the window for messages when none is set yet.
  if (action == QxWindowAdapter::EXIT_ON_CLOSE && !QxMessageDialog::GetCurrentWindowToIssueMessages())
    QxMessageDialog::SetCurrentWindowToIssueMessages(this);
}

QSize QxFrame::sizeHint() const {
  // The contents' hint bounded by the screen, but never below 200 x 100.
  return BoundedToScreen(this, GetContainerWidget()->sizeHint(), myScrollArea).expandedTo(minimumSizeHint());
}

QSize QxFrame::minimumSizeHint() const { return QSize(200, 100); }

void QxFrame::closeEvent(QCloseEvent* event) {
  if (myWindowAdapter.ProcessWindowClosing())
    event->accept();
  else
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
QxDialog::QxDialog(QWidget* owner, const QString& title, bool modal, bool resizable)
    : QDialog(owner),
      QxContainer(NewScrolledContents(this, QxColor::kDialogBackground), true),
      myScrollArea(findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
  setWindowTitle(title);
  setModal(modal);
  // A resizable dialog shows a size grip.
  setSizeGripEnabled(resizable);
  // The dialog takes the size of its contents, bounded by the screen as the main window is.
  if (!resizable) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void QxDialog::Dispose() {
  // Hidden at once, deleted once control returns to the event loop.
  hide();
  deleteLater();
}

void QxDialog::SetDialogVisible(bool visible) { setVisible(visible); }

void QxDialog::RepaintDialogEnsureAndRequestFocus() {
  // Repaints, raises, activates and focuses the dialog 400 ms later; self guards against the
  // dialog being gone by then.
  QPointer<QxDialog> self(this);
  QTimer::singleShot(400, this, [self] {
    if (!self) return;
    self->repaint();
    self->raise();
    self->activateWindow();
    self->setFocus();
  });
}

void QxDialog::closeEvent(QCloseEvent* event) {
  // QDialog's handler then rejects a visible dialog, so a closed dialog's exec returns Rejected.
  event->accept();
  QDialog::closeEvent(event);
}

void QxDialogWithListenersAbstract::ListenToButton(QPushButton* button) {
  button->setAutoDefault(false);
  // A click reports its button with key 0; keys report a null button with kEnterKey or kEscapeKey,
  // so subclasses tell the two apart.
  connect(button, &QPushButton::clicked, this, [this, button] { CheckButtonActionOrKey(button, 0); });
}

void QxDialogWithListenersAbstract::keyPressEvent(QKeyEvent* event) {
  // Return and Enter both count as Enter; any other key except Escape keeps the dialog's usual
  // handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    CheckButtonActionOrKey(nullptr, kEnterKey);
  else if (event->key() == Qt::Key_Escape)
    CheckButtonActionOrKey(nullptr, kEscapeKey);
  else
    QxDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
QxPanel::QxPanel(QxContainer& parent, int width, int height)
    : QWidget(parent.GetContainerWidget()), QxContainer(this, parent.IsInsideDialog()) {
  // The panel takes the parent's current constraints and grid position and advances the parent's
  // cursor like any component.
  myConstraintsWhenCreated = parent.MakeConstraints(width, height);
  parent.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxPanel::QxPanel(QxContainer& parent, int width, int height, Qt::Alignment alignment, int gapX, int gapY)
    : QxPanel(parent, width, height) {
  // The flow row sits in the panel's single grid cell.
  auto* row = new QWidget(this);
  myFlow = new QHBoxLayout(row);
  myFlow->setAlignment(alignment);
  myFlow->setSpacing(gapX);
  // gapY pads above and below the row, gapX between its components.
  myFlow->setContentsMargins(0, gapY, 0, gapY);
  AddComponentToLayout(row, MakeConstraints(0, 1));
}

void QxPanel::AddToFlow(QWidget* component) {
  // On a panel built without a flow row nothing is added.
  if (myFlow) myFlow->addWidget(component);
}

// ---------------------------------------------------------------------------------------------
QxLabel::QxLabel(const QString& text, QxContainer& container, int width, int height, int alignment)
    : QLabel(text, container.GetContainerWidget()) {
  // Alignment code 1 centers, 2 aligns right, any other aligns left; text is always centered
  // vertically.
  setAlignment((alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxButton::QxButton(const QString& text, QxContainer& container, int width, int height)
    : QPushButton(text, container.GetContainerWidget()) {
  setAutoDefault(false);
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxCheckbox::QxCheckbox(const QString& text, bool checked, QxContainer& container, int width, int height,
                       QButtonGroup* exclusiveGroup)
    : QCheckBox(text, container.GetContainerWidget()) {
  // Joined to its group before being checked, so checking it unchecks the group's other boxes.
  if (exclusiveGroup) exclusiveGroup->addButton(this);
  setChecked(checked);
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxChoice::QxChoice(const QStringList& items, int visibleRows, QxContainer& container, int width, int height)
    : QComboBox(container.GetContainerWidget()) {
  addItems(items);
  // At least one visible row, whatever is asked.
  setMaxVisibleItems(std::max(1, visibleRows));
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxList::QxList(const QStringList& items, int visibleRows, QxContainer& container, int width, int height)
    : QListWidget(container.GetContainerWidget()) {
  addItems(items);
  setSelectionMode(QAbstractItemView::SingleSelection);
  const int rowHeight = std::max(1, fontMetrics().height() + 2);
  // The minimum height fits the asked rows, each a font line plus 2 pixels, and the frame on both
  // sides.
  setMinimumHeight(rowHeight * std::max(1, visibleRows) + 2 * frameWidth());
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QxTextField::QxTextField(const QString& text, int columns, bool editable, QxContainer& container, int width, int height)
    : QLineEdit(text, container.GetContainerWidget()), myColumns(std::max(1, columns)) {
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
  SetEditableAndBackgroundColor(editable);
}

QSize QxTextField::sizeHint() const {
  // The line edit's own hint is seventeen 'x' with its margins and frame: the margins and
  // frame are kept, the characters are the columns'.
  const QFontMetrics metrics(font());
  QSize hint = QLineEdit::sizeHint();
  // For 20 columns with an 'x' of 7 and an average of 7 pixels, a hint of 131 becomes 131 - 119 +
  // 140 = 152.
  hint.setWidth(hint.width() - 17 * metrics.horizontalAdvance(u'x') + myColumns * metrics.averageCharWidth());
  return hint;
}

// The minimum width equals the preferred one, so the layout never squeezes a field below its
// columns.
QSize QxTextField::minimumSizeHint() const { return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height()); }

double QxTextField::GetDoubleOrAlternate(double alternate) const {
  return QxDouble::GetDoubleFromStringOrAlternate(text(), alternate);
}
double QxTextField::GetPositiveDoubleOrAlternate(double alternate) const {
  return QxDouble::GetPositiveDoubleFromStringOrAlternate(text(), alternate);
}
double QxTextField::GetNonNegativeDoubleOrAlternate(double alternate) const {
  return QxDouble::GetNonNegativeDoubleFromStringOrAlternate(text(), alternate);
}
int QxTextField::GetIntegerOrAlternate(int alternate) const {
  return QxInteger::GetIntegerFromStringOrAlternate(text(), alternate);
}
int QxTextField::GetNonNegativeIntegerOrAlternate(int alternate) const {
  return QxInteger::GetNonNegativeIntegerFromStringOrAlternate(text(), alternate);
}

void QxTextField::SetBackgroundColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, color);
  setPalette(palette);
}

void QxTextField::SetForegroundColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, color);
  setPalette(palette);
}

QColor QxTextField::GetBackgroundColor() const { return palette().color(QPalette::Base); }

void QxTextField::SetEditableAndBackgroundColor(bool editable) {
  // The same read-only state and background rule as the container applies to a group of fields.
  QxContainer::SetEditableAndBackgroundColorOfTextFields({this}, editable);
}

QxTextArea::QxTextArea(const QString& text, int rows, int columns, QxContainer& container, int width, int height)
    : QPlainTextEdit(text, container.GetContainerWidget()), myRows(std::max(1, rows)), myColumns(std::max(1, columns)) {
  setFont(QxFont::GetMonospacedUserFont(true));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  myConstraintsWhenCreated = container.MakeConstraints(width, height);
  container.AddComponentToLayout(this, myConstraintsWhenCreated);
}

QSize QxTextArea::sizeHint() const {
  const QFontMetrics metrics(font());
  // The document margin lies on both sides, rounded up to whole pixels.
  const int margin = static_cast<int>(std::ceil(2 * document()->documentMargin()));
  const QMargins frame = contentsMargins();
  // The cursor's width at a line's end, and the vertical scroll bar a long text brings.
  const int across = metrics.horizontalAdvance(QString(myColumns, u'm')) + margin + frame.left() + frame.right() +
                     cursorWidth() + verticalScrollBar()->sizeHint().width();
  // The height fits the rows at the font's line spacing, without room for a horizontal bar.
  const int down = metrics.lineSpacing() * myRows + margin + frame.top() + frame.bottom();
  return QSize(across, down);
}

QSize QxTextArea::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  // At least ten 'm' wide and three lines high.
  return QSize(metrics.horizontalAdvance(QString(10, u'm')), metrics.lineSpacing() * 3);
}

// ---------------------------------------------------------------------------------------------
QPoint ComputeWindowPlacement(const QRect& reference, const QSize& window, const QSize& screen, double a, double b) {
  double left = reference.left() + a * (reference.width() - window.width());
  double top = reference.top() + b * (reference.height() - window.height());
  const double screenHeight = 0.95 * screen.height();
  left = std::min(left, static_cast<double>(screen.width() - window.width()));
  top = std::min(top, screenHeight - window.height());
  return QPoint(static_cast<int>(std::max(0.0, left)), static_cast<int>(std::max(0.0, top)));
}

namespace {

// Relative to the available area's top left corner.
QRect ReferenceArea(QWidget* window, const QRect& area) {
  // A dialog whose owner is visible is placed against its owner's whole top-level window; anything
  // else against the screen's usable area.
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    QWidget* owner = dialog->parentWidget();
    if (owner && owner->isVisible()) return owner->window()->frameGeometry().translated(-area.topLeft());
  }
  return QRect(0, 0, area.width(), static_cast<int>(0.95 * area.height()));
}

// A frame or dialog takes its bounded size hint (Qt's own packing would cut a window to two
// thirds of the screen, or let its grid push it past the screen's edge); other windows pack as
// usual.
void Pack(QWidget* window) {
  // Frames and dialogs take their bounded hint; other windows use adjustSize.
  if (auto* frame = qobject_cast<QxFrame*>(window)) {
    frame->resize(frame->sizeHint());
  } else if (auto* dialog = qobject_cast<QxDialog*>(window)) {
    // The bound depends on the decoration, known once the dialog shows: ask again.
    dialog->GetScrollArea()->updateGeometry();
    // Activating the layout first makes the hint reflect the current contents.
    if (QLayout* layout = dialog->layout()) layout->activate();
    dialog->resize(dialog->sizeHint());
  } else {
    window->adjustSize();
  }
}

void Place(QWidget* window, double a, double b) {
  const QRect area = AvailableArea(window);
  // Placement is computed relative to the available area and shifted back to screen coordinates.
  window->move(area.topLeft() + ComputeWindowPlacement(ReferenceArea(window, area), window->frameGeometry().size(),
                                                       area.size(), a, b));
}

}  // namespace

void PackLocateShowContainerWithAlignment(QWidget* window, double a, double b) {
  Pack(window);
  Place(window, a, b);
  window->show();
  // Once it shows, the window's decoration takes its share of the screen's room.
  if (window->frameGeometry().size() != window->size()) {
    Pack(window);
    Place(window, a, b);
  }
}

void PackLocateShowOrRepaintContainerWithAlignment(QWidget* window, double a, double b) {
  // A hidden window goes through the full first-show path.
  if (!window->isVisible()) {
    PackLocateShowContainerWithAlignment(window, a, b);
    return;
  }
  Pack(window);
  const QRect area = AvailableArea(window);
  const QSize size = window->frameGeometry().size();
  QPoint at = window->pos() - area.topLeft();
  // A visible window keeps its place, pulled back inside the screen's room if its new size would
  // cross an edge.
  at.setX(std::max(0, std::min(at.x(), area.width() - size.width())));
  at.setY(std::max(0, std::min(at.y(), static_cast<int>(0.95 * area.height()) - size.height())));
  window->move(area.topLeft() + at);
  window->repaint();
}
