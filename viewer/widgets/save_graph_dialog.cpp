/*
 * Builds the save-graph dialog and runs it. The parent measures the options panel of every
 * available format, then opens the child dialog modally on the remembered format. The child shows
 * one box per format and, below them, the options of the chosen format, which it rebuilds in place
 * whenever another format is chosen. On Save the child writes its options into the shared
 * Remembered settings and calls the parent, which asks for the file names and builds the
 * QxSaveGraphChoice; if the parent returns false the dialog stays open. Remembered::Get() is the
 * state that links the parent, the child and the next opening of the dialog.
 */
#include "viewer/widgets/save_graph_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "viewer/core/help_texts.h"
#include "viewer/core/numbers.h"
#include "viewer/widgets/help_dialogs.h"
#include "viewer/widgets/look.h"
#include "viewer/widgets/message_dialog.h"

namespace {

namespace F = QxSaveGraphFormats;
using Remembered = QxSaveGraphRemembered;

// The format boxes in the order the dialog shows them.
constexpr QxSaveFormat kShownOrder[] = {QxSaveFormat::Pdf, QxSaveFormat::Png, QxSaveFormat::Gif,
                                        QxSaveFormat::Jpg, QxSaveFormat::Svg, QxSaveFormat::Ai,
                                        QxSaveFormat::TerminalWindow, QxSaveFormat::Ps, QxSaveFormat::Eps};

// The label of each format box; a format not in kShownOrder, such as None, gets an empty text.
QString BoxText(QxSaveFormat format) {
  switch (format) {
    case QxSaveFormat::Pdf: return QStringLiteral("pdf  Portable document format (versatile)");
    case QxSaveFormat::Png: return QStringLiteral("png  (generally useful)");
    case QxSaveFormat::Gif: return QStringLiteral("gif  (also for animated gifs)");
    case QxSaveFormat::Jpg: return QStringLiteral("jpg  (optimized for photographs)");
    case QxSaveFormat::Svg: return QStringLiteral("svg  (Scalable Vector Graphic (open in web browser)");
    case QxSaveFormat::Ai: return QStringLiteral("ai   (Adobe illustrator)");
    case QxSaveFormat::TerminalWindow: return QStringLiteral("Terminal window (for immediate view)");
    case QxSaveFormat::Ps: return QStringLiteral("ps   Postscript (for printing)");
    case QxSaveFormat::Eps: return QStringLiteral("eps  Encapsulated postscript (for insertion into documents)");
    default: return QString();
  }
}

// The words are what is remembered and passed on, and the labels are what is shown; index i of one
// matches index i of the other, and the loops over the font-size boxes run over all five.
const QStringList kFontSizeWords{"tiny", "small", "medium", "large", "giant"};
const QStringList kFontSizeLabels{"Tiny", "Small", "Medium", "Large", "Giant"};

// The word stored in choice.myFormat: "terminal" for the window, and the file suffix for every
// other format.
QString GnuplotTerminalFormatWord(QxSaveFormat format) {
  return format == QxSaveFormat::TerminalWindow ? QStringLiteral("terminal") : F::GetSuffix(format);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The parent: the loop over the dialog and the file names.

QxPlotSaveGraphicsFileParent::QxPlotSaveGraphicsFileParent(QWidget* owner, double widthScalingFactor,
                                                           double heightScalingFactor, bool hasBestFitParameters,
                                                           const QString& lastDataFileFolder)
    : myOwner(owner), myWidthScalingFactor(widthScalingFactor), myHeightScalingFactor(heightScalingFactor),
      myHasBestFitParameters(hasBestFitParameters), myLastDataFileFolder(lastDataFileFolder) {
  // This shared object outlives the dialog, so the format and options chosen this time start the
  // next opening.
  Remembered& remembered = Remembered::Get();
  // Choosing a format changes the options in the dialog itself: it stays where it is and as
  // large as it is, so that the boxes stay under the pointer and a second click lands on the
  // format aimed at. (A dialog made anew in its place would be placed by the window manager,
  // which may put it a title bar higher or lower.) Every format's options get the room of the
  // largest.
  for (const QxSaveFormat f : kShownOrder) {
    // A format that is not available has a disabled box and never shows its options, so it does
    // not widen the room.
    if (!F::IsFormatAvailable(f)) continue;
    const QxPlotSaveGraphicsFileChild probe(this, f);
    // expandedTo takes the larger width and the larger height separately: panels of 300x120 and
    // 250x180 give a room of 300x180.
    myRoomForOptions = myRoomForOptions.expandedTo(probe.GetOptionsPanel()->sizeHint());
  }
  // This may be None; BuildOptions and ChooseFormat both allow for it.
  myChosenFormat = remembered.myInitialFormat;
  QxPlotSaveGraphicsFileChild child(this, myChosenFormat);
  PackLocateShowContainerWithAlignment(&child);
  // Blocks until the child accepts, which happens only after a successful Save, or until it is
  // rejected.
  const int result = child.exec();
  // Read back even after Cancel, so a format switched to before cancelling is the one the dialog
  // opens on next time.
  myChosenFormat = child.GetFormat();
  remembered.myInitialFormat = myChosenFormat;
  // On anything but Accepted the caller gets no choice.
  if (result != QDialog::Accepted) myChoice.reset();
}

// Static, so the child can use it too: the child asks for unscaled sizes for its fields, and the
// parent asks for scaled ones for the choice.
double QxPlotSaveGraphicsFileParent::GetWidthHeightDimensionWithScaling(QxSaveFormat format, bool width,
                                                                        bool psPortrait, bool scale,
                                                                        double widthFactor, double heightFactor) {
  return Remembered::Get().GetWidthHeightDimensionWithScaling(format, width, psPortrait, scale, widthFactor,
                                                              heightFactor);
}

// Returns false when the user cancels a file dialog that the save cannot go without; the child
// then keeps the dialog open for another try.
bool QxPlotSaveGraphicsFileParent::EventSaveButtonSignalFromChildToParent(QxSaveFormat format, bool saveGnuplotFile,
                                                                         bool saveBestFitLog,
                                                                         const std::optional<QxPlotFont>& chosenFont) {
  Remembered& r = Remembered::Get();
  const bool terminal = format == QxSaveFormat::TerminalWindow;
  QxSaveGraphChoice choice;
  choice.myFormat = GnuplotTerminalFormatWord(format);
  // Cleared first so that a retry after a cancelled file dialog does not carry the names of the
  // last attempt.
  myCurrentSaveGraphicsDirFileName.clear();
  myCurrentSaveGnuplotFileNameForUser.clear();
  myCurrentSaveBestFitLogFileName.clear();

  // 1. The graphics file.
  if (!terminal) {
    const QString suffix = F::GetSuffix(format);
    const QString folder = r.GetProposedGraphicsFolder(myLastDataFileFolder);
    const auto chosen = QxFileDialog::ChooseFile(myOwner, QStringLiteral("Save ") + F::GetTitleWord(format) +
                                                              QStringLiteral(" file"),
                                                 QxFileDialog::kSave, QDir(folder).filePath(r.GetProposedGraphicsFileName(format)),
                                                 suffix);
    // Cancelling the graphics file cancels this Save press.
    if (!chosen) return false;
    QString path = *chosen;
    // A suffix is added only when there is none: "plot" becomes "plot.pdf", but "plot.v2" stays as
    // typed, because QFileInfo takes "v2" as its suffix.
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + suffix;
    const QFileInfo info(path);
    r.myPreviousSaveGraphicsDirectoryName = info.absolutePath();
    // completeBaseName keeps everything before the last dot: "a.b.pdf" gives "a.b".
    r.myPreviousSaveGraphicsShortFileNameNoSuffix = info.completeBaseName();
    r.myPreviousSaveGraphicsFileNameSuffix = info.suffix();
    myCurrentSaveGraphicsDirFileName = info.absoluteFilePath();
    choice.myGraphicsFile = QxDirFileName(myCurrentSaveGraphicsDirFileName);
  }

  // 2. The copy of the command file.
  if (saveGnuplotFile) {
    // The folder of the last command-file copy, or the proposed graphics folder when there is none
    // yet.
    const QString folder = r.myPreviousSaveGnuplotDirectoryName.isEmpty()
                               ? r.GetProposedGraphicsFolder(myLastDataFileFolder)
                               : r.myPreviousSaveGnuplotDirectoryName;
    const auto chosen = QxFileDialog::ChooseFile(myOwner, QStringLiteral("Save Gnuplot command file"),
                                                 QxFileDialog::kSave, QDir(folder).filePath(r.GetProposedGnuplotFileName()),
                                                 QStringLiteral("txt"));
    // For a file format, cancelling here only drops the copy; for the terminal window it cancels
    // this Save press.
    if (chosen) {
      QString path = *chosen;
      if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
      const QFileInfo info(path);
      r.myPreviousSaveGnuplotDirectoryName = info.absolutePath();
      r.myPreviousSaveGnuplotShortFileName = info.fileName();
      myCurrentSaveGnuplotFileNameForUser = info.absoluteFilePath();
      choice.myCommandFileCopy = QxDirFileName(myCurrentSaveGnuplotFileNameForUser);
    } else if (terminal) {
      return false;
    }
  }

  // 3. The fit log; without one the temporary log serves.
  if (saveBestFitLog && myHasBestFitParameters) {
    // Only a plot with best-fit parameters is asked for a log; cancelling this dialog leaves the
    // choice without one.
    const QString folder = r.myPreviousSaveBestFitLogDirectoryName.isEmpty()
                               ? r.GetProposedGraphicsFolder(myLastDataFileFolder)
                               : r.myPreviousSaveBestFitLogDirectoryName;
    const auto chosen = QxFileDialog::ChooseFile(myOwner, QStringLiteral("Save Best-fit-function log file"),
                                                 QxFileDialog::kSave,
                                                 QDir(folder).filePath(r.GetProposedBestFitLogFileName()),
                                                 QStringLiteral("log"));
    if (chosen) {
      QString path = *chosen;
      if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".log");
      const QFileInfo info(path);
      r.myPreviousSaveBestFitLogDirectoryName = info.absolutePath();
      r.myPreviousSaveBestFitLogShortFileName = info.fileName();
      myCurrentSaveBestFitLogFileName = info.absoluteFilePath();
      choice.myBestFitLog = QxDirFileName(myCurrentSaveBestFitLogFileName);
    }
  }

  // 4. The options, as remembered by the dialog.
  const bool portrait = r.myPreviousPsPortraitCheckBoxState;
  choice.myColor = r.myPreviousPlotIsColor;
  // The window and the file formats keep separate Enhanced states, matching the two fields written
  // in RememberOptions.
  choice.myEnhanced = terminal ? r.myPreviousTerminalWindowEnhanced : r.myPreviousEnhancedCheckBoxState;
  choice.mySolidPostscript = r.myPreviousSolidCheckBoxState;
  choice.myLandscape = !portrait;
  choice.mySvgFixedViewSize = r.myPreviousSVGFixedViewSize;
  choice.myPngGifJpgFontSize = r.myPngGifJpgFontSize;
  // A font chosen in this dialog wins over the font remembered for the format.
  choice.myFont = chosenFont ? chosenFont : r.GetFont(format);
  // There is no file to preview for the window.
  choice.myPreview = r.myCurrentPreviewGraphicsFileCheckBoxState && !terminal;
  // Scaled with the parent's factors, unlike the unscaled sizes that the fields show.
  choice.myWidth = GetWidthHeightDimensionWithScaling(format, true, portrait, true, myWidthScalingFactor,
                                                      myHeightScalingFactor);
  choice.myHeight = GetWidthHeightDimensionWithScaling(format, false, portrait, true, myWidthScalingFactor,
                                                       myHeightScalingFactor);
  // Set only once a whole choice has been made.
  mySaveButtonWasJustClickedForTerminalWindow = terminal;
  myChoice = choice;
  return true;
}

// The whole dialog runs inside the parent's constructor; the result is empty when the user
// cancelled.
std::optional<QxSaveGraphChoice> RunSaveGraphDialog(QWidget* owner, double widthFactor, double heightFactor,
                                                    bool hasFitParameters, const QString& lastDataFileFolder) {
  QxPlotSaveGraphicsFileParent parent(owner, widthFactor, heightFactor, hasFitParameters, lastDataFileFolder);
  return parent.GetChoice();
}

// ---------------------------------------------------------------------------------------------
// The dialog.

QxPlotSaveGraphicsFileChild::QxPlotSaveGraphicsFileChild(QxPlotSaveGraphicsFileParent* parent, QxSaveFormat format)
    : QxDialogWithListenersAbstract(parent->GetOwner(), QStringLiteral("Save graphics file format"), true, false),
      myParent(parent), myFormat(format) {
  // Order of building: the format boxes, then the options panel below them, then the buttons;
  // FillSizeFields and SetUnitEditability need the option widgets to exist already.
  BuildFormatBoxes();
  myOptionsPanel = new QxPanel(*this, 0, 1);
  // The probes that measure the room are made before it is known.
  if (myParent->GetRoomForOptions().isValid()) myOptionsPanel->setMinimumSize(myParent->GetRoomForOptions());
  myOptionsPanel->layout()->setAlignment(Qt::AlignTop);  // the room left over stays below them
  BuildOptions();
  auto* buttons = new QxPanel(*this, 0, 1, Qt::AlignHCenter, 8, 2);
  mySaveButton = new QPushButton(QStringLiteral("Save"), buttons);
  myCancelButton = new QPushButton(QStringLiteral("Cancel"), buttons);
  myHelpButton = new QPushButton(QStringLiteral("Help"), buttons);
  for (QPushButton* b : {mySaveButton, myCancelButton, myHelpButton}) {
    buttons->AddToFlow(b);
    ListenToButton(b);
  }
  FillSizeFields();
  SetUnitEditability();
}

void QxPlotSaveGraphicsFileChild::BuildFormatBoxes() {
  const Remembered& r = Remembered::Get();
  auto* group = new QButtonGroup(this);
  // Exclusivity is kept by hand: ChooseFormat unchecks the old box, and the lambda below re-checks
  // a chosen box that was clicked off.
  group->setExclusive(false);  // none checked is a state of its own; clicks are handled below
  for (QxSaveFormat f : kShownOrder) {
    auto* box = new QxCheckbox(BoxText(f), f == myFormat, *this, F::IsFormatAvailable(f) ? 0 : 1, 1);
    // Indexed by the enum value, so ChooseFormat can find the box of any format.
    myFormatBoxes[static_cast<int>(f)] = box;
    if (!F::IsFormatAvailable(f)) {
      box->setEnabled(false);
      box->setChecked(false);
      // Each unavailable format adds its own reason label; the field keeps the last one made.
      myUnavailableReasonLabel = AddLabelToLayoutRowRemainder1High(QStringLiteral("  (") + F::GetReasonFormatUnavailable(f) + u')');
      continue;
    }
    connect(box, &QCheckBox::clicked, this, [this, f](bool checked) {
      // A click on the chosen box would otherwise leave no box checked.
      if (f == myFormat) {
        // The chosen box stays checked.
        myFormatBoxes[static_cast<int>(f)]->setChecked(true);
        return;
      }
      // Only a click that checks another box switches to its format.
      if (!checked) return;
      ChooseFormat(f);
    });
    if (f == QxSaveFormat::Ps) {
      // The orientation follows the PostScript box; for the other formats its row keeps its
      // room, so that the boxes below stay where they are.
      auto* orientation = new QButtonGroup(this);
      myOrientationRow = new QxPanel(*this, 0, 1);
      myOrientationRow->AddLabelToLayout1Wide1High(QStringLiteral("        "));
      myPortraitBox = new QxCheckbox(QStringLiteral("Portrait"), r.myPreviousPsPortraitCheckBoxState, *myOrientationRow,
                                     1, 1, orientation);
      myLandscapeBox = new QxCheckbox(QStringLiteral("Landscape"), !r.myPreviousPsPortraitCheckBoxState,
                                      *myOrientationRow, 1, 1, orientation);
      for (QxCheckbox* b : {myPortraitBox, myLandscapeBox})
        connect(b, &QCheckBox::clicked, this, [this] { FillSizeFields(); });
      QSizePolicy kept = myOrientationRow->sizePolicy();
      // A hidden row keeps its space in the layout, so switching formats does not move the boxes
      // below it.
      kept.setRetainSizeWhenHidden(true);
      myOrientationRow->setSizePolicy(kept);
      myOrientationRow->setVisible(myFormat == QxSaveFormat::Ps);
    }
  }
  AddDividerLine(50);
  mySaveGnuplotFileBox = new QxCheckbox(QStringLiteral("Save Gnuplot file  (for direct use with Gnuplot)"),
                                        r.myPreviousSaveGnuplotFileCheckBoxState, *this, 0, 1);
  myPreviewBox = new QxCheckbox(QStringLiteral("Attempt to view Graphics file"),
                                r.myCurrentPreviewGraphicsFileCheckBoxState, *this, 0, 1);
  // Written to Remembered straight away, unlike the other options, which are remembered on a
  // format change or on Save; it also records that the user has touched the box.
  connect(myPreviewBox, &QCheckBox::clicked, this, [](bool checked) {
    Remembered::Get().myCurrentPreviewGraphicsFileCheckBoxState = checked;
    Remembered::Get().myUserCheckedPreviewGraphicsFileCheckBox = true;
  });
  // Exists only for a plot with fit parameters, so later uses check it for null.
  if (myParent->HasBestFitParameters())
    mySaveBestFitLogBox = new QxCheckbox(QStringLiteral("Save Best-fit log file  (to view best-fit parameters)"),
                                         r.myPreviousSaveBestFitLogFileCheckBoxState, *this, 0, 1);
  AddDividerLine(50);
}

void QxPlotSaveGraphicsFileChild::BuildOptions() {
  const Remembered& r = Remembered::Get();
  // All options go into one panel so that ChooseFormat can delete them together.
  auto* options = new QxPanel(*myOptionsPanel, 0, 1);
  myOptionsContent = options;
  options->layout()->setAlignment(Qt::AlignTop);
  // With no format chosen the options area stays empty.
  if (myFormat == QxSaveFormat::None) return;
  QxPanel& o = *options;
  // The font button's text is two points larger than the user font. Its chooser starts from this
  // session's font, else from the remembered one, and closing it without a choice keeps the
  // previous font.
  auto fontButton = [&] {
    myFontButton = new QxButton(QStringLiteral("Font"), o, 0, 1);
    QFont font = QxFont::GetUserFont();
    font.setPointSize(QxFont::kUserFontSize + 2);
    myFontButton->setFont(font);
    connect(myFontButton, &QPushButton::clicked, this, [this] {
      const std::optional<QxPlotFont> start = myChosenFont ? myChosenFont : Remembered::Get().GetFont(myFormat);
      QxFontChooserDialog dialog(this, {"Times", "Helvetica", "Courier", "Arial"}, QxFont::GetStyleNames(),
                                 QxFont::GetSizeNames(), start);
      PackLocateShowContainerWithAlignment(&dialog);
      dialog.exec();
      if (dialog.GetChosenFont()) myChosenFont = dialog.GetChosenFont();
    });
  };
  // Two fields, width then height, in the next cells of the grid.
  auto sizeFields = [&](QxTextField** fields) {
    fields[0] = new QxTextField(QString(), 5, true, o, 1, 1);
    fields[1] = new QxTextField(QString(), 5, true, o, 1, 1);
  };
  auto headings = [&] {
    o.AddLabelToLayout1Wide1High(QStringLiteral(" "));
    o.AddLabelToLayout1Wide1High(QStringLiteral("Plot width "));
    o.AddLabelToLayout1Wide1High(QStringLiteral("Plot height"));
    o.AddLabelToLayoutRowRemainder1High(QStringLiteral(" "));
  };
  // PostScript-like formats have two size rows, inches and centimetres; the unit group makes
  // exactly one unit box checked, and editing a field of the checked unit rewrites the other row.
  if (F::IsPostscriptLike(myFormat)) {
    fontButton();
    headings();
    auto* units = new QButtonGroup(options);
    myEnhancedBox = new QxCheckbox(QStringLiteral("Enhanced fonts"), r.myPreviousEnhancedCheckBoxState, o, 1, 1);
    sizeFields(mySizeFields.data());
    myInchesBox = new QxCheckbox(QStringLiteral("Inches"), r.myPreviousPlotDimensionIsInch, o, 0, 1, units);
    myColorBox = new QxCheckbox(QStringLiteral("Color plot   "), r.myPreviousPlotIsColor, o, 1, 1);
    sizeFields(myCentimeterFields.data());
    myCentimetersBox = new QxCheckbox(QStringLiteral("centimeters"), !r.myPreviousPlotDimensionIsInch, o, 0, 1, units);
    mySolidBox = new QxCheckbox(QStringLiteral("Solid lines"), r.myPreviousSolidCheckBoxState, o, 0, 1);
    for (QxCheckbox* b : {myInchesBox, myCentimetersBox})
      connect(b, &QCheckBox::clicked, this, [this] { SetUnitEditability(); });
    for (QxTextField* f : mySizeFields)
      connect(f, &QLineEdit::editingFinished, this, [this] {
        if (myInchesBox->isChecked()) ConvertInchesToCentimeters();
      });
    for (QxTextField* f : myCentimeterFields)
      connect(f, &QLineEdit::editingFinished, this, [this] {
        if (myCentimetersBox->isChecked()) ConvertCentimetersToInches();
      });
  } else if (myFormat == QxSaveFormat::Png || myFormat == QxSaveFormat::Gif || myFormat == QxSaveFormat::Jpg) {
    headings();
    myEnhancedBox = new QxCheckbox(QStringLiteral("Enhanced fonts"), r.myPreviousEnhancedCheckBoxState, o, 1, 1);
    sizeFields(mySizeFields.data());
    o.AddLabelToLayoutRowRemainder1High(QStringLiteral("  Pixels"));
    o.AddLabelToLayout1Wide1High(QStringLiteral("Font size:"));
    auto* sizes = new QButtonGroup(options);
    // Five boxes in one exclusive group; the box whose word matches the remembered size starts
    // checked.
    for (int i = 0; i < 5; ++i)
      myFontSizeBoxes[i] = new QxCheckbox(kFontSizeLabels[i], r.myPngGifJpgFontSize == kFontSizeWords[i], o,
                                          i == 4 ? 0 : 1, 1, sizes);
  } else if (myFormat == QxSaveFormat::Svg) {
    fontButton();
    headings();
    myFixedViewBox = new QxCheckbox(QStringLiteral("Fixed view size"), r.myPreviousSVGFixedViewSize, o, 1, 1);
    sizeFields(mySizeFields.data());
    o.AddLabelToLayoutRowRemainder1High(QStringLiteral("  Pixels"));
  } else if (myFormat == QxSaveFormat::Ai) {
    fontButton();
    headings();
    myColorBox = new QxCheckbox(QStringLiteral("Color plot   "), r.myPreviousPlotIsColor, o, 1, 1);
    sizeFields(mySizeFields.data());
    o.AddLabelToLayoutRowRemainder1High(QStringLiteral("  Scaling"));
  } else if (myFormat == QxSaveFormat::TerminalWindow) {
    fontButton();
    myEnhancedBox = new QxCheckbox(QStringLiteral("Enhanced fonts"), r.myPreviousTerminalWindowEnhanced, o, 0, 1);
  }
}

void QxPlotSaveGraphicsFileChild::FillSizeFields() {
  // Formats without size fields (the window, None) have nothing to fill.
  if (!mySizeFields[0]) return;
  const bool pixels = F::IsPixelFormat(myFormat);
  for (int i = 0; i < 2; ++i) {
    // Unscaled, with factors 1.0: the fields show the remembered or default size itself.
    const double size = QxPlotSaveGraphicsFileParent::GetWidthHeightDimensionWithScaling(
        myFormat, i == 0, IsPortrait(), false, 1.0, 1.0);
    // The first row is in the format's own unit (pixels or inches); the centimetre row exists only
    // for PostScript-like formats and is derived from inches.
    mySizeFields[i]->setText(QxSaveGraphUnits::SizeText(size, pixels));
    if (myCentimeterFields[i]) myCentimeterFields[i]->setText(QxSaveGraphUnits::CentimetresFromInches(size));
  }
}

void QxPlotSaveGraphicsFileChild::SetUnitEditability() {
  // Only PostScript-like formats have unit boxes.
  if (!myInchesBox) return;
  const bool inches = myInchesBox->isChecked();
  // The fields of the checked unit are editable and the others are read-only.
  QxContainer::SetEditableAndBackgroundColorOfTextFields({mySizeFields[0], mySizeFields[1]}, inches);
  QxContainer::SetEditableAndBackgroundColorOfTextFields({myCentimeterFields[0], myCentimeterFields[1]}, !inches);
}

void QxPlotSaveGraphicsFileChild::ChooseFormat(QxSaveFormat format) {
  // Done before the teardown below, so the options of the format being left are kept.
  RememberOptions();
  // None has no box to uncheck.
  if (myFormat != QxSaveFormat::None) myFormatBoxes[static_cast<int>(myFormat)]->setChecked(false);
  myFormat = format;
  myFormatBoxes[static_cast<int>(format)]->setChecked(true);
  // Remembered at once, so even a cancelled dialog reopens on this format.
  Remembered::Get().myInitialFormat = format;
  if (myOrientationRow) myOrientationRow->setVisible(format == QxSaveFormat::Ps);
  // The options of the format before go, with the font chosen for it (it is remembered).
  myOptionsPanel->RemoveAllComponents();
  // Deleting the content also deletes its child widgets; every pointer to them is nulled below,
  // because RememberOptions, FillSizeFields and SetUnitEditability decide what exists by checking
  // for null.
  delete myOptionsContent;
  myOptionsContent = nullptr;
  myChosenFont.reset();
  myEnhancedBox = myColorBox = mySolidBox = myInchesBox = myCentimetersBox = myFixedViewBox = nullptr;
  mySizeFields = {};
  myCentimeterFields = {};
  myFontSizeBoxes = {};
  myFontButton = nullptr;
  BuildOptions();
  FillSizeFields();
  SetUnitEditability();
}

// A size that is not a positive number is no size: the other unit keeps the size it shows
// (the previous or default one), and the field that was typed shows that size again, so that
// neither a zero nor a stand-in for it is saved or remembered.
void QxPlotSaveGraphicsFileChild::ConvertInchesToCentimeters() {
  for (int i = 0; i < 2; ++i) {
    // -1 marks a field without a positive number. For example, "0" typed for the width while its
    // centimetre field shows 10 puts back the inches of 10 cm; if that field is empty too, 1.0 is
    // used.
    const double inches = mySizeFields[i]->GetPositiveDoubleOrAlternate(-1.0);
    if (inches > 0) {
      myCentimeterFields[i]->setText(QxSaveGraphUnits::CentimetresFromInches(inches));
    } else {
      mySizeFields[i]->setText(
          QxSaveGraphUnits::InchesFromCentimetres(myCentimeterFields[i]->GetPositiveDoubleOrAlternate(1.0)));
    }
  }
}

void QxPlotSaveGraphicsFileChild::ConvertCentimetersToInches() {
  for (int i = 0; i < 2; ++i) {
    // The same rule in the other direction: a centimetre field without a positive number is
    // refilled from the inch field.
    const double centimetres = myCentimeterFields[i]->GetPositiveDoubleOrAlternate(-1.0);
    if (centimetres > 0) {
      mySizeFields[i]->setText(QxSaveGraphUnits::InchesFromCentimetres(centimetres));
    } else {
      myCentimeterFields[i]->setText(
          QxSaveGraphUnits::CentimetresFromInches(mySizeFields[i]->GetPositiveDoubleOrAlternate(1.0)));
    }
  }
}

// Writes only the options whose widgets exist for the current format; the rest keep their
// remembered values.
void QxPlotSaveGraphicsFileChild::RememberOptions() {
  Remembered& r = Remembered::Get();
  if (myColorBox) r.myPreviousPlotIsColor = myColorBox->isChecked();
  if (myEnhancedBox)
    (myFormat == QxSaveFormat::TerminalWindow ? r.myPreviousTerminalWindowEnhanced : r.myPreviousEnhancedCheckBoxState) =
        myEnhancedBox->isChecked();
  if (mySolidBox) r.myPreviousSolidCheckBoxState = mySolidBox->isChecked();
  if (myInchesBox) r.myPreviousPlotDimensionIsInch = myInchesBox->isChecked();
  // The orientation boxes exist for every format but are shown only for PostScript, so only then
  // are they read.
  if (myFormat == QxSaveFormat::Ps && myPortraitBox) r.myPreviousPsPortraitCheckBoxState = myPortraitBox->isChecked();
  if (myFixedViewBox) r.myPreviousSVGFixedViewSize = myFixedViewBox->isChecked();
  for (int i = 0; i < 5; ++i)
    if (myFontSizeBoxes[i] && myFontSizeBoxes[i]->isChecked()) r.myPngGifJpgFontSize = kFontSizeWords[i];
  if (myChosenFont) r.SetFont(myFormat, *myChosenFont);
  // Unlike the log box, this box always exists.
  r.myPreviousSaveGnuplotFileCheckBoxState = mySaveGnuplotFileBox->isChecked();
  if (mySaveBestFitLogBox) r.myPreviousSaveBestFitLogFileCheckBoxState = mySaveBestFitLogBox->isChecked();
}

void QxPlotSaveGraphicsFileChild::EventSaveButton() {
  // With no usable format, Save does nothing.
  if (myFormat == QxSaveFormat::None || !F::IsFormatAvailable(myFormat)) return;
  // Only the inch fields are remembered as the size, so centimetres typed last are first carried
  // over into them.
  if (myInchesBox && myCentimetersBox->isChecked()) ConvertCentimetersToInches();
  RememberOptions();
  // Remembered before the parent is called, because the parent reads the sizes back from
  // Remembered for the choice.
  if (mySizeFields[0])
    Remembered::Get().RememberSize(myFormat, IsPortrait(), mySizeFields[0]->text(), mySizeFields[1]->text());
  const bool saveLog = mySaveBestFitLogBox && mySaveBestFitLogBox->isChecked();
  if (!myParent->EventSaveButtonSignalFromChildToParent(myFormat, mySaveGnuplotFileBox->isChecked(), saveLog,
                                                        myChosenFont))
    return;  // the dialog stays for another try
  // Reached only when the parent has stored a choice.
  accept();
}

void QxPlotSaveGraphicsFileChild::CheckButtonActionOrKey(QPushButton* source, int key) {
  // A null source means a key press: Enter saves and Escape cancels.
  if (source == mySaveButton || (!source && key == kEnterKey)) EventSaveButton();
  else if (source == myCancelButton || (!source && key == kEscapeKey)) reject();
  else if (source == myHelpButton) QxPlotHelpDialog::Open(this, QxPlotHelpTexts::GetHelpPlotSaveGraphString(true));
}
