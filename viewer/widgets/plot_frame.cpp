#include "viewer/widgets/plot_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include "viewer/core/automatic_titles.h"
#include "viewer/core/numbers.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls_standin.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/function_components_standin.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame_run_state.h"
#include "viewer/widgets/validating_field_standin.h"

using Field = QxTextFieldWithListenersIntDoubleString;
using Requirement = QxTextFieldWithListenersIntDoubleString::Requirement;

namespace {

// A grid that fills its cells left to right; a width of 0 takes the rest of the row.
class RowBuilder {
 public:
  explicit RowBuilder(QGridLayout* grid) : myGrid(grid) {}
  template <class W>
  W* Add(W* widget, int width = 1) {
    myGrid->addWidget(widget, myRow, myColumn, 1, width == 0 ? -1 : width);
    if (width == 0) NextRow();
    else myColumn += width;
    return widget;
  }
  QLabel* Label(const QString& text, int width = 1) {
    return Add(new QLabel(text, myGrid->parentWidget()), width);
  }
  void NextRow() {
    ++myRow;
    myColumn = 0;
  }
  int Row() const { return myRow; }

 private:
  QGridLayout* myGrid;
  int myRow = 0;
  int myColumn = 0;
};

QLineEdit* NewTextField(QWidget* parent, int columns) {
  auto* field = new QLineEdit(parent);
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('M')) * columns / 2);
  return field;
}

Field* NewValidatingField(QWidget* parent, const QString& text, int columns,
                          Requirement requirement = Requirement::Real) {
  return new Field(text, columns, requirement, parent);
}

QCheckBox* NewCheckbox(QWidget* parent, const QString& label, bool checked) {
  auto* box = new QCheckBox(label, parent);
  box->setChecked(checked);
  return box;
}

void SetEditableAndBackgroundColorOfTextFields(std::initializer_list<Field*> fields, bool editable) {
  for (Field* f : fields)
    if (f) f->SetEditableAndBackgroundColor(editable);
}

}  // namespace

QxPlotFrame::QxPlotFrame(bool exitOnClose, const QStringList& arguments)
    : QWidget(nullptr), myExitOnClose(exitOnClose) {
  setWindowTitle(QStringLiteral("Chartix"));
  setFont(QxFont::GetUserFont());
  QPalette p = palette();
  p.setColor(QPalette::Window, QxColor::kUserBackground);
  p.setColor(QPalette::WindowText, QxColor::kUserForeground);
  setPalette(p);
  setAutoFillBackground(true);
  myFrameLayout = new QVBoxLayout(this);
  myFrameLayout->setContentsMargins(2, 3, 2, 2);
  BuildPlotPanelMore();
  BuildPlotPanelLess();
  myPlotPanelNow = myPlotPanelLess;
  myPlotTitleTextField = myPlotTitleLessTextField;
  myXAxisTitleTextField = myXAxisTitleLessTextField;
  myYAxisTitleTextField = myYAxisTitleLessTextField;
  BuildPanelOfButtons();
  myListOfCurves.reserve(20);
  myFrameLayout->addWidget(myPlotPanelNow);
  myFrameLayout->addWidget(myPanelOfButtons);
  myPlotPanelMore->hide();
  AdjustRefreshCurveListPrivate();
  ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(arguments);
}

QxPlotFrame::~QxPlotFrame() {
  // The rows' controls live in the curve panel; drop the rows first, then the panels.
  myListOfCurves.clear();
}

void QxPlotFrame::closeEvent(QCloseEvent* event) {
  event->accept();
  if (myExitOnClose) QCoreApplication::exit(mySystemExitCode);
}

// ---------------------------------------------------------------------------------------------
// Panels and buttons.

void QxPlotFrame::BuildPlotPanelLess() {
  myPlotPanelLess = new QWidget(this);
  auto* grid = new QGridLayout(myPlotPanelLess);
  grid->setContentsMargins(1, 2, 1, 1);
  RowBuilder rows(grid);
  for (auto [label, field] : {std::pair{" Plot title", &myPlotTitleLessTextField},
                              std::pair{" xAxis title", &myXAxisTitleLessTextField},
                              std::pair{" yAxis title", &myYAxisTitleLessTextField}}) {
    rows.Label(QString::fromLatin1(label));
    *field = rows.Add(NewTextField(myPlotPanelLess, 50), 7);
    rows.NextRow();
  }
}

