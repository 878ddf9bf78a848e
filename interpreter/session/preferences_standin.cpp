/*
 * Resets the settings and reads the preferences file at start-up. Each line has its blanks
 * compressed. A SetScratchDirectory line sets the scratch folder. Any other line is normalised and
 * split at its first blank into keyword and value for ApplySettingCommand, which for now answers
 * 255 to everything. The transcript files are opened afterwards, whether or not a preferences file
 * was found.
 */
#include "interpreter/session/preferences_standin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/console/program_files.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {
constexpr size_t kPreferenceLineSize = 701;
inline constexpr char kSetScratchDirectory[] = "SetScratchDirectory";
}  // namespace

void ResetSettings() {
  ResetSettingValues();
  LoopState& loop = GetLoopState();
  loop.inputMode = InputMode::kConsole;
  loop.homeFolder = "";
  loop.workspaceChangeCounter = 0;
}

uint8_t ApplySettingCommand(const char* keyword, const char* value, bool fromPreferences) {
  static_cast<void>(keyword);
  static_cast<void>(value);
  static_cast<void>(fromPreferences);
  return 255;
}

void LoadDefaultPreferences() {
  // The working directory is tried first; only when that fails is the file sought through
  // OpenProgramFile.
  std::FILE* file = std::fopen(kPreferencesFileName, "r");
  if (!file) file = OpenProgramFile(nullptr, kPreferencesFileName, "r", false, nullptr);
  if (file) {
    char line[kPreferenceLineSize];
    while (ReadFileLine(line, sizeof line, file, false, false, false) == kLineRead) {
      CompressBlanks(line, 0, false);
      const size_t keywordLength = std::strlen(kSetScratchDirectory);
      // After CompressBlanks, exactly one blank separates the keyword from the folder. A folder
      // that cannot be entered is ignored, and the line never reaches ApplySettingCommand.
      if (CompareNoCaseN(line, kSetScratchDirectory, keywordLength) == 0 && line[keywordLength] == ' ') {
        const char* folder = line + keywordLength + 1;
        if (IsEnterableFolder(folder)) ScratchDirectory(folder);
        continue;
      }
      // A line that NormalizeCommandLine rejects, or one without a blank after normalising, is
      // skipped silently.
      if (!NormalizeCommandLine(line, sizeof line)) continue;
      char* blank = std::strchr(line, ' ');
      if (!blank) continue;
      *blank = '\0';
      ApplySettingCommand(line, blank + 1, true);
    }
    std::fclose(file);
  }
  OpenTranscriptFiles();
}
