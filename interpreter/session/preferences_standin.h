#pragma once
// Stand-in for settings and preferences until they land. The preferences file is read
// as it will be; the settings its lines name are not applied yet.
#include <cstdint>

inline constexpr char kPreferencesFileName[] = "KtDefaultPreferences.txt";

// Every setting to its start value; also the console input mode, the program folder and
// the workspace-change counter.
void ResetSettings();
// One setting line of the preferences file or a Set command: 255 (not handled) until the
// settings land.
uint8_t ApplySettingCommand(const char* keyword, const char* value, bool fromPreferences);
// Reads "KtDefaultPreferences.txt" (working directory first, then KtToolbox along the
// program folders), applies its SetScratchDirectory line and hands every other setting
// line to ApplySettingCommand; then opens the two transcript files.
void LoadDefaultPreferences();
