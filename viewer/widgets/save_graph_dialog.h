// "Save graph": one modal dialog for the graphics format and its options, then the file names;
// every choice is remembered for the next save of the run. Choosing another format shows that
// format's options in the dialog's place for them.
#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

#include "viewer/core/files.h"
#include "viewer/core/plot_items.h"
#include "viewer/core/save_graph_settings.h"
#include "viewer/widgets/components.h"

// What the window needs for one save.
struct QxSaveGraphChoice {
  QxDirFileName myGraphicsFile{QString()};  // empty for the terminal window
  QString myFormat = QStringLiteral("png");  // png gif jpg svg pdf eps ps ai, or "terminal"
  bool myColor = true;
  std::optional<QxPlotFont> myFont;
  QString myPngGifJpgFontSize = QStringLiteral("medium");
  double myWidth = 840, myHeight = 480;  // pixels, inches or factors, scaling included
  bool myEnhanced = true;
  bool mySolidPostscript = false;
  bool myLandscape = false;
  bool mySvgFixedViewSize = false;
  bool myPreview = false;
  std::optional<QxDirFileName> myCommandFileCopy;
  std::optional<QxDirFileName> myBestFitLog;
};

class QxPlotSaveGraphicsFileChild;

class QxPlotSaveGraphicsFileParent {
 public:
  // Runs the dialog and returns when the user is done.
  QxPlotSaveGraphicsFileParent(QWidget* owner, double widthScalingFactor, double heightScalingFactor,
                               bool hasBestFitParameters, const QString& lastDataFileFolder = QString());

  // The choice, or none when the user cancelled.
  const std::optional<QxSaveGraphChoice>& GetChoice() const { return myChoice; }
  const QString& GetCurrentSaveGraphicsDirFileName() const { return myCurrentSaveGraphicsDirFileName; }
  const QString& GetCurrentSaveGnuplotFileNameForUser() const { return myCurrentSaveGnuplotFileNameForUser; }
  const QString& GetCurrentSaveBestFitLogFileName() const { return myCurrentSaveBestFitLogFileName; }
  bool GetSaveButtonWasJustClickedForTerminalWindow() const { return mySaveButtonWasJustClickedForTerminalWindow; }
  QxSaveFormat GetChosenFormat() const { return myChosenFormat; }
  double GetWidthScalingFactor() const { return myWidthScalingFactor; }
  double GetHeightScalingFactor() const { return myHeightScalingFactor; }
  bool HasBestFitParameters() const { return myHasBestFitParameters; }
  QWidget* GetOwner() const { return myOwner; }
  // The room the options of the widest and tallest format take: every format's dialog gives
  // its options that much, so that the dialog keeps its size when another format is chosen.
  QSize GetRoomForOptions() const { return myRoomForOptions; }

  // The file dialogs after "Save": answers false when the user cancelled the choice.
  bool EventSaveButtonSignalFromChildToParent(QxSaveFormat format, bool saveGnuplotFile, bool saveBestFitLog,
                                              const std::optional<QxPlotFont>& chosenFont);

  // The plot size for the save (the window's factors included when asked).
  static double GetWidthHeightDimensionWithScaling(QxSaveFormat format, bool width, bool psPortrait, bool scale,
                                                   double widthFactor, double heightFactor);

 private:
  QWidget* myOwner;
  double myWidthScalingFactor, myHeightScalingFactor;
  bool myHasBestFitParameters;
  QString myLastDataFileFolder;
  QxSaveFormat myChosenFormat = QxSaveFormat::None;
  QSize myRoomForOptions;
  bool mySaveButtonWasJustClickedForTerminalWindow = false;
  QString myCurrentSaveGraphicsDirFileName, myCurrentSaveGnuplotFileNameForUser, myCurrentSaveBestFitLogFileName;
  std::optional<QxSaveGraphChoice> myChoice;
};

class QxPlotSaveGraphicsFileChild : public QxDialogWithListenersAbstract {
  Q_OBJECT
 public:
  QxPlotSaveGraphicsFileChild(QxPlotSaveGraphicsFileParent* parent, QxSaveFormat format);
  QxSaveFormat GetFormat() const { return myFormat; }

