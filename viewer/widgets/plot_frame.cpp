/*
 * Builds and runs the plot window: a settings panel with a short form (three titles) and a long
 * form (titles with offsets, axis limits, tics, legend, polar and log options, margins), a row of
 * buttons, and a curve panel rebuilt from the list of curve rows. The three current title-field
 * pointers always alias the fields of whichever settings panel is shown, and ToggleMoreLess copies
 * their text across when it switches. Every change to the curve list ends in
 * AdjustRefreshCurveListPrivate, which first re-derives the automatic axis titles and then builds
 * a fresh curve panel with the rows grouped by kind and renumbered. It also reassigns line types
 * and refreshes the legend and sample-count fields. Function ranges are kept as strings per axis,
 * and for theta per unit, and the x and y setters keep each stored string and its limit field
 * equal.
 */
#include "viewer/widgets/plot_frame.h"

#include <QFileInfo>
#include <QTimer>

#include "viewer/core/automatic_titles.h"
#include "viewer/core/numbers.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/core/help_texts.h"
#include "viewer/widgets/annotation_components.h"
#include "viewer/widgets/function_components.h"
#include "viewer/widgets/help_dialogs.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/plot_frame_run_state.h"

using Field = QxTextFieldWithListenersIntDoubleString;
using Requirement = QxTextFieldWithListenersIntDoubleString::Requirement;

namespace {

// Every settings field that must hold a number is made here, so its text is checked against the
// requirement; real numbers are the common case, hence the default.
Field* NewValidatingField(QxContainer& panel, const QString& text, int columns,
                          Requirement requirement = Requirement::RealNumber) {
  return new Field(text, columns, panel, 1, 1, requirement);
}

}  // namespace

QxPlotFrame::QxPlotFrame(bool exitOnClose, const QStringList& arguments)
    : QxFrame(QStringLiteral("Chartix"),
              exitOnClose ? QxWindowAdapter::EXIT_ON_CLOSE : QxWindowAdapter::DISPOSE_ON_CLOSE) {
  // These constraints are set before the settings panels are built; the anchor and insets are
  // changed again before the buttons are built.
  SetConstraintFill(QxGridConstraints::Fill::Both);
  SetConstraintAnchor(QxGridConstraints::Anchor::West);
  SetConstraintInsets(1, 2, 1, 1);
  BuildPlotPanelMore();
  BuildPlotPanelLess();
  // The short panel is shown first, so the three title pointers start on its fields and every read
  // or write of a title goes to the visible one.
  myPlotPanelNow = myPlotPanelLess;
  myPlotTitleTextField = myPlotTitleLessTextField;
  myXAxisTitleTextField = myXAxisTitleLessTextField;
  myYAxisTitleTextField = myYAxisTitleLessTextField;
  SetConstraintAnchor(QxGridConstraints::Anchor::Center);
  SetConstraintInsets(2, 3, 2, 2);
  BuildPanelOfButtons();
  // Only capacity: the list grows past twenty rows as needed.
  myListOfCurves.reserve(20);
  // Both settings panels exist from the start; ToggleMoreLess only swaps which one is visible.
  myPlotPanelMore->hide();
  LayOutWindow();
  // Runs last, once every panel, field and the curve panel it could touch exist.
  ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(arguments);
}

QxPlotFrame::~QxPlotFrame() {
  // The rows' controls live in the curve panel; drop the rows first, then the panels.
  myListOfCurves.clear();
}

// The settings panel shown, the buttons below it, then a new curve panel.
void QxPlotFrame::LayOutWindow() {
  // The old curve panel is taken off here along with everything else;
  // AdjustRefreshCurveListPrivate then adds a new one below the buttons.
  RemoveAllComponents();
  AddComponentToLayout(myPlotPanelNow, MakeConstraints(0, 1));
  AddComponentToLayout(myPanelOfButtons, MakeConstraints(0, 1));
  AdjustRefreshCurveListPrivate();
}

// ---------------------------------------------------------------------------------------------
// Panels and buttons.

void QxPlotFrame::BuildPlotPanelLess() {
  // Each of the three rows is a label, a seven-cell text field and a blank label that ends the
  // row.
  myPlotPanelLess = new QxPanel(*this, 0, 1);
  QxPanel& panel = *myPlotPanelLess;
  for (auto [label, field] : {std::pair{" Plot title", &myPlotTitleLessTextField},
                              std::pair{" xAxis title", &myXAxisTitleLessTextField},
                              std::pair{" yAxis title", &myYAxisTitleLessTextField}}) {
    panel.AddLabelToLayout1Wide1High(QString::fromLatin1(label));
    *field = new QxTextField(QString(), 50, true, panel, 7, 1);
    panel.AddLabelToLayoutRowRemainder1High(QStringLiteral(" "));
  }
}

