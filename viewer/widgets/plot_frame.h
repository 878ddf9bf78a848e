// Chartix's one main window: the plot-wide settings in two interchangeable panels, the row of
// action buttons, and the curve panel with one row of controls per curve. "View graph" and
// "Save graph" turn the window's state into a plot description and hand it to the gnuplot
// writer.
#pragma once

#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/core/command_line.h"
#include "viewer/core/files.h"
#include "viewer/core/plot_information.h"
#include "viewer/widgets/components.h"
#include "viewer/widgets/plot_curve_row.h"
#include "viewer/widgets/validating_fields.h"

class QxPlotDataFileComponents;
struct QxSaveGraphChoice;

class QxPlotFrame : public QxFrame, public QxCommandLineTarget {
  Q_OBJECT

 public:
  // Curve-kind codes of GetNumberOfCurvesOfType.
  static constexpr int myCurveTypeDataFile = 1;
  static constexpr int myCurveTypeFunction = 2;
  static constexpr int myCurveTypeText = 3;
  static constexpr int myCurveTypeArrow = 4;
  static constexpr int myCurveTypeDataPlusFunction = 5;
  static constexpr int myCurveTypeBestFit = 6;

  // Builds the window and then runs the second pass over the arguments.
  QxPlotFrame(bool exitOnClose, const QStringList& arguments);
  ~QxPlotFrame() override;

