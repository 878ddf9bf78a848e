// The annotation rows of the curve panel: a text label placed at plot coordinates, and an
// arrow or line segment between two points.
#pragma once

#include <QPointer>

#include <optional>

#include "viewer/core/plot_items.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/plot_curve_row.h"
#include "viewer/widgets/validating_fields.h"

class QxPlotTextComponents : public QxPlotCurveComponents {
 public:
  explicit QxPlotTextComponents(QxPlotFrame* frame);

  Kind GetCurveKind() const override { return Kind::Text; }
  void AddAllComponents(QxContainer& panel) override { AddAllTextComponents(panel); }
  void AddAllTextComponents(QxContainer& panel);

  QString GetText() const { return myText->text(); }
  QString GetTextXLocation() const { return myTextXLocationTextFields->text().trimmed(); }
  QString GetTextYLocation() const { return myTextYLocationTextFields->text().trimmed(); }
  int GetTextJustification() const;
  bool IsTextRotateVertical() const { return myRotateVerticalCheckBox->isChecked(); }
  bool IsTextBehindPlot() const { return myTextIsBehindPlotCheckBox->isChecked(); }
  const std::optional<QxPlotFont>& GetTextFontChosen() const { return myTextFontChosen; }
  // The text and both positions are filled in.
  bool IsTextComplete() const;
  QxPlotText CreatePlotText() const;

  QxTextField* GetTextField() const { return myText; }
  QxTextField* GetXField() const { return myTextXLocationTextFields; }
  QxTextField* GetYField() const { return myTextYLocationTextFields; }
  QxCheckbox* GetJustifyCheckbox(int justification) const;
  QxCheckbox* GetRotateCheckbox() const { return myRotateVerticalCheckBox; }
  QxCheckbox* GetBehindCheckbox() const { return myTextIsBehindPlotCheckBox; }
  QxButton* GetFontButton() const { return myTextFontButton; }
  // The "Font" button: the font dialog starting from this row's font, else the last font of
  // any text row; a chosen font is kept, a cancel keeps the old one.
  void EventFontButton();

 private:
  QxPlotFrame* myPlotFrame;
  QPointer<QxLabel> myTextLabel;
  QPointer<QxTextField> myText;
  QPointer<QxPanel> myTextLocationJustificationRotationPanel;
  QxTextFieldWithListenersIntDoubleString* myTextXLocationTextFields = nullptr;
  QxTextFieldWithListenersIntDoubleString* myTextYLocationTextFields = nullptr;
  QxCheckbox* myLeftJustify = nullptr;
  QxCheckbox* myCenterJustify = nullptr;
  QxCheckbox* myRightJustify = nullptr;
  QxCheckbox* myRotateVerticalCheckBox = nullptr;
  QxCheckbox* myTextIsBehindPlotCheckBox = nullptr;
  QxButton* myTextFontButton = nullptr;
  std::optional<QxPlotFont> myTextFontChosen;
};

class QxPlotArrowComponents : public QxPlotCurveComponents {
 public:
  explicit QxPlotArrowComponents(QxPlotFrame* frame);

  Kind GetCurveKind() const override { return Kind::Arrow; }
  void AddAllComponents(QxContainer& panel) override { AddAllPlotArrowComponents(panel); }
  void AddAllPlotArrowComponents(QxContainer& panel);

  QString GetArrowStartXLocationAsString() const { return myStartFields[0]->text().trimmed(); }
  QString GetArrowStartYLocationAsString() const { return myStartFields[1]->text().trimmed(); }
  QString GetArrowEndXLocationAsString() const { return myEndFields[0]->text().trimmed(); }
  QString GetArrowEndYLocationAsString() const { return myEndFields[1]->text().trimmed(); }
  int GetArrowTipTail() const { return myArrowTipTailChoice->GetSelectedIndex(); }
  QxPlotLineTypeChoice* GetArrowLineType() const { return myArrowLineType; }
  // The width field as a non-negative real, 1.0 when it is not one.
  double GetArrowLineWidth() const;
  // The four positions are filled in.
  bool IsArrowComplete() const;
  QxPlotArrow CreatePlotArrow() const;

  QxChoice* GetArrowTipTailChoice() const { return myArrowTipTailChoice; }
  QxTextField* GetArrowLineWidthField() const { return myArrowLineWidth; }
  QxTextField* GetStartField(int xy) const { return myStartFields[xy]; }
  QxTextField* GetEndField(int xy) const { return myEndFields[xy]; }

 private:
  QPointer<QxLabel> myArrowTipTailBlankLabel;
  QPointer<QxChoice> myArrowTipTailChoice;
  QPointer<QxPlotLineTypeChoice> myArrowLineType;
  QPointer<QxTextField> myArrowLineWidth;
  QPointer<QxPanel> myStartAndEndValuesPanel;
  QxTextFieldWithListenersIntDoubleString* myStartFields[2] = {nullptr, nullptr};
  QxTextFieldWithListenersIntDoubleString* myEndFields[2] = {nullptr, nullptr};
};