void QxPlotFrame::BuildPlotPanelMore() {
  myPlotPanelMore = new QWidget(this);
  QWidget* panel = myPlotPanelMore;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(1, 2, 1, 1);
  RowBuilder rows(grid);

  // Titles and their offsets.
  const bool polar = false;
  const struct {
    const char* label;
    QPointer<QLineEdit>* field;
    std::array<Field*, 2>* offsets;
    double x, y;
  } titles[] = {
      {" Plot title", &myPlotTitleMoreTextField, &myPlotTitleOffsetsTextFields, 0.0,
       QxPlotInformation::GetDefaultTitleYOffset()},
      {" xAxis title", &myXAxisTitleMoreTextField, &myXAxisTitleOffsetsTextFields, 0.0,
       QxPlotInformation::GetDefaultXLabelYOffset(polar)},
      {" yAxis title", &myYAxisTitleMoreTextField, &myYAxisTitleOffsetsTextFields,
       QxPlotInformation::GetDefaultYLabelXOffset(polar), 0.0},
  };
  for (const auto& t : titles) {
    rows.Label(QString::fromLatin1(t.label));
    *t.field = rows.Add(NewTextField(panel, 50), 5);
    rows.Label(QStringLiteral("Offset:  x="));
    (*t.offsets)[0] = rows.Add(NewValidatingField(panel, QxDouble::GetStringFromDouble(t.x), 3));
    rows.Label(QStringLiteral(" y="));
    (*t.offsets)[1] = rows.Add(NewValidatingField(panel, QxDouble::GetStringFromDouble(t.y), 3));
    rows.NextRow();
  }
  // The offsets start as "0" and "-0.4" rather than the number texts of the writer.
  myPlotTitleOffsetsTextFields[0]->setText(QStringLiteral("0"));
  myXAxisTitleOffsetsTextFields[0]->setText(QStringLiteral("0"));
  myYAxisTitleOffsetsTextFields[1]->setText(QStringLiteral("0"));

  // Axis limits.
  for (int axis = 0; axis < 2; ++axis) {
    rows.Label(axis == 0 ? QStringLiteral(" xAxis limits") : QStringLiteral(" yAxis limits"));
    QPointer<QCheckBox>& autoBox = axis == 0 ? myXAxisLimitsAutoCheckbox : myYAxisLimitsAutoCheckbox;
    auto& limits = axis == 0 ? myXAxisLimitsTextFields : myYAxisLimitsTextFields;
    autoBox = rows.Add(NewCheckbox(panel, QStringLiteral("Automatic "), true));
    limits[0] = rows.Add(NewValidatingField(
        panel, axis == 0 ? myXMinStringForFunctions : myYMinStringForFunctions, 5));
    rows.Label(QStringLiteral("Minimum"));
    limits[1] = rows.Add(NewValidatingField(
        panel, axis == 0 ? myXMaxStringForFunctions : myYMaxStringForFunctions, 5));
    rows.Label(QStringLiteral("Maximum"));
    QPointer<QLineEdit>& format = axis == 0 ? myXAxisTicFormatTextField : myYAxisTicFormatTextField;
    format = rows.Add(NewTextField(panel, 5));
    format->setText(QStringLiteral("%g"));
    rows.Label(QStringLiteral("C Format"));
    (axis == 0 ? myXAxisDisplayedCheckbox : myYAxisDisplayedCheckbox) =
        rows.Add(NewCheckbox(panel, QStringLiteral("Show axis"), true), 0);
    connect(autoBox, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
    // A typed limit that reads as a number is stored for function curves and ends the default
    // limits of that axis.
    for (int end = 0; end < 2; ++end) {
      limits[end]->myOnConfirmedValid = [this, axis, end, field = limits[end]](double) {
        const QString text = field->text().trimmed();
        if (axis == 0 && end == 0) SetXAxisMinForFunctions(text, true);
        if (axis == 0 && end == 1) SetXAxisMaxForFunctions(text, true);
        if (axis == 1 && end == 0) SetYAxisMinForFunctions(text, true);
        if (axis == 1 && end == 1) SetYAxisMaxForFunctions(text, true);
      };
    }
  }

  // Tics.
  for (int axis = 0; axis < 2; ++axis) {
    rows.Label(axis == 0 ? QStringLiteral(" xAxis tics") : QStringLiteral(" yAxis tics"));
    QPointer<QCheckBox>& autoBox = axis == 0 ? myXTicLimitsAutoCheckbox : myYTicLimitsAutoCheckbox;
    auto& tics = axis == 0 ? myXTicLimitsTextFields : myYTicLimitsTextFields;
    autoBox = rows.Add(NewCheckbox(panel, QStringLiteral("Default location"), true));
    for (int k = 0; k < 3; ++k) {
      tics[k] = rows.Add(NewValidatingField(panel, QString(), 5));
      rows.Label(k == 0 ? QStringLiteral("Minimum") : k == 1 ? QStringLiteral("Maximum")
                                                              : QStringLiteral("Increment"));
    }
    QPointer<QCheckBox>& shown = axis == 0 ? myXAxisTicsDisplayedCheckbox : myYAxisTicsDisplayedCheckbox;
    shown = rows.Add(NewCheckbox(panel, QStringLiteral("Show tics"), true), 0);
    connect(autoBox, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
    connect(shown, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
  }

  // Legend.
  rows.Label(QStringLiteral(" Legend"));
  myLegendLocationAutoCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Default location"), true));
  myLegendLocationTextFields[0] = rows.Add(NewValidatingField(panel, QString(), 5));
  rows.Label(QStringLiteral("xPosition"));
  myLegendLocationTextFields[1] = rows.Add(NewValidatingField(panel, QString(), 5));
  rows.Label(QStringLiteral("yPosition"));
  myLegendAlignmentChoice = rows.Add(new QComboBox(panel), 2);
  myLegendAlignmentChoice->addItems({QStringLiteral("Left aligned"), QStringLiteral("Right aligned")});
  myLegendAlignmentChoice->setCurrentIndex(1);
  myLegendBoxedCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Box legend"), false), 0);
  connect(myLegendLocationAutoCheckbox, &QCheckBox::clicked, this,
          [this] { SetEditableFieldsFromCheckboxes(); });

  // Miscellaneous settings.
  rows.Label(QStringLiteral(" Plot misc"));
  myPolarPlotDegreesCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Polar plot deg"), false));
  myZeroThresholdTextField = rows.Add(NewValidatingField(panel, QStringLiteral("1E-300"), 5, Requirement::NonNegativeReal));
  rows.Label(QStringLiteral("Zero"));
  myNumberOfSamplePointsTextField = rows.Add(NewValidatingField(panel, QStringLiteral("201"), 5, Requirement::NonNegativeInteger));
  rows.Label(QStringLiteral("# of samples"));
  rows.Label(QStringLiteral(" "), 2);
  myGridDisplayedCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Show grid"), true), 0);
  rows.Label(QStringLiteral(" Plot misc"));
  myPolarPlotRadiansCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Polar plot rad"), false));
  myAspectRatioAndScalingTextFields[0] = rows.Add(NewValidatingField(panel, QStringLiteral("1.0"), 5, Requirement::NonNegativeReal));
  rows.Label(QStringLiteral("Aspect"));
  myAspectRatioAndScalingTextFields[1] = rows.Add(NewValidatingField(panel, QStringLiteral("1.0"), 5, Requirement::NonNegativeReal));
  rows.Label(QStringLiteral("Scaling"));
  rows.Label(QStringLiteral(" "), 2);
  myBorderDisplayedCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Show border"), true), 0);
  connect(myPolarPlotDegreesCheckbox, &QCheckBox::clicked, this,
          [this] { ProcessEventChangePolarPlotCheckbox(true); });
  connect(myPolarPlotRadiansCheckbox, &QCheckBox::clicked, this,
          [this] { ProcessEventChangePolarPlotCheckbox(false); });

  // Logarithmic axes.
  rows.Label(QStringLiteral(" Logarithm"));
  for (int axis = 0; axis < 2; ++axis) {
    myXYAxisLogScalingOnCheckboxes[axis] = rows.Add(NewCheckbox(
        panel, axis == 0 ? QStringLiteral("xAxis scaled") : QStringLiteral("yAxis scaled"), false));
    myXYAxisLogScalingBaseTextFields[axis] = rows.Add(NewValidatingField(panel, QStringLiteral("10"), 3));
    rows.Label(QStringLiteral("Log base"));
    connect(myXYAxisLogScalingOnCheckboxes[axis], &QCheckBox::clicked, this,
            [this, axis] { LogScalingBoxClicked(axis); });
  }
  rows.Label(QStringLiteral(" "), 2);
  myShowMarginsCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Show margins"), false), 0);

  // Margins: hidden until "Show margins" is checked.
  int k = 0;
  myMarginWidthsComponents[k++] = rows.Label(QStringLiteral(" Margins"));
  myMarginsAutomaticCheckbox = rows.Add(NewCheckbox(panel, QStringLiteral("Automatic "), true));
  myMarginWidthsComponents[k++] = myMarginsAutomaticCheckbox;
  const char* sides[] = {"Left", "Top", "Right", "Bottom"};
  for (int side = 0; side < 4; ++side) {
    myMarginLeftTopRightBottomTextFields[side] = rows.Add(NewValidatingField(panel, QStringLiteral("-1.0"), 3));
    myMarginWidthsComponents[k++] = myMarginLeftTopRightBottomTextFields[side];
    myMarginWidthsComponents[k++] = rows.Label(QString::fromLatin1(sides[side]));
  }
  myMarginWidthsComponents[k++] = rows.Label(QStringLiteral(" "), 0);
  connect(myMarginsAutomaticCheckbox, &QCheckBox::clicked, this,
          [this] { SetDefaultMarginWidthsLeftTopRightBottom(true); });
  connect(myShowMarginsCheckbox, &QCheckBox::clicked, this, [this] {
    SetDefaultMarginWidthsLeftTopRightBottom(myShowMarginsCheckbox->isChecked());
    adjustSize();
  });
  SetDefaultMarginWidthsLeftTopRightBottom(false);
  SetEditableFieldsFromCheckboxes();
}

void QxPlotFrame::BuildPanelOfButtons() {
  myPanelOfButtons = new QWidget(this);
  auto* row = new QHBoxLayout(myPanelOfButtons);
  row->setContentsMargins(2, 3, 2, 2);
  auto button = [&](const QString& text, auto handler) {
    auto* b = new QPushButton(text, myPanelOfButtons);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    row->addWidget(b);
    return b;
  };
  auto gap = [&] { row->addWidget(new QLabel(QStringLiteral(" "), myPanelOfButtons)); };
  button(QStringLiteral("View graph"), [this] { EventViewPlotOrSaveGraphicsFileButton(true); });
  button(QStringLiteral("Save graph"), [this] { EventViewPlotOrSaveGraphicsFileButton(false); });
  gap();
  button(QStringLiteral("Data file"), [this] { EventDataFileButton(); });
  button(QStringLiteral("Function"), [this] { EventFunctionButton(); });
  gap();
  // Text and arrow annotations come with their own rows; until then the buttons do nothing.
  button(QStringLiteral("Arrow"), [] {});
  button(QStringLiteral("Text"), [] {});
  gap();
  myMoreLessButton = button(QStringLiteral("More"), [this] { ToggleMoreLess(); });
  gap();
  button(QStringLiteral("Help"), [] {});
}

void QxPlotFrame::ToggleMoreLess() {
  const bool toMore = myPlotPanelNow == myPlotPanelLess;
  QWidget* from = myPlotPanelNow;
  QWidget* to = toMore ? myPlotPanelMore : myPlotPanelLess;
  QLineEdit* fromFields[] = {myPlotTitleTextField, myXAxisTitleTextField, myYAxisTitleTextField};
  QLineEdit* toFields[3];
  if (toMore) {
    toFields[0] = myPlotTitleMoreTextField, toFields[1] = myXAxisTitleMoreTextField,
    toFields[2] = myYAxisTitleMoreTextField;
  } else {
    toFields[0] = myPlotTitleLessTextField, toFields[1] = myXAxisTitleLessTextField,
    toFields[2] = myYAxisTitleLessTextField;
  }
  for (int i = 0; i < 3; ++i) toFields[i]->setText(fromFields[i]->text());
  myPlotTitleTextField = toFields[0];
  myXAxisTitleTextField = toFields[1];
  myYAxisTitleTextField = toFields[2];
  delete myFrameLayout->replaceWidget(from, to);  // the caller owns the old layout item
  from->hide();
  to->show();
  myPlotPanelNow = to;
  myMoreLessButton->setText(toMore ? QStringLiteral("Less") : QStringLiteral("More"));
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::SetEditableFieldsFromCheckboxes() {
  SetEditableAndBackgroundColorOfTextFields({myXAxisLimitsTextFields[0], myXAxisLimitsTextFields[1]},
                                            !myXAxisLimitsAutoCheckbox->isChecked());
  SetEditableAndBackgroundColorOfTextFields({myYAxisLimitsTextFields[0], myYAxisLimitsTextFields[1]},
                                            !myYAxisLimitsAutoCheckbox->isChecked());
  const bool xTics = !myXTicLimitsAutoCheckbox->isChecked() && myXAxisTicsDisplayedCheckbox->isChecked();
  const bool yTics = !myYTicLimitsAutoCheckbox->isChecked() && myYAxisTicsDisplayedCheckbox->isChecked();
  SetEditableAndBackgroundColorOfTextFields(
      {myXTicLimitsTextFields[0], myXTicLimitsTextFields[1], myXTicLimitsTextFields[2]}, xTics);
  SetEditableAndBackgroundColorOfTextFields(
      {myYTicLimitsTextFields[0], myYTicLimitsTextFields[1], myYTicLimitsTextFields[2]}, yTics);
  SetEditableAndBackgroundColorOfTextFields({myLegendLocationTextFields[0], myLegendLocationTextFields[1]},
                                            !myLegendLocationAutoCheckbox->isChecked());
  for (int axis = 0; axis < 2; ++axis)
    myXYAxisLogScalingBaseTextFields[axis]->SetEditableAndBackgroundColor(
        myXYAxisLogScalingOnCheckboxes[axis]->isChecked());
}

void QxPlotFrame::SetDefaultMarginWidthsLeftTopRightBottom(bool visible) {
  const bool automatic = myMarginsAutomaticCheckbox->isChecked();
  for (Field* f : myMarginLeftTopRightBottomTextFields) f->SetEditableAndBackgroundColor(!automatic);
  for (QWidget* w : myMarginWidthsComponents)
    if (w) w->setVisible(visible);
  // The fields get their default widths only the first time they become editable; later
  // toggles keep what the user typed.
  if (!automatic && myNumberOfCallsToSetDefaultMarginWidths++ == 0) {
    auto extra = [](QLineEdit* title) { return title && !title->text().isEmpty() ? 2 : 0; };
    const int widths[4] = {5 + 3 + extra(myYAxisTitleTextField), 1 + extra(myPlotTitleTextField), 2,
                           1 + 2 + extra(myXAxisTitleTextField)};
    for (int side = 0; side < 4; ++side)
      myMarginLeftTopRightBottomTextFields[side]->setText(QString::number(widths[side]));
  }
}

void QxPlotFrame::LogScalingBoxClicked(int axis) {
  SetEditableFieldsFromCheckboxes();
  const bool on = myXYAxisLogScalingOnCheckboxes[axis]->isChecked();
  const QString minimum = on ? QStringLiteral("0.1") : QStringLiteral("0.0");
  if (axis == 0 && myDefaultXAxisLimitsInUse) SetXAxisMinForFunctions(minimum, false);
  if (axis == 1 && myDefaultYAxisLimitsInUse) SetYAxisMinForFunctions(minimum, false);
}

// ---------------------------------------------------------------------------------------------
// The curve list.

void QxPlotFrame::AddCurveNoAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve) {
  if (curve) myListOfCurves.push_back(std::move(curve));
}

void QxPlotFrame::AddCurveYesAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve) {
  AddCurveNoAdjustRefreshCurveList(std::move(curve));
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::AdjustRefreshCurveListOnly() { AdjustRefreshCurveListPrivate(); }

void QxPlotFrame::RemoveCurve(int index) {
  if (index < 0 || index >= GetNumberOfCurves()) return;
  myListOfCurves.erase(myListOfCurves.begin() + index);
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::RemoveCurveLater(const QxPlotCurveComponents* curve) {
  QTimer::singleShot(0, this, [this, curve] { RemoveCurve(IndexOfCurve(curve)); });
}

int QxPlotFrame::IndexOfCurve(const QxPlotCurveComponents* curve) const {
  for (int i = 0; i < GetNumberOfCurves(); ++i)
    if (myListOfCurves[i].get() == curve) return i;
  return -1;
}

QxPlotCurveComponents* QxPlotFrame::GetCurve(int index) const {
  return index >= 0 && index < GetNumberOfCurves() ? myListOfCurves[index].get() : nullptr;
}

int QxPlotFrame::GetNumberOfCurvesOfType(int type) const {
  int n = 0;
  for (const auto& c : myListOfCurves) {
    const int kind = static_cast<int>(c->GetCurveKind());
    if (kind == type) ++n;
    else if (type == myCurveTypeDataPlusFunction && (kind == myCurveTypeDataFile || kind == myCurveTypeFunction)) ++n;
    else if (type == myCurveTypeBestFit && kind == myCurveTypeDataFile &&
             !static_cast<const QxPlotDataFileComponents*>(c.get())->IsBestFitTypeNone())
      ++n;
  }
  return n;
}

int QxPlotFrame::GetNumberOfDataPlusBestFitPlusFunctionCurves() const {
  return GetNumberOfDataPlusFunctionCurves() + GetNumberOfBestFitCurves();
}

int QxPlotFrame::GetNumberOfDataFileCurvesWithCubicSplineSmoothing() const {
  int n = 0;
  for (const auto& c : myListOfCurves)
    if (c->GetCurveKind() == QxPlotCurveComponents::Kind::DataFile &&
        static_cast<const QxPlotDataFileComponents*>(c.get())->IsBestFitTypeCubicSpline())
      ++n;
  return n;
}

int QxPlotFrame::GetNumberOfDataFileCurvesWithBestFitParameters() const {
  return GetNumberOfBestFitCurves() - GetNumberOfDataFileCurvesWithCubicSplineSmoothing();
}

void QxPlotFrame::AdjustRefreshCurveListPrivate() {
  using Kind = QxPlotCurveComponents::Kind;
  GetConsistentXYAxisLabelsMaybeWithUnits();

  // The rows' controls move into the new panel before the old one goes, so that deleting the
  // old panel never takes a row's controls with it.
  QWidget* oldPanel = myCurvePanel;
  auto* panel = new QWidget(this);
  myCurvePanel = panel;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 3, 2, 2);

  const int data = GetNumberOfDataCurves();
  const int functions = GetNumberOfFunctionCurves();
  if (GetNumberOfCurves() == 0) myUserHasChangedLineOrMarkerType = false;

  // Heading row.
  auto heading = [&](const QString& text, int column, int width = 1) {
    grid->addWidget(new QLabel(text, panel), 0, column, 1, width);
  };
  heading(GetNumberOfCurves() > 0 ? QStringLiteral("Delete") : QStringLiteral(" "), 0);
  QString title = QStringLiteral(" ");
  if (data > 0 && functions > 0) title += QStringLiteral("Data file / function");
  else if (data > 0) title += QStringLiteral("Data file");
  else if (functions > 0) title += QStringLiteral("Function");
  if (functions > 0) title += QStringLiteral("( ") + GetFunctionIndependentVarNameXOrTheta() + QStringLiteral(" )");
  heading(data + functions > 0 ? title : QStringLiteral(" "), 1, 2);
  heading(data > 0 ? QStringLiteral("xAxis") : QStringLiteral(" "), 3);
  heading(data > 0 ? QStringLiteral("yAxis") : QStringLiteral(" "), 4);
  const bool styled = data + functions > 0;
  heading(styled ? QStringLiteral("Line type/size  ") : QStringLiteral(" "), 5, 2);
  heading(styled ? QStringLiteral("Marker type/size   ") : QStringLiteral(" "), 7, 2);
  if (styled) {
    myLegendEnabledCheckbox = new QCheckBox(QStringLiteral("Legend"), panel);
    myLegendEnabledCheckbox->setChecked(true);
    connect(myLegendEnabledCheckbox, &QCheckBox::clicked, this, [this] {
      myUserSetLegendState = true;
      UpdateLegendFields();
    });
    grid->addWidget(myLegendEnabledCheckbox, 0, 9);
  } else {
    myLegendEnabledCheckbox = nullptr;
    heading(QStringLiteral(" "), 9);
  }
  heading(styled ? QStringLiteral("Scaling") : QStringLiteral(" "), 10);
  heading(styled ? QStringLiteral("Best fit") : QStringLiteral(" "), 11);
  heading(styled ? QStringLiteral("Skip") : QStringLiteral(" "), 12);

  // Rows: data curves, functions, arrows, texts, each group in list order.
  int row = 1, number = 1, styledRow = 0;
  for (Kind kind : {Kind::DataFile, Kind::Function, Kind::Arrow, Kind::Text}) {
    for (const auto& curve : myListOfCurves) {
      if (curve->GetCurveKind() != kind) continue;
      curve->AddAllComponents(grid, row++);
      curve->GetCurveNumberButton()->setText(QString::number(number++));
      if (auto* style = curve->GetLegendLineMarkerScalingBestFitComponents()) {
        if (!myUserHasChangedLineOrMarkerType)
          style->SetLineType(QxPlotLineType::GetNextRegularGuiLineType(styledRow));
        ++styledRow;
      }
      if (kind == Kind::Function)
        static_cast<QxPlotFunctionComponents*>(curve.get())->VerifyTextFieldIsFunctionOfIndependentVariable();
    }
  }
  myFrameLayout->addWidget(panel);
  delete oldPanel;

  SetLegendState();
  SetNumberOfSamplesEditability();
  adjustSize();
}

void QxPlotFrame::SetLegendState() {
  if (myLegendEnabledCheckbox && !myUserSetLegendState)
    myLegendEnabledCheckbox->setChecked(GetNumberOfDataPlusBestFitPlusFunctionCurves() > 1);
  UpdateLegendFields();
}

void QxPlotFrame::UpdateLegendFields() {
  const bool legend = myLegendEnabledCheckbox && myLegendEnabledCheckbox->isChecked();
  for (const auto& curve : myListOfCurves)
    if (auto* style = curve->GetLegendLineMarkerScalingBestFitComponents())
      style->SetLegendEditableAndBackgroundColorOfTextField(legend);
}

void QxPlotFrame::SetNumberOfSamplesEditability() {
  myNumberOfSamplePointsTextField->SetEditableAndBackgroundColor(
      GetNumberOfFunctionCurves() > 0 || GetNumberOfDataFileCurvesWithCubicSplineSmoothing() > 0);
}

void QxPlotFrame::GetConsistentXYAxisLabelsMaybeWithUnits() {
  using Kind = QxPlotCurveComponents::Kind;
  QList<QxCurveTitleCandidate> candidates;
  const bool polar = IsPolarPlot();
  const QString variable = GetFunctionIndependentVarNameXOrTheta() +
                           (!polar ? QString()
                                   : IsPolarPlotDegrees() ? QStringLiteral("(degrees)")
                                                          : QStringLiteral("(radians)"));
  for (const auto& curve : myListOfCurves) {
    QxCurveTitleCandidate c;
    switch (curve->GetCurveKind()) {
      case Kind::DataFile: {
        const auto* d = static_cast<const QxPlotDataFileComponents*>(curve.get());
        c = {QxCurveTitleCandidate::Kind::Data, d->GetXAxisTitleCandidate(), d->GetYAxisTitleCandidate()};
        break;
      }
      case Kind::Function:
        c = {QxCurveTitleCandidate::Kind::Function, variable,
             static_cast<const QxPlotFunctionComponents*>(curve.get())->GetPlotFunctionString()};
        break;
      default: break;
    }
    candidates.append(c);
  }
  const auto [x, y] = QxAutomaticTitles::GetConsistentXYAxisLabelsMaybeWithUnits(candidates);
  if (auto t = QxAutomaticTitles::AdjustTextfieldWithAutomaticLabel(myXAxisTitleTextField->text(),
                                                                    myPreviousAutoXAxisLabel, x))
    myXAxisTitleTextField->setText(*t);
  if (auto t = QxAutomaticTitles::AdjustTextfieldWithAutomaticLabel(myYAxisTitleTextField->text(),
                                                                    myPreviousAutoYAxisLabel, y))
    myYAxisTitleTextField->setText(*t);
}

void QxPlotFrame::DataColumnChoiceChangedByUser(QxPlotDataFileComponents* row, bool yColumn) {
  GetConsistentXYAxisLabelsMaybeWithUnits();
  if (yColumn) row->AutomaticallySetTextInLegendFromDataCurveYAxis();
}

void QxPlotFrame::BestFitChoiceChangedByUser(QxPlotCurveComponents* row) {
  SetLegendState();
  SetNumberOfSamplesEditability();
  if (row->GetCurveKind() == QxPlotCurveComponents::Kind::DataFile)
    static_cast<QxPlotDataFileComponents*>(row)->AutomaticallySetMarkerDueToBestFitChoice();
}

// ---------------------------------------------------------------------------------------------
// Function curves: the independent variable and the ranges.

QString QxPlotFrame::GetFunctionIndependentVarNameXOrTheta() const {
  return QxPlotFunction::GetIndependentVariableNameXTheta(IsPolarPlot());
}

bool QxPlotFrame::CheckFunctionIndependentVarNameOldNew(const QString& oldName, const QString& newName) {
  if (GetNumberOfFunctionCurves() == 0 || oldName == newName) return true;
  auto shown = [](const QString& n) { return n.isEmpty() ? QStringLiteral("NULL") : n; };
  IssueUserMessage({QStringLiteral("Warning: Issue with setting a new independent variable."),
                    QStringLiteral("There is more than one function and an earlier function depends on ") + shown(oldName),
                    QStringLiteral("whereas the next function was set to depend on ") + shown(newName)});
  return false;
}

bool QxPlotFrame::CheckFunctionIndependentVarNameXOrTheta(const QString& name) {
  return CheckFunctionIndependentVarNameOldNew(GetFunctionIndependentVarNameXOrTheta(), name);
}

bool QxPlotFrame::SetFunctionIndependentVarNameXOrThetaAfterCheck(const QString& name) {
  if (!CheckFunctionIndependentVarNameXOrTheta(name)) return false;
  SetFunctionIndependentVarNameXOrThetaNoCheck(name);
  return true;
}

void QxPlotFrame::SetFunctionIndependentVarNameXOrThetaNoCheck(const QString& name) {
  if (IsPolarPlot()) QxPlotFunction::SetIndependentVariableNameTheta(name);
  else QxPlotFunction::SetIndependentVariableNameX(name);
}

bool QxPlotFrame::SetFunctionIndependentVarNameYAfterCheck(const QString& name) {
  if (!CheckFunctionIndependentVarNameOldNew(QxPlotFunction::GetIndependentVariableNameY(), name))
    return false;
  QxPlotFunction::SetIndependentVariableNameY(name);
  return true;
}

bool QxPlotFrame::IsPolarPlotDegrees() const { return myPolarPlotDegreesCheckbox->isChecked(); }
bool QxPlotFrame::IsPolarPlotRadians() const { return myPolarPlotRadiansCheckbox->isChecked(); }

QString QxPlotFrame::GetXThetaMinStringForFunctions() const {
  if (IsPolarPlotDegrees()) return myThetaMinDegreesStringForFunctions;
  if (IsPolarPlotRadians()) return myThetaMinRadiansStringForFunctions;
  return myXMinStringForFunctions;
}

QString QxPlotFrame::GetXThetaMaxStringForFunctions() const {
  if (IsPolarPlotDegrees()) return myThetaMaxDegreesStringForFunctions;
  if (IsPolarPlotRadians()) return myThetaMaxRadiansStringForFunctions;
  return myXMaxStringForFunctions;
}

void QxPlotFrame::SetXAxisMinForFunctions(const QString& text, bool limitsNoLongerDefault) {
  if (IsPolarPlot()) return;
  myXMinStringForFunctions = text;
  myXAxisLimitsTextFields[0]->setText(text);
  if (limitsNoLongerDefault) myDefaultXAxisLimitsInUse = false;
}

void QxPlotFrame::SetXAxisMaxForFunctions(const QString& text, bool limitsNoLongerDefault) {
  if (IsPolarPlot()) return;
  myXMaxStringForFunctions = text;
  myXAxisLimitsTextFields[1]->setText(text);
  if (limitsNoLongerDefault) myDefaultXAxisLimitsInUse = false;
}

void QxPlotFrame::SetYAxisMinForFunctions(const QString& text, bool limitsNoLongerDefault) {
  myYMinStringForFunctions = text;
  myYAxisLimitsTextFields[0]->setText(text);
  if (limitsNoLongerDefault) myDefaultYAxisLimitsInUse = false;
}

void QxPlotFrame::SetYAxisMaxForFunctions(const QString& text, bool limitsNoLongerDefault) {
  myYMaxStringForFunctions = text;
  myYAxisLimitsTextFields[1]->setText(text);
  if (limitsNoLongerDefault) myDefaultYAxisLimitsInUse = false;
}

void QxPlotFrame::SetThetaMinStringForFunctions(const QString& text) {
  if (IsPolarPlotDegrees()) myThetaMinDegreesStringForFunctions = text;
  else if (IsPolarPlotRadians()) myThetaMinRadiansStringForFunctions = text;
}

void QxPlotFrame::SetThetaMaxStringForFunctions(const QString& text) {
  if (IsPolarPlotDegrees()) myThetaMaxDegreesStringForFunctions = text;
  else if (IsPolarPlotRadians()) myThetaMaxRadiansStringForFunctions = text;
}

void QxPlotFrame::ProcessEventChangePolarPlotCheckbox(bool degreesBox) {
  QCheckBox* clicked = degreesBox ? myPolarPlotDegreesCheckbox : myPolarPlotRadiansCheckbox;
  QCheckBox* other = degreesBox ? myPolarPlotRadiansCheckbox : myPolarPlotDegreesCheckbox;
  const bool nowOn = clicked->isChecked();  // the state the click gave the box
  // Function curves are written in one variable: a switch between x and theta names that
  // differ would leave them depending on the wrong one.
  if (GetNumberOfFunctionCurves() > 0 &&
      !CheckFunctionIndependentVarNameOldNew(QxPlotFunction::GetIndependentVariableNameX(),
                                             QxPlotFunction::GetIndependentVariableNameTheta())) {
    clicked->setChecked(!nowOn);
    return;
  }
  other->setChecked(false);
  clicked->setChecked(nowOn);
  const bool polar = IsPolarPlot();
  myXAxisTitleOffsetsTextFields[0]->setText(QStringLiteral("0"));
  myXAxisTitleOffsetsTextFields[1]->setText(
      QxDouble::GetStringFromDouble(QxPlotInformation::GetDefaultXLabelYOffset(polar)));
  myYAxisTitleOffsetsTextFields[0]->setText(
      QxDouble::GetStringFromDouble(QxPlotInformation::GetDefaultYLabelXOffset(polar)));
  myYAxisTitleOffsetsTextFields[1]->setText(QStringLiteral("0"));
  AdjustRefreshCurveListPrivate();
}

std::optional<QString> QxPlotFrame::GetLastDataCurveDirectory() const {
  const QString last = QxPlotFrameRunState::Get().myLastDataCurveDirFileName;
  if (last.isEmpty()) return std::nullopt;
  return QFileInfo(last).absolutePath();
}

bool QxPlotFrame::HadAtLeastOnePlotAttemptedThatSeemedToSucceed() {
  return QxPlotFrameRunState::Get().myHadAtLeastOnePlotAttemptedThatSeemedToSucceed;
}

void QxPlotFrame::ResetRunState() { QxPlotFrameRunState::Get() = QxPlotFrameRunState{}; }
