#pragma once
// The session's settings: changed by Set commands and the preferences file, listed by
// GetDefaults. Word-valued settings hold one of the shared setting words.
#include <cstdint>

inline constexpr unsigned kPauseOnWarningWait = 65535;

struct Settings {
  const char* autoDifferentiate;  // ON, OFF
  double autoEpsilonAbsolute;     // SetAutoEpsilon tolerances
  double autoEpsilonRelative;
  const char* autoExpress;        // ON, OFF
  const char* screenDisplay;      // ON, OFF, NONE
  const char* autoFactor;         // ON, OFF
  const char* autoOverwrite;      // ON, OFF, ALL
  const char* autoRhs;            // ON, OFF, ALL
  const char* autoTaylorSeries;   // ON, OFF
  const char* autoTrigonometry;   // ON, OFF
  const char* autoZee;            // OFF, AUTO, ON
  char basisSubscripts[4];        // three characters, "xyz" or "123"
  const char* beepSoundOnError;   // ON, OFF
  const char* cmSymbol;           // persistent text, "cm" ("O" under the legacy defaults)
  const char* complex;            // ON, OFF, AUTO
  const char* degrees;            // ON, OFF (legacy defaults only)
  unsigned digits;                // 1 to 17
  const char* lineStepping;       // ON, OFF
  unsigned lineWidth;             // 0: each writer its own width
  const char* autoSimplifyAcos;   // ON, OFF
  const char* autoSimplifyAsin;   // ON, OFF
  const char* autoSimplifyAtan;   // ON, OFF
  const char* autoSimplifyV4;     // ON, OFF, AUTO
  unsigned lineSpacing;           // 0 to 20
  unsigned pauseOnWarning;        // seconds 0 to 60, or kPauseOnWarningWait
  const char* plotInterface;      // OFF, AUTO, kGnuplot, kChartix
  bool legacyDefaults;            // SetDefaults(Vexlor)
  const char* nameCaseSensitive;  // internal: ON for single exact lookups only
};

Settings& GetSettings();

// Every start value that is not static (the static ones keep what the program started with).
void ResetSettingValues();
// The start-up reset: ResetSettingValues, the default unit system, and the session state
// that goes with the settings: console input, no program folder, no Newtonian frame, the
// workspace-change counter 0.
void ResetSettings();