// Each title row carries x and y offsets whose defaults are set below; switching the polar boxes
// later overwrites the offsets of the two axis titles.
void QxPlotFrame::BuildPlotPanelMore() {
  myPlotPanelMore = new QxPanel(*this, 0, 1);
  QxPanel& panel = *myPlotPanelMore;
  auto label = [&](const char* text) { return panel.AddLabelToLayout1Wide1High(QString::fromLatin1(text)); };
  auto endRow = [&] { panel.AddLabelToLayoutRowRemainder1High(QStringLiteral(" ")); };

  // Titles and their offsets.
  const struct {
    const char* label;
    QPointer<QxTextField>* field;
    std::array<Field*, 2>* offsets;
    const char* x;
    const char* y;
  } titles[] = {
      {" Plot title", &myPlotTitleMoreTextField, &myPlotTitleOffsetsTextFields, "0", "-0.4"},
      {" xAxis title", &myXAxisTitleMoreTextField, &myXAxisTitleOffsetsTextFields, "0", "0.4"},
      {" yAxis title", &myYAxisTitleMoreTextField, &myYAxisTitleOffsetsTextFields, "0.4", "0"},
  };
  for (const auto& t : titles) {
    label(t.label);
    *t.field = new QxTextField(QString(), 50, true, panel, 5, 1);
    label("Offset:  x=");
    (*t.offsets)[0] = NewValidatingField(panel, QString::fromLatin1(t.x), 3);
    label(" y=");
    (*t.offsets)[1] = NewValidatingField(panel, QString::fromLatin1(t.y), 3);
    endRow();
  }

  // Axis limits.
  for (int axis = 0; axis < 2; ++axis) {
    label(axis == 0 ? " xAxis limits" : " yAxis limits");
    QPointer<QxCheckbox>& autoBox = axis == 0 ? myXAxisLimitsAutoCheckbox : myYAxisLimitsAutoCheckbox;
    auto& limits = axis == 0 ? myXAxisLimitsTextFields : myYAxisLimitsTextFields;
    autoBox = new QxCheckbox(QStringLiteral("Automatic "), true, panel, 1, 1);
    limits[0] = NewValidatingField(panel, axis == 0 ? myXMinStringForFunctions : myYMinStringForFunctions, 5);
    label("Minimum");
    limits[1] = NewValidatingField(panel, axis == 0 ? myXMaxStringForFunctions : myYMaxStringForFunctions, 5);
    label("Maximum");
    (axis == 0 ? myXAxisTicFormatTextField : myYAxisTicFormatTextField) =
        new QxTextField(QStringLiteral("%g"), 5, true, panel, 1, 1);
    label("C Format");
    (axis == 0 ? myXAxisDisplayedCheckbox : myYAxisDisplayedCheckbox) =
        new QxCheckbox(QStringLiteral("Show axis"), true, panel, 0, 1);
    // Only editability depends on the Automatic box; the typed limits stay in the fields while it
    // is checked.
    connect(autoBox, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
    // A typed limit that reads as a number is stored for function curves and ends the default
    // limits of that axis.
    for (int end = 0; end < 2; ++end) {
      // Only text that passed the field's check arrives here. For example, typing " 2.5 " as the x
      // minimum stores "2.5", writes it back into the field and clears myDefaultXAxisLimitsInUse,
      // so a later log-scale click no longer resets that minimum to 0.1. In a polar plot the x
      // setters return early, so typed x limits are not stored.
      connect(limits[end], &QxTextFieldWithListenersAbstract::ValidTextConfirmed, this,
              [this, axis, end](const QString& typed) {
                const QString text = typed.trimmed();
                if (axis == 0 && end == 0) SetXAxisMinForFunctions(text, true);
                if (axis == 0 && end == 1) SetXAxisMaxForFunctions(text, true);
                if (axis == 1 && end == 0) SetYAxisMinForFunctions(text, true);
                if (axis == 1 && end == 1) SetYAxisMaxForFunctions(text, true);
              });
    }
  }

  // Tics.
  for (int axis = 0; axis < 2; ++axis) {
    label(axis == 0 ? " xAxis tics" : " yAxis tics");
    QPointer<QxCheckbox>& autoBox = axis == 0 ? myXTicLimitsAutoCheckbox : myYTicLimitsAutoCheckbox;
    auto& tics = axis == 0 ? myXTicLimitsTextFields : myYTicLimitsTextFields;
    autoBox = new QxCheckbox(QStringLiteral("Default location"), true, panel, 1, 1);
    // Minimum, maximum and increment, in that order, each followed by its label.
    for (int k = 0; k < 3; ++k) {
      tics[k] = NewValidatingField(panel, QString(), 5);
      label(k == 0 ? "Minimum" : k == 1 ? "Maximum" : "Increment");
    }
    QPointer<QxCheckbox>& shown = axis == 0 ? myXAxisTicsDisplayedCheckbox : myYAxisTicsDisplayedCheckbox;
    shown = new QxCheckbox(QStringLiteral("Show tics"), true, panel, 0, 1);
    connect(autoBox, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
    // Tic fields depend on two boxes, so both route to the same refresh of editability.
    connect(shown, &QCheckBox::clicked, this, [this] { SetEditableFieldsFromCheckboxes(); });
  }

  // Legend.
  label(" Legend");
  myLegendLocationAutoCheckbox = new QxCheckbox(QStringLiteral("Default location"), true, panel, 1, 1);
  myLegendLocationTextFields[0] = NewValidatingField(panel, QString(), 5);
  label("xPosition");
  myLegendLocationTextFields[1] = NewValidatingField(panel, QString(), 5);
  label("yPosition");
  myLegendAlignmentChoice = new QxChoice({QStringLiteral("Left aligned"), QStringLiteral("Right aligned")}, 2,
                                         panel, 2, 1);
  // Index 1 is "Right aligned", the starting choice.
  myLegendAlignmentChoice->SetSelectedIndex(1);
  myLegendBoxedCheckbox = new QxCheckbox(QStringLiteral("Box legend"), false, panel, 0, 1);
  connect(myLegendLocationAutoCheckbox, &QCheckBox::clicked, this,
          [this] { SetEditableFieldsFromCheckboxes(); });

  // Miscellaneous settings.
  label(" Plot misc");
  myPolarPlotDegreesCheckbox = new QxCheckbox(QStringLiteral("Polar plot deg"), false, panel, 1, 1);
  // Wide enough for the threshold as it is written (1.0E-300), which five columns would show
  // as its end only.
  myZeroThresholdTextField = NewValidatingField(panel, QStringLiteral("1E-300"), 8, Requirement::NonNegativeReal);
  label("Zero");
  // The sample count is only editable while some row is sampled; see
  // SetNumberOfSamplesEditability.
  myNumberOfSamplePointsTextField = NewValidatingField(panel, QStringLiteral("201"), 5, Requirement::NonNegativeInteger);
  label("# of samples");
  // A two-cell blank label that keeps the final checkbox of this row in the same column as in the
  // rows around it.
  panel.AddLabelToLayoutRow(QStringLiteral(" "), 2);
  myGridDisplayedCheckbox = new QxCheckbox(QStringLiteral("Show grid"), true, panel, 0, 1);
  label(" Plot misc");
  myPolarPlotRadiansCheckbox = new QxCheckbox(QStringLiteral("Polar plot rad"), false, panel, 1, 1);
  myAspectRatioAndScalingTextFields[0] = NewValidatingField(panel, QStringLiteral("1.0"), 5, Requirement::NonNegativeReal);
  label("Aspect");
  myAspectRatioAndScalingTextFields[1] = NewValidatingField(panel, QStringLiteral("1.0"), 5, Requirement::NonNegativeReal);
  label("Scaling");
  panel.AddLabelToLayoutRow(QStringLiteral(" "), 2);
  myBorderDisplayedCheckbox = new QxCheckbox(QStringLiteral("Show border"), true, panel, 0, 1);
  // Both polar boxes go to one handler, which is told which box was clicked so it can keep the two
  // exclusive.
  connect(myPolarPlotDegreesCheckbox, &QCheckBox::clicked, this,
          [this] { ProcessEventChangePolarPlotCheckbox(true); });
  connect(myPolarPlotRadiansCheckbox, &QCheckBox::clicked, this,
          [this] { ProcessEventChangePolarPlotCheckbox(false); });

  // Logarithmic axes.
  label(" Logarithm");
  for (int axis = 0; axis < 2; ++axis) {
    myXYAxisLogScalingOnCheckboxes[axis] = new QxCheckbox(
        axis == 0 ? QStringLiteral("xAxis scaled") : QStringLiteral("yAxis scaled"), false, panel, 1, 1);
    // The base field is greyed until its axis's log box is checked, as
    // SetEditableFieldsFromCheckboxes decides.
    myXYAxisLogScalingBaseTextFields[axis] = NewValidatingField(panel, QStringLiteral("10"), 3);
    label("Log base");
    connect(myXYAxisLogScalingOnCheckboxes[axis], &QCheckBox::clicked, this,
            [this, axis] { LogScalingBoxClicked(axis); });
  }
  panel.AddLabelToLayoutRow(QStringLiteral(" "), 2);
  myShowMarginsCheckbox = new QxCheckbox(QStringLiteral("Show margins"), false, panel, 0, 1);

  // Margins: hidden until "Show margins" is checked.
  int k = 0;
  // The margin row's widgets are collected so they can be shown and hidden as a group: a label,
  // the Automatic box, four fields each with its label, and the row's end, eleven entries in all.
  myMarginWidthsComponents[k++] = label(" Margins");
  myMarginsAutomaticCheckbox = new QxCheckbox(QStringLiteral("Automatic "), true, panel, 1, 1);
  myMarginWidthsComponents[k++] = myMarginsAutomaticCheckbox;
  const char* sides[] = {"Left", "Top", "Right", "Bottom"};
  for (int side = 0; side < 4; ++side) {
    // Every side starts at -1.0, and these fields stay greyed while Automatic is checked.
    myMarginLeftTopRightBottomTextFields[side] = new Field(QStringLiteral("-1.0"), 3, panel, 1, 1, Requirement::RealNumber);
    myMarginWidthsComponents[k++] = myMarginLeftTopRightBottomTextFields[side];
    myMarginWidthsComponents[k++] = label(sides[side]);
  }
  myMarginWidthsComponents[k++] = panel.AddLabelToLayoutRowRemainder1High(QStringLiteral(" "));
  // Passes true for visibility because the Automatic box can only be clicked while the margin row
  // is shown.
  connect(myMarginsAutomaticCheckbox, &QCheckBox::clicked, this,
          [this] { SetDefaultMarginWidthsLeftTopRightBottom(true); });
  connect(myShowMarginsCheckbox, &QCheckBox::clicked, this, [this] {
    SetDefaultMarginWidthsLeftTopRightBottom(myShowMarginsCheckbox->isChecked());
    // Lay the window out again for the row that came or went.
    ToggleMoreLess();
    // The Show margins box sits on the long panel, so the first call switches to the short panel
    // and the second one back, each with a fresh layout; the titles are copied there and back
    // unchanged.
    ToggleMoreLess();
  });
  // The margin row starts hidden, and with Automatic checked no default widths are written yet.
  SetDefaultMarginWidthsLeftTopRightBottom(false);
  SetEditableFieldsFromCheckboxes();
}

void QxPlotFrame::BuildPanelOfButtons() {
  myPanelOfButtons = new QxPanel(*this, 0, 1);
  QxPanel& panel = *myPanelOfButtons;
  auto button = [&](const QString& text, auto handler) {
    auto* b = new QxButton(text, panel, 1, 1);
    // No button becomes a default button, so pressing Enter in a text field does not press one.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  auto gap = [&] { panel.AddLabelToLayout1Wide1High(QStringLiteral(" ")); };
  // The flag chooses viewing (true) or saving to a graphics file (false).
  button(QStringLiteral("View graph"), [this] { EventViewPlotOrSaveGraphicsFileButton(true); });
  button(QStringLiteral("Save graph"), [this] { EventViewPlotOrSaveGraphicsFileButton(false); });
  gap();
  button(QStringLiteral("Data file"), [this] { EventDataFileButton(); });
  button(QStringLiteral("Function"), [this] { EventFunctionButton(); });
  gap();
  // Arrow and text rows need no setup, so they are made and added here directly; data-file and
  // function rows go through their own handlers.
  button(QStringLiteral("Arrow"),
         [this] { AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotArrowComponents>(this)); });
  button(QStringLiteral("Text"),
         [this] { AddCurveYesAdjustRefreshCurveList(std::make_unique<QxPlotTextComponents>(this)); });
  gap();
  // Kept because its label switches between More and Less, and the Help button reads it.
  myMoreLessButton = button(QStringLiteral("More"), [this] { ToggleMoreLess(); });
  gap();
  button(QStringLiteral("Help"), [this] {
    // The help text is chosen by the button's label, which reads "More" while the short panel is
    // shown.
    QxPlotHelpDialog::Open(this, QxPlotHelpTexts::GetHelpPlotGeneralString(myMoreLessButton->text()));
  });
}

void QxPlotFrame::ToggleMoreLess() {
  // The current panel decides the direction: from the short panel the switch goes to the long one,
  // and back otherwise.
  const bool toMore = myPlotPanelNow == myPlotPanelLess;
  QxPanel* from = myPlotPanelNow;
  QxPanel* to = toMore ? myPlotPanelMore : myPlotPanelLess;
  QxTextField* fromFields[] = {myPlotTitleTextField, myXAxisTitleTextField, myYAxisTitleTextField};
  QxTextField* toFields[3];
  if (toMore) {
    toFields[0] = myPlotTitleMoreTextField, toFields[1] = myXAxisTitleMoreTextField,
    toFields[2] = myYAxisTitleMoreTextField;
  } else {
    toFields[0] = myPlotTitleLessTextField, toFields[1] = myXAxisTitleLessTextField,
    toFields[2] = myYAxisTitleLessTextField;
  }
  // Title text survives the switch because it is copied into the target panel's fields before the
  // pointers move to them.
  for (int i = 0; i < 3; ++i) toFields[i]->setText(fromFields[i]->text());
  myPlotTitleTextField = toFields[0];
  myXAxisTitleTextField = toFields[1];
  myYAxisTitleTextField = toFields[2];
  from->hide();
  to->show();
  myPlotPanelNow = to;
  // The label names the panel that the next click will show.
  myMoreLessButton->SetLabelFromString(toMore ? QStringLiteral("Less") : QStringLiteral("More"));
  LayOutWindow();
}

void QxPlotFrame::SetEditableFieldsFromCheckboxes() {
  SetEditableAndBackgroundColorOfTextFields({myXAxisLimitsTextFields[0], myXAxisLimitsTextFields[1]},
                                            !myXAxisLimitsAutoCheckbox->isChecked());
  SetEditableAndBackgroundColorOfTextFields({myYAxisLimitsTextFields[0], myYAxisLimitsTextFields[1]},
                                            !myYAxisLimitsAutoCheckbox->isChecked());
  // Tic fields are editable only when Default location is off and tics are shown; hiding x tics
  // greys all three x tic fields even with Default location unchecked.
  const bool xTics = !myXTicLimitsAutoCheckbox->isChecked() && myXAxisTicsDisplayedCheckbox->isChecked();
  const bool yTics = !myYTicLimitsAutoCheckbox->isChecked() && myYAxisTicsDisplayedCheckbox->isChecked();
  SetEditableAndBackgroundColorOfTextFields(
      {myXTicLimitsTextFields[0], myXTicLimitsTextFields[1], myXTicLimitsTextFields[2]}, xTics);
  SetEditableAndBackgroundColorOfTextFields(
      {myYTicLimitsTextFields[0], myYTicLimitsTextFields[1], myYTicLimitsTextFields[2]}, yTics);
  SetEditableAndBackgroundColorOfTextFields({myLegendLocationTextFields[0], myLegendLocationTextFields[1]},
                                            !myLegendLocationAutoCheckbox->isChecked());
  // A log base can only be edited while log scaling of that axis is on.
  for (int axis = 0; axis < 2; ++axis)
    myXYAxisLogScalingBaseTextFields[axis]->SetEditableAndBackgroundColor(
        myXYAxisLogScalingOnCheckboxes[axis]->isChecked());
}

void QxPlotFrame::SetDefaultMarginWidthsLeftTopRightBottom(bool visible) {
  const bool automatic = myMarginsAutomaticCheckbox->isChecked();
  // The four fields follow the Automatic box whether or not the row is visible.
  for (Field* f : myMarginLeftTopRightBottomTextFields) f->SetEditableAndBackgroundColor(!automatic);
  // Empty slots of the array are skipped.
  for (QWidget* w : myMarginWidthsComponents)
    if (w) w->setVisible(visible);
  // The fields get their default widths only the first time they become editable; later
  // toggles keep what the user typed.
  if (!automatic && myNumberOfCallsToSetDefaultMarginWidths++ == 0) {
    // A title that is not empty adds two to the margin on its side. Left is 8, top 1, right 2 and
    // bottom 3 before the additions; with only a y-axis title the fields get 10, 1, 2 and 3.
    auto extra = [](QxTextField* title) { return title && !title->text().isEmpty() ? 2 : 0; };
    const int widths[4] = {5 + 3 + extra(myYAxisTitleTextField), 1 + extra(myPlotTitleTextField), 2,
                           1 + 2 + extra(myXAxisTitleTextField)};
    for (int side = 0; side < 4; ++side)
      myMarginLeftTopRightBottomTextFields[side]->setText(QString::number(widths[side]));
  }
}

// Editability is refreshed first because the base field depends on the box just clicked.
void QxPlotFrame::LogScalingBoxClicked(int axis) {
  SetEditableFieldsFromCheckboxes();
  const bool on = myXYAxisLogScalingOnCheckboxes[axis]->isChecked();
  // A log axis cannot start at zero, so while log scaling is on the default minimum becomes 0.1,
  // and it returns to 0.0 when log scaling is off.
  const QString minimum = on ? QStringLiteral("0.1") : QStringLiteral("0.0");
  // Only limits still at their defaults are touched, and false keeps them counted as defaults. For
  // x in a polar plot the setter does nothing.
  if (axis == 0 && myDefaultXAxisLimitsInUse) SetXAxisMinForFunctions(minimum, false);
  if (axis == 1 && myDefaultYAxisLimitsInUse) SetYAxisMinForFunctions(minimum, false);
}

// ---------------------------------------------------------------------------------------------
// The curve list.

void QxPlotFrame::AddCurveNoAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve) {
  // A null row is ignored.
  if (curve) myListOfCurves.push_back(std::move(curve));
}

void QxPlotFrame::AddCurveYesAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve) {
  AddCurveNoAdjustRefreshCurveList(std::move(curve));
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::AdjustRefreshCurveListOnly() { AdjustRefreshCurveListPrivate(); }

void QxPlotFrame::RemoveCurve(int index) {
  // Out-of-range indices, including the -1 that IndexOfCurve returns for an unknown row, leave the
  // list and panel untouched.
  if (index < 0 || index >= GetNumberOfCurves()) return;
  // Erasing destroys the row, because the list owns it through unique_ptr.
  myListOfCurves.erase(myListOfCurves.begin() + index);
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::RemoveCurveLater(const QxPlotCurveComponents* curve) {
  // The request comes from the row's own number button, so removal waits for the event loop
  // instead of destroying the row while its signal is still running. If the row has gone by then,
  // IndexOfCurve gives -1 and nothing happens. The pointer is only compared, never dereferenced.
  QTimer::singleShot(0, this, [this, curve] { RemoveCurve(IndexOfCurve(curve)); });
}

// Linear search by address.
int QxPlotFrame::IndexOfCurve(const QxPlotCurveComponents* curve) const {
  for (int i = 0; i < GetNumberOfCurves(); ++i)
    if (myListOfCurves[i].get() == curve) return i;
  return -1;
}

QxPlotCurveComponents* QxPlotFrame::GetCurve(int index) const {
  // Gives nullptr for any index out of range.
  return index >= 0 && index < GetNumberOfCurves() ? myListOfCurves[index].get() : nullptr;
}

// Counts rows by integer code. A code equal to the row's kind counts first; only otherwise are the
// composite codes tried: data plus function counts both of those kinds, and best fit counts
// data-file rows whose best fit is not none.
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
  // A best fit counts as a curve of its own: two data rows, one of them with a best fit, plus one
  // function give 3 + 1 = 4.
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
  // Spline smoothing is a best-fit choice without parameters, so it is subtracted: three best-fit
  // rows, one of them a spline, leave 2.
  return GetNumberOfBestFitCurves() - GetNumberOfDataFileCurvesWithCubicSplineSmoothing();
}

void QxPlotFrame::AdjustRefreshCurveListPrivate() {
  using Kind = QxPlotCurveComponents::Kind;
  // Titles are re-derived first from the rows as they are now; this uses whichever title fields
  // are current.
  GetConsistentXYAxisLabelsMaybeWithUnits();

  // The rows' controls move into the new panel before the old one goes, so that deleting the
  // old panel never takes a row's controls with it.
  QxPanel* oldPanel = myCurvePanel;
  if (oldPanel) RemoveComponent(oldPanel);
  // A new panel every time, so the headings and legend checkbox below are recreated to match the
  // rows.
  myCurvePanel = new QxPanel(*this, 0, 1);
  QxPanel& panel = *myCurvePanel;
  // Its rows hold a dozen controls side by side: it sits in the window's own margins, with
  // little room between its cells, so that its rows fit a desktop screen's width.
  panel.layout()->setContentsMargins(0, 0, 0, 0);
  panel.layout()->setSpacing(1);

  const int data = GetNumberOfDataCurves();
  const int functions = GetNumberOfFunctionCurves();
  // With an empty list the user's line-type choices no longer apply, so the next rows get
  // automatic line types again.
  if (GetNumberOfCurves() == 0) myUserHasChangedLineOrMarkerType = false;

  // Heading row.
  auto heading = [&](bool applies, const QString& text, int width = 1) {
    panel.AddLabelToLayoutRow(applies ? text : QStringLiteral(" "), width);
  };
  heading(GetNumberOfCurves() > 0, QStringLiteral("Delete"));
  QString title = QStringLiteral(" ");
  if (data > 0 && functions > 0) title += QStringLiteral("Data file / function");
  else if (data > 0) title += QStringLiteral("Data file");
  else if (functions > 0) title += QStringLiteral("Function");
  // With both data rows and functions, and a variable named x, the heading reads " Data file /
  // function( x )".
  if (functions > 0) title += QStringLiteral("( ") + GetFunctionIndependentVarNameXOrTheta() + QStringLiteral(" )");
  heading(true, title, 2);
  heading(data > 0, QStringLiteral("xAxis"));
  heading(data > 0, QStringLiteral("yAxis"));
  const bool styled = data + functions > 0;
  heading(styled, QStringLiteral("Line type/size  "), 2);
  heading(styled, QStringLiteral("Marker type/size   "), 2);
  if (styled) {
    // The checkbox lives in the new panel, so it is recreated with it; its click marks the legend
    // as the user's choice, which SetLegendState then no longer overrides.
    myLegendEnabledCheckbox = new QxCheckbox(QStringLiteral("Legend"), true, panel, 1, 1);
    connect(myLegendEnabledCheckbox, &QCheckBox::clicked, this, [this] {
      myUserSetLegendState = true;
      UpdateLegendFields();
    });
  } else {
    // No data or function row means no legend box; the null pointer reads as legend off in
    // UpdateLegendFields.
    myLegendEnabledCheckbox = nullptr;
    heading(false, QString());
  }
  heading(styled, QStringLiteral("Scaling"));
  heading(styled, QStringLiteral("Best fit"));
  heading(styled, QStringLiteral("Skip"), 0);

  // Rows: data curves, functions, arrows, texts, each group in list order.
  int number = 1, styledRow = 0;
  // Rows are shown and numbered by kind, not by list order: a list of text, data file and function
  // shows the data file as 1, the function as 2 and the text as 3.
  for (Kind kind : {Kind::DataFile, Kind::Function, Kind::Arrow, Kind::Text}) {
    for (const auto& curve : myListOfCurves) {
      if (curve->GetCurveKind() != kind) continue;
      // This moves the row's controls into the new panel before the old panel is deleted.
      curve->AddAllComponents(panel);
      curve->GetCurveNumberButton()->SetLabelFromInteger(number++);
      if (auto* style = curve->GetLegendLineMarkerScalingBestFitComponents()) {
        // Line types go by position among the styled rows, so deleting one row shifts the types of
        // those after it, unless the user has changed a line or marker type.
        if (!myUserHasChangedLineOrMarkerType)
          style->SetLineType(QxPlotLineType::GetNextRegularGuiLineType(styledRow));
        ++styledRow;
      }
      if (kind == Kind::Function)
        static_cast<QxPlotFunctionComponents*>(curve.get())->VerifyTextFieldIsFunctionOfIndependentVariable();
    }
  }
  delete oldPanel;

  // Legend and sample-count states depend on the row counts, so they are refreshed after the
  // rebuild.
  SetLegendState();
  SetNumberOfSamplesEditability();
  PackLocateShowOrRepaintContainerWithAlignment(this, 0.25, 0.25);
}

void QxPlotFrame::SetLegendState() {
  // Unless the user has set it, the legend is on whenever more than one curve is drawn; one data
  // row with a best fit already counts as two.
  if (myLegendEnabledCheckbox && !myUserSetLegendState)
    myLegendEnabledCheckbox->setChecked(GetNumberOfDataPlusBestFitPlusFunctionCurves() > 1);
  UpdateLegendFields();
}

void QxPlotFrame::UpdateLegendFields() {
  // A missing legend checkbox counts as legend off, and the legend fields of all rows are greyed.
  const bool legend = myLegendEnabledCheckbox && myLegendEnabledCheckbox->isChecked();
  for (const auto& curve : myListOfCurves)
    if (auto* style = curve->GetLegendLineMarkerScalingBestFitComponents())
      style->SetLegendEditableAndBackgroundColorOfTextField(legend);
}

void QxPlotFrame::SetNumberOfSamplesEditability() {
  // Both function curves and spline-smoothed data are drawn from samples, so only then does the
  // sample count matter.
  myNumberOfSamplePointsTextField->SetEditableAndBackgroundColor(
      GetNumberOfFunctionCurves() > 0 || GetNumberOfDataFileCurvesWithCubicSplineSmoothing() > 0);
}

void QxPlotFrame::GetConsistentXYAxisLabelsMaybeWithUnits() {
  using Kind = QxPlotCurveComponents::Kind;
  QList<QxCurveTitleCandidate> candidates;
  const bool polar = IsPolarPlot();
  // In a polar plot the variable carries its unit, such as "(degrees)" after the variable's name.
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
      // Arrows and texts still append an empty candidate, so there is exactly one candidate for
      // each row, in list order.
      default: break;
    }
    candidates.append(c);
  }
  const auto [x, y] = QxAutomaticTitles::GetConsistentXYAxisLabelsMaybeWithUnits(candidates);
  // The field changes only when the helper returns a text; it is given the field's current text
  // and myPreviousAutoXAxisLabel together with the newly derived label.
  if (auto t = QxAutomaticTitles::AdjustTextfieldWithAutomaticLabel(myXAxisTitleTextField->text(),
                                                                    myPreviousAutoXAxisLabel, x))
    myXAxisTitleTextField->setText(*t);
  if (auto t = QxAutomaticTitles::AdjustTextfieldWithAutomaticLabel(myYAxisTitleTextField->text(),
                                                                    myPreviousAutoYAxisLabel, y))
    myYAxisTitleTextField->setText(*t);
}