  // The curve list.
  void AddCurveNoAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve);
  void AddCurveYesAdjustRefreshCurveList(std::unique_ptr<QxPlotCurveComponents> curve);
  void AdjustRefreshCurveListOnly();
  void RemoveCurve(int index);
  // A row's own number button removes the row once its click has been handled, so that the
  // button is not deleted while it is still emitting.
  void RemoveCurveLater(const QxPlotCurveComponents* curve);
  int IndexOfCurve(const QxPlotCurveComponents* curve) const;
  QxPlotCurveComponents* GetCurve(int index) const;

  int GetNumberOfCurves() const { return static_cast<int>(myListOfCurves.size()); }
  int GetNumberOfCurvesOfType(int type) const;
  int GetNumberOfDataCurves() const { return GetNumberOfCurvesOfType(myCurveTypeDataFile); }
  int GetNumberOfFunctionCurves() const { return GetNumberOfCurvesOfType(myCurveTypeFunction); }
  int GetNumberOfDataPlusFunctionCurves() const { return GetNumberOfCurvesOfType(myCurveTypeDataPlusFunction); }
  int GetNumberOfBestFitCurves() const { return GetNumberOfCurvesOfType(myCurveTypeBestFit); }
  int GetNumberOfDataPlusBestFitPlusFunctionCurves() const;
  int GetNumberOfDataFileCurvesWithCubicSplineSmoothing() const;
  int GetNumberOfDataFileCurvesWithBestFitParameters() const;

  // Function curves.
  QString GetFunctionIndependentVarNameXOrTheta() const;
  bool CheckFunctionIndependentVarNameXOrTheta(const QString& name);
  bool CheckFunctionIndependentVarNameOldNew(const QString& oldName, const QString& newName);
  bool SetFunctionIndependentVarNameXOrThetaAfterCheck(const QString& name);
  void SetFunctionIndependentVarNameXOrThetaNoCheck(const QString& name);
  bool SetFunctionIndependentVarNameYAfterCheck(const QString& name);
  QString GetXThetaMinStringForFunctions() const;
  QString GetXThetaMaxStringForFunctions() const;
  void SetXAxisMinForFunctions(const QString& text, bool limitsNoLongerDefault);
  void SetXAxisMaxForFunctions(const QString& text, bool limitsNoLongerDefault);
  void SetYAxisMinForFunctions(const QString& text, bool limitsNoLongerDefault);
  void SetYAxisMaxForFunctions(const QString& text, bool limitsNoLongerDefault);
  void SetThetaMinStringForFunctions(const QString& text);
  void SetThetaMaxStringForFunctions(const QString& text);
  bool IsPolarPlot() const { return IsPolarPlotDegrees() || IsPolarPlotRadians(); }
  bool IsPolarPlotDegrees() const;
  bool IsPolarPlotRadians() const;
  // Runs the polar switch for a click on one of the two polar boxes (true: degrees).
  void ProcessEventChangePolarPlotCheckbox(bool degreesBox);
  // The same for a polar box of another dialog: sets the window's box first.
  void SetPolarPlotCheckboxAndSwitch(bool degreesBox, bool checked);

  QxPanel* GetCurvePanelContainer() const { return myCurvePanel; }
  // The font chosen last in any text row of this window.
  std::optional<QxPlotFont> GetLastTextComponentFontOrNull() const { return myLastTextComponentFont; }
  void SetLastTextComponentFont(const QxPlotFont& font) { myLastTextComponentFont = font; }
  std::optional<QString> GetLastDataCurveDirectory() const;

  // Creates the curves of one data file and gives their number (the caller rebuilds).
  int EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      const QxDirFileName& file, const QList<int>& columns, bool* viewNow);
  // The "View graph" (true) and "Save graph" (false) buttons; gives whether a graph was made.
  bool EventViewPlotOrSaveGraphicsFileButton(bool view);
  // A save with the choices of the save dialog already made.
  bool EventSaveGraphicsFileWithChoice(const QxSaveGraphChoice& choice);
  QxPlotInformation CreatePlotInformation() const;

  // Data and function rows ask for these.
  void UserChangedLineOrMarkerType() { myUserHasChangedLineOrMarkerType = true; }
  void DataColumnChoiceChangedByUser(QxPlotDataFileComponents* row, bool yColumn);
  void BestFitChoiceChangedByUser(QxPlotCurveComponents* row);
  void UpdateLegendFields();

  // The process exit status kept for the window's close: 0, or -2 after a failed first view.
  int GetSystemExitStatus() const { return GetWindowAdapterSystemExitStatus(); }
  static bool HadAtLeastOnePlotAttemptedThatSeemedToSucceed();
  static void ResetRunState();  // tests

  // The fields of the settings panel shown (tests and the other dialogs read them).
  QxTextField* GetPlotTitleTextField() const { return myPlotTitleTextField; }
  QxTextField* GetXAxisTitleTextField() const { return myXAxisTitleTextField; }
  QxTextField* GetYAxisTitleTextField() const { return myYAxisTitleTextField; }
  QxButton* GetMoreLessButton() const { return myMoreLessButton; }
  bool IsMorePanelShown() const { return myPlotPanelNow == myPlotPanelMore; }
  QxCheckbox* GetLegendEnabledCheckbox() const { return myLegendEnabledCheckbox; }
  QxTextField* GetXAxisLimitsTextField(int end) const { return myXAxisLimitsTextFields[end]; }  // 0 min, 1 max
  QxTextField* GetXTicLimitsTextField(int k) const { return myXTicLimitsTextFields[k]; }  // min, max, increment
  QxTextField* GetLogScalingBaseTextField(int axis) const { return myXYAxisLogScalingBaseTextFields[axis]; }
  QxTextField* GetLegendLocationTextField(int k) const { return myLegendLocationTextFields[k]; }  // x, y

  // The QxCommandLineTarget side: what the second pass asks of the window.
  bool AddFunctionCurveFromCommandLine(const QxFunctionArgument& function) override;
  int AddDataFileCurvesFromCommandLine(const QString& path, const QList<int>& columns) override;
  void ViewGraphAfterCommandLine() override;
  void ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(const QStringList& arguments);

 private:
  void LayOutWindow();
  void BuildPlotPanelLess();
  void BuildPlotPanelMore();
  void BuildPanelOfButtons();
  void ToggleMoreLess();
  void AdjustRefreshCurveListPrivate();
  void GetConsistentXYAxisLabelsMaybeWithUnits();
  void SetLegendState();
  void SetNumberOfSamplesEditability();
  void SetEditableFieldsFromCheckboxes();
  void SetDefaultMarginWidthsLeftTopRightBottom(bool visible);
  void LogScalingBoxClicked(int axis);
  void EventFunctionButton();
  void EventDataFileButton();
  void RecordPlotOutcome(bool success);
  bool RunWriter(QxPlotInformation plot, const QString& terminal, const QString& mode,
                 bool enhanced, bool solid, const QString& fontSize,
                 const std::optional<QxDirFileName>& graphics,
                 const std::optional<QxDirFileName>& commandCopy,
                 const std::optional<QxDirFileName>& fitLog,
                 const std::optional<QxPlotFont>& font);

  QPointer<QxPanel> myPlotPanelLess, myPlotPanelMore, myPlotPanelNow;
  QPointer<QxPanel> myPanelOfButtons;
  QPointer<QxPanel> myCurvePanel;
  QPointer<QxButton> myMoreLessButton;
  std::vector<std::unique_ptr<QxPlotCurveComponents>> myListOfCurves;

  // Titles: one set per panel, and the set of the panel shown.
  QPointer<QxTextField> myPlotTitleLessTextField, myXAxisTitleLessTextField, myYAxisTitleLessTextField;
  QPointer<QxTextField> myPlotTitleMoreTextField, myXAxisTitleMoreTextField, myYAxisTitleMoreTextField;
  QPointer<QxTextField> myPlotTitleTextField, myXAxisTitleTextField, myYAxisTitleTextField;
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myPlotTitleOffsetsTextFields{};
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myXAxisTitleOffsetsTextFields{};
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myYAxisTitleOffsetsTextFields{};

  // Axis limits and tics.
  QPointer<QxCheckbox> myXAxisLimitsAutoCheckbox, myYAxisLimitsAutoCheckbox;
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myXAxisLimitsTextFields{};
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myYAxisLimitsTextFields{};
  QPointer<QxTextField> myXAxisTicFormatTextField, myYAxisTicFormatTextField;
  QPointer<QxCheckbox> myXAxisDisplayedCheckbox, myYAxisDisplayedCheckbox;
  QPointer<QxCheckbox> myXTicLimitsAutoCheckbox, myYTicLimitsAutoCheckbox;
  std::array<QxTextFieldWithListenersIntDoubleString*, 3> myXTicLimitsTextFields{};
  std::array<QxTextFieldWithListenersIntDoubleString*, 3> myYTicLimitsTextFields{};
  QPointer<QxCheckbox> myXAxisTicsDisplayedCheckbox, myYAxisTicsDisplayedCheckbox;

  // Ranges of function curves, kept as texts.
  QString myXMinStringForFunctions = QStringLiteral("0.0");
  QString myXMaxStringForFunctions = QStringLiteral("10.0");
  QString myYMinStringForFunctions = QStringLiteral("0.0");
  QString myYMaxStringForFunctions = QStringLiteral("10.0");
  QString myThetaMinDegreesStringForFunctions = QStringLiteral("0.0");
  QString myThetaMaxDegreesStringForFunctions = QStringLiteral("360.0");
  QString myThetaMinRadiansStringForFunctions = QStringLiteral("0.0");
  QString myThetaMaxRadiansStringForFunctions = QStringLiteral("6.2831853071795862");
  bool myDefaultXAxisLimitsInUse = true;
  bool myDefaultYAxisLimitsInUse = true;

  // Logarithm, polar mode and the rest.
  std::array<QxCheckbox*, 2> myXYAxisLogScalingOnCheckboxes{};
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myXYAxisLogScalingBaseTextFields{};
  QPointer<QxCheckbox> myPolarPlotDegreesCheckbox, myPolarPlotRadiansCheckbox;
  QPointer<QxTextFieldWithListenersIntDoubleString> myZeroThresholdTextField;
  QPointer<QxTextFieldWithListenersIntDoubleString> myNumberOfSamplePointsTextField;
  QPointer<QxCheckbox> myGridDisplayedCheckbox, myBorderDisplayedCheckbox;
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myAspectRatioAndScalingTextFields{};

  // Legend.
  QPointer<QxCheckbox> myLegendEnabledCheckbox;
  QPointer<QxCheckbox> myLegendLocationAutoCheckbox;
  std::array<QxTextFieldWithListenersIntDoubleString*, 2> myLegendLocationTextFields{};
  QPointer<QxChoice> myLegendAlignmentChoice;
  QPointer<QxCheckbox> myLegendBoxedCheckbox;
  bool myUserSetLegendState = false;

  // Margins.
  static constexpr int myNumberOfMarginComponents = 11;
  QPointer<QxCheckbox> myMarginsAutomaticCheckbox, myShowMarginsCheckbox;
  std::array<QxTextFieldWithListenersIntDoubleString*, 4> myMarginLeftTopRightBottomTextFields{};
  std::array<QWidget*, myNumberOfMarginComponents> myMarginWidthsComponents{};
  int myNumberOfCallsToSetDefaultMarginWidths = 0;

  // Curve-style bookkeeping and the automatic axis titles.
  bool myUserHasChangedLineOrMarkerType = false;
  int myCurrentLineType = 1;
  QString myPreviousAutoXAxisLabel;
  QString myPreviousAutoYAxisLabel;
  std::optional<QxPlotFont> myLastTextComponentFont;
};
