/*
 * Recognises each setting keyword from the word typed and answers the header's canonical constant,
 * so callers compare the result by address. Most recognisers try the current name first through a
 * matcher that tolerates a missing Get or Set prefix, then fall back to older or shorter
 * spellings. Because the tests run in order and the first match returns, a word that matches the
 * current name never reaches an older-name test, and so never prints that test's notice. Several
 * fallbacks use only whether the matcher matched and return the constant themselves.
 */
#include "interpreter/settings/setting_keywords.h"

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/keywords/solve_options.h"

// Each recogniser is an ordered list of tests; the first that matches decides, and only its
// notice is printed.

const char* RecogniseSetAutoDifferentiate(const char* w) { return MatchNameIgnoringGetSet(w, kSetAutoDifferentiate); }

const char* RecogniseSetAutoEpsilon(const char* w) { return MatchNameIgnoringGetSet(w, kSetAutoEpsilon); }

const char* RecogniseSetAutoExpress(const char* w) { return MatchNameIgnoringGetSet(w, kSetAutoExpress); }

const char* RecogniseSetScreenDisplay(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetScreenDisplay)) return k;
  // SetDisplay is tried before Display, and both lead to the same keyword. Only the first of them
  // to match prints its notice.
  if (const char* k = MatchOldKeywordAndReport(w, "SetDisplay", kSetScreenDisplay)) return k;
  return MatchOldKeywordAndReport(w, "Display", kSetScreenDisplay);
}

const char* RecogniseSetAutoFactor(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetAutoFactor)) return k;
  // Only the truth of this match is used. The answer is still kSetAutoFactor, so an address
  // comparison against that constant holds for this spelling too.
  if (MatchNameIgnoringGetSet(w, "SetAutoFactoring")) return kSetAutoFactor;
  return MatchObsoleteKeyword(w, "FACTORING", kSetAutoFactor, 1);
}

const char* RecogniseSetAutoOverwrite(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetAutoOverwrite)) return k;
  return MatchObsoleteKeyword(w, "OVERWRITE", kSetAutoOverwrite, 1);
}

const char* RecogniseSetAutoRhs(const char* w) { return MatchNameIgnoringGetSet(w, kSetAutoRhs); }

const char* RecogniseSetAutoTaylorSeries(const char* w) {
  // The singular form follows the header's (G1) rule, so the full name without its last letter
  // also matches, with or without its prefix.
  if (const char* k = MatchPrefixedNameOrSingular(w, kSetAutoTaylorSeries)) return k;
  if (MatchNameIgnoringGetSet(w, "SetAutoTaylor")) return kSetAutoTaylorSeries;
  if (MatchNameIgnoringGetSet(w, "SetAutoLinearize")) return kSetAutoTaylorSeries;
  return nullptr;
}

// This is a plain keyword match with no prefix stripping, and the canonical text is the upper-case
// AUTOTRIGONOMETRY.
const char* RecogniseAutoTrigonometry(const char* w) { return MatchKeyword(w, kAutoTrigonometry); }

const char* RecogniseSetAutoZee(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetAutoZee)) return k;
  // The shorter SetAutoZ is accepted, but the answer is always the full kSetAutoZee.
  return MatchNameIgnoringGetSet(w, "SetAutoZ") ? kSetAutoZee : nullptr;
}

const char* RecogniseSetBasisSubscripts(const char* w) { return MatchPrefixedNameOrSingular(w, kSetBasisSubscripts); }

const char* RecogniseSetBeepSoundOnError(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetBeepSoundOnError)) return k;
  return MatchNameIgnoringGetSet(w, "SetBeepSound") ? kSetBeepSoundOnError : nullptr;
}

const char* RecogniseSetCmSymbol(const char* w) { return MatchNameIgnoringGetSet(w, kSetCmSymbol); }

const char* RecogniseSetComplex(const char* w) { return MatchNameIgnoringGetSet(w, kSetComplex); }

const char* RecogniseDegrees(const char* w) {
  // MatchRenamedName prints the notice outside the older dialect and then answers null.
  return MatchRenamedName(w, kDegrees, kConvertUnits);
}

const char* RecogniseSetDigits(const char* w) { return MatchPrefixedNameOrSingular(w, kSetDigits); }

const char* RecogniseSetLineStepping(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetLineStepping)) return k;
  return MatchObsoleteKeyword(w, "STEPPING", kSetLineStepping, 1);
}

const char* RecogniseSetLineWidth(const char* w) { return MatchNameIgnoringGetSet(w, kSetLineWidth); }

const char* RecogniseSetAutoSimplify(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetAutoSimplify)) return k;
  return MatchObsoleteKeyword(w, "SIMPLIFY", kSetAutoSimplify, 1);
}

const char* RecogniseSetLineSpacing(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetLineSpacing)) return k;
  return MatchObsoleteKeyword(w, "SPACING", kSetLineSpacing, 1);
}

const char* RecogniseSetPauseOnWarning(const char* w) { return MatchNameIgnoringGetSet(w, kSetPauseOnWarning); }

const char* RecogniseSetPlotInterface(const char* w) {
  if (const char* k = MatchNameIgnoringGetSet(w, kSetPlotInterface)) return k;
  // A bare interface word, such as a plotter name, is taken as this command, and the constant is
  // returned instead of the word.
  return MatchPlotInterfaceWord(w) ? kSetPlotInterface : nullptr;
}

const char* RecogniseSetDefaults(const char* w) {
  if (const char* k = MatchPrefixedNameOrSingular(w, kSetDefaults)) return k;
  // SetCompatibility is tested before SetCompatible, so a word that matches both prints only the
  // first notice.
  if (const char* k = MatchObsoleteKeyword(w, "SetCompatibility", kSetDefaults, 1)) return k;
  return MatchObsoleteKeyword(w, "SetCompatible", kSetDefaults, 1);
}

const char* RecogniseGetDefaults(const char* w) {
  if (const char* k = MatchPrefixedNameOrSingular(w, kGetDefaults)) return k;
  // Any word accepted by RecogniseSetDefaults is taken as GetDefaults, including its older
  // spellings. Such a word prints the SetDefaults notice and then yields kGetDefaults.
  return RecogniseSetDefaults(w) ? kGetDefaults : nullptr;
}

const char* RecogniseSetWorkingDirectory(const char* w) {
  // The canonical name is one of the three tested names. Whichever name matches, the answer is the
  // constant.
  if (MatchAnyOfNames3(w, "SetDirectory", "chdir", kSetWorkingDirectory)) return kSetWorkingDirectory;
  if (MatchAnyOfNames3(w, "cd", "SetWorkingFolder", kSetWorkingDirectory)) return kSetWorkingDirectory;
  // SetFolder is tested last, after the five other names have failed.
  return MatchEitherName(w, "SetFolder", kSetWorkingDirectory);
}

const char* RecogniseSetScratchDirectory(const char* w) { return MatchNameIgnoringGetSet(w, kSetScratchDirectory); }