void QxPlotFrame::DataColumnChoiceChangedByUser(QxPlotDataFileComponents* row, bool yColumn) {
  GetConsistentXYAxisLabelsMaybeWithUnits();
  // Only a new y column changes the legend text; either column can change the axis titles.
  if (yColumn) row->AutomaticallySetTextInLegendFromDataCurveYAxis();
}

void QxPlotFrame::BestFitChoiceChangedByUser(QxPlotCurveComponents* row) {
  // A best-fit change alters the curve counts, so the legend and sample-count states are refreshed
  // for every kind of row.
  SetLegendState();
  SetNumberOfSamplesEditability();
  if (row->GetCurveKind() != QxPlotCurveComponents::Kind::DataFile) return;
  // The parameter dialog and the marker change apply to data-file rows only.
  row->GetLegendLineMarkerScalingBestFitComponents()->ProvideDialogToGuessNonlinearParametersInBestFitChoice(this);
  static_cast<QxPlotDataFileComponents*>(row)->AutomaticallySetMarkerDueToBestFitChoice();
}

// ---------------------------------------------------------------------------------------------
// Function curves: the independent variable and the ranges.

QString QxPlotFrame::GetFunctionIndependentVarNameXOrTheta() const {
  return QxPlotFunction::GetIndependentVariableNameXTheta(IsPolarPlot());
}

