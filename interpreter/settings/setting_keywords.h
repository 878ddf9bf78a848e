#pragma once
// The setting keywords and their recognisers. Each recogniser takes the word typed and
// returns its canonical keyword (compare the result by address) or null; an older word
// prints its notice as it is accepted.
#include "interpreter/console/working_directory.h"  // kSetWorkingDirectory

inline constexpr char kSetAutoDifferentiate[] = "SetAutoDifferentiate";
inline constexpr char kSetAutoEpsilon[] = "SetAutoEpsilon";
inline constexpr char kSetAutoExpress[] = "SetAutoExpress";
inline constexpr char kSetScreenDisplay[] = "SetScreenDisplay";
inline constexpr char kSetAutoFactor[] = "SetAutoFactor";
inline constexpr char kSetAutoOverwrite[] = "SetAutoOverwrite";
inline constexpr char kSetAutoRhs[] = "SetAutoRhs";
inline constexpr char kSetAutoTaylorSeries[] = "SetAutoTaylorSeries";
inline constexpr char kAutoTrigonometry[] = "AUTOTRIGONOMETRY";
inline constexpr char kSetAutoZee[] = "SetAutoZee";
inline constexpr char kSetBasisSubscripts[] = "SetBasisSubscripts";
inline constexpr char kSetBeepSoundOnError[] = "SetBeepSoundOnError";
inline constexpr char kSetCmSymbol[] = "SetCmSymbol";
inline constexpr char kSetComplex[] = "SetComplex";
inline constexpr char kDegrees[] = "Degrees";
inline constexpr char kSetDigits[] = "SetDigits";
inline constexpr char kSetLineStepping[] = "SetLineStepping";
inline constexpr char kSetLineWidth[] = "SetLineWidth";
inline constexpr char kSetAutoSimplify[] = "SetAutoSimplify";
inline constexpr char kSetLineSpacing[] = "SetLineSpacing";
inline constexpr char kSetPauseOnWarning[] = "SetPauseOnWarning";
inline constexpr char kSetPlotInterface[] = "SetPlotInterface";
inline constexpr char kSetDefaults[] = "SetDefaults";
inline constexpr char kGetDefaults[] = "GetDefaults";
inline constexpr char kSetScratchDirectory[] = "SetScratchDirectory";
// The word that replaced Degrees outside the older dialect.
inline constexpr char kConvertUnits[] = "ConvertUnits";

// (G) below: the word, or the word without its Get/Set prefix. (G1): (G), or either form
// without its last letter.
const char* RecogniseSetAutoDifferentiate(const char* w);  // (G)
const char* RecogniseSetAutoEpsilon(const char* w);        // (G)
const char* RecogniseSetAutoExpress(const char* w);        // (G)
// (G); SetDisplay and Display with notice 030.
const char* RecogniseSetScreenDisplay(const char* w);
// (G), SetAutoFactoring (G); FACTORING (029).
const char* RecogniseSetAutoFactor(const char* w);
// (G); OVERWRITE (029).
const char* RecogniseSetAutoOverwrite(const char* w);
const char* RecogniseSetAutoRhs(const char* w);  // (G)
// (G1); SetAutoTaylor (G), SetAutoLinearize (G).
const char* RecogniseSetAutoTaylorSeries(const char* w);
// This word only.
const char* RecogniseAutoTrigonometry(const char* w);
// (G); SetAutoZ (G).
const char* RecogniseSetAutoZee(const char* w);
const char* RecogniseSetBasisSubscripts(const char* w);  // (G1)
// (G); SetBeepSound (G).
const char* RecogniseSetBeepSoundOnError(const char* w);
const char* RecogniseSetCmSymbol(const char* w);  // (G)
const char* RecogniseSetComplex(const char* w);   // (G)
// Only under the legacy defaults; otherwise notice 030 naming ConvertUnits and null.
const char* RecogniseDegrees(const char* w);
const char* RecogniseSetDigits(const char* w);  // (G1)
// (G); STEPPING (029).
const char* RecogniseSetLineStepping(const char* w);
const char* RecogniseSetLineWidth(const char* w);  // (G)
// (G); SIMPLIFY (029).
const char* RecogniseSetAutoSimplify(const char* w);
// (G); SPACING (029).
const char* RecogniseSetLineSpacing(const char* w);
const char* RecogniseSetPauseOnWarning(const char* w);  // (G)
// (G), and the interface words gnuplot, gnuplot.exe and Chartix.
const char* RecogniseSetPlotInterface(const char* w);
// (G1); SetCompatibility and SetCompatible (029).
const char* RecogniseSetDefaults(const char* w);
// GetDefaults (G1), and every SetDefaults word.
const char* RecogniseGetDefaults(const char* w);
// SetWorkingDirectory, SetDirectory, chdir, cd, SetWorkingFolder, SetFolder.
const char* RecogniseSetWorkingDirectory(const char* w);
const char* RecogniseSetScratchDirectory(const char* w);  // (G)
