#pragma once
// The preferences file: setting lines applied at start-up, before the first command.

inline constexpr char kPreferencesFileName[] = "KtDefaultPreferences.txt";

// Reads "KtDefaultPreferences.txt" (the working directory first, then KtToolbox along the
// program folders): a SetScratchDirectory line names the scratch folder, every other line
// "Keyword value" or "Keyword(value)" goes to ApplySettingCommand (other settings are
// ignored, comment lines skipped). Then opens the two transcript files.
void LoadDefaultPreferences();
