/*
 * Runs each setting, declaration and command recogniser on typed words under both the current and
 * the legacy defaults, checking the canonical keyword returned (by address, or null) and the exact
 * console text printed. Notices come out in the tagged form the rows expect, such as <029
 * OVERWRITE|SetAutoOverwrite>, because the fixture writes TaggedMessageFile() into a temporary
 * working folder before each test. Function-pointer recognisers are tabled in WordCase rows, and
 * table-driven reserved words in ReservedCase rows run through RecogniseKeyword. Later tests check
 * the output-word predicates and the file-name helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/commands/file_names.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/settings.h"
#include "support/test_session.h"
#include "tagged_messages.h"

namespace {

class KeywordRecognisersTest : public ::testing::Test {
 protected:
  // Reset first, then write the message file into the working folder; resetting again in TearDown
  // gives the next test the same starting session.
  void SetUp() override {
    ResetSessionForTest();
    folder.Write(kTaggedMessagePath, TaggedMessageFile());
  }
  void TearDown() override { ResetSessionForTest(); }
  // Holds the working folder with the message file for the whole test; console collects printed
  // text, and Take returns what was printed since the previous Take.
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

using Recogniser = const char* (*)(const char*);

// One word under both dialects; notice is the exact console text, so an empty string means nothing
// was printed.
struct WordCase {
  Recogniser recognise;
  const char* word;
  const char* canonical;        // by address; null: no match
  const char* notice;           // printed under the current defaults
  const char* legacyCanonical;  // under the legacy defaults
  const char* legacyNotice;
};

// Most words answer the same in both dialects.
WordCase Same(Recogniser r, const char* word, const char* canonical, const char* notice = "") {
  // The same keyword and notice are expected under both defaults.
  return {r, word, canonical, notice, canonical, notice};
}
// An older word: a notice now, silent under the legacy defaults.
WordCase Old(Recogniser r, const char* word, const char* canonical, const char* notice) {
  // Under the legacy defaults the same keyword is expected, with no notice.
  return {r, word, canonical, notice, canonical, ""};
}

TEST_F(KeywordRecognisersTest, WordsGiveTheirCanonicalKeywordAndNotices) {
  // Rows written out in full are words refused now, with a 030 notice naming the replacement, but
  // accepted silently under the legacy defaults; Same rows with a notice are reported in both
  // dialects, and the 388 notices give the canonical spelling, not the typed one (positionvariable
  // gives PositionVariable).
  const std::vector<WordCase> cases = {
      // Settings.
      Same(RecogniseSetAutoOverwrite, "autooverwrite", kSetAutoOverwrite),
      Same(RecogniseSetAutoOverwrite, "GetAutoOverwrite", nullptr),
      Old(RecogniseSetAutoOverwrite, "OVERWRITE", kSetAutoOverwrite, "<029 OVERWRITE|SetAutoOverwrite>"),
      Old(RecogniseSetAutoFactor, "Factoring", kSetAutoFactor, "<029 Factoring|SetAutoFactor>"),
      Same(RecogniseSetAutoFactor, "AutoFactoring", kSetAutoFactor),
      Same(RecogniseSetScreenDisplay, "Display", kSetScreenDisplay, "<030 Display|SetScreenDisplay>"),
      Same(RecogniseSetScreenDisplay, "ScreenDisplay", kSetScreenDisplay),
      {RecogniseDegrees, "Degrees", nullptr, "<030 Degrees|ConvertUnits>", kDegrees, ""},
      Same(RecogniseSetAutoTaylorSeries, "AutoTaylorSerie", kSetAutoTaylorSeries),
      Same(RecogniseSetAutoTaylorSeries, "AutoLinearize", kSetAutoTaylorSeries),
      Same(RecogniseSetAutoZee, "AutoZ", kSetAutoZee),
      Same(RecogniseSetBasisSubscripts, "BasisSubscript", kSetBasisSubscripts),
      Same(RecogniseSetBeepSoundOnError, "BeepSound", kSetBeepSoundOnError),
      Same(RecogniseSetDigits, "Digit", kSetDigits),
      Same(RecogniseSetDigits, "Digitss", nullptr),
      Old(RecogniseSetLineSpacing, "SPACING", kSetLineSpacing, "<029 SPACING|SetLineSpacing>"),
      Old(RecogniseSetLineStepping, "stepping", kSetLineStepping, "<029 stepping|SetLineStepping>"),
      Old(RecogniseSetAutoSimplify, "SIMPLIFY", kSetAutoSimplify, "<029 SIMPLIFY|SetAutoSimplify>"),
      Same(RecogniseSetPlotInterface, "gnuplot.exe", kSetPlotInterface),
      Same(RecogniseSetPlotInterface, "CHARTIX", kSetPlotInterface),
      Old(RecogniseSetDefaults, "SetCompatible", kSetDefaults, "<029 SetCompatible|SetDefaults>"),
      Same(RecogniseSetDefaults, "Default", kSetDefaults),
      Same(RecogniseGetDefaults, "GetDefault", kGetDefaults),
      Old(RecogniseGetDefaults, "SetCompatibility", kGetDefaults, "<029 SetCompatibility|SetDefaults>"),
      Same(RecogniseSetWorkingDirectory, "CD", kSetWorkingDirectory),
      Same(RecogniseSetWorkingDirectory, "WorkingDirectory", nullptr),
      Same(RecogniseSetScratchDirectory, "ScratchDirectory", kSetScratchDirectory),
      Same(RecogniseAutoTrigonometry, "AutoTrigonometry", kAutoTrigonometry),
      // Declarations.
      Same(RecognisePoint, "Points", kPoint),
      Same(RecognisePoint, "Pointss", nullptr),
      Same(RecogniseConstant, "constants", kConstant),
      Old(RecogniseRigidFrame, "FRAMES", kRigidFrame, "<029 FRAMES|RigidFrame>"),
      Same(RecogniseRigidFrame, "ReferenceFrame", kRigidFrame, "<030 ReferenceFrame|RigidFrame>"),
      Same(RecogniseRigidBody, "RigidBodies", kRigidBody),
      Old(RecogniseRigidBody, "Body", kRigidBody, "<029 Body|RigidBody>"),
      Same(RecogniseNewtonianFrame, "WorldFrame", kNewtonianFrame, "<030 WorldFrame|NewtonianFrame>"),
      Old(RecogniseNewtonianFrame, "Newtonian", kNewtonianFrame, "<029 Newtonian|NewtonianFrame>"),
      Same(RecogniseSpecified, "Specify", kSpecified),
      Same(RecogniseSpecified, "Prescribed", kSpecified, "<029 Prescribed|Specified>"),
      Same(RecogniseConstantEncode, "EncodeConstant", kConstantEncode, "<029 EncodeConstant|ConstantEncode>"),
      Same(RecogniseSpecifiedEncode, "SpecifiedEncodes", kSpecifiedEncode),
      {RecogniseMotionVariable, "MotionVariables", nullptr, "<030 MotionVariables|SetGeneralizedSpeed>",
       kMotionVariable, ""},
      {RecogniseMotionVariableDt, "MotionVariable'", nullptr, "<030 MotionVariable'|SetGeneralizedSpeed>",
       kMotionVariableDt, ""},
      {RecogniseMassDeclaration, "mass", nullptr, "<030 mass|SetMass>", kMass, ""},
      {RecogniseInertiaDeclaration, "Inertia", nullptr, "<030 Inertia|SetInertia>", kInertia, ""},
      Same(RecogniseQuantityDeclarationWord, "ForceSpecified", kForceSpecified, "<388 ForceSpecified>"),
      Same(RecogniseQuantityDeclarationWord, "positionvariable", kPositionVariable, "<388 PositionVariable>"),
      Same(RecogniseQuantityDeclarationWord, "TorqueSpecified", nullptr),
      Same(RecogniseRigidSystem, "RigidSystems", kRigidSystem),
      Same(RecogniseFlexibleBodyWord, "FlexBodies", kFlexibleBody),
      Same(RecogniseFlexibleBodyWord, "FlexibleBeams", kFlexibleBeam),
      // Commands.
      Same(RecogniseHelp, "GetHelp", kHelp),
      Old(RecogniseHelp, "What", kHelp, "<029 What|Help>"),
      Same(RecogniseInput, "SetInputs", kInput),
      Same(RecogniseInput, "GetInputNoConversion", kInput),
      Same(RecogniseInput, "InitialValues", kInput),
      Same(RecogniseInput, "ClearInput", kInput),
      Same(RecogniseClearInput, "clearinput", kClearInput),
      Same(RecogniseOutput, "SetOutputs", kOutput),
      Same(RecogniseOutputPlot, "SetOutPlots", kOutputPlot),
      Same(RecogniseOutputEncode, "EncodeOutputs", kOutputEncode),
      Same(RecogniseClearOutputWord, "ClearOutputPlots", kClearOutputPlot),
      Same(RecogniseSetGeneralizedSpeed, "GeneralizedSpeeds", kSetGeneralizedSpeed),
      Same(RecogniseSetGeneralizedCoordinate, "ResetGeneralizedCoordinate", kSetGeneralizedCoordinate),
      Same(RecogniseSetSFunctionInput, "SFunctions", kSetSFunctionInput),
      Same(RecogniseSetNoZeeSymbol, "ZeeSymbols", kSetNoZeeSymbol),
      Same(RecogniseCode, "Codes", nullptr),
      Same(RecogniseNonlinear, "nonlinear", kNonlinear),
      Same(RecogniseAlgebraic, "Algebras", kAlgebraic),
      Same(RecogniseRotate, "RotateNegativeZ", kRotate),
      Same(RecogniseRotate, "Rotates", kRotate),
      Same(RecogniseRotate, "RotateW", nullptr),
      Same(RecogniseSetMassInertia, "SetMassInertiaSolidBlock", kSetMassInertia),
      Same(RecogniseZee, "GetZeeConstant", kZee),
      Same(RecogniseZee, "ZeeV", kZee),
      Same(RecogniseFactorLinear, "GetFactorLinearShallow", kFactorLinear),
      Same(RecogniseFactorQuadratic, "FactorQuadraticDeep", kFactorQuadratic),
      Same(RecogniseExpand, "ExpandDeep", kExpand),
      Same(RecogniseAssignmentWord, "^=", kAssignmentWord),
      Same(RecogniseAssignmentWord, "Equals", kAssignmentWord),
      Same(RecogniseMultiplicationWord, "Times", kMultiplicationWord),
      Same(RecogniseMultiplicationWord, "Division", kMultiplicationWord),
      Same(RecogniseMultiplicationWord, nullptr, nullptr),
  };
  for (const bool legacy : {false, true}) {
    GetSettings().legacyDefaults = legacy;
    for (const WordCase& c : cases) {
      // Label for failure messages, with a null word spelled (null).
      const char* word = c.word ? c.word : "(null)";
      // Discards earlier output so the comparison sees only this call's text.
      console.Take();
      const char* got = c.recognise(c.word);
      EXPECT_EQ(got, legacy ? c.legacyCanonical : c.canonical) << word << (legacy ? " (legacy)" : "");
      EXPECT_EQ(console.Take(), legacy ? c.legacyNotice : c.notice) << word << (legacy ? " (legacy)" : "");
    }
  }
}

// Same shape as WordCase, but holds a reference to a recogniser table, which is passed to
// RecogniseKeyword.
struct ReservedCase {
  const KeywordRecogniser& recogniser;
  const char* word;
  const char* canonical;
  const char* notice;
  const char* legacyCanonical;
  const char* legacyNotice;
};

TEST_F(KeywordRecognisersTest, ReservedWordsGiveTheirCanonicalKeywordAndNotices) {
  // Some notices stay under the legacy defaults (387 and several 030 renames), while those for
  // Momentum, SIMPROT and A2PTS appear only under the current ones and Momentum is accepted only
  // under the legacy ones; GetDistances shows that a table need not accept a plural, and a null
  // word gives null silently.
  const std::vector<ReservedCase> cases = {
      {kOrderNWords, "GetOrderNDynamics", kOrderN, "<387 OrderN>", kOrderN, "<387 OrderN>"},
      {kMomentumWords, "Momentum", nullptr, "<030 Momentum|GetTranslationalMomentum>", kMomentum, ""},
      {kGetTranslationalMomentumWords, "GetMomenta", kGetTranslationalMomentum, "", kGetTranslationalMomentum, ""},
      {kSimprotWords, "SIMPROT", kSimprot, "<029 SIMPROT|RotateX>", kSimprot, ""},
      {kV2PTSWords, "A2PTS", kV2PTS, "<029 A2PTS|SetAcceleration>", kV2PTS, ""},
      {kGetRigidTransformWords, "GetTransformMatrix44", kGetRigidTransform,
       "<030 GetTransformMatrix44|GetRigidTransform34>", kGetRigidTransform,
       "<030 GetTransformMatrix44|GetRigidTransform34>"},
      {kSetRigidTransformWords, "Transformation", kSetRigidTransform, "<030 Transformation|SetRigidTransform>",
       kSetRigidTransform, "<030 Transformation|SetRigidTransform>"},
      {kAddTorqueWords, "ApplyTorque", kAddTorque, "", kAddTorque, ""},
      {kAddTorqueWords, "Torque", kAddTorque, "<030 Torque|AddTorque>", kAddTorque, "<030 Torque|AddTorque>"},
      {kGetPowerWords, "NetPowerTorque", kGetPower, "<030 NetPowerTorque|GetPowerResultantTorque>", kGetPower,
       "<030 NetPowerTorque|GetPowerResultantTorque>"},
      {kGetPartialVelocityWords, "GetPartial", kGetPartialVelocity, "", kGetPartialVelocity, ""},
      {kSyntaxFormsWords, "GetSyntaxForm", kSyntaxForms, "", kSyntaxForms, ""},
      {kMathFunctionsWords, "MathFunction", kMathFunctions, "", kMathFunctions, ""},
      {kGetVelocityRemainderWords, "GetRemainders", kGetVelocityRemainder, "", kGetVelocityRemainder, ""},
      {kGetCMPositionWords, "GetCOM", kGetCMPosition, "", kGetCMPosition, ""},
      {kSplineWords, "GetSplines", kSpline, "", kSpline, ""},
      {kAbsErrorWords, "printIntFile", kAbsError, "", kAbsError, ""},
      {kGetDistanceWords, "DistanceSquared", kGetDistance, "", kGetDistance, ""},
      {kGetDistanceWords, "GetDistances", nullptr, "", nullptr, ""},
      {kKaneWords, nullptr, nullptr, "", nullptr, ""},
  };
  // legacyDefaults is switched before the inner loop, so every row runs once per dialect.
  for (const bool legacy : {false, true}) {
    GetSettings().legacyDefaults = legacy;
    for (const ReservedCase& c : cases) {
      const char* word = c.word ? c.word : "(null)";
      console.Take();
      EXPECT_EQ(RecogniseKeyword(c.recogniser, c.word), legacy ? c.legacyCanonical : c.canonical)
          << word << (legacy ? " (legacy)" : "");
      EXPECT_EQ(console.Take(), legacy ? c.legacyNotice : c.notice) << word << (legacy ? " (legacy)" : "");
    }
  }
}

TEST_F(KeywordRecognisersTest, OutputWordsAreTold) {
  // Set and plot forms of Output count as output keywords but ClearOutput does not; the clear
  // predicate accepts a plural Encode form and refuses a bare Output.
  EXPECT_TRUE(IsOutputKeyword("SetOutputs"));
  EXPECT_TRUE(IsOutputKeyword("PlotOutput"));
  EXPECT_FALSE(IsOutputKeyword("ClearOutput"));
  EXPECT_TRUE(IsClearOutputKeyword("ClearOutputEncodes"));
  EXPECT_FALSE(IsClearOutputKeyword("Output"));
}

TEST(FileNames, ExtensionsAndFileNameArguments) {
  // The extension is the text after the final dot in its typed case; a dot in a folder name does
  // not count, and a name without one gives null.
  EXPECT_STREQ(GetFileExtension("run.TXT"), "TXT");
  // Upper-case TXT is a command-file extension, as is vx; all and null are not.
  EXPECT_TRUE(IsCommandFileExtension(GetFileExtension("run.TXT")));
  EXPECT_TRUE(IsCommandFileExtension("vx"));
  EXPECT_FALSE(IsCommandFileExtension("all"));
  EXPECT_FALSE(IsCommandFileExtension(nullptr));
  EXPECT_STREQ(GetFileExtension("/home/me/model.v2.vx"), "vx");
  EXPECT_EQ(GetFileExtension("../dir.v2/run"), nullptr);
  EXPECT_EQ(GetFileExtension("run"), nullptr);
  // Leading blanks are skipped and the rest returned; quoted text with blanks is allowed, while an
  // unclosed quote, a leading '-' or an empty argument gives null.
  EXPECT_STREQ(CheckFileNameArgument("  /tmp/run.txt"), "/tmp/run.txt");
  EXPECT_STREQ(CheckFileNameArgument("_a"), "_a");
  EXPECT_STREQ(CheckFileNameArgument("\"a b\".txt"), "\"a b\".txt");
  EXPECT_EQ(CheckFileNameArgument("\"open"), nullptr);
  EXPECT_EQ(CheckFileNameArgument("-x"), nullptr);
  EXPECT_EQ(CheckFileNameArgument(""), nullptr);
}

}  // namespace
