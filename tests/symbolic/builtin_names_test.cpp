// The built-in name recognisers: typed words to function codes or canonical keywords, with
// the notices of older and replaced words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/fake_objects.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/builtins/math_function_names.h"
#include "symbolic/expr_node.h"

namespace {

// Fixture for every test in this file. Several tests switch legacyDefaults on, and the setting
// outlives a single test, so TearDown sets it back to false; otherwise later tests would run in
// the legacy dialect.
class BuiltinNamesTest : public ::testing::Test {
 protected:
  // The keyword chain asks for the independent variable's name: a fresh symbol table.
  void SetUp() override {
    ResetSessionForTest();
    ResetSymbolTable();
  }
  void TearDown() override {
    GetSettings().legacyDefaults = false;
    ResetMemoryForTest();
  }
};

// GetMathFunctionCode returns a uint8_t code, with 0 meaning the word is not recognised. The cases
// show that case does not matter ("SIN", "sine"), that synonyms are taken ("invTangent",
// "arcCos"), that "IsNonNegative" shares kFnIsPositiveOr0, and that plurals ("sines") and names
// this recogniser does not cover ("atan2", "sqrt") are refused.
TEST_F(BuiltinNamesTest, MathFunctionWordsGiveTheirCodes) {
  const struct {
    const char* word;
    uint8_t code;
  } cases[] = {
      {"SIN", kFnSin},        {"Sine", kFnSin},       {"sine", kFnSin},       {"Absolute", kFnAbs},
      {"invTangent", kFnAtan}, {"arcCos", kFnAcos},   {"log10", kFnLog10},    {"TANH", kFnTanh},
      {"IsNegativeOr0", kFnIsNegativeOr0},             {"IsNonNegative", kFnIsPositiveOr0},
      {"factorial", kFnFactorial},                     {"sign0IsNegative1", kFnSign0IsNegative1},
      {"atan2", 0},           {"sqrt", 0},            {"sines", 0},           {"", 0},
  };
  // One log spans the whole loop, so the check after it shows that none of these lookups produced
  // a message.
  MessageLog log;
  for (const auto& c : cases) EXPECT_EQ(GetMathFunctionCode(c.word), c.code) << c.word;
  EXPECT_TRUE(log.messages().empty());
}

// Ln resolves to kFnLog whatever the dialect, and each time it must emit notice 029 with the
// arguments "Ln" then "log".
TEST_F(BuiltinNamesTest, LnIsLogWithANoticeInBothDialects) {
  for (bool legacy : {false, true}) {
    GetSettings().legacyDefaults = legacy;
    // A fresh log on each pass, so the legacy pass cannot be satisfied by the notice from the
    // first pass.
    MessageLog log;
    EXPECT_EQ(GetMathFunctionCode("Ln"), kFnLog);
    EXPECT_EQ(log.ArgumentsOf("029"), (std::vector<std::string>{"Ln", "log"})) << legacy;
  }
}

// RecogniseKeyword can refuse a word and still emit a notice ("Represent", "CM", "Inertia" all
// give null with 030). The quiet and noisy recognisers also differ: "GetForce" through the quiet
// one gives no message, while "GetForces" through the other gives 030.
TEST_F(BuiltinNamesTest, WordsGiveTheirCanonicalKeywords) {
  const struct {
    const KeywordRecogniser& recogniser;
    const char* word;
    const char* canonical;  // null: refused
    const char* notice;     // null: none
  } cases[] = {
      {kGetMagnitudeNames, "Magnitude", kGetMagnitude, nullptr},
      {kGetMagnitudeNames, "Magnitudes", nullptr, nullptr},
      {kGetMagnitudeNames, "getmag", kGetMagnitude, nullptr},
      {kGetMagnitudeSquaredNames, "MagSq", kGetMagnitudeSquared, nullptr},
      {kGetIdentityMatrixNames, "GetIdentity", kGetIdentityMatrix, "030"},
      {kGetIdentityMatrixNames, "Identity", kGetIdentityMatrix, "030"},
      {kGetInverseNames, "Inv", kGetInverse, "029"},
      {kGetTransposeNames, "Tranpose", kGetTranspose, "029"},
      {kGetColumnsNames, "Cols", kGetColumns, nullptr},
      {kGetColumnsNames, "GetColumn", kGetColumns, nullptr},
      {kGetQuadraticRootsNames, "SolveQuadraticEquation", kGetQuadraticRoots, nullptr},
      {kGetLinearPolynomialNames, "LinearFunctions", kGetLinearPolynomial, nullptr},
      {kSquareRootNames, "SQRT", kSquareRoot, nullptr},
      {kNumeratorNames, "GetNum", kNumeratorWord, "632"},
      {kDenominatorNames, "denom", kDenominatorWord, "632"},
      {kDtDtNames, "DDt", kDtDt, "029"},
      {kConvertUnitsNames, "GetConvertUnit", kConvertUnits, nullptr},
      {kConvertUnitsNames, "Convert", kConvertUnits, "030"},
      {kEulerParameterNames, "GetQuaternions", kEulerParameter, nullptr},
      {kGetRigidTransform44Names, "GetRigidTransform", kGetRigidTransform44, "029"},
      {kRepresentNames, "Represent", nullptr, "030"},
      {kCMNames, "CM", nullptr, "030"},
      {kMotionVariableDtNames, "MotionVariables'", nullptr, "030"},
      {kGetInertiaDyadicNames, "Inertia", nullptr, "030"},
      {kGetInertiaDyadicNames, "InertiaDyadic", kGetInertiaDyadic, nullptr},
      {kAddForceGravityNames, "ApplyForceGravity", kAddForceGravity, nullptr},
      {kAddForceGravityNames, "SetGravityForce", kAddForceGravity, "030"},
      {kAddForceGravityNames, "GRAVITY", kAddForceGravity, "029"},
      {kGetResultantForceQuietNames, "GetForce", kGetResultantForce, nullptr},
      {kGetResultantForceNames, "GetForces", kGetResultantForce, "030"},
      {kGetAngularMomentumNames, "ANGMOM", kGetAngularMomentum, "030"},
      {kGetEnergyCheckKaneNames, "NiCheck", kGetEnergyCheckKane, "029"},
      {kSetDefaultsNames, "SetCompatible", kSetDefaults, "029"},
      {kGetElongationNames, "GetElongationBetweenPoint", kGetElongation, nullptr},
  };
  for (const auto& c : cases) {
    // A new log per row, so each row's notice, or its silence, is judged on that row's lookup
    // alone.
    MessageLog log;
    EXPECT_EQ(RecogniseKeyword(c.recogniser, c.word), c.canonical) << c.word;
    // Only the presence of the expected notice is checked; other messages alongside it would not
    // fail the row.
    if (c.notice) {
      EXPECT_TRUE(log.Has(c.notice)) << c.word;
    } else {
      EXPECT_TRUE(log.messages().empty()) << c.word;
    }
  }
}

// In the legacy dialect "cm" and "Inertia" are accepted and "Inv" is silent. In the default
// dialect of the previous test, "Inertia" is refused with 030 and "Inv" gives 029.
TEST_F(BuiltinNamesTest, LegacyWordsAreTakenInTheLegacyDialect) {
  GetSettings().legacyDefaults = true;
  MessageLog log;
  EXPECT_EQ(RecogniseKeyword(kCMNames, "cm"), kCM);
  EXPECT_EQ(RecogniseKeyword(kGetInertiaDyadicNames, "Inertia"), kGetInertiaDyadic);
  EXPECT_EQ(RecogniseKeyword(kGetInverseNames, "Inv"), kGetInverse);  // no notice here
  EXPECT_TRUE(log.messages().empty());
}

// The angle recogniser picks among four canonical forms by whether "Unit" and "Degrees" appear,
// and it also takes singular and "Get"-less spellings.
TEST_F(BuiltinNamesTest, FunctionsWithSeveralForms) {
  EXPECT_EQ(RecogniseAngleBetweenVectors("AngleBetweenUnitVectorDegrees"), kGetAngleBetweenUnitVectorsDegrees);
  EXPECT_EQ(RecogniseAngleBetweenVectors("GetAngleBetweenVectorDegrees"), kGetAngleBetweenVectorsDegrees);
  EXPECT_EQ(RecogniseAngleBetweenVectors("AngleBetweenUnitVectors"), kGetAngleBetweenUnitVectors);
  EXPECT_EQ(RecogniseAngleBetweenVectors("GetAngle"), kGetAngleBetweenVectors);
  // With false as the second argument, "GetUnitPosition" is refused. With true, "UnitPosition" is
  // accepted below but brings notice 030.
  EXPECT_EQ(RecogniseGetUnitVector("GetUnitPosition", false), nullptr);
  {
    MessageLog log;
    EXPECT_EQ(RecogniseGetUnitVector("UnitPosition", true), kGetUnitVector);
    EXPECT_TRUE(log.Has("030"));
  }
  // GetEvaluateWordCode returns an int per form and 0 when refused, as the plural "Evaluates"
  // shows.
  EXPECT_EQ(GetEvaluateWordCode("evaluate"), 1);
  EXPECT_EQ(GetEvaluateWordCode("EvaluateWithInput"), 7);
  EXPECT_EQ(GetEvaluateWordCode("EvaluateToNumber"), 8);
  EXPECT_EQ(GetEvaluateWordCode("Evaluates"), 0);
  EXPECT_EQ(RecogniseInertiaQuery("InertiaScalars"), kGetInertiaScalar);
  EXPECT_EQ(RecogniseInertiaQuery("RadiusGyration"), kGetRadiusOfGyration);
  // "AndODE" and "Quaternion" spellings are taken, but "SetPoisson" gives nullptr.
  EXPECT_EQ(RecogniseParameterODE("RotationMatrixAndODE"), kSetRotationMatrixODE);
  EXPECT_EQ(RecogniseParameterODE("QuaternionODE"), kSetEulerParameterODE);
  EXPECT_EQ(RecogniseParameterODE("SetRodriguesODE"), kSetRodriguesParameterODE);
  EXPECT_EQ(RecogniseParameterODE("SetPoisson"), nullptr);
}

// Codes are signed ints: the bare word gives 0, "NegativeY" gives -2, and the lower-case
// "positivez" still gives 3. "GetRotationMatrixX" and "Rotate" both give 5.
TEST_F(BuiltinNamesTest, RotationMatrixWordCodes) {
  const struct {
    const char* word;
    int code;
  } cases[] = {{"GetRotationMatrix", 0},          {"GetRotationMatrixNegativeY", -2},
               {"getrotationmatrixpositivez", 3}, {"GetRotationMatrixX", 5},
               {"Rotate", 5}};
  for (const auto& c : cases) EXPECT_EQ(GetRotationMatrixWordCode(c.word), c.code) << c.word;
  // The log is made after the loop, so only the "RotationMatrix" lookup is judged. It yields 5
  // like "Rotate", and its 030 notice lists the three accepted alternatives as one argument.
  MessageLog log;
  EXPECT_EQ(GetRotationMatrixWordCode("RotationMatrix"), 5);
  EXPECT_EQ(log.ArgumentsOf("030"),
            (std::vector<std::string>{"RotationMatrix", "Rotate, SetRotationMatrix, or GetRotationMatrix"}));
}

// Four forms give 14 through 17, with or without "Get" and in any case; a suffix past 2
// ("GetKineticEnergy3") is refused with 0.
TEST_F(BuiltinNamesTest, KineticEnergyCodes) {
  EXPECT_EQ(MatchKeywordGetKineticEnergy("GetKineticEnergy"), 14);
  EXPECT_EQ(MatchKeywordGetKineticEnergy("KineticEnergy0"), 15);
  EXPECT_EQ(MatchKeywordGetKineticEnergy("GetKineticEnergy1"), 16);
  EXPECT_EQ(MatchKeywordGetKineticEnergy("kineticenergy2"), 17);
  EXPECT_EQ(MatchKeywordGetKineticEnergy("GetKineticEnergy3"), 0);
}

TEST_F(BuiltinNamesTest, SystemQuantityCallLevels) {
  // B is declared a body, N a frame and P a point, so CheckSystemQuantityCall can tell the kind of
  // the first argument; "" and a count of 0 stand for a call with no arguments.
  FakeObjects objects;
  objects.Body("B");
  objects.Frame("N");
  objects.Point("P");
  const struct {
    const char* word;
    const char* first;
    unsigned count;
    bool legacy;
    int level;
    const char* message;  // null: none
  } cases[] = {
      {"GetMass", "", 0, true, 1, nullptr},
      {"GetMass", "", 0, false, 2, "770"},
      {"GetCMPosition", "P", 1, true, 3, "772"},
      {"GetCMPosition", "N", 1, true, 1, nullptr},
      {"GetKineticEnergy", "B", 1, true, 3, "772"},
      {"GetKineticEnergy", "P", 2, true, 2, "770"},
      {"GetResultantTorque", "N", 1, false, 4, "753"},
      {"GetResultantTorque", "", 0, true, 1, nullptr},
      {"GetSpeed", "", 0, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    // Set per row, since the same call can give a different level by dialect: GetMass gives 1 in
    // legacy and 2 with notice 770 otherwise.
    GetSettings().legacyDefaults = c.legacy;
    MessageLog log;
    EXPECT_EQ(CheckSystemQuantityCall(c.word, c.first, c.count), c.level) << c.word << " " << c.first;
    if (c.message) {
      // The message arguments are the word, the first argument and " ..." once the count reaches
      // 2. For example, GetKineticEnergy with P and count 2 expects {"GetKineticEnergy", "P", "
      // ..."}.
      const std::vector<std::string> expected{c.word, c.first, c.count >= 2 ? " ..." : ""};
      EXPECT_EQ(log.ArgumentsOf(c.message), expected) << c.word;
    } else {
      EXPECT_TRUE(log.messages().empty()) << c.word;
    }
  }
}

// GetCanonicalKeywordQuietly searches the keyword chain, so "sqrt" resolves to kSquareRoot even
// though GetMathFunctionCode refuses it, while an unknown word gives nullptr.
TEST_F(BuiltinNamesTest, TheKeywordChainKnowsBuiltinNames) {
  EXPECT_EQ(GetCanonicalKeywordQuietly("Magnitude"), kGetMagnitude);
  EXPECT_EQ(GetCanonicalKeywordQuietly("sqrt"), kSquareRoot);
  EXPECT_EQ(GetCanonicalKeywordQuietly("velocity"), kGetVelocity);
  EXPECT_EQ(GetCanonicalKeywordQuietly("qwerty"), nullptr);
}

}  // namespace
