// The plot window's view and save procedure, its plot description, and the creation of data
// curves from files (the "Data file" button and the command line).
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "viewer/core/data_file_headings.h"
#include "viewer/core/data_file_rows.h"
#include "viewer/core/numbers.h"
#include "viewer/core/texts.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/column_dialog.h"
#include "viewer/widgets/curve_style_controls.h"
#include "viewer/widgets/data_file_components.h"
#include "viewer/widgets/annotation_components.h"
#include "viewer/widgets/function_components.h"
#include "viewer/widgets/message_dialog.h"
#include "viewer/widgets/plot_frame.h"
#include "viewer/widgets/plot_frame_run_state.h"
#include "viewer/widgets/plot_with_gnuplot.h"
#include "viewer/widgets/save_graph_dialog.h"

// One instance, created on first call, is shared by every caller and every window for the rest of
// the run.
QxPlotFrameRunState& QxPlotFrameRunState::Get() {
  static QxPlotFrameRunState state;
  return state;
}

namespace {

// The field must exist, since its text is read directly; any text that
// GetDoubleFromStringOrAlternate cannot read as a number yields the given alternate.
double RealOr(const QxTextField* field, double alternate) {
  return QxDouble::GetDoubleFromStringOrAlternate(field->text(), alternate);
}

// The texts of number fields reach gnuplot's script as they stand: one that is no number
// (a word gnuplot takes for an undefined variable) would stop the view, so such a text gives
// way to the field's default, as every other number field does.
QString NumberTextOr(const QxTextField* field, const QString& alternate) {
  // The trimmed text is what is handed on, so " 2.5 " reaches the script as "2.5", while "abc"
  // gives way to the alternate.
  const QString text = field->text().trimmed();
  return QxDouble::IsValidDouble(QxDouble::GetDoubleFromString(text)) ? text : alternate;
}

// gnuplot takes only a logarithm base above 1.
double LogBaseOr(const QxTextField* field, double alternate) {
  // With the alternate 10 used below, "2" stays 2, but "1", "0.5" and "-3" all become 10; a base
  // of exactly 1 is refused because the test is strict.
  const double base = RealOr(field, alternate);
  return base > 1.0 ? base : alternate;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The plot description.

QxPlotInformation QxPlotFrame::CreatePlotInformation() const {
  // Titles come from whichever of the two title field sets belongs to the panel now shown; every
  // other setting is read from the single field or array that backs it.
  QxPlotInformation plot;
  plot.SetPlotTitle(myPlotTitleTextField->text());
  plot.SetXAxisTitle(myXAxisTitleTextField->text());
  plot.SetYAxisTitle(myYAxisTitleTextField->text());
  plot.SetFunctionIndependentVarNameXOrTheta(GetFunctionIndependentVarNameXOrTheta());
  // Computed once because the default label offsets differ for a polar plot and are needed by both
  // the x and y title offsets.
  const bool polar = IsPolarPlot();
  // A coordinate that is no number falls back to 0 or to the description's own default for that
  // title, so one bad offset never stops the plot.
  plot.SetPlotTitleOffsets(RealOr(myPlotTitleOffsetsTextFields[0], 0.0),
                           RealOr(myPlotTitleOffsetsTextFields[1], QxPlotInformation::GetDefaultTitleYOffset()));
  plot.SetXAxisTitleOffsets(RealOr(myXAxisTitleOffsetsTextFields[0], 0.0),
                            RealOr(myXAxisTitleOffsetsTextFields[1], QxPlotInformation::GetDefaultXLabelYOffset(polar)));
  plot.SetYAxisTitleOffsets(RealOr(myYAxisTitleOffsetsTextFields[0], QxPlotInformation::GetDefaultYLabelXOffset(polar)),
                            RealOr(myYAxisTitleOffsetsTextFields[1], 0.0));
  // The radians strings are used only when the radians box is checked; in every other case,
  // including a plot that is not polar, the degree strings are passed.
  if (IsPolarPlotRadians())
    plot.SetRangeThetaMinMax(myThetaMinRadiansStringForFunctions, myThetaMaxRadiansStringForFunctions);
  else
    plot.SetRangeThetaMinMax(myThetaMinDegreesStringForFunctions, myThetaMaxDegreesStringForFunctions);

  // Limits: the typed ones when the axis is not automatic and they are in order, else the
  // range of function curves; minimum above maximum makes the axis automatic for this plot.
  auto limits = [](const QxCheckbox* autoBox, const std::array<QxTextFieldWithListenersIntDoubleString*, 2>& fields,
                   const QString& functionMin, const QString& functionMax, auto setRange, auto setAuto) {
    // The wide fallbacks keep an unreadable bound from spoiling the order test: min "abc" and max
    // "5" give -1e300 <= 5, so the pair counts as in order and NumberTextOr then swaps "abc" for
    // the function minimum.
    const double min = RealOr(fields[0], -1e300);
    const double max = RealOr(fields[1], 1e300);
    const bool inOrder = min <= max;
    // Typed texts are used only when the axis is not automatic and min <= max; min 8 with max 3
    // takes the function range instead.
    if (!autoBox->isChecked() && inOrder) {
      setRange(NumberTextOr(fields[0], functionMin), NumberTextOr(fields[1], functionMax));
    } else {
      setRange(functionMin, functionMax);
    }
    // A reversed range turns autoscaling on for this plot only; the checkbox itself is left as it
    // is.
    setAuto(autoBox->isChecked() || !inOrder);
  };
  // The same lambda serves both axes; the two setter lambdas capture the plot by reference so they
  // fill this description.
  limits(myXAxisLimitsAutoCheckbox, myXAxisLimitsTextFields, myXMinStringForFunctions, myXMaxStringForFunctions,
         [&](const QString& a, const QString& b) { plot.SetXAxisMinMaxValues(a, b); },
         [&](bool b) { plot.SetXAxisAutoScaled(b); });
  limits(myYAxisLimitsAutoCheckbox, myYAxisLimitsTextFields, myYMinStringForFunctions, myYMaxStringForFunctions,
         [&](const QString& a, const QString& b) { plot.SetYAxisMinMaxValues(a, b); },
         [&](bool b) { plot.SetYAxisAutoScaled(b); });

  plot.SetXAxisDisplayed(myXAxisDisplayedCheckbox->isChecked());
  plot.SetYAxisDisplayed(myYAxisDisplayedCheckbox->isChecked());
  plot.SetXAxisTicsDisplayed(myXAxisTicsDisplayedCheckbox->isChecked());
  plot.SetYAxisTicsDisplayed(myYAxisTicsDisplayedCheckbox->isChecked());
  plot.SetXAxisTicFormat(myXAxisTicFormatTextField->text());
  plot.SetYAxisTicFormat(myYAxisTicFormatTextField->text());
  // A tic value that is no number becomes an empty text rather than a default, and each of min,
  // max and increment is checked on its own.
  plot.SetXTicMinMaxIncrement(NumberTextOr(myXTicLimitsTextFields[0], QString()),
                              NumberTextOr(myXTicLimitsTextFields[1], QString()),
                              NumberTextOr(myXTicLimitsTextFields[2], QString()));
  plot.SetYTicMinMaxIncrement(NumberTextOr(myYTicLimitsTextFields[0], QString()),
                              NumberTextOr(myYTicLimitsTextFields[1], QString()),
                              NumberTextOr(myYTicLimitsTextFields[2], QString()));
  plot.SetXTicAutoScaled(myXTicLimitsAutoCheckbox->isChecked());
  plot.SetYTicAutoScaled(myYTicLimitsAutoCheckbox->isChecked());
  plot.SetXAxisLogScalingOn(myXYAxisLogScalingOnCheckboxes[0]->isChecked());
  plot.SetYAxisLogScalingOn(myXYAxisLogScalingOnCheckboxes[1]->isChecked());
  // LogBaseOr keeps only bases above 1, so an empty, unreadable or too small base becomes 10 for
  // that axis.
  plot.SetXAxisLogScalingBase(LogBaseOr(myXYAxisLogScalingBaseTextFields[0], 10.0));
  plot.SetYAxisLogScalingBase(LogBaseOr(myXYAxisLogScalingBaseTextFields[1], 10.0));
  // Field 1 is the scaling and field 0 the aspect ratio; the height is their product, e.g. aspect
  // 0.5 and scaling 2 give x 2 and y 1. A text that is not a positive number counts as 1, and the
  // save dialog is seeded by the same arithmetic.
  const double scaling = QxDouble::GetPositiveDoubleFromStringOrAlternate(myAspectRatioAndScalingTextFields[1]->text(), 1.0);
  const double aspect = QxDouble::GetPositiveDoubleFromStringOrAlternate(myAspectRatioAndScalingTextFields[0]->text(), 1.0);
  plot.SetXSizeOrScalingFactor(scaling);
  plot.SetYSizeOrScalingFactor(aspect * scaling);
  // Anything but a positive integer gives 201 sample points for function curves.
  plot.SetNumberOfSamplePointsForFunctions(
      QxInteger::GetPositiveIntegerFromStringOrAlternate(myNumberOfSamplePointsTextField->text(), 201));
  plot.SetPolarPlotOn(polar);
  plot.SetPolarPlotDegrees(IsPolarPlotDegrees());
  // A place with a coordinate that is no number is no place: the legend takes its default one.
  const QString legendX = NumberTextOr(myLegendLocationTextFields[0], QString());
  const QString legendY = NumberTextOr(myLegendLocationTextFields[1], QString());
  plot.SetLegendLocation(legendX, legendY);
  // The default place is used when the auto box is checked or when either coordinate was
  // unreadable and so came back empty.
  plot.SetLegendInDefaultLocation(myLegendLocationAutoCheckbox->isChecked() || legendX.isEmpty() || legendY.isEmpty());
  // The checkbox pointer is tested before use, so if the box no longer exists the legend is simply
  // not displayed.
  plot.SetLegendDisplayed(myLegendEnabledCheckbox && myLegendEnabledCheckbox->isChecked());
  plot.SetLegendBoxed(myLegendBoxedCheckbox->isChecked());
  // Only index 1 of the alignment choice means right alignment; every other index gives left.
  plot.SetLegendRightAligned(myLegendAlignmentChoice->GetSelectedIndex() == 1);
  plot.SetGridDisplayed(myGridDisplayedCheckbox->isChecked());
  plot.SetBorderDisplayed(myBorderDisplayedCheckbox->isChecked());
  // A negative or unreadable threshold becomes 1e-300.
  plot.SetZeroThreshold(QxDouble::GetNonNegativeDoubleFromStringOrAlternate(myZeroThresholdTextField->text(), 1e-300));
  plot.SetMarginWidthsAutomatic(myMarginsAutomaticCheckbox->isChecked());
  // A side whose text is no number is passed as -1.
  for (int side = 0; side < 4; ++side)
    plot.SetMarginWidthLeftTopRightBottom(side, RealOr(myMarginLeftTopRightBottomTextFields[side], -1.0));

  using Kind = QxPlotCurveComponents::Kind;
  // Curves are handed over in list order, so the row order of the curve panel decides the order of
  // the Next calls. The static casts rely on each row's kind matching its class, and a row of any
  // other kind adds nothing.
  for (const auto& curve : myListOfCurves) {
    // The style is fetched for every row but used only by data and function rows.
    const auto* style = curve->GetLegendLineMarkerScalingBestFitComponents();
    if (curve->GetCurveKind() == Kind::DataFile) {
      const auto* d = static_cast<const QxPlotDataFileComponents*>(curve.get());
      plot.SetNextPlotData(d->GetDirFileName(), style->CreatePlotInformationLegendLineMarkerScalingBestFit(),
                           d->GetXColumnNumber(), d->GetYColumnNumber(), d->GetDataFileLayout());
    } else if (curve->GetCurveKind() == Kind::Function) {
      const auto* f = static_cast<const QxPlotFunctionComponents*>(curve.get());
      plot.SetNextPlotFunction(f->GetPlotFunctionString(),
                               style->CreatePlotInformationLegendLineMarkerScalingBestFit());
    } else if (curve->GetCurveKind() == Kind::Arrow) {
      const auto* a = static_cast<const QxPlotArrowComponents*>(curve.get());
      // An arrow that is not complete is skipped silently rather than reported.
      if (a->IsArrowComplete())
        plot.SetNextPlotArrow(a->GetArrowStartXLocationAsString(), a->GetArrowStartYLocationAsString(),
                              a->GetArrowEndXLocationAsString(), a->GetArrowEndYLocationAsString(),
                              a->GetArrowTipTail(), a->GetArrowLineType()->GetSelectedIndex(),
                              a->GetArrowLineWidth());
    } else if (curve->GetCurveKind() == Kind::Text) {
      const auto* t = static_cast<const QxPlotTextComponents*>(curve.get());
      // Incomplete texts are likewise left out without a message.
      if (t->IsTextComplete())
        plot.SetNextPlotText(t->GetText(), t->GetTextXLocation(), t->GetTextYLocation(), t->GetTextJustification(),
                             t->IsTextRotateVertical(), t->IsTextBehindPlot(), t->GetTextFontChosen());
    }
  }
  return plot;
}

// ---------------------------------------------------------------------------------------------
// View and save.

bool QxPlotFrame::EventViewPlotOrSaveGraphicsFileButton(bool view) {
  // With no curves nothing is written or recorded, so the exit status is untouched; the last hint
  // names the button that was clicked.
  if (GetNumberOfCurves() == 0) {
    IssueUserMessage({QStringLiteral("Click the  Function  button to add a function curve."),
                      QStringLiteral("Click the  Data file  button to load a data file."),
                      view ? QStringLiteral("Then, click the  View graph  button.")
                           : QStringLiteral("Then, click the  Save graph  button.")});
    return false;
  }
  // The save dialog opens with the panel's current size, is told whether any data curve has
  // best-fit parameters, and starts in the last data directory, or in an empty one if none is
  // known.
  if (!view) {
    const double scaling = QxDouble::GetPositiveDoubleFromStringOrAlternate(myAspectRatioAndScalingTextFields[1]->text(), 1.0);
    const double aspect = QxDouble::GetPositiveDoubleFromStringOrAlternate(myAspectRatioAndScalingTextFields[0]->text(), 1.0);
    const auto choice = RunSaveGraphDialog(this, scaling, aspect * scaling,
                                           GetNumberOfDataFileCurvesWithBestFitParameters() > 0,
                                           GetLastDataCurveDirectory().value_or(QString()));
    // A cancelled dialog returns false without recording an outcome.
    if (!choice) return false;
    return EventSaveGraphicsFileWithChoice(*choice);
  }
  // A view shows its texts as typed: Kinetra's names (v_Q_N, x^2) are no enhanced text.
  const bool ok = RunWriter(CreatePlotInformation(), QStringLiteral("x11"), QString(), false, false,
                            QStringLiteral("medium"), std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt);
  // Every view's outcome is recorded, and a failure can set the exit status to -2.
  RecordPlotOutcome(ok);
  return ok;
}

bool QxPlotFrame::EventSaveGraphicsFileWithChoice(const QxSaveGraphChoice& choice) {
  // With no curves, the call goes back through the button handler, which shows the save hint and
  // returns false.
  if (GetNumberOfCurves() == 0) return EventViewPlotOrSaveGraphicsFileButton(false);
  // The choice's width and height are not applied in this case, so the window keeps the size from
  // the settings panel, while color, font, enhancement, the command-file copy and the fit log come
  // from the choice.
  if (choice.myFormat == QLatin1String("terminal")) {
    // The terminal window is a view whose command file the user may keep.
    QxPlotInformation plot = CreatePlotInformation();
    plot.SetPlotIsColor(choice.myColor);
    plot.SetPlotFont(choice.myFont);
    const bool ok = RunWriter(plot, QStringLiteral("x11"), QString(), choice.myEnhanced, false, QStringLiteral("medium"),
                              std::nullopt, choice.myCommandFileCopy, choice.myBestFitLog, choice.myFont);
    RecordPlotOutcome(ok);
    return ok;
  }
  // An empty path ends the save quietly: no message and no recorded outcome.
  const QString path = choice.myGraphicsFile.GetPath();
  if (path.isEmpty()) return false;
  // Only an existing file that cannot be written is refused here; a file that does not yet exist
  // is left to the writer.
  if (QxFile::DoesFileExist(path) && !QxFile::CanWrite(path)) {
    IssueUserMessage({QStringLiteral("Error: cannot write to file  ") + path,
                      QStringLiteral("File may be read only or write protected.")});
    return false;
  }
  QxPlotInformation plot = CreatePlotInformation();
  plot.SetPlotIsColor(choice.myColor);
  plot.SetPlotFont(choice.myFont);
  // The dialog's width and height replace the scaling and aspect ratio taken from the panel.
  plot.SetXSizeOrScalingFactor(choice.myWidth);
  plot.SetYSizeOrScalingFactor(choice.myHeight);
  QString terminal, mode;
  bool enhanced = choice.myEnhanced, solid = false;
  const QString& f = choice.myFormat;
  // Only the two postscript formats set a mode or the solid option; svg also sets the fixed view
  // size, "ai" forces enhanced text off, and any other format, known or not, ends up as png.
  if (f == QLatin1String("eps")) terminal = "postscript", mode = "eps", solid = choice.mySolidPostscript;
  else if (f == QLatin1String("ps"))
    terminal = "postscript", mode = choice.myLandscape ? "landscape" : "portrait", solid = choice.mySolidPostscript;
  else if (f == QLatin1String("pdf")) terminal = "pdf";
  else if (f == QLatin1String("gif")) terminal = "gif";
  else if (f == QLatin1String("jpg")) terminal = "jpeg";
  else if (f == QLatin1String("svg")) terminal = "svg", plot.SetSVGFixedViewSize(choice.mySvgFixedViewSize);
  else if (f == QLatin1String("ai")) terminal = "aifm", enhanced = false;
  else terminal = "png";
  // The choice's font size is passed whatever terminal was chosen.
  const bool ok = RunWriter(plot, terminal, mode, enhanced, solid, choice.myPngGifJpgFontSize,
                            choice.myGraphicsFile, choice.myCommandFileCopy, choice.myBestFitLog,
                            choice.myFont);
  RecordPlotOutcome(ok);
  // The preview goes to the desktop's own opener with the file as a URL: no shell ever sees
  // the name, whatever characters it holds.
  if (ok && choice.myPreview)
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  return ok;
}

bool QxPlotFrame::RunWriter(QxPlotInformation plot, const QString& terminal, const QString& mode,
                            bool enhanced, bool solid, const QString& fontSize,
                            const std::optional<QxDirFileName>& graphics,
                            const std::optional<QxDirFileName>& commandCopy,
                            const std::optional<QxDirFileName>& fitLog,
                            const std::optional<QxPlotFont>& font) {
  // The plot is taken by value, so changes made for one call never reach the caller's copy. Every
  // setting is applied before the one call that writes the command file and runs gnuplot, and that
  // call's result is returned.
  QxPlotWithGnuplot writer(this, plot);
  writer.SetTerminalType(terminal);
  writer.SetTerminalModeEpsPortraitOrLandscape(mode);
  writer.SetEnhanced(enhanced);
  writer.SetSolidPostscript(solid);
  writer.SetPngGifJpgFontSize(fontSize);
  writer.SetGraphicsDirFileName(graphics);
  writer.SetDefaultFontForTerminal(font);
  return writer.CreateFileWithGnuplotCommandsAndExecuteGnuplot(commandCopy, fitLog);
}

// Success sets a run-wide flag that is never cleared. A failure sets -2 only while no success has
// yet happened, and a later success does not undo a -2 that is already set.
void QxPlotFrame::RecordPlotOutcome(bool success) {
  auto& state = QxPlotFrameRunState::Get();
  if (success) state.myHadAtLeastOnePlotAttemptedThatSeemedToSucceed = true;
  else if (!state.myHadAtLeastOnePlotAttemptedThatSeemedToSucceed) SetWindowAdapterSystemExitStatus(-2);
}

// ---------------------------------------------------------------------------------------------
// Data files.

int QxPlotFrame::EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
    const QxDirFileName& file, const QList<int>& columns, bool* viewNow) {
  // A file that cannot be read is said to be so, once; its data are not then "uninterpretable".
  if (QxFile::IssueErrorIfDataFileCannotBeRead(file.GetPath())) return 0;
  // No headings means the data cannot be interpreted: the full path is reported and no curve is
  // made.
  const auto read = QxDataFileHeadings::GetColumnHeadingAndUnitStringsFromDataFile(file.GetPath());
  if (!read) {
    IssueUserMessage({QStringLiteral("Unable to interpret the data in:  ") + file.GetAbsolutePath()});
    return 0;
  }
  // The file is remembered only after its headings have been read, so a file that could not be
  // read or interpreted never becomes the next starting point.
  QxPlotFrameRunState::Get().myLastDataCurveDirFileName = file.GetAbsolutePath();
  // The heading count is taken as the column count, and the one layout built here is shared by
  // every curve made from this file.
  const int n = static_cast<int>(read->headings.size());
  const QxDataFileLayout layout{n, read->firstDataLine};
  // Every row is read now, and what cannot be plotted is said once, for the file.
  if (const auto check = QxDataFileRows::CheckDataFileRows(file.GetPath(), layout))
    if (const QStringList note = QxDataFileRows::GetSkippedRowsNote(*check, file.GetAbsolutePath(), n); !note.isEmpty())
      IssueUserMessage(note);
  int created = 0;
  // Each pair gets its own row with the file's headings and units; rows are added without a
  // rebuild, which the caller must do.
  auto add = [&](int x, int y) {
    AddCurveNoAdjustRefreshCurveList(
        std::make_unique<QxPlotDataFileComponents>(this, file, read->headings, read->units, x, y, layout));
    ++created;
  };
  // The first preselected column is x and the rest are y columns. An x past the last column stops
  // before any curve is made, while y columns past it are skipped: with columns {1,3,5} and 4
  // columns, only (1,3) is made and 1 is returned.
  if (!columns.isEmpty()) {
    const int x = columns.front();
    if (x > n) return 0;
    for (qsizetype i = 1; i < columns.size(); ++i)
      if (columns[i] <= n) add(x, columns[i]);
    return created;
  }
  // A single column is plotted as y against x 0, and two columns as column 2 against column 1.
  // With more columns the dialog picks x, starting from 1, and box y stands for column y+1.
  if (n == 1) {
    add(0, 1);
  } else if (n == 2) {
    add(1, 2);
  } else {
    int x = 1;
    QList<bool> checked;
    QxPlotDataFileXYColumnNamesDialog(this, file.GetShortName(), read->headings, 1, x, checked, viewNow);
    for (int y = 0; y < checked.size(); ++y)
      if (checked[y]) add(x, y + 1);
  }
  return created;
}

void QxPlotFrame::EventDataFileButton() {
  // A slash is added to a known directory so the dialog opens inside it; a cancelled dialog adds
  // nothing.
  const QString start = GetLastDataCurveDirectory().value_or(QString());
  const auto chosen = QxFileDialog::ChooseFile(this, QStringLiteral("Data file:"), QxFileDialog::kOpen,
                                               start.isEmpty() ? QString() : start + u'/');
  if (!chosen) return;
  const QString name = *chosen;
  bool viewNow = false;
  const int added = EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(
      QxDirFileName(name), {}, &viewNow);
  // Nothing is rebuilt or viewed when no curve was made; otherwise the panel is rebuilt once for
  // all new rows, and a view follows only if the dialog asked for one.
  if (added == 0) return;
  AdjustRefreshCurveListPrivate();
  if (viewNow) EventViewPlotOrSaveGraphicsFileButton(true);
}

void QxPlotFrame::EventFunctionButton() {
  using Kind = QxPlotCurveComponents::Kind;
  // This runs only before the first function curve exists, and only while at least one data curve
  // exists. Any data curve whose x heading differs from the first one makes the set inconsistent,
  // and then the variable name is left alone.
  if (GetNumberOfFunctionCurves() == 0 && GetNumberOfDataCurves() > 0) {
    // Data curves that share one x heading lend it to the functions as their variable, when it
    // is a name gnuplot takes for one ("Column 1" of a table without headings is not).
    QString heading;
    bool consistent = true;
    for (const auto& curve : myListOfCurves) {
      if (curve->GetCurveKind() != Kind::DataFile) continue;
      const QString x = static_cast<const QxPlotDataFileComponents*>(curve.get())->GetXColumnChoiceSelectedString();
      if (heading.isEmpty()) heading = x;
      else if (heading != x) consistent = false;
    }
    if (consistent && QxString::IsValidIndependentVariableName(heading))
      SetFunctionIndependentVarNameXOrThetaAfterCheck(heading);
  }
  QxPlotFunctionDialog::Run(this);
}

// ---------------------------------------------------------------------------------------------
// The command line's second pass.

void QxPlotFrame::ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(const QStringList& arguments) {
  // The command line parser calls back into this window through the QxCommandLineTarget overrides
  // below.
  QxCommandLine::ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(arguments, *this);
}

bool QxPlotFrame::AddFunctionCurveFromCommandLine(const QxFunctionArgument& function) {
  // A variable name given on the command line that fails its check rejects the whole function
  // before any row is made.
  if (function.variableName && !SetFunctionIndependentVarNameXOrThetaAfterCheck(*function.variableName))
    return false;
  if (function.secondVariableName && !SetFunctionIndependentVarNameYAfterCheck(*function.secondVariableName))
    return false;
  // Its range comes from the window's current x or theta strings, and the row is added without a
  // rebuild, which ViewGraphAfterCommandLine does.
  AddCurveNoAdjustRefreshCurveList(std::make_unique<QxPlotFunctionComponents>(
      this, function.expression, GetXThetaMinStringForFunctions(), GetXThetaMaxStringForFunctions()));
  return true;
}

int QxPlotFrame::AddDataFileCurvesFromCommandLine(const QString& path, const QList<int>& columns) {
  // No view flag is passed, so viewing is left to ViewGraphAfterCommandLine.
  return EventDataFileCurveMaybeButtonOrPreSelectedColumnsEgFromCommandLineArguments(QxDirFileName(path),
                                                                                    columns, nullptr);
}

void QxPlotFrame::ViewGraphAfterCommandLine() {
  // The panel is rebuilt once for everything the second pass added, and then a view is made; if
  // nothing was added, the view shows the hint instead.
  AdjustRefreshCurveListPrivate();
  EventViewPlotOrSaveGraphicsFileButton(true);
}
