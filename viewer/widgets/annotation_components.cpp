/*
 * Builds the controls for a plot text and a plot arrow inside the frame's curve panel, and turns
 * their current values into QxPlotText and QxPlotArrow objects. Each constructor creates its
 * controls into the panel in order, nests a sub-panel for the position fields, and lists its
 * top-level controls in myOwnControls. The Add methods hand the same controls to a panel in
 * creation order. The completeness checks only test that fields are non-empty, while the Create
 * methods read every control. A chosen text font is kept by the component and also stored on the
 * frame as the start for the next font dialog.
 */
#include "viewer/widgets/annotation_components.h"

#include <QButtonGroup>

#include "viewer/core/numbers.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/message_dialog.h"
#include "viewer/widgets/plot_frame.h"

namespace {

using Requirement = QxTextFieldWithListenersIntDoubleString::Requirement;
using Anchor = QxGridConstraints::Anchor;
constexpr int kWidthFieldColumns = 4;  // the width field on this system

QxTextFieldWithListenersIntDoubleString* PositionField(QxContainer& panel, const QString& text, int columns) {
  return new QxTextFieldWithListenersIntDoubleString(text, columns, panel, 1, 1, Requirement::RealNumber);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts.

QxPlotTextComponents::QxPlotTextComponents(QxPlotFrame* frame) : myPlotFrame(frame) {
  QxContainer& panel = *frame->GetCurvePanelContainer();
  CreateCurveNumberButton(frame, panel);
  myTextLabel = new QxLabel(QStringLiteral("Text = "), panel, 1, 1, 2);
  myText = new QxTextField(QStringLiteral("SomeText"), 20, true, panel, 3, 1);
  // The anchor and fill change only for the nested row panel and are restored right after, so
  // later controls keep the panel's earlier constraints.
  const QxGridConstraints saved = panel.GetCurrentConstraints();
  panel.SetConstraintAnchor(Anchor::East);
  panel.SetConstraintFill(QxGridConstraints::Fill::None);
  myTextLocationJustificationRotationPanel = new QxPanel(panel, 0, 1);
  panel.SetConstraintAnchor(saved.myAnchor);
  panel.SetConstraintFill(saved.myFill);
  QxPanel& row = *myTextLocationJustificationRotationPanel;
  auto label = [&](const QString& text) { row.AddLabelToLayout1Wide1High(text); };
  auto field = [&](QxTextFieldWithListenersIntDoubleString*& f) { f = PositionField(row, QStringLiteral("0.0"), 4); };
  label(QStringLiteral("x="));
  field(myTextXLocationTextFields);
  label(QStringLiteral("y="));
  field(myTextYLocationTextFields);
  label(QStringLiteral("   "));
  // One group for the three justification boxes makes them exclusive; Rotate and Behind have no
  // group and toggle on their own.
  auto* group = new QButtonGroup(&row);
  auto box = [&](const QString& text, bool checked, QButtonGroup* g) {
    return new QxCheckbox(text, checked, row, 1, 1, g);
  };
  myLeftJustify = box(QStringLiteral("Left"), true, group);
  myCenterJustify = box(QStringLiteral("Center"), false, group);
  myRightJustify = box(QStringLiteral("Right"), false, group);
  label(QStringLiteral(" "));
  myRotateVerticalCheckBox = box(QStringLiteral("Rotate"), false, nullptr);
  myTextIsBehindPlotCheckBox = box(QStringLiteral("Behind"), false, nullptr);
  myTextFontButton = new QxButton(QStringLiteral("Font"), row, 1, 1);
  // This keeps the button from becoming the default button that Enter presses inside a dialog.
  myTextFontButton->setAutoDefault(false);
  // The frame is the connection's context, so the connection ends when the frame is destroyed.
  QObject::connect(myTextFontButton, &QPushButton::clicked, frame, [this] { EventFontButton(); });
  // Only the label, text field and row panel are listed; the controls inside the row are children
  // of the row panel, and the curve number button is not listed.
  myOwnControls << myTextLabel.data() << myText.data() << myTextLocationJustificationRotationPanel.data();
}

void QxPlotTextComponents::AddAllTextComponents(QxContainer& panel) {
  panel.AddComponentAsCreated(myCurveNumberButton.data());
  panel.AddComponentAsCreated(myTextLabel.data());
  panel.AddComponentAsCreated(myText.data());
  panel.AddComponentAsCreated(myTextLocationJustificationRotationPanel.data());
}

int QxPlotTextComponents::GetTextJustification() const {
  // Left is tested first, then Center; with neither checked, the text counts as right-justified.
  if (myLeftJustify->isChecked()) return QxPlotText::myTextLeftJustified;
  if (myCenterJustify->isChecked()) return QxPlotText::myTextCenterJustified;
  return QxPlotText::myTextRightJustified;
}

QxCheckbox* QxPlotTextComponents::GetJustifyCheckbox(int justification) const {
  // Maps by sign: a negative value picks Left, zero picks Center, and any positive value picks
  // Right.
  return justification < 0 ? myLeftJustify : justification == 0 ? myCenterJustify : myRightJustify;
}

bool QxPlotTextComponents::IsTextComplete() const {
  return !GetText().isEmpty() && !GetTextXLocation().isEmpty() && !GetTextYLocation().isEmpty();
}

QxPlotText QxPlotTextComponents::CreatePlotText() const {
  return QxPlotText(GetText(), GetTextXLocation(), GetTextYLocation(), GetTextJustification(),
                    IsTextRotateVertical(), IsTextBehindPlot(), myTextFontChosen);
}

void QxPlotTextComponents::EventFontButton() {
  // The dialog opens on this component's own font if one was chosen, otherwise on the frame's last
  // text font, which may be absent.
  const std::optional<QxPlotFont> start =
      myTextFontChosen ? myTextFontChosen : myPlotFrame->GetLastTextComponentFontOrNull();
  QxFontChooserDialog dialog(myPlotFrame, {"Times", "Helvetica", "Courier", "Arial"}, QxFont::GetStyleNames(),
                             QxFont::GetSizeNames(), start);
  PackLocateShowContainerWithAlignment(&dialog);
  dialog.exec();
  // A dialog closed without a choice leaves both this component's font and the frame's font as
  // they were.
  if (const std::optional<QxPlotFont>& chosen = dialog.GetChosenFont()) {
    myTextFontChosen = chosen;
    // Also stored on the frame, so the next text component's dialog starts from this font.
    myPlotFrame->SetLastTextComponentFont(*chosen);
  }
}

// ---------------------------------------------------------------------------------------------
// Arrows.

QxPlotArrowComponents::QxPlotArrowComponents(QxPlotFrame* frame) {
  QxContainer& panel = *frame->GetCurvePanelContainer();
  CreateCurveNumberButton(frame, panel);
  myArrowTipTailBlankLabel = new QxLabel(QStringLiteral("Arrow type = "), panel, 1, 1, 2);
  myArrowTipTailChoice = new QxChoice({QStringLiteral("Arrow at tip"), QStringLiteral("Arrow at tail"),
                                       QStringLiteral("Arrow at tip and tail"), QStringLiteral("No arrows (line segment)")},
                                      4, panel, 3, 1);
  myArrowTipTailChoice->SetSelectedIndex(0);
  myArrowLineType = new QxPlotLineTypeChoice(panel, 1, 1);
  myArrowLineWidth = new QxTextField(QStringLiteral("5.0 "), kWidthFieldColumns, true, panel, 1, 1);
  const QxGridConstraints saved = panel.GetCurrentConstraints();
  // This sub-panel anchors West, where the text row anchors East; the constraints are restored
  // afterwards as in the text constructor.
  panel.SetConstraintAnchor(Anchor::West);
  panel.SetConstraintFill(QxGridConstraints::Fill::None);
  myStartAndEndValuesPanel = new QxPanel(panel, 0, 1);
  panel.SetConstraintAnchor(saved.myAnchor);
  panel.SetConstraintFill(saved.myFill);
  QxPanel& row = *myStartAndEndValuesPanel;
  // Each pair adds a label cell, then a 3-column position field written into the array slot by
  // reference: index 0 is x, index 1 is y.
  auto pair = [&](const char* label, const QString& text, QxTextFieldWithListenersIntDoubleString*& f) {
    row.AddLabelToLayout1Wide1High(QString::fromLatin1(label));
    f = PositionField(row, text, 3);
  };
  pair("xStart=", QStringLiteral("0.0"), myStartFields[0]);
  pair("yStart=", QStringLiteral("0.0"), myStartFields[1]);
  pair("xEnd=", QStringLiteral("1.0"), myEndFields[0]);
  pair("yEnd=", QStringLiteral("1.0"), myEndFields[1]);
  // As with texts, the fields inside the row panel and the curve number button are not listed
  // here.
  myOwnControls << myArrowTipTailBlankLabel.data() << myArrowTipTailChoice.data() << myArrowLineType.data()
                << myArrowLineWidth.data() << myStartAndEndValuesPanel.data();
}

void QxPlotArrowComponents::AddAllPlotArrowComponents(QxContainer& panel) {
  panel.AddComponentAsCreated(myCurveNumberButton.data());
  panel.AddComponentAsCreated(myArrowTipTailBlankLabel.data());
  panel.AddComponentAsCreated(myArrowTipTailChoice.data());
  panel.AddComponentAsCreated(myArrowLineType.data());
  panel.AddComponentAsCreated(myArrowLineWidth.data());
  panel.AddComponentAsCreated(myStartAndEndValuesPanel.data());
}

double QxPlotArrowComponents::GetArrowLineWidth() const {
  return QxDouble::GetNonNegativeDoubleFromStringOrAlternate(myArrowLineWidth->text(), 1.0);
}

bool QxPlotArrowComponents::IsArrowComplete() const {
  // Only the four position texts are checked; the line type and width are not.
  return !GetArrowStartXLocationAsString().isEmpty() && !GetArrowStartYLocationAsString().isEmpty() &&
         !GetArrowEndXLocationAsString().isEmpty() && !GetArrowEndYLocationAsString().isEmpty();
}

QxPlotArrow QxPlotArrowComponents::CreatePlotArrow() const {
  // The width is passed as a number read through GetArrowLineWidth, while the four positions are
  // passed as the typed strings.
  return QxPlotArrow(GetArrowStartXLocationAsString(), GetArrowStartYLocationAsString(),
                     GetArrowEndXLocationAsString(), GetArrowEndYLocationAsString(), GetArrowTipTail(),
                     myArrowLineType->GetLineType(), GetArrowLineWidth());
}
