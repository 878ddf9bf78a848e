/*
 * Maps a typed word to the canonical keyword it stands for, so that callers can compare the
 * returned pointer with the k constants by address rather than by text. Most recognisers try a
 * fixed set of spellings and return one shared canonical pointer for any of them, so aliases such
 * as Load and Run become the same keyword. A word that matches nothing gives null.
 */
#include "interpreter/dispatch/statement_keywords.h"

#include <cstring>
#include <initializer_list>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"

namespace {

// Null-safe: a null word gives null, and otherwise the whole length of w is passed on.
const char* MatchOrPlural(const char* w, const char* n) {
  return w ? MatchNameOrPlural(w, n, static_cast<unsigned>(std::strlen(w))) : nullptr;
}

// Any of the words gives the canonical keyword.
const char* MatchAny(const char* w, std::initializer_list<const char*> words, const char* canonical) {
  for (const char* word : words) {
    if (MatchKeyword(w, word)) return canonical;
  }
  return nullptr;
}

}  // namespace

const char* RecogniseClear(const char* w) { return MatchKeyword(w, kClear); }

const char* RecogniseList(const char* w) { return MatchNameWithPrefix(w, kList, "Get", 3); }

const char* RecogniseGetMemory(const char* w) { return MatchNameIgnoringGetSet(w, kGetMemory); }

const char* RecogniseGetDirectory(const char* w) {
  // All four spellings, each with or without its Get, give kGetDirectory.
  for (const char* word : {"GetDirectory", "GetWorkingFolder", "GetFolder", "GetWorkingDirectory"}) {
    if (MatchNameIgnoringGetSet(w, word)) return kGetDirectory;
  }
  return nullptr;
}

const char* RecognisePause(const char* w) { return MatchNameWithPrefix(w, kPause, "Get", 3); }

const char* RecognisePlot(const char* w) { return MatchKeyword(w, kPlot); }

const char* RecognisePlotTest(const char* w) { return MatchEitherName(w, "PloTest", kPlotTest); }

const char* RecogniseQuit(const char* w) { return MatchEitherName(w, "Exit", kQuit); }

const char* RecogniseExitQuit(const char* w) { return MatchEitherName(w, "QuitExit", kExitQuit); }

const char* RecogniseRun(const char* w) { return MatchAny(w, {kRun, "Load", "RunFile", "LoadFile"}, kRun); }

const char* RecogniseStop(const char* w) { return MatchKeyword(w, kStop); }

const char* RecogniseUnitGetter(const char* w) {
  // Unlike the alias lists, each getter returns the keyword MatchGetName gives for its own word,
  // not one shared pointer.
  for (const char* word : {kGetMassUnit, kGetLengthUnit, kGetTimeUnit, kGetAngleUnit}) {
    if (const char* k = MatchGetName(w, word)) return k;
  }
  return nullptr;
}

const char* RecogniseSetUnitSystem(const char* w) {
  if (const char* k = MatchOrPlural(w, kSetUnitSystem)) return k;
  // UnitSystem without Set, or its plural, is accepted and returned as kSetUnitSystem.
  return MatchOrPlural(w, "UnitSystem") ? kSetUnitSystem : nullptr;
}

const char* RecogniseUnitsListing(const char* w) {
  if (MatchEitherName(w, "Unit", kUnits)) return kUnits;
  // The Get form of SetUnitSystem counts as the listing word, so it gives kUnits rather than a
  // unit-system keyword.
  return MatchGetName(w, kSetUnitSystem) ? kUnits : nullptr;
}

const char* RecogniseGetUnitSystem(const char* w) {
  if (const char* k = MatchGetName(w, kGetUnitSystem)) return k;
  // GetUnits is the older spelling: MatchOldKeywordAndReport handles its notice and gives
  // kGetUnitSystem.
  return MatchOldKeywordAndReport(w, "GetUnits", kGetUnitSystem);
}

const char* RecogniseGetEnvironment(const char* w) {
  for (const char* word : {kGetEnvironment, "GetEnvironmentValue", "GetEnvironmentVariable"}) {
    if (MatchNameIgnoringGetSet(w, word)) return kGetEnvironment;
  }
  return nullptr;
}

const char* RecognisePrint(const char* w) { return MatchKeyword(w, kPrint); }

const char* RecogniseSave(const char* w) { return MatchEitherName(w, "SaveFile", kSave); }

const char* RecogniseSaveOverwrite(const char* w) { return MatchEitherName(w, "SaveOverwriteFile", kSaveOverwrite); }

const char* RecogniseImaginary(const char* w) {
  for (const char* word : {kImaginary, "ImaginaryName", "ImaginaryNumber"}) {
    // Each of the three spellings is also accepted with Set before it, and all give kImaginary.
    if (MatchNameWithPrefix(w, word, "Set", 3)) return kImaginary;
  }
  return nullptr;
}

const char* RecogniseIndependentVariable(const char* w) {
  return MatchEitherName(w, "SetIndependentVariable", kIndependentVariable);
}

const char* RecogniseOde(const char* w) { return MatchOrPlural(w, kOde); }

// Translates too, as the method call takes it.
const char* RecogniseTranslate(const char* w) { return MatchOrPlural(w, kTranslate); }

const char* RecogniseHelpOperator(const char* w) {
  // A null word gives null before any test is made.
  if (!w) return nullptr;
  if (MatchKeyword(w, "!")) return kFactorialWord;
  if (MatchKeyword(w, "&")) return kAmpersandWord;
  if (MatchEitherName(w, "Plus", "+")) return kPlusWord;
  if (MatchEitherName(w, "Minus", "-")) return kMinusWord;
  // Multiplication words are tried before assignment words, and the first recogniser that accepts
  // the word decides its topic.
  if (const char* k = RecogniseMultiplicationWord(w)) return k;
  if (const char* k = RecogniseAssignmentWord(w)) return k;
  // Exponent, Pow and "^" all give kPowerWord; "[", "]" and "[]" all give kBracketsWord.
  if (MatchAnyOfNames3(w, "Exponent", "Pow", "^")) return kPowerWord;
  if (MatchAnyOfNames3(w, "[", "]", "[]")) return kBracketsWord;
  return nullptr;
}