  // The controls, for the tests and the parent.
  QxCheckbox* GetFormatCheckbox(QxSaveFormat format) const { return myFormatBoxes[static_cast<int>(format)]; }
  QLabel* GetUnavailableReasonLabel() const { return myUnavailableReasonLabel; }
  QxCheckbox* GetPortraitCheckbox() const { return myPortraitBox; }
  QxCheckbox* GetLandscapeCheckbox() const { return myLandscapeBox; }
  QxCheckbox* GetSaveGnuplotFileCheckbox() const { return mySaveGnuplotFileBox; }
  QxCheckbox* GetPreviewCheckbox() const { return myPreviewBox; }
  QxCheckbox* GetSaveBestFitLogCheckbox() const { return mySaveBestFitLogBox; }
  QxCheckbox* GetEnhancedCheckbox() const { return myEnhancedBox; }
  QxCheckbox* GetColorCheckbox() const { return myColorBox; }
  QxCheckbox* GetSolidCheckbox() const { return mySolidBox; }
  QxCheckbox* GetInchesCheckbox() const { return myInchesBox; }
  QxCheckbox* GetCentimetersCheckbox() const { return myCentimetersBox; }
  QxCheckbox* GetFixedViewCheckbox() const { return myFixedViewBox; }
  QxTextField* GetWidthField() const { return mySizeFields[0]; }    // inches, pixels or scaling
  QxTextField* GetHeightField() const { return mySizeFields[1]; }
  QxTextField* GetCentimeterWidthField() const { return myCentimeterFields[0]; }
  QxTextField* GetCentimeterHeightField() const { return myCentimeterFields[1]; }
  QxCheckbox* GetFontSizeCheckbox(int i) const { return myFontSizeBoxes[i]; }
  QPushButton* GetFontButton() const { return myFontButton; }
  QPushButton* GetSaveButton() const { return mySaveButton; }
  QPushButton* GetCancelButton() const { return myCancelButton; }
  QPushButton* GetHelpButton() const { return myHelpButton; }
  // The place of the format's own options, and the options shown in it.
  QxPanel* GetOptionsPanel() const { return myOptionsPanel; }
  QxPanel* GetOptionsContent() const { return myOptionsContent; }
  // Shows the options of another format (a click on its box).
  void ChooseFormat(QxSaveFormat format);

  // Recomputes the other unit from the editable one.
  void ConvertInchesToCentimeters();
  void ConvertCentimetersToInches();
  void EventSaveButton();

 protected:
  void CheckButtonActionOrKey(QPushButton* source, int key) override;

 private:
  void BuildFormatBoxes();
  void BuildOptions();
  void FillSizeFields();
  void SetUnitEditability();
  bool IsPortrait() const { return myFormat == QxSaveFormat::Ps && myPortraitBox && myPortraitBox->isChecked(); }
  void RememberOptions();

  QxPlotSaveGraphicsFileParent* myParent;
  QxSaveFormat myFormat;
  std::optional<QxPlotFont> myChosenFont;
  std::array<QxCheckbox*, QxSaveGraphFormats::kNumberOfFormats> myFormatBoxes{};
  QLabel* myUnavailableReasonLabel = nullptr;
  QxCheckbox* myPortraitBox = nullptr;
  QxCheckbox* myLandscapeBox = nullptr;
  QxCheckbox* mySaveGnuplotFileBox = nullptr;
  QxCheckbox* myPreviewBox = nullptr;
  QxCheckbox* mySaveBestFitLogBox = nullptr;
  QxCheckbox* myEnhancedBox = nullptr;
  QxCheckbox* myColorBox = nullptr;
  QxCheckbox* mySolidBox = nullptr;
  QxCheckbox* myInchesBox = nullptr;
  QxCheckbox* myCentimetersBox = nullptr;
  QxCheckbox* myFixedViewBox = nullptr;
  std::array<QxTextField*, 2> mySizeFields{};
  std::array<QxTextField*, 2> myCentimeterFields{};
  std::array<QxCheckbox*, 5> myFontSizeBoxes{};
  QxPanel* myOrientationRow = nullptr;
  QxPanel* myOptionsPanel = nullptr;
  QxPanel* myOptionsContent = nullptr;
  QPushButton* myFontButton = nullptr;
  QPushButton* mySaveButton = nullptr;
  QPushButton* myCancelButton = nullptr;
  QPushButton* myHelpButton = nullptr;
};

// Runs the dialog for the window and gives its choice, or none when the user cancelled.
std::optional<QxSaveGraphChoice> RunSaveGraphDialog(QWidget* owner, double widthFactor, double heightFactor,
                                                    bool hasFitParameters, const QString& lastDataFileFolder = QString());