bool QxPlotFrame::CheckFunctionIndependentVarNameOldNew(const QString& oldName, const QString& newName) {
  // Without function rows there is nothing to conflict with, so any name passes. An empty name is
  // shown as NULL in the warning.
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
  // Nothing is set when the check fails, and the warning has already been shown.
  if (!CheckFunctionIndependentVarNameXOrTheta(name)) return false;
  SetFunctionIndependentVarNameXOrThetaNoCheck(name);
  return true;
}

void QxPlotFrame::SetFunctionIndependentVarNameXOrThetaNoCheck(const QString& name) {
  // Sets the theta name or the x name, following the current polar state.
  if (IsPolarPlot()) QxPlotFunction::SetIndependentVariableNameTheta(name);
  else QxPlotFunction::SetIndependentVariableNameX(name);
}

// The y name goes through the same conflict check, against the current y name.
bool QxPlotFrame::SetFunctionIndependentVarNameYAfterCheck(const QString& name) {
  if (!CheckFunctionIndependentVarNameOldNew(QxPlotFunction::GetIndependentVariableNameY(), name))
    return false;
  QxPlotFunction::SetIndependentVariableNameY(name);
  return true;
}

bool QxPlotFrame::IsPolarPlotDegrees() const { return myPolarPlotDegreesCheckbox->isChecked(); }
bool QxPlotFrame::IsPolarPlotRadians() const { return myPolarPlotRadiansCheckbox->isChecked(); }

