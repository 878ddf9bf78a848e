/*
 * Classifies command arguments that name files: which command words take file names, which
 * extensions mark command files, where a name's extension starts, and whether an argument can
 * begin a file name.
 */
#include "interpreter/commands/file_names.h"

#include <cstring>
#include <initializer_list>

#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"

bool IsFileNameCommandWord(const char* word) {
  // A null or empty word is never a file-name command and is not shown to any recogniser.
  if (!word || !*word) return false;
  for (const auto recognise : {RecogniseRun, RecogniseSave, RecogniseSaveOverwrite, RecognisePrint, RecognisePlot,
                               RecogniseSetWorkingDirectory, RecogniseSetScratchDirectory}) {
    if (recognise(word)) return true;
  }
  return false;
}

bool IsCommandFileExtension(const char* extension) {
  return extension && (CompareNoCase(extension, "vx") == 0 || CompareNoCase(extension, "txt") == 0);
}

const char* GetFileExtension(const char* name) {
  if (!name) return nullptr;
  const char* slash = std::strrchr(name, '/');
  // Only '/' ends a folder here, not '\'. Traced: "../dir.v2/run" gives null, "a/b.txt" gives
  // "txt", and "file." gives an empty string rather than null.
  const char* dot = std::strrchr(slash ? slash + 1 : name, '.');
  return dot ? dot + 1 : nullptr;
}

const char* CheckFileNameArgument(const char* text) {
  if (!text) return nullptr;
  const char* name = SkipBlanks(text);
  const char c = *name;
  if (IsLetterOrDigit(static_cast<unsigned char>(c)) || c == '.' || c == '/' || c == '\\' || c == '_') return name;
  // A quoted name passes only when a closing quote follows it; the returned text still begins at
  // the opening quote.
  if (c == '"' && FindClosingBracket(name + 1, '"')) return name;
  return nullptr;
}
