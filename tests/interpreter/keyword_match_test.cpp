/*
 * Checks the keyword matchers, which map a typed word to a canonical keyword literal and return
 * that literal's own address or null, so most expectations compare pointers rather than text.
 * Besides the plain matchers it covers option text after a name, and old and renamed words whose
 * acceptance depends on GetSettings().legacyDefaults. It also covers axis words, rotation commands
 * that report a signed axis, solve-method options that take one item from a NUL-separated list,
 * and list walking helpers. Notices are captured with CapturePrinted and checked by message code
 * and arguments, and tests that change legacyDefaults use the KeywordTest fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/arguments/string_list.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/settings/setting_words.h"
#include "symbol_test_fixture.h"

namespace {

using KeywordTest = SymbolTableTest;

// Named arrays give each canonical word one address, so a matcher returning it can be told apart
// from one returning the typed text or a copy.
inline constexpr char kGetVelocityWord[] = "GetVelocity";
inline constexpr char kPoints[] = "Points";
inline constexpr char kSetMass[] = "SetMass";
inline constexpr char kGetForce[] = "GetForce";
inline constexpr char kApplyWord[] = "Apply";

// One table row: matcher is only a label for the failure message, match binds the canonical
// arguments, word may be null, and expected is the literal the match must return, or null for a
// rejection.
struct Case {
  const char* matcher;
  std::function<const char*(const char*)> match;
  const char* word;
  const char* expected;  // the canonical literal (compared by address) or null
};

TEST(KeywordMatching, WordsToCanonicalLiterals) {
  const auto keyword = [](const char* w) { return MatchKeyword(w, kConstant); };
  const auto either = [](const char* w) { return MatchEitherName(w, "Const", kConstant); };
  const auto three = [](const char* w) { return MatchAnyOfNames3(w, "Const", "Konst", kConstant); };
  const auto abbreviation = [](const char* w) { return MatchKeywordOrAbbreviation(w, "Const", kConstant); };
  // The length passed is that of the typed word itself; the last case of the next test shows that
  // a shorter length makes the same word fail.
  const auto plural = [](const char* w) { return MatchNameOrPlural(w, kConstant, w ? std::strlen(w) : 0); };
  const auto singular = [](const char* w) { return MatchNameOrSingular(w, kPoints); };
  const auto prefix = [](const char* w) { return MatchNameWithPrefix(w, kConstant, "Set", 3); };
  const auto getSet = [](const char* w) { return MatchNameIgnoringGetSet(w, kGetVelocityWord); };
  const auto getName = [](const char* w) { return MatchGetName(w, kGetVelocityWord); };
  const auto getPlural = [](const char* w) { return MatchNameOrGetFormOrPlural(w, kConstant); };
  const auto setPlural = [](const char* w) { return MatchNameOrSetFormOrPlural(w, kConstant); };
  const auto getSingular = [](const char* w) { return MatchGetNameOrSingular(w, kPoints); };
  const auto prefixedSingular = [](const char* w) { return MatchPrefixedNameOrSingular(w, "GetPoints"); };
  const auto apply = [](const char* w) { return MatchNameOrApplyForm(w, kGetForce); };
  const auto setForm = [](const char* w) { return MatchNameOrSetForm(w, kGetForce); };
  const auto stem = [](const char* w) { return MatchPrefixStemSuffix(w, "Get", "Motion", "Variable", kApplyWord); };
  const auto angle = [](const char* w) { return MatchNameWithAngleUnitSuffix(w, "sin"); };
  // Read in pairs, the rows show the edges of each form: one trailing s is allowed but not two
  // (Constantss), the prefix must be the one the matcher was given (GetConstant fails against
  // Set), a bare prefix such as Apply or Set is no name, and among angle suffixes only the degree
  // spellings match, while the bare name does not.
  const Case cases[] = {
      {"keyword", keyword, "constant", kConstant},          {"keyword", keyword, "Constants", nullptr},
      {"keyword", keyword, nullptr, nullptr},               {"either", either, "CONST", kConstant},
      {"three", three, "konst", kConstant},                 {"three", three, "Kon", nullptr},
      {"abbreviation", abbreviation, "consts", kConstant},  {"abbreviation", abbreviation, "Constants", kConstant},
      {"plural", plural, "Constants", kConstant},           {"plural", plural, "Constantss", nullptr},
      {"plural", plural, "Constan", nullptr},               {"singular", singular, "Point", kPoints},
      {"singular", singular, "Points", kPoints},            {"singular", singular, "Poin", nullptr},
      {"prefix", prefix, "SetConstant", kConstant},         {"prefix", prefix, "GetConstant", nullptr},
      {"getSet", getSet, "getvelocity", kGetVelocityWord},  {"getSet", getSet, "Velocity", kGetVelocityWord},
      {"getSet", getSet, "Velocities", nullptr},            {"getName", getName, "Velocitys", kGetVelocityWord},
      {"getName", getName, "GetVelocitys", kGetVelocityWord},
      {"getPlural", getPlural, "GetConstants", kConstant},  {"getPlural", getPlural, "Constant", kConstant},
      {"getPlural", getPlural, "SetConstant", nullptr},     {"setPlural", setPlural, "setconstants", kConstant},
      {"getSingular", getSingular, "GetPoint", kPoints},    {"getSingular", getSingular, "GetPoints", kPoints},
      {"prefixedSingular", prefixedSingular, "Point", "GetPoints"},
      {"apply", apply, "ApplyForce", kGetForce},            {"apply", apply, "GetForce", kGetForce},
      {"apply", apply, "Apply", nullptr},                   {"setForm", setForm, "SetForce", kGetForce},
      {"setForm", setForm, "Set", nullptr},                 {"stem", stem, "MotionVariable", kApplyWord},
      {"stem", stem, "GetMotionsVariables", kApplyWord},    {"stem", stem, "MotionVar", nullptr},
      {"angle", angle, "sinDeg", "sin"},                    {"angle", angle, "sindegrees", "sin"},
      {"angle", angle, "sinRad", nullptr},                  {"angle", angle, "sin", nullptr},
  };
  for (const Case& c : cases) {
    // got == expected compares addresses, so a match that hands back an equal string from another
    // buffer still fails; the message spells a null pointer as null.
    const char* got = c.match(c.word);
    EXPECT_TRUE(got == c.expected) << c.matcher << "(" << (c.word ? c.word : "null") << ") gave "
                                   << (got ? got : "null");
  }
}

TEST(KeywordMatching, PrefixStrippingNeedsARealPrefix) {
  // N without its first three characters only counts when N begins with Get or Set, and a
  // short canonical word is never read past its end.
  static constexpr char kMass[] = "Mass";
  static constexpr char kAb[] = "Ab";
  // A one-letter word against a name with no Get or Set prefix: nothing is stripped, so there is
  // no match.
  EXPECT_EQ(MatchNameIgnoringGetSet("s", kMass), nullptr);
  EXPECT_EQ(MatchNameIgnoringGetSet("", kAb), nullptr);
  EXPECT_EQ(MatchGetName("", kAb), nullptr);
  // SetMass begins with Set, so its stem Mass may follow Apply, and the Set literal is the one
  // returned.
  EXPECT_EQ(MatchNameOrApplyForm("ApplyMass", kSetMass), kSetMass);
  // Mass has no Get or Set prefix, so Apply alone or Applys has no stem to match.
  EXPECT_EQ(MatchNameOrApplyForm("Apply", kMass), nullptr);
  EXPECT_EQ(MatchNameOrApplyForm("Applys", kMass), nullptr);
  EXPECT_EQ(MatchNameOrSetForm("Sets", kMass), nullptr);
  EXPECT_EQ(MatchPrefixedNameOrSingular("", kAb), nullptr);
  EXPECT_EQ(MatchNameOrPlural("Constants", kConstant, 3), nullptr);  // only the given length counts
}

TEST(KeywordMatching, OptionsAfterAName) {
  // The result points into the typed text at the separator, so the '=' is kept; without the
  // separator there is no match.
  EXPECT_STREQ(FindPrefixFollowedByChar("relError=1e-8", kRelError, '='), "=1e-8");
  EXPECT_EQ(FindPrefixFollowedByChar("relError", kRelError, '='), nullptr);
  // Case is ignored, and the text after the separator is returned.
  EXPECT_STREQ(GetNamedOptionText("RELERROR=0.1", kRelError, '=', true), "0.1");
  // An empty value gives null and prints message 561 with the arguments 9 and the typed text.
  const Printed printed = CapturePrinted([] { EXPECT_EQ(GetNamedOptionText("relError=", kRelError, '=', true), nullptr); });
  EXPECT_EQ(printed.ArgumentsOf("561"), (std::vector<std::string>{"9", "relError="}));
}

TEST_F(KeywordTest, OldWordPolicies) {
  static constexpr char kFrameOld[] = "FRAME";
  static constexpr char kRigidFrame[] = "RigidFrame";
  // A writable lowercase copy, distinct from every literal, so a returned pointer equal to
  // kFrameOld or kRigidFrame can only be a canonical literal.
  char typed[] = "frame";
  // Accepted with a notice outside the legacy dialect, silently inside it.
  Printed printed = CapturePrinted([&] { EXPECT_EQ(MatchObsoleteKeyword(typed, kFrameOld, kRigidFrame, 1), kRigidFrame); });
  EXPECT_EQ(printed.ArgumentsOf("029"), (std::vector<std::string>{"frame", "RigidFrame"}));
  // With 0 as the last argument the old literal itself comes back instead of the replacement.
  EXPECT_EQ(MatchObsoleteKeyword(typed, kFrameOld, kRigidFrame, 0), kFrameOld);
  // Accepted only in the legacy dialect; the shared literal, never the typed text.
  EXPECT_EQ(MatchLegacyKeyword(typed, kFrameOld), nullptr);
  // Outside the legacy dialect a renamed word is refused, and message 030 is the only one printed.
  printed = CapturePrinted([&] { EXPECT_EQ(MatchRenamedName(typed, kFrameOld, kRigidFrame), nullptr); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"030"});
  // The legacy dialect stays in force for the rest of this test.
  GetSettings().legacyDefaults = true;
  printed = CapturePrinted([&] {
    EXPECT_EQ(MatchObsoleteKeyword(typed, kFrameOld, kRigidFrame, 1), kRigidFrame);
    EXPECT_EQ(MatchLegacyKeyword(typed, kFrameOld), kFrameOld);
    EXPECT_EQ(MatchRenamedName(typed, kFrameOld, kRigidFrame), kFrameOld);
    EXPECT_EQ(ReportRenamedName(typed, kRigidFrame), kRigidFrame);
  });
  // Of the four calls, only one message, 029, is printed.
  EXPECT_EQ(printed.messages, std::vector<std::string>{"029"});
  // Never accepted: reported, and the replacement handed back.
  printed = CapturePrinted([&] { EXPECT_EQ(MatchOldKeywordAndReport(typed, kFrameOld, kRigidFrame), kRigidFrame); });
  EXPECT_EQ(printed.ArgumentsOf("030"), (std::vector<std::string>{"frame", "RigidFrame"}));
  // A word that is not the old one gives null, with the replacement not handed back.
  EXPECT_EQ(MatchOldKeywordAndReport("other", kFrameOld, kRigidFrame), nullptr);
}

TEST(AxisWords, Directions) {
  const struct {
    const char* word;
    int direction;
  } cases[] = {{"x", 1}, {"PositiveY", 2}, {"z", 3}, {"NegativeX", -1}, {"negativez", -3}, {"W", 0}, {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetAxisDirection(c.word), c.direction) << (c.word ? c.word : "null");
  // A bare name gives 0 and an axis suffix its signed direction, e.g. RotateNegativeY gives -2; an
  // unknown suffix or another name gives kNotNameWithAxis.
  EXPECT_EQ(ParseNameWithAxisSuffix("Rotate", kRotate), 0);
  EXPECT_EQ(ParseNameWithAxisSuffix("RotateNegativeY", kRotate), -2);
  EXPECT_EQ(ParseNameWithAxisSuffix("RotateW", kRotate), kNotNameWithAxis);
  EXPECT_EQ(ParseNameWithAxisSuffix("Spin", kRotate), kNotNameWithAxis);
}

TEST_F(KeywordTest, RotationCommandsKeepTheTypedAxis) {
  // The axis suffix picks a per-axis literal for Rotate and SetRotationMatrix, while
  // GetRotationMatrix keeps its single literal; a negative suffix picks the same literal as the
  // positive one, the sign going to axis, and other attitude words map to kSetRotationMatrix
  // whatever canonical word is passed.
  const struct {
    const char* word;
    const char* canonical;
    const char* expected;
    int axis;
  } cases[] = {
      {"RotateX", kRotate, kRotateX, 1},
      {"RotateNegativeX", kRotate, kRotateX, -1},
      {"RotateY", kRotate, kRotateY, 2},
      {"rotatez", kRotate, kRotateZ, 3},
      {"RotatePositiveZ", kRotate, kRotateZ, 3},
      {"Rotate", kRotate, kRotate, 0},
      {"SetRotationMatrixNegativeZ", kSetRotationMatrix, kSetRotationMatrixZ, -3},
      {"SetRotationMatrixY", kSetRotationMatrix, kSetRotationMatrixY, 2},
      {"GetRotationMatrixZ", kGetRotationMatrix, kGetRotationMatrix, 3},
      {"AxisAngle", kSetRotationMatrix, kSetRotationMatrix, 0},
      {"Quaternions", kRotate, kSetRotationMatrix, 0},
      {"RodriguesParameters", kRotate, kSetRotationMatrix, 0},
      {"Poisson", kGetRotationMatrix, kSetRotationMatrix, 0},
      {"RotateW", kRotate, nullptr, 0},
  };
  for (const auto& c : cases) {
    // Preset to a value no row expects, so each row proves the axis is written, 0 included, even
    // when the word is refused (RotateW).
    int axis = 99;
    const Printed printed = CapturePrinted([&] {
      const char* got = GetCanonicalRotationCommand(c.word, c.canonical, &axis);
      EXPECT_TRUE(got == c.expected) << c.word << " gave " << (got ? got : "null");
    });
    EXPECT_EQ(axis, c.axis) << c.word;
    // None of these current forms prints a notice.
    EXPECT_TRUE(printed.messages.empty()) << c.word;
  }
}

TEST_F(KeywordTest, OldRotationWordsAreReported) {
  // axis is not reset between calls; the later calls check only results and messages.
  int axis = 0;
  Printed printed = CapturePrinted([&] {
    // An older Get form is still accepted with its axis, but reported with 030 naming the three
    // current commands.
    EXPECT_EQ(GetCanonicalRotationCommand("GetRotationNegativeY", kGetRotationMatrix, &axis), kGetRotationMatrix);
  });
  EXPECT_EQ(axis, -2);
  EXPECT_EQ(printed.ArgumentsOf("030"),
            (std::vector<std::string>{"GetRotationNegativeY", "Rotate, SetRotationMatrix, or GetRotationMatrix"}));
  printed = CapturePrinted([&] { EXPECT_EQ(GetCanonicalRotationCommand("SetRotation", kSetRotationMatrix, &axis), kSetRotationMatrix); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"030"});
  printed = CapturePrinted([&] { EXPECT_EQ(GetCanonicalRotationCommand("RotationMatrix", kRotate, &axis), kRotate); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"030"});
  // An unknown axis suffix on the old form gives null.
  EXPECT_EQ(GetCanonicalRotationCommand("GetRotationW", kGetRotationMatrix, &axis), nullptr);
}

TEST(AxisWords, EulerParameters) {
  // Quaternion and EulerParameter, singular or plural and in any case, and the bare word Euler all
  // match; Eulers does not.
  for (const char* w : {"Quaternion", "quaternions", "EulerParameter", "EulerParameters", "Euler"}) {
    EXPECT_EQ(MatchKeywordEulerParameter(w), kEulerParameter) << w;
  }
  EXPECT_EQ(MatchKeywordEulerParameter("Eulers"), nullptr);
}

TEST_F(KeywordTest, SolveMethodOptions) {
  // The rows show that legacy and quiet change the answer for one word: Implicit gives 2 when
  // quiet, 1 with notice 883 otherwise, and 3 under the legacy defaults; an Explicit suffix
  // silences the 883 notice that Gauss and Minors give.
  const struct {
    const char* word;
    bool legacy;
    bool quiet;
    int code;
    std::vector<std::string> messages;
  } cases[] = {
      {"Explicit", false, false, 1, {}},           {"GetExplicit", false, false, 1, {}},
      {"Implicit", false, true, 2, {}},            {"Implicit", false, false, 1, {"883"}},
      {"Implicit", true, true, 3, {}},             {"Minors", false, false, 6, {"883"}},
      {"Minor", true, true, 6, {}},                {"MinorsExplicit", false, false, 6, {}},
      {"Gauss", false, false, 4, {"883"}},         {"Gauss", true, true, 4, {}},
      {"GaussExplicit", false, false, 4, {}},      {"GetSVD", false, false, 7, {"389"}},
      {"relError=1e-9", false, false, 9, {}},      {"relError=", false, false, 0, {}},
      {"Newton", false, false, 0, {}},
  };
  for (const auto& c : cases) {
    GetSettings().legacyDefaults = c.legacy;
    // Two NUL-separated items in one buffer, the word and then next, with left counting both.
    char list[64];
    std::snprintf(list, sizeof list, "%s", c.word);
    std::memcpy(list + std::strlen(list) + 1, "next", 5);
    const char* item = list;
    unsigned left = 2;
    SolveMethodOptions options;
    int code = -1;
    const Printed printed = CapturePrinted([&] { code = ParseSolveMethodOption("Solve(...)", &item, &left, c.quiet, &options); });
    EXPECT_EQ(code, c.code) << c.word;
    EXPECT_EQ(printed.messages, c.messages) << c.word;
    // A nonzero code means one item was taken: item points at next and left drops to 1; a zero
    // code leaves both as they were.
    if (code) {
      EXPECT_STREQ(item, "next") << c.word;
      EXPECT_EQ(left, 1u) << c.word;
    } else {
      EXPECT_EQ(item, list) << c.word;
      EXPECT_EQ(left, 2u) << c.word;
    }
    // Code 9 is the relError option, whose value is stored in options.
    if (code == 9) {
      EXPECT_EQ(options.relError, 1e-9);
    }
  }
  // The Gauss and Minors parser has codes of its own, and gives 0 for any other word.
  EXPECT_EQ(ParseGaussOrMinorsOption("minor"), 5);
  EXPECT_EQ(ParseGaussOrMinorsOption("Gauss"), 3);
  EXPECT_EQ(ParseGaussOrMinorsOption("Svd"), 0);
  // Plot interface names ignore case and accept a trailing .exe.
  EXPECT_EQ(MatchPlotInterfaceWord("GNUPLOT.exe"), kGnuplot);
  EXPECT_EQ(MatchPlotInterfaceWord("chartix"), kChartix);
}

TEST(StringLists, NulSeparatedItems) {
  // Four items, the third empty, joined by NULs; the array's own terminating NUL ends the last
  // one.
  const char list[] = "a\0bc\0\0d";
  const char* items[5];
  CollectStringListItems(list, 4, items);
  EXPECT_STREQ(items[1], "bc");
  EXPECT_STREQ(items[2], "");
  EXPECT_STREQ(items[3], "d");
  // With counts 2 and 5 the result is null and slot 2 is left null; with 4 and 3 the result is the
  // empty third item.
  EXPECT_EQ(CollectStringListItemsPadded(list, 2, 5, items), nullptr);
  EXPECT_EQ(items[2], nullptr);
  EXPECT_STREQ(CollectStringListItemsPadded(list, 4, 3, items), "");
  // The cast selects the const char* form of the call; a null list gives null.
  EXPECT_EQ(NextStringInList(static_cast<const char*>(nullptr)), nullptr);
}

}  // namespace
