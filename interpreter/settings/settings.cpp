/*
 * Keeps the one session Settings record, built by MakeStartSettings during static initialisation
 * and handed out by reference, so every caller sees each change. ResetSettingValues rebuilds the
 * start values but carries over five fields. ResetSettings also resets unit systems, clears the
 * Newtonian frame and resets loop state.
 */
#include "interpreter/settings/settings.h"

#include <cstring>

#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/units/unit_system.h"

namespace {

Settings MakeStartSettings() {
  Settings s{};
  s.autoDifferentiate = kOff;
  s.autoEpsilonAbsolute = 0.0;
  s.autoEpsilonRelative = 0.0;
  s.autoExpress = kOn;
  s.screenDisplay = kOn;
  s.autoFactor = kOn;
  s.autoOverwrite = kOff;
  s.autoRhs = kOn;
  s.autoTaylorSeries = kOff;
  s.autoTrigonometry = kOn;
  s.autoZee = kAuto;
  // Four bytes copy the three letters and the terminating null, so basisSubscripts stays a C
  // string.
  std::memcpy(s.basisSubscripts, "xyz", 4);
  s.beepSoundOnError = kOff;
  // The pointer is to a string literal, which lives as long as the program.
  s.cmSymbol = "cm";
  s.complex = kAuto;
  s.degrees = kOff;
  s.digits = 7;
  s.lineStepping = kOff;
  s.lineWidth = 0;
  s.autoSimplifyAcos = kOff;
  s.autoSimplifyAsin = kOff;
  s.autoSimplifyAtan = kOff;
  s.autoSimplifyV4 = kAuto;
  s.lineSpacing = 0;
  // Starts with the wait value rather than a number of seconds.
  s.pauseOnWarning = kPauseOnWarningWait;
  s.plotInterface = kAuto;
  s.legacyDefaults = false;
  s.nameCaseSensitive = kOff;
  return s;
}

Settings gSettings = MakeStartSettings();

}  // namespace

Settings& GetSettings() { return gSettings; }

void ResetSettingValues() {
  const Settings start = MakeStartSettings();
  Settings& s = gSettings;
  // Static start values (digits, line width, line spacing, pause on warning, plot interface)
  // are those the program started with and are left alone here.
  const unsigned digits = s.digits, lineWidth = s.lineWidth, lineSpacing = s.lineSpacing;
  const unsigned pause = s.pauseOnWarning;
  const char* plot = s.plotInterface;
  // Assigning the whole struct copies the pointers to the shared setting words, so identity
  // comparisons still hold after the reset.
  s = start;
  s.digits = digits;
  s.lineWidth = lineWidth;
  s.lineSpacing = lineSpacing;
  s.pauseOnWarning = pause;
  s.plotInterface = plot;
}

void ResetSettings() {
  ResetSettingValues();
  // Settings are reset first, then the unit systems, the frame and the loop fields.
  ResetUnitSystems();
  ClearNewtonianFrame();
  LoopState& loop = GetLoopState();
  loop.inputMode = InputMode::kConsole;
  loop.homeFolder = "";
  loop.workspaceChangeCounter = 0;
}
