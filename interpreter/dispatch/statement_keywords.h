#pragma once
// The words of the statement dispatcher that the command, declaration and setting keywords
// do not cover: the session commands, the command-file words, the listings and the method
// words the dispatcher itself tests. Each recogniser takes the word typed and returns its
// canonical keyword (compare by address) or null. Marks: (s) the word or the word with one s
// added; (G) the word, or the word without its Get/Set prefix; (+Get) the word, or "Get"
// written before it.
#include "interpreter/units/unit_words.h"  // kGetMassUnit, kGetLengthUnit, ...

inline constexpr char kEcho[] = "Echo";
inline constexpr char kClear[] = "Clear";
inline constexpr char kList[] = "List";
inline constexpr char kGetMemory[] = "GetMemory";
inline constexpr char kGetDirectory[] = "GetDirectory";
inline constexpr char kPause[] = "Pause";
inline constexpr char kPlot[] = "Plot";
inline constexpr char kPlotTest[] = "PlotTest";
inline constexpr char kQuit[] = "Quit";
inline constexpr char kExitQuit[] = "ExitQuit";
inline constexpr char kRun[] = "Run";
inline constexpr char kStop[] = "Stop";
inline constexpr char kSetUnitSystem[] = "SetUnitSystem";
inline constexpr char kGetUnitSystem[] = "GetUnitSystem";
inline constexpr char kUnits[] = "Units";
inline constexpr char kUnitsAssignment[] = "UNITS";  // the older per-quantity UNITS command
inline constexpr char kGetEnvironment[] = "GetEnvironment";
inline constexpr char kPrint[] = "Print";
inline constexpr char kSave[] = "Save";
inline constexpr char kSaveOverwrite[] = "SaveOverwrite";
inline constexpr char kImaginary[] = "Imaginary";
inline constexpr char kIndependentVariable[] = "IndependentVariable";
inline constexpr char kOde[] = "ODE";
inline constexpr char kTranslate[] = "Translate";
// The operator topics of Help (besides the assignment and multiplication words).
inline constexpr char kFactorialWord[] = "!";
inline constexpr char kAmpersandWord[] = "&";
inline constexpr char kPlusWord[] = "+";
inline constexpr char kMinusWord[] = "-";
inline constexpr char kPowerWord[] = "^";
inline constexpr char kBracketsWord[] = "[]";

const char* RecogniseClear(const char* w);          // this word only
const char* RecogniseList(const char* w);           // List (+Get)
const char* RecogniseGetMemory(const char* w);      // GetMemory (G)
// GetDirectory, GetWorkingFolder, GetFolder, GetWorkingDirectory, each (G).
const char* RecogniseGetDirectory(const char* w);
const char* RecognisePause(const char* w);          // Pause (+Get)
const char* RecognisePlot(const char* w);           // this word only
const char* RecognisePlotTest(const char* w);       // PlotTest, PloTest
const char* RecogniseQuit(const char* w);           // Quit, Exit
const char* RecogniseExitQuit(const char* w);       // ExitQuit, QuitExit
const char* RecogniseRun(const char* w);            // Run, Load, RunFile, LoadFile
const char* RecogniseStop(const char* w);           // this word only
// GetMassUnit, GetLengthUnit, GetTimeUnit, GetAngleUnit: each (G) and (s), to its own keyword.
const char* RecogniseUnitGetter(const char* w);
// SetUnitSystem, UnitSystem, each (s).
const char* RecogniseSetUnitSystem(const char* w);
// The listing word: Units, Unit, and SetUnitSystem with its (G) and (s) forms.
const char* RecogniseUnitsListing(const char* w);
// GetUnitSystem (G) and (s); GetUnits with notice 030.
const char* RecogniseGetUnitSystem(const char* w);
// GetEnvironment, GetEnvironmentValue, GetEnvironmentVariable, each (G).
const char* RecogniseGetEnvironment(const char* w);
const char* RecognisePrint(const char* w);          // this word only
const char* RecogniseSave(const char* w);           // Save, SaveFile
const char* RecogniseSaveOverwrite(const char* w);  // SaveOverwrite, SaveOverwriteFile
// Imaginary, ImaginaryName, ImaginaryNumber, each also with "Set" before it.
const char* RecogniseImaginary(const char* w);
// IndependentVariable, SetIndependentVariable.
const char* RecogniseIndependentVariable(const char* w);
const char* RecogniseOde(const char* w);            // ODE (s)
const char* RecogniseTranslate(const char* w);      // this word only
// The operator topics of Help written straight after the word HELP: "!", "&", "+", "-",
// Plus, Minus, the multiplication and assignment words, "^", Exponent, Pow, "[", "]", "[]".
// The canonical operator word, or null.
const char* RecogniseHelpOperator(const char* w);
