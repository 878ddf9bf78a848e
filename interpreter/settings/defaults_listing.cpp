/*
 * Builds the GetDefaults listing as one string and writes it with WriteResponseText. It holds the
 * built-in Symbol names, then each setting in a fixed order with its name padded to 20 columns,
 * then the active unit system and the folders, optionally between borders of 79 dashes. Built-in
 * names come from the symbol table once it exists and from their start names before that.
 * DefaultToleranceText derives the default Input tolerance from the display digits.
 */
#include "interpreter/settings/defaults_listing.h"

#include <cstdio>
#include <numbers>
#include <string>

#include "interpreter/console/program_files.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/settings_links.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/display/console_transcripts.h"

namespace {

constexpr unsigned kBorderWidth = 79;
// The same 254 "handled" code that the other listing commands return.
constexpr unsigned char kListed = 254;
inline constexpr char kPathToKinetra[] = "PathToKinetra";
inline constexpr char kPathToExecutable[] = "PathToExecutable";
inline constexpr char kUnitSystemEntry[] = "SetUnitSystem";

// snprintf into a string, checked; an over-long result is cut at the buffer's end.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[1024];
  const int length = std::snprintf(text, sizeof text, format, args...);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof text) return std::string(text, static_cast<size_t>(length));
  // For a 1500-character result, the first call reports 1500, big gets 1501 bytes, and the resize
  // to 1500 removes the terminator byte.
  std::string big(static_cast<size_t>(length) + 1, '\0');
  const int again = std::snprintf(big.data(), big.size(), format, args...);
  big.resize(again > 0 ? static_cast<size_t>(again) : 0);
  return big;
}

// One entry on a line of its own: the name in 20 columns, a blank, the value.
std::string Entry(const char* name, const std::string& value) { return Format("\n%-20s %s", name, value.c_str()); }

std::string Number(unsigned value) { return Format("%u", value); }

// The current name of a built-in Symbol (its start name before the symbol table exists).
const char* BuiltinName(const Symbol* symbol, const char* startName) {
  // Falls back on the start name both when the Symbol is missing and when it has no name yet.
  return symbol && symbol->name ? symbol->name : startName;
}

// Names at indices 0, 1 and 2 of the active unit system, joined by a comma and a blank.
std::string UnitSystemText() {
  const UnitSystem& system = GetActiveUnitSystem();
  return Format("%s, %s, %s", GetSystemUnitNameByIndex(system, 0), GetSystemUnitNameByIndex(system, 1),
                GetSystemUnitNameByIndex(system, 2));
}

}  // namespace

void ShowDefaults(bool topBorder, bool bottomBorder) {
  const Settings& s = GetSettings();
  const std::string border(kBorderWidth, '-');
  std::string out;
  if (topBorder) out += border;

  const BuiltinSymbols& b = GetBuiltinSymbols();
  // pi is printed in the display format and followed by dots; the independent-variable line also
  // names its related start, end and step Symbols.
  out += Format("\n%-20s %s ...\n%-20s %s\n%-20s %s           (related %s, %s, %s)", "pi",
                FormatDisplayNumber(std::numbers::pi).c_str(), "ImaginaryNumber", BuiltinName(b.imaginary, "imaginary"),
                "IndependentVariable", BuiltinName(b.independent, "t"), BuiltinName(b.tInitial, "tInitial"),
                BuiltinName(b.tFinal, "tFinal"), BuiltinName(b.tStep, "tStep"));

  out += "\n";
  out += Entry(kSetAutoDifferentiate, s.autoDifferentiate);
  out += Entry(kSetAutoEpsilon,
               Format("Absolute = %.16G,  Relative = %.16G", s.autoEpsilonAbsolute, s.autoEpsilonRelative));
  out += Entry(kSetAutoExpress, s.autoExpress);
  out += Entry(kSetAutoFactor, s.autoFactor);
  out += Entry(kSetAutoOverwrite, s.autoOverwrite);
  out += Entry(kSetAutoRhs, s.autoRhs);

  out += Entry(kSetAutoSimplify,
               Format("acos=%s, asin=%s, atan=%s", s.autoSimplifyAcos, s.autoSimplifyAsin, s.autoSimplifyAtan));
  out += Entry(kSetAutoTaylorSeries, s.autoTaylorSeries);
  out += Entry(kSetAutoZee, s.autoZee);
  char subscripts[16];
  // FormatBasisSubscripts fills this fixed buffer within the size it is given.
  FormatBasisSubscripts(subscripts, sizeof subscripts);
  out += Entry(kSetBasisSubscripts, subscripts);
  out += Entry(kSetBeepSoundOnError, s.beepSoundOnError);
  out += Entry(kSetCmSymbol, s.cmSymbol);
  out += Entry(kSetComplex, s.complex);

  out += Entry(kSetDigits, Number(s.digits));
  out += Entry(kSetLineStepping, s.lineStepping);
  out += Entry(kSetLineWidth, Number(s.lineWidth));
  // A pause equal to kPauseOnWarningWait is shown as the word Wait, and any other value as its
  // number of seconds.
  out += Entry(kSetPauseOnWarning,
               s.pauseOnWarning == kPauseOnWarningWait ? std::string("Wait") : Number(s.pauseOnWarning));
  std::string plot = s.plotInterface;
  if (s.plotInterface == kAuto) plot += Format(" = %s", kChartix);  // AUTO means the viewer
  out += Entry(kSetPlotInterface, plot);
  out += Entry(kUnitSystemEntry, UnitSystemText());

  out += "\n";
  // A missing folder prints as an empty value, so the scratch, working and executable entries are
  // always present.
  const char* scratch = ScratchDirectory();
  const char* working = GetWorkingDirectory(false);
  out += Entry(kSetScratchDirectory, scratch ? scratch : "");
  out += Entry(kSetWorkingDirectory, working ? working : "");
  out += Entry(kPathToExecutable, GetLoopState().homeFolder ? GetLoopState().homeFolder : "");
  // This path entry appears only when GetPathToKinetraValue has a value.
  if (const char* extra = GetPathToKinetraValue()) out += Entry(kPathToKinetra, extra);

  out += "\n";
  if (bottomBorder) out += border + "\n";
  WriteResponseText(out);
}

// The bare command always prints both borders.
unsigned char ExecuteGetDefaults() {
  ShowDefaults(true, true);
  return kListed;
}

std::string DefaultToleranceText() {
  const unsigned digits = GetSettings().digits;
  // Digits below 3 give 4, and any others give digits plus 1, printed with at least two digits: 2
  // digits give 1.0E-04 and 12 digits give 1.0E-13.
  return Format("1.0E-%.2u", digits < 3 ? 4u : digits + 1);
}
