#include "interpreter/settings/preferences.h"

#include <cstdio>
#include <cstring>

#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/console/program_files.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

constexpr size_t kPreferenceLineSize = 701;  // 700 characters and the terminator

// "SetScratchDirectory folder": true when the line is one (an existing folder is taken).
bool ApplyScratchDirectoryLine(const char* line) {
  const size_t length = std::strlen(kSetScratchDirectory);
  if (CompareNoCaseN(line, kSetScratchDirectory, length) != 0 || line[length] != ' ') return false;
  const char* folder = line + length + 1;
  if (IsEnterableFolder(folder)) ScratchDirectory(folder);
  return true;
}

// Cuts a normalised setting line into keyword and value: at the first blank, or, for the
// form Keyword(value) that the start-up note itself shows, at the parentheses. False when
// the line is neither.
bool SplitSettingLine(char* line, const char** keyword, const char** value) {
  if (char* blank = std::strchr(line, ' ')) {
    *blank = '\0';
    *keyword = line;
    *value = blank + 1;
    return true;
  }
  char* open = line;
  if (!IsAsciiLetter(*open)) return false;
  while (IsLetterOrDigit(*open) || *open == '_') ++open;
  if (*open != '(') return false;
  char* close = FindClosingBracket(open, '(');
  if (!close || close[1] != '\0' || close == open + 1) return false;
  *open = '\0';
  *close = '\0';
  *keyword = line;
  *value = open + 1;
  return true;
}

void ApplyPreferencesFile(std::FILE* file) {
  char line[kPreferenceLineSize];
  while (ReadFileLine(line, sizeof line, file, false, false, false) == kLineRead) {
    CompressBlanks(line, 0, false);
    if (ApplyScratchDirectoryLine(line)) continue;
    if (!NormalizeCommandLine(line, sizeof line)) continue;
    // Comment lines, and operating-system lines, which a preferences file never runs.
    if (line[0] == '%' || line[0] == '!') continue;
    const char* keyword = nullptr;
    const char* value = nullptr;
    if (SplitSettingLine(line, &keyword, &value)) ApplySettingCommand(keyword, value, true);
  }
}

}  // namespace

void LoadDefaultPreferences() {
  std::FILE* file = std::fopen(kPreferencesFileName, "r");
  if (!file) file = OpenProgramFile(nullptr, kPreferencesFileName, "r", false, nullptr);
  if (file) {
    ApplyPreferencesFile(file);
    std::fclose(file);
  }
  OpenTranscriptFiles();
}
