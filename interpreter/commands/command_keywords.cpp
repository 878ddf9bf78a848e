/*
 * Recognises command words by trying each accepted spelling in a fixed order through the shared
 * keyword matchers, returning a keyword pointer on the first hit or null. Three local helpers wrap
 * the common forms: plural, a Get prefix, and a list of words that all collapse to one canonical
 * keyword. Most recognisers return the k... constant itself, so callers can compare by address; a
 * few return the matcher's own result instead. Older spellings go through the obsolete-word
 * matcher, so even a recogniser called only to test a word like What prints that word's notice.
 */
#include "interpreter/commands/command_keywords.h"

#include <cstring>
#include <initializer_list>

#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"

namespace {

// A null word yields null before std::strlen is reached, which would be undefined on null;
// otherwise the word's own length goes to the plural matcher.
const char* MatchOrPlural(const char* w, const char* n) {
  return w ? MatchNameOrPlural(w, n, static_cast<unsigned>(std::strlen(w))) : nullptr;
}

// The word, or "Get" written before it.
const char* MatchOrGetForm(const char* w, const char* n) { return MatchNameWithPrefix(w, n, "Get", 3); }

// Any of the words (each (s)) gives the canonical keyword.
const char* MatchAnyOrPlural(const char* w, std::initializer_list<const char*> words, const char* canonical) {
  // Words are tried in list order and the first match ends the search; whichever word matched, the
  // canonical pointer is returned, so the result does not tell the caller which spelling was
  // typed.
  for (const char* word : words) {
    if (MatchOrPlural(w, word)) return canonical;
  }
  // An empty list or no match gives null.
  return nullptr;
}

}  // namespace

// Help and GetHelp are tried first and never reach the obsolete-word path; only a word they refuse
// is tested against What, which maps to kHelp.
const char* RecogniseHelp(const char* w) {
  if (const char* k = MatchOrGetForm(w, kHelp)) return k;
  return MatchObsoleteKeyword(w, "What", kHelp, 1);
}

// Apart from the first two tests, which pass on the matcher's own result, every spelling returns
// kInput, ClearInput included; only RecogniseClearInput maps ClearInput to kClearInput, so a
// caller that must tell them apart has to ask that one separately.
const char* RecogniseInput(const char* w) {
  if (const char* k = MatchNameOrGetFormOrPlural(w, kInput)) return k;
  if (const char* k = MatchNameOrSetFormOrPlural(w, kInput)) return k;
  // The four conversion variants are tried only as the word or with Get before it, with no Set
  // form and no plural.
  for (const char* word : {"InputNoConvert", "InputNoConversion", "InputWithConvert", "InputWithConversion"}) {
    if (MatchOrGetForm(w, word)) return kInput;
  }
  if (MatchKeyword(w, kClearInput)) return kInput;
  return MatchGetName(w, "SetInitialValue") ? kInput : nullptr;
}

const char* RecogniseClearInput(const char* w) { return MatchKeyword(w, kClearInput); }

// Only the Set-prefixed matcher is used, unlike Input, which also tries the Get one.
const char* RecogniseOutput(const char* w) { return MatchNameOrSetFormOrPlural(w, kOutput); }

// PlotOutput and OutPlot collapse to kOutputPlot like the main word, so the result says nothing
// about which was typed.
const char* RecogniseOutputPlot(const char* w) {
  for (const char* word : {kOutputPlot, "PlotOutput", "OutPlot"}) {
    if (MatchNameOrSetFormOrPlural(w, word)) return kOutputPlot;
  }
  return nullptr;
}

const char* RecogniseOutputEncode(const char* w) {
  for (const char* word : {kOutputEncode, "EncodeOutput"}) {
    if (MatchNameOrSetFormOrPlural(w, word)) return kOutputEncode;
  }
  return nullptr;
}

// Unlike the other list recognisers this returns the matcher's result, so ClearOutputPlot and
// ClearOutputEncode keep their own keywords; one appended s never turns ClearOutput into a longer
// word, so the list order does not shadow them.
const char* RecogniseClearOutputWord(const char* w) {
  for (const char* word : {kClearOutput, kClearOutputPlot, kClearOutputEncode}) {
    if (const char* k = MatchOrPlural(w, word)) return k;
  }
  return nullptr;
}

// Reset, Get and bare spellings all collapse to kSetGeneralizedSpeed, so a caller that treats
// Reset differently must look at the typed word itself.
const char* RecogniseSetGeneralizedSpeed(const char* w) {
  return MatchAnyOrPlural(w, {kSetGeneralizedSpeed, kResetGeneralizedSpeed, "GetGeneralizedSpeed", "GeneralizedSpeed"},
                          kSetGeneralizedSpeed);
}

