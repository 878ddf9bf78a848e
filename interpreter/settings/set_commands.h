#pragma once
// The Set commands: one keyword (as typed) and its value text. Result codes: 1 done, 0 failed
// after a numbered message, 255 not a setting keyword. A refused value leaves the setting as
// it was.
#include <cstdint>

// The settings that the preferences file may also set: SetBeepSoundOnError, SetDefaults,
// SetLineSpacing, SetPauseOnWarning, SetPlotInterface and SetWorkingDirectory. With
// fromPreferences, a changed working directory is remembered for the start-up note.
uint8_t ApplySettingCommand(const char* keyword, const char* value, bool fromPreferences);

// Every Set command: ApplySettingCommand first, then the other settings. The value may be
// null (no value given).
uint8_t ExecuteSetCommand(const char* keyword, const char* value);