// The range depends on the boxes: degrees are checked before radians, and with neither checked the
// x range is used.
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
  // In a polar plot the x setters leave both the string and the field alone; theta ranges go
  // through the theta setters instead.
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

// Unlike x, the y setters apply in polar plots as well.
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
  // Outside a polar plot this does nothing.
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
  // Called after the click has already toggled the box, so this reads the new state.
  const bool nowOn = clicked->isChecked();  // the state the click gave the box
  // Function curves are written in one variable: a switch between x and theta names that
  // differ would leave them depending on the wrong one. The warning of a second function's
  // name would speak of functions the user did not add: this one says what stands in the way.
  const QString xName = QxPlotFunction::GetIndependentVariableNameX();
  const QString thetaName = QxPlotFunction::GetIndependentVariableNameTheta();
  // The switch is refused only when function rows exist and the two names differ.
  if (GetNumberOfFunctionCurves() > 0 && xName != thetaName) {
    auto shown = [](const QString& n) { return n.isEmpty() ? QStringLiteral("NULL") : n; };
    IssueUserMessage({QStringLiteral("Warning: The polar plot boxes are left as they were."),
                      QStringLiteral("The function curves are functions of one variable, which a polar plot names ") +
                          shown(thetaName) + QStringLiteral(" and a plot that is not polar names ") + shown(xName) +
                          u'.',
                      QStringLiteral("Delete the function curves to switch, or switch before adding them.")});
    // On refusal the box returns to its state before the click, and the other box is left as it
    // was.
    clicked->setChecked(!nowOn);
    return;
  }
  // The two boxes are kept exclusive: turning one on clears the other, so at most one is checked.
  other->setChecked(false);
  clicked->setChecked(nowOn);
  const bool polar = IsPolarPlot();
  // The two axis titles get their default offsets for the new state, which overwrites any offsets
  // the user typed.
  myXAxisTitleOffsetsTextFields[0]->setText(QStringLiteral("0"));
  myXAxisTitleOffsetsTextFields[1]->setText(
      QxDouble::GetStringFromDouble(QxPlotInformation::GetDefaultXLabelYOffset(polar)));
  myYAxisTitleOffsetsTextFields[0]->setText(
      QxDouble::GetStringFromDouble(QxPlotInformation::GetDefaultYLabelXOffset(polar)));
  myYAxisTitleOffsetsTextFields[1]->setText(QStringLiteral("0"));
  // The rebuild brings the new variable name into the heading and the axis titles.
  AdjustRefreshCurveListPrivate();
}

void QxPlotFrame::SetPolarPlotCheckboxAndSwitch(bool degreesBox, bool checked) {
  (degreesBox ? myPolarPlotDegreesCheckbox : myPolarPlotRadiansCheckbox)->setChecked(checked);
  ProcessEventChangePolarPlotCheckbox(degreesBox);
}

std::optional<QString> QxPlotFrame::GetLastDataCurveDirectory() const {
  // The run state is reached through a static Get(), so every frame sees the same value.
  const QString last = QxPlotFrameRunState::Get().myLastDataCurveDirFileName;
  // When no data file has been recorded, there is no directory.
  if (last.isEmpty()) return std::nullopt;
  return QFileInfo(last).absolutePath();
}

bool QxPlotFrame::HadAtLeastOnePlotAttemptedThatSeemedToSucceed() {
  return QxPlotFrameRunState::Get().myHadAtLeastOnePlotAttemptedThatSeemedToSucceed;
}

// Replaces the whole shared state with a default-constructed one.
void QxPlotFrame::ResetRunState() { QxPlotFrameRunState::Get() = QxPlotFrameRunState{}; }