const char* RecogniseSetGeneralizedCoordinate(const char* w) {
  return MatchAnyOrPlural(
      w, {kSetGeneralizedCoordinate, kResetGeneralizedCoordinate, "GetGeneralizedCoordinate", "GeneralizedCoordinate"},
      kSetGeneralizedCoordinate);
}

// The short word SFunction and its plural are also taken as kSetSFunctionInput.
const char* RecogniseSetSFunctionInput(const char* w) {
  return MatchAnyOrPlural(
      w, {kSetSFunctionInput, "ResetSFunctionInput", "GetSFunctionInput", "SFunctionInput", "SFunction"},
      kSetSFunctionInput);
}

const char* RecogniseSetNoZeeSymbol(const char* w) {
  return MatchAnyOrPlural(w,
                          {"SetNoZee", kSetNoZeeSymbol, "ResetNoZee", "ResetNoZeeSymbol", "GetNoZee", "GetNoZeeSymbol",
                           "NoZee", "NoZeeSymbol", "ZeeSymbol"},
                          kSetNoZeeSymbol);
}

const char* RecogniseCode(const char* w) { return MatchKeyword(w, kCode); }

const char* RecogniseNonlinear(const char* w) { return MatchKeyword(w, kNonlinear); }

const char* RecogniseAlgebraic(const char* w) { return MatchKeywordOrAbbreviation(w, "Algebra", kAlgebraic); }

const char* RecogniseRotate(const char* w) {
  if (const char* k = MatchOrPlural(w, kRotate)) return k;
  // The axis code only decides acceptance: 0 and kNotNameWithAxis both reject, any other code
  // gives kRotate, and the axis itself is not passed back.
  const int axis = ParseNameWithAxisSuffix(w, kRotate);
  return axis != 0 && axis != kNotNameWithAxis ? kRotate : nullptr;
}

const char* RecogniseSetMassInertia(const char* w) {
  if (const char* k = MatchOrPlural(w, kSetMassInertia)) return k;
  // SetMassInertiaSolidBlock is exact only, and its matcher result is replaced by kSetMassInertia.
  return MatchKeyword(w, "SetMassInertiaSolidBlock") ? kSetMassInertia : nullptr;
}

const char* RecogniseZee(const char* w) {
  if (const char* k = MatchOrGetForm(w, kZee)) return k;
  if (MatchEitherName(w, "ZeeA", "ZeeV")) return kZee;
  return MatchGetNameOrSingular(w, "ZeeConstants") ? kZee : nullptr;
}

const char* RecogniseFactorLinear(const char* w) {
  // Deep and Shallow variants collapse to kFactorLinear, so the depth is not carried in the
  // result.
  for (const char* word : {kFactorLinear, "FactorLinearDeep", "FactorLinearShallow"}) {
    if (MatchOrGetForm(w, word)) return kFactorLinear;
  }
  return nullptr;
}

const char* RecogniseFactorQuadratic(const char* w) {
  for (const char* word : {kFactorQuadratic, "FactorQuadraticDeep", "FactorQuadraticShallow"}) {
    if (MatchOrGetForm(w, word)) return kFactorQuadratic;
  }
  return nullptr;
}

const char* RecogniseExpand(const char* w) { return MatchEitherName(w, "ExpandDeep", kExpand); }

const char* RecogniseAssignmentWord(const char* w) {
  // Every compound operator from ":=" to "^=" collapses to the plain "=" keyword.
  for (const char* word : {kAssignmentWord, ":=", "+=", "*=", "/=", "^="}) {
    if (MatchKeyword(w, word)) return kAssignmentWord;
  }
  return MatchOrPlural(w, "equal") ? kAssignmentWord : nullptr;
}

const char* RecogniseMultiplicationWord(const char* w) {
  // "/" and the division words share the "*" keyword with multiplication.
  for (const char* word : {kMultiplicationWord, "/", "Multiply", "Multiplication", "Division"}) {
    if (MatchKeyword(w, word)) return kMultiplicationWord;
  }
  return MatchAnyOrPlural(w, {"Time", "Divide"}, kMultiplicationWord);
}

// True when any of the three output recognisers accepts the word; they run in order and the first
// hit stops the test.
bool IsOutputKeyword(const char* w) { return RecogniseOutput(w) || RecogniseOutputPlot(w) || RecogniseOutputEncode(w); }

bool IsClearOutputKeyword(const char* w) { return RecogniseClearOutputWord(w) != nullptr; }
