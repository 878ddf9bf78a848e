/*
 * Recognises declaration words: current spellings are tried first, then older spellings through
 * the obsolete-word helpers, whose result is passed back as it is. Renamed declarations go through
 * MatchRenamedName, which decides between accepting them and refusing them with a notice naming
 * the new command. Each recogniser returns the first hit's pointer or null, for callers to compare
 * by address with the k... constants.
 */
#include "interpreter/commands/declaration_keywords.h"

#include <cstring>
#include <initializer_list>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"

namespace {

// The word, or the word with one s added.
const char* MatchOrPlural(const char* w, const char* n) {
  // Null yields null before std::strlen would see it.
  return w ? MatchNameOrPlural(w, n, static_cast<unsigned>(std::strlen(w))) : nullptr;
}

// An older word accepted with notice 029 in both dialects.
const char* MatchOldWordWithNotice(const char* w, const char* old, const char* replacement) {
  // The notice is printed only once the old word has matched exactly, and NoticeObsoleteKeyword's
  // return value becomes the result; no dialect test is made here.
  return MatchKeyword(w, old) ? NoticeObsoleteKeyword(w, replacement) : nullptr;
}

}  // namespace

const char* RecognisePoint(const char* w) { return MatchOrPlural(w, kPoint); }

const char* RecogniseParticle(const char* w) { return MatchOrPlural(w, kParticle); }

const char* RecogniseVariable(const char* w) { return MatchOrPlural(w, kVariable); }

const char* RecogniseConstant(const char* w) { return MatchOrPlural(w, kConstant); }

const char* RecogniseSystem(const char* w) { return MatchOrPlural(w, kSystem); }

// Current spellings come first, so they never print a notice; FRAME and FRAMES go through the
// obsolete matcher and the REFERENCEFRAME words through the old-keyword reporter, all mapping to
// kRigidFrame.
const char* RecogniseRigidFrame(const char* w) {
  if (const char* k = MatchOrPlural(w, kRigidFrame)) return k;
  if (const char* k = MatchObsoleteKeyword(w, "FRAME", kRigidFrame, 1)) return k;
  if (const char* k = MatchObsoleteKeyword(w, "FRAMES", kRigidFrame, 1)) return k;
  if (const char* k = MatchOldKeywordAndReport(w, "REFERENCEFRAME", kRigidFrame)) return k;
  return MatchOldKeywordAndReport(w, "REFERENCEFRAMES", kRigidFrame);
}

const char* RecogniseRigidBody(const char* w) {
  // RigidBodies is listed as its own word because that plural is not RigidBody plus s; the
  // two-name matcher's result is returned.
  if (const char* k = MatchEitherName(w, "RigidBodies", kRigidBody)) return k;
  if (const char* k = MatchObsoleteKeyword(w, "BODY", kRigidBody, 1)) return k;
  return MatchObsoleteKeyword(w, "BODIES", kRigidBody, 1);
}

const char* RecogniseNewtonianFrame(const char* w) {
  // NewtonianFrame is matched exactly, with no plural form.
  if (const char* k = MatchKeyword(w, kNewtonianFrame)) return k;
  if (const char* k = MatchObsoleteKeyword(w, "NEWTONIAN", kNewtonianFrame, 1)) return k;
  // The three older frame words are tried in order; the first that matches is reported and gives
  // kNewtonianFrame.
  for (const char* old : {"INERTIALFRAME", "FIXEDFRAME", "WORLDFRAME"}) {
    if (const char* k = MatchOldKeywordAndReport(w, old, kNewtonianFrame)) return k;
  }
  return nullptr;
}

const char* RecogniseSpecified(const char* w) {
  // Specify is a current alias and prints no notice.
  if (const char* k = MatchEitherName(w, "Specify", kSpecified)) return k;
  if (const char* k = MatchOldWordWithNotice(w, "Prescribe", kSpecified)) return k;
  return MatchOldWordWithNotice(w, "Prescribed", kSpecified);
}

const char* RecogniseConstantEncode(const char* w) {
  if (const char* k = MatchOrPlural(w, kConstantEncode)) return k;
  return MatchOldWordWithNotice(w, "EncodeConstant", kConstantEncode);
}

const char* RecogniseSpecifiedEncode(const char* w) {
  if (const char* k = MatchOrPlural(w, kSpecifiedEncode)) return k;
  return MatchOldWordWithNotice(w, "EncodeSpecified", kSpecifiedEncode);
}

const char* RecogniseMotionVariable(const char* w) {
  // The matcher's result serves only as a test: kMotionVariable itself is returned, and
  // kSetGeneralizedSpeed is the name passed for its notice.
  if (MatchRenamedName(w, kMotionVariable, kSetGeneralizedSpeed)) return kMotionVariable;
  return MatchRenamedName(w, "MotionVariables", kSetGeneralizedSpeed) ? kMotionVariable : nullptr;
}

const char* RecogniseMotionVariableDt(const char* w) {
  if (MatchRenamedName(w, kMotionVariableDt, kSetGeneralizedSpeed)) return kMotionVariableDt;
  // The plural with a prime is spelled MotionVariables', with the s before the prime, and also
  // gives kMotionVariableDt.
  return MatchRenamedName(w, "MotionVariables'", kSetGeneralizedSpeed) ? kMotionVariableDt : nullptr;
}

// Here the renamed-name matcher's own result is returned unchanged.
const char* RecogniseMassDeclaration(const char* w) { return MatchRenamedName(w, kMass, kSetMass); }

const char* RecogniseInertiaDeclaration(const char* w) { return MatchRenamedName(w, kInertia, kSetInertia); }

const char* RecogniseQuantityDeclarationWord(const char* w) {
  // Fifteen words, each of the five quantities joined with Constant, Variable or Specified; each
  // must match exactly, with no plural.
  static constexpr const char* kWords[] = {
      kPositionConstant,  kPositionVariable,     kPositionSpecified,    kVelocityConstant,      kVelocityVariable,
      kVelocitySpecified, kAccelerationConstant, kAccelerationVariable, kAccelerationSpecified, kForceConstant,
      kForceVariable,     kForceSpecified,       kImpulseConstant,      kImpulseVariable,       kImpulseSpecified};
  for (const char* word : kWords) {
    // The first exact match prints note 388 with the matched table word, and the note function's
    // result is what comes back.
    if (MatchKeyword(w, word)) return PrintKeywordNotice388(word);
  }
  return nullptr;
}

const char* RecogniseRigidSystem(const char* w) { return MatchOrPlural(w, kRigidSystem); }

const char* RecogniseFlexibleBodyWord(const char* w) {
  struct Pair {
    const char* shortWord;
    const char* canonical;
  };
  // Each short Flex word is paired with its Flexible keyword; both go to the abbreviation matcher,
  // and on a match the pair's canonical pointer is returned.
  static constexpr Pair kPairs[] = {{"FlexBeam", kFlexibleBeam},
                                    {"FlexPlate", kFlexiblePlate},
                                    {"FlexShell", kFlexibleShell},
                                    {"FlexFrame", kFlexibleFrame},
                                    {"FlexBody", kFlexibleBody}};
  for (const Pair& p : kPairs) {
    if (MatchKeywordOrAbbreviation(w, p.shortWord, p.canonical)) return p.canonical;
  }
  // The plural pair is tested last and maps to the singular kFlexibleBody, as there is no separate
  // plural keyword.
  if (MatchKeywordOrAbbreviation(w, "FlexBodies", "FlexibleBodies")) return kFlexibleBody;
  return nullptr;
}
