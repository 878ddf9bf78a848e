// The word lists of the built-in names. Each list is tried in order; the first test that
// accepts the word decides (and prints the notice of an older or replaced word).
#include "symbolic/builtins/builtin_recognisers.h"

#include <cstdio>
#include <cstring>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_helpers.h"
#include "interpreter/names/object_lookup.h"

namespace {

// Short aliases for the WordForm values that form the second field of each WordTest below. How
// each form widens the spellings a test accepts is decided by RecogniseKeyword, not by this file.
constexpr WordForm E = WordForm::kExact;
constexpr WordForm G = WordForm::kGetSet;
constexpr WordForm S = WordForm::kPlural;
constexpr WordForm GS = WordForm::kGetSetPlural;
constexpr WordForm G1 = WordForm::kGetSetSingular;
constexpr WordForm PG = WordForm::kGetPrefix;
constexpr WordForm PGS = WordForm::kGetPrefixPlural;
constexpr WordForm PG1 = WordForm::kGetPrefixSingular;
constexpr WordForm AP = WordForm::kApplyPrefix;
// Aliases for the OldWord values that form the optional third field of a WordTest. A test written
// with only two fields carries no old-word kind. The legacy kind L is always given with a fourth
// field, the word passed along as its replacement.
constexpr OldWord O29 = OldWord::kObsolete;
constexpr OldWord O29A = OldWord::kObsoleteAlways;
constexpr OldWord R30 = OldWord::kReplaced;
constexpr OldWord L = OldWord::kLegacy;
constexpr OldWord T = OldWord::kTakenAs;

}  // namespace

// Builds a static constexpr array of the tests, named var##Tests, and a KeywordRecogniser var that
// holds the canonical keyword and that array. The header's extern declarations give var external
// linkage, while the Tests array stays internal to this file.
#define KT_NAMES(var, canonical, ...)                              \
  static constexpr WordTest var##Tests[] = {__VA_ARGS__};          \
  const KeywordRecogniser var { canonical, var##Tests }
// Same as KT_NAMES, but also passes a note string as the recogniser's third constructor argument.
#define KT_NAMES_NOTE(var, canonical, note, ...)                   \
  static constexpr WordTest var##Tests[] = {__VA_ARGS__};          \
  const KeywordRecogniser var { canonical, var##Tests, note }

// Built-in functions.
KT_NAMES(kGetAngleBetweenVectorsDegreesNames, kGetAngleBetweenVectorsDegrees,
         {"GetAngleBetweenVectorsDegrees", G1}, {"GetAngleBetweenVectorDegrees", G1});
// The unit-vector degree list is declared here but tried first by RecogniseAngleBetweenVectors.
// None of the four angle lists is in RecogniseBuiltinName's table, so they are reached only
// through that function.
KT_NAMES(kGetAngleBetweenUnitVectorsDegreesNames, kGetAngleBetweenUnitVectorsDegrees,
         {"GetAngleBetweenUnitVectorsDegrees", G1}, {"GetAngleBetweenUnitVectorDegrees", G1});
// Besides the canonical keyword, this list accepts ANGLE as an obsolete exact word and Angle or
// AngleBetween in get-prefix form. Each of these yields kGetAngleBetweenVectors.
KT_NAMES(kGetAngleBetweenVectorsMainNames, kGetAngleBetweenVectors, {kGetAngleBetweenVectors, G1},
         {"ANGLE", E, O29}, {"Angle", PG}, {"AngleBetween", PG});
KT_NAMES(kGetAngleBetweenUnitVectorsNames, kGetAngleBetweenUnitVectors, {kGetAngleBetweenUnitVectors, G1});
KT_NAMES(kGetMagnitudeNames, kGetMagnitude, {kGetMagnitude, G}, {"GetMag", G});
// The shortened and misspelled forms carry no old-word kind, so they map to kGetMagnitudeSquared
// like the full name does.
KT_NAMES(kGetMagnitudeSquaredNames, kGetMagnitudeSquared, {kGetMagnitudeSquared, G}, {"GetMagnitudeSquare", G},
         {"GetMagSquared", G}, {"GetMagSquare", G}, {"GetMagSq", G}, {"GetMagSqr", G});
KT_NAMES(kGetUnitVectorNames, kGetUnitVector, {kGetUnitVector, G}, {"GetUnitVec", G});
// The method-call variant of the GetUnitVector list. It adds the two GetUnitPosition spellings,
// marked as replaced words. RecogniseGetUnitVector picks this list when methodCall is true, and
// RecogniseBuiltinName always asks for it.
KT_NAMES(kGetUnitVectorMethodNames, kGetUnitVector, {kGetUnitVector, G}, {"GetUnitVec", G},
         {"GetUnitPositionVector", G, R30}, {"GetUnitPosition", G, R30});
KT_NAMES(kGetLinearPolynomialNames, kGetLinearPolynomial, {kGetLinearPolynomial, GS}, {"GetLinearFunction", GS});
KT_NAMES(kGetQuadraticPolynomialNames, kGetQuadraticPolynomial, {kGetQuadraticPolynomial, GS},
         {"GetQuadraticFunction", GS});
KT_NAMES(kGetCubicPolynomialNames, kGetCubicPolynomial, {kGetCubicPolynomial, GS}, {"GetCubicFunction", GS});
KT_NAMES(kGetQuarticPolynomialNames, kGetQuarticPolynomial, {kGetQuarticPolynomial, GS},
         {"GetQuarticFunction", GS});
KT_NAMES(kGetQuinticPolynomialNames, kGetQuinticPolynomial, {kGetQuinticPolynomial, GS},
         {"GetQuinticFunction", GS});
// The canonical keyword takes the get-set singular form, but the Solve spellings are matched
// exactly only.
KT_NAMES(kGetQuadraticRootsNames, kGetQuadraticRoots, {kGetQuadraticRoots, G1}, {"SolveQuadratic", E},
         {"SolveQuadraticEquation", E});
KT_NAMES(kGetCubicRootsNames, kGetCubicRoots, {kGetCubicRoots, G1}, {"SolveCubic", E}, {"SolveCubicEquation", E});
// Quartic in get-prefix form is accepted with the taken-as kind, so it resolves to the roots
// keyword rather than to kGetQuarticPolynomial.
KT_NAMES(kGetQuarticRootsNames, kGetQuarticRoots, {kGetQuarticRoots, G1}, {"SolveQuartic", E},
         {"SolveQuarticEquation", E}, {"Quartic", PG, T});
KT_NAMES(kGetQuinticRootsNames, kGetQuinticRoots, {kGetQuinticRoots, G1}, {"SolveQuintic", E},
         {"SolveQuinticEquation", E}, {"Quintic", PG, T});
KT_NAMES(kGetLinearRootNames, kGetLinearRoot, {kGetLinearRoot, GS});
KT_NAMES(kGetQuadraticPositiveRootNames, kGetQuadraticPositiveRoot, {kGetQuadraticPositiveRoot, GS});
KT_NAMES(kGetQuadraticNegativeRootNames, kGetQuadraticNegativeRoot, {kGetQuadraticNegativeRoot, GS});
// The quadratic words that say no sign take the root with +sqrt, and say so.
KT_NAMES(kSolveQuadraticPositiveRootNames, kSolveQuadraticPositiveRoot, {kSolveQuadraticPositiveRoot, S},
         {"SolveQuadraticRoot", S, T}, {"QuadraticEquation", PGS, T}, {"Quadratic", PGS, T});
KT_NAMES(kSolveQuadraticNegativeRootNames, kSolveQuadraticNegativeRoot, {kSolveQuadraticNegativeRoot, S});
// GetRoots shares the canonical's form. Poly is a get-prefix stem with the taken-as kind.
KT_NAMES(kGetPolynomialRootsNames, kGetPolynomialRoots, {kGetPolynomialRoots, G1}, {"GetRoots", G1},
         {"SolvePolynomial", E}, {"SolvePolynomialEquation", E}, {"Poly", PG, T});
KT_NAMES(kGetPolynomialNames, kGetPolynomial, {kGetPolynomial, G}, {"GetPolynomialFunction", G});
KT_NAMES(kSolveDtNames, kSolveDt, {kSolveDt, E}, {"SolveDtSetDt", E});
// Minimize and Maximize give the stationarity equations, which minima and maxima alike meet.
KT_NAMES(kOptimizeNames, kOptimize, {kOptimize, PG}, {"Minimize", E, T}, {"Maximize", E, T});
KT_NAMES(kLinearizeNames, kLinearize, {kLinearize, PG});
KT_NAMES(kLinearize0Names, kLinearize0, {kLinearize0, PG});
KT_NAMES(kLinearize1Names, kLinearize1, {kLinearize1, PG});
KT_NAMES(kSkewMatrixNames, kSkewMatrix, {kSkewMatrix, PG}, {"Skew", E, O29});
// The canonical word itself is a legacy word. Recognising it still returns kRepresent, and
// kRepresentReplacement travels with the test as the replacement.
KT_NAMES(kRepresentNames, kRepresent, {kRepresent, E, L, kRepresentReplacement});
KT_NAMES(kGetDeterminantNames, kGetDeterminant, {kGetDeterminant, G}, {"GetDeterm", G}, {"GetDet", G});
KT_NAMES(kGetInverseNames, kGetInverse, {kGetInverse, G}, {"Inv", E, O29});
KT_NAMES(kGetRowsNames, kGetRows, {kGetRows, G1});
KT_NAMES(kGetColumnsNames, kGetColumns, {kGetColumns, G1}, {"GetCols", G1});
KT_NAMES(kGetZeroMatrixNames, kGetZeroMatrix, {kGetZeroMatrix, G});
KT_NAMES(kGetIdentityMatrixNames, kGetIdentityMatrix, {kGetIdentityMatrix, G}, {"GetIdentity", G, R30});
KT_NAMES(kGetDiagonalMatrixNames, kGetDiagonalMatrix, {kGetDiagonalMatrix, G}, {"DIAGMAT", E, O29},
         {"GetDiag", G, R30}, {"GetDiagonal", G, R30});
KT_NAMES(kGetNormNames, kGetNorm, {kGetNorm, G});
KT_NAMES(kGetNormSquaredNames, kGetNormSquared, {kGetNormSquared, G}, {"GetNormSquare", G}, {"GetNormSq", G},
         {"GetNormSqr", G});
KT_NAMES(kGetTraceNames, kGetTrace, {kGetTrace, G});
// The misspelled Tranpose forms are kept as always-obsolete exact words. Each still yields
// kGetTranspose.
KT_NAMES(kGetTransposeNames, kGetTranspose, {kGetTranspose, G}, {"Tranpose", E, O29A}, {"GetTranpose", E, O29A});
KT_NAMES(kGetEigenNames, kGetEigen, {kGetEigen, G1}, {"GetEig", G}, {"GetEigenvalues", G1});
KT_NAMES(kIsSimplifyEqualNames, kIsSimplifyEqual, {kIsSimplifyEqual, S}, {"IsEqual", E, R30},
         {"IsSimplyEqual", E, R30});
KT_NAMES(kIsSimplifyZeroNames, kIsSimplifyZero, {kIsSimplifyZero, E}, {"IsZero", E, R30}, {"IsSimplyZero", E, R30});
KT_NAMES(kIsSimplifyTrueNames, kIsSimplifyTrue, {kIsSimplifyTrue, E}, {"IsTrue", E, R30}, {"IsSimplyTrue", E, R30});
KT_NAMES(kSquareRootNames, kSquareRoot, {kSquareRoot, E}, {"sqrt", E});
KT_NAMES(kPowNames, kPowWord, {kPowWord, E});
// KT_NAMES_NOTE attaches the note string to the recogniser; the header comment beside these two
// declarations cites a different number than the one passed here. Both num and denom are accepted
// in get-prefix form.
KT_NAMES_NOTE(kNumeratorNames, kNumeratorWord, "632", {kNumeratorWord, PG}, {"num", PG});
KT_NAMES_NOTE(kDenominatorNames, kDenominatorWord, "632", {kDenominatorWord, PG}, {"denom", PG});
KT_NAMES(kCosecNames, kCosecWord, {kCosecWord, E}, {"cosecant", E}, {"csc", E});
KT_NAMES(kSecantNames, kSecantWord, {kSecantWord, E}, {"sec", E});
KT_NAMES(kCotanNames, kCotanWord, {kCotanWord, E}, {"cotangent", E}, {"cot", E});
KT_NAMES(kEvaluateNames, kEvaluate, {kEvaluate, E}, {"Calc", E, R30}, {"Calculate", E, R30});
KT_NAMES(kEvaluateAtInputNames, kEvaluateAtInput, {kEvaluateAtInput, E}, {"EvaluateToInput", E},
         {"EvaluateWithInput", E}, {"EvaluateInput", E, O29A});
KT_NAMES(kEvaluateToNumberNames, kEvaluateToNumber, {kEvaluateToNumber, E}, {"EvaluateAtNumber", E, O29A},
         {"EvaluateNumber", E, O29A});
KT_NAMES(kDtNames, kDt, {kDt, PG});
KT_NAMES(kDtDtNames, kDtDt, {kDtDt, E}, {"DDt", E, O29A});
KT_NAMES(kDtDtDtNames, kDtDtDt, {kDtDtDt, E}, {"DDDt", E, O29A});
KT_NAMES(kSquaredNames, kSquared, {kSquared, E}, {"SQUARE", E}, {"SQR", E});
KT_NAMES(kGetTaylorSeriesNames, kGetTaylorSeries, {kGetTaylorSeries, G1}, {"GetTaylor", G});
// The shorter QueryReplace stem is listed before the canonical keyword. Both are tried in
// get-prefix form and both yield kQueryReplaceString.
KT_NAMES(kQueryReplaceStringNames, kQueryReplaceString, {"QueryReplace", PG}, {kQueryReplaceString, PG});
KT_NAMES(kStrcmpNames, kStrcmp, {kStrcmp, E});
KT_NAMES(kStrcmpiNames, kStrcmpi, {kStrcmpi, E});
// The canonical keyword is tried in get-prefix singular form. The two Get...Factor/Conversion
// words take get-set plural form. Units is accepted exactly and silently, while Convert and Unit
// are accepted exactly as replaced words.
KT_NAMES(kConvertUnitsNames, kConvertUnits, {kConvertUnits, PG1}, {"GetUnitConversion", GS},
         {"GetConversionFactor", GS}, {"Units", E}, {"Convert", E, R30}, {"Unit", E, R30});
KT_NAMES(kGetUnitSystemNames, kGetUnitSystem, {kGetUnitSystem, GS}, {"GetUnits", E, R30});
KT_NAMES(kNoUnitSystemNames, kNoUnitSystem, {kNoUnitSystem, S});
KT_NAMES(kConstantNames, kConstant, {kConstant, S});
KT_NAMES(kSetGeneralizedSpeedNames, kSetGeneralizedSpeed, {kSetGeneralizedSpeed, S});
KT_NAMES(kResetGeneralizedSpeedNames, kResetGeneralizedSpeed, {kResetGeneralizedSpeed, S});
KT_NAMES(kSetGeneralizedCoordinateNames, kSetGeneralizedCoordinate, {kSetGeneralizedCoordinate, S});
KT_NAMES(kResetGeneralizedCoordinateNames, kResetGeneralizedCoordinate, {kResetGeneralizedCoordinate, S});
KT_NAMES(kMotionVariableNames, kMotionVariable, {kMotionVariable, S});
// Both spellings, including the one ending in an apostrophe, are legacy exact words carrying the
// same replacement.
KT_NAMES(kMotionVariableDtNames, kMotionVariableDt, {kMotionVariableDt, E, L, kMotionVariableDtReplacement},
         {"MotionVariables'", E, L, kMotionVariableDtReplacement});
KT_NAMES(kSetSFunctionInputNames, kSetSFunctionInput, {kSetSFunctionInput, S});
KT_NAMES(kResetSFunctionInputNames, kResetSFunctionInput, {kResetSFunctionInput, S});
KT_NAMES(kGetSFunctionInputNames, kGetSFunctionInput, {kGetSFunctionInput, S}, {"GetSFunction", S, R30});
// The only word in this list is the obsolete TSTAR, and its canonical is
// kGetMomentOfEffectiveForce. Recognising TSTAR therefore returns the effective-force keyword,
// after TSTAR's own obsolete notice.
KT_NAMES(kTstarNames, kGetMomentOfEffectiveForce, {"TSTAR", E, O29});
// The misspelled Coefficent and Coeficient forms carry no old-word kind and are accepted like the
// correct spelling. The ...Matrix stems are accepted in get-prefix form.
KT_NAMES(kGetCoefficientNames, kGetCoefficient, {kGetCoefficient, GS}, {"GetCoef", GS}, {"GetCoeff", GS},
         {"GetCoefficent", GS}, {"GetCoeficient", GS}, {"CoefficientMatrix", PG}, {"CoefMatrix", PG},
         {"CoeffMatrix", PG}, {"CoeficientMatrix", PG});
KT_NAMES(kGetRhsNames, kGetRhs, {kGetRhs, G}, {"GetRightHandSide", G});
KT_NAMES(kGetEulerParameterMatrix44Names, kGetEulerParameterMatrix44, {kGetEulerParameterMatrix44, G},
         {"GetQuaternionMatrix44", G}, {"GetEulerMatrix44", G, R30});
KT_NAMES(kEulerParameterNames, kEulerParameter, {kEulerParameter, PGS}, {"Quaternion", PGS});
KT_NAMES_NOTE(kGetRigidTransform34Names, kGetRigidTransform34, "389", {kGetRigidTransform34, E});
KT_NAMES_NOTE(kGetRigidTransform44Names, kGetRigidTransform44, "389", {kGetRigidTransform44, E},
              {"GetRigidTransform", E, O29A});
KT_NAMES_NOTE(kSetRigidTransformNames, kSetRigidTransform, "389", {kSetRigidTransform, E});
KT_NAMES(kMassNames, kMass, {kMass, E});
KT_NAMES(kNiCheckNames, kNiCheck, {kNiCheck, E});
KT_NAMES(kSigmaRNames, kSigmaR, {kSigmaR, E});
// The canonical word is legacy, so every successful match goes through the legacy path with
// kCMReplacement.
KT_NAMES(kCMNames, kCM, {kCM, E, L, kCMReplacement});
KT_NAMES(kAbsErrorNames, kAbsError, {kAbsError, E}, {kAbsErr, E, O29});
KT_NAMES(kSetDefaultsNames, kSetDefaults, {kSetDefaults, G1}, {"SetCompatibility", E, O29},
         {"SetCompatible", E, O29});

// Quantity words shared with the method evaluators.
KT_NAMES(kGetPartialAngularVelocityNames, kGetPartialAngularVelocity, {kGetPartialAngularVelocity, G},
         {"GetPartialAngularVelocities", G});
KT_NAMES(kGetPartialVelocityNames, kGetPartialVelocity, {kGetPartialVelocity, G}, {"GetPartialVelocities", G});
KT_NAMES(kAddForceSpringNames, kAddForceSpring, {kAddForceSpring, AP}, {"AddSpringForce", AP, R30});
KT_NAMES(kAddForceDamperNames, kAddForceDamper, {kAddForceDamper, AP}, {"AddDamperForce", AP, R30});
KT_NAMES(kAddTorqueDamperNames, kAddTorqueDamper, {kAddTorqueDamper, AP}, {"AddDamperTorque", AP, R30});
// Of these spellings, only the canonical and AddForceElectrostatics-style apply-prefix forms lack
// an old-word kind. The Set... words and AddGravity are matched exactly, the other Add... words by
// apply prefix, all as replaced words. GRAVITY is matched exactly as obsolete.
KT_NAMES(kAddForceGravityNames, kAddForceGravity, {kAddForceGravity, AP}, {"AddGravity", E, R30},
         {"AddGravityForce", AP, R30}, {"SetGravityForce", E, R30}, {"AddForceGravitational", AP, R30},
         {"SetForceGravitational", E, R30}, {"AddGravitationalForce", AP, R30},
         {"SetGravitationalForce", E, R30}, {"GRAVITY", E, O29});
KT_NAMES(kAddForceElectrostaticNames, kAddForceElectrostatic, {kAddForceElectrostatic, AP},
         {"AddForceElectrostatics", AP}, {"AddElectrostaticForce", AP, R30},
         {"SetElectrostaticForce", E, R30});
KT_NAMES(kAddForceInverseSquareNames, kAddForceInverseSquare, {kAddForceInverseSquare, AP},
         {"AddForceInverseSquareLaw", AP});
// The quiet list accepts GetForce with no old-word kind. CheckSystemQuantityCall uses it so that
// sorting a GetForce call into its level prints no replaced-word notice. RecogniseBuiltinName uses
// kGetResultantForceNames, where GetForce is marked replaced.
KT_NAMES(kGetResultantForceQuietNames, kGetResultantForce, {kGetResultantForce, GS}, {"GetForce", GS});
KT_NAMES(kGetResultantForceNames, kGetResultantForce, {kGetResultantForce, GS}, {"GetNetForce", GS},
         {"GetForce", GS, R30});
KT_NAMES(kGetResultantImpulseNames, kGetResultantImpulse, {kGetResultantImpulse, GS}, {"GetNetImpulse", GS},
         {"GetImpulse", GS, R30});
// The torque counterpart of the quiet force list. CheckSystemQuantityCall uses this one, and
// RecogniseBuiltinName uses kGetResultantTorqueNames.
KT_NAMES(kGetResultantTorqueQuietNames, kGetResultantTorque, {kGetResultantTorque, GS}, {"GetTorque", GS});
KT_NAMES(kGetResultantTorqueNames, kGetResultantTorque, {kGetResultantTorque, GS}, {"GetNetTorque", GS},
         {"GetTorque", GS, R30});
KT_NAMES(kGetResultantImpulseTorqueNames, kGetResultantImpulseTorque, {kGetResultantImpulseTorque, GS},
         {"GetNetImpulseTorque", GS}, {"GetImpulseTorque", GS, R30});
KT_NAMES(kGetMomentOfForcesNames, kGetMomentOfForces, {kGetMomentOfForces, G1}, {"GetResultantMomentOfForce", GS},
         {"GetMoment", GS}, {"GetResultantMoment", GS}, {"GetNetMomentOfForce", GS}, {"GetNetMoment", GS});
KT_NAMES(kGetMomentOfImpulseForcesNames, kGetMomentOfImpulseForces, {kGetMomentOfImpulseForces, G1},
         {"GetMomentOfImpulse", GS}, {"GetImpulseMoment", GS}, {"GetResultantImpulseMoment", GS},
         {"GetResultantMomentOfImpulse", GS}, {"GetNetMomentOfImpulse", GS}, {"GetNetImpulseMoment", GS});
KT_NAMES(kResetForceNames, kResetForce, {kResetForce, S});
KT_NAMES(kResetTorqueNames, kResetTorque, {kResetTorque, S});
// FR and GetFr are exact obsolete words mapped to kGetGeneralizedForce.
KT_NAMES(kGetGeneralizedForceNames, kGetGeneralizedForce, {kGetGeneralizedForce, GS}, {"FR", E, O29},
         {"GetFr", E, O29});
KT_NAMES(kGetPowerForceNames, kGetPowerForce, {kGetPowerForce, G}, {"GetForcePower", G});
KT_NAMES(kGetPowerTorqueNames, kGetPowerTorque, {kGetPowerTorque, G}, {"GetTorquePower", G});
KT_NAMES(kGetCMAccelerationNames, kGetCMAcceleration, {kGetCMAcceleration, G},
         {"GetCenterOfMassAcceleration", G});
KT_NAMES(kGetCMPositionNames, kGetCMPosition, {kGetCMPosition, G}, {"GetCenterOfMassPosition", G},
         {"CenterOfMass", PG}, {"CenterMass", PG}, {"MassCenter", PG}, {"COM", PG});
KT_NAMES(kGetCMVelocityNames, kGetCMVelocity, {kGetCMVelocity, G}, {"GetCenterOfMassVelocity", G});
// kInertia is accepted only as a legacy exact word whose replacement is kGetInertiaDyadic. Because
// this list is in RecogniseInertiaQuery, that function also recognises kInertia.
KT_NAMES(kGetInertiaDyadicNames, kGetInertiaDyadic, {kGetInertiaDyadic, G}, {"GetInertia", E},
         {kInertia, E, L, kGetInertiaDyadic});
KT_NAMES(kGetProductOfInertiaNames, kGetProductOfInertia, {kGetProductOfInertia, G}, {"GetProductInertia", G});
KT_NAMES(kGetMomentOfInertiaNames, kGetMomentOfInertia, {kGetMomentOfInertia, G}, {"GetMomentInertia", G});
KT_NAMES(kGetRadiusOfGyrationNames, kGetRadiusOfGyration, {kGetRadiusOfGyration, G}, {"GetRadiusGyration", G});
KT_NAMES(kGetInertiaMatrixNames, kGetInertiaMatrix, {kGetInertiaMatrix, G});
KT_NAMES(kGetInertiaVectorNames, kGetInertiaVector, {kGetInertiaVector, G});
KT_NAMES(kGetInertiaScalarNames, kGetInertiaScalar, {kGetInertiaScalar, GS});
KT_NAMES(kSetInertiaNames, kSetInertia, {kSetInertia, S}, {"SetInertiaDyadic", E}, {"SetInertiaMatrix", E});
KT_NAMES(kSetMassInertiaNames, kSetMassInertia, {kSetMassInertia, S});
KT_NAMES(kGetForceInverseSquarePotentialEnergyNames, kGetForceInverseSquarePotentialEnergy,
         {kGetForceInverseSquarePotentialEnergy, G}, {"GetForceInverseSquareLawPotentialEnergy", G});
KT_NAMES(kGetRotationMatrixDyadicNames, kGetRotationMatrixDyadic, {kGetRotationMatrixDyadic, G},
         {"GetRotationDyadic", G});
KT_NAMES(kGetDistanceNames, kGetDistance, {kGetDistance, G}, {"GetLength", G});
KT_NAMES(kGetElongationNames, kGetElongation, {kGetElongation, G}, {"GetLengthDt", G}, {"GetDtLength", G},
         {"GetElongationBetweenPoints", G1});
KT_NAMES(kTranslateNames, kTranslate, {kTranslate, S}, {"SetPositionVelocityAcceleration", E});
KT_NAMES(kGetVelocityRelativeNames, kGetVelocityRelative, {kGetVelocityRelative, G}, {"GetRelativeVelocity", G});
KT_NAMES(kGetAccelerationRelativeNames, kGetAccelerationRelative, {kGetAccelerationRelative, G},
         {"GetRelativeAcceleration", G});
KT_NAMES(kGetSpeedSquaredNames, kGetSpeedSquared, {kGetSpeedSquared, G}, {"GetVelocitySquared", G});
KT_NAMES(kGetGeneralizedMomentumNames, kGetGeneralizedMomentum, {kGetGeneralizedMomentum, G},
         {"GetGeneralizedMomenta", G});
KT_NAMES(kGetAngularMomentumNames, kGetAngularMomentum, {kGetAngularMomentum, G}, {"GetAngularMomenta", G},
         {"ANGMOM", E, R30});
KT_NAMES(kGetImpulseMomentumNames, kGetImpulseMomentum, {kGetImpulseMomentum, G}, {"GetImpulseMomenta", G});
// kNiCheck is also its own canonical in kNiCheckNames. In RecogniseBuiltinName's table that list
// comes before this one, so kNiCheck resolves to kNiCheck there. Through this list, for example in
// CheckSystemQuantityCall, it resolves to kGetEnergyCheckKane as an obsolete word.
KT_NAMES(kGetEnergyCheckKaneNames, kGetEnergyCheckKane, {kGetEnergyCheckKane, G}, {"GetEnergyCheckingKane", G},
         {kNiCheck, E, O29});

// The words of the System quantities, grouped by how their level is found. The canonical
// literal of a group only names it; CheckSystemQuantityCall reports the word typed.
KT_NAMES(kSystemLevelOneWords, kGetMass, {kGetMass, G}, {kGetGeneralizedEffectiveForce, GS},
         {"GetGeneralizedInertiaForce", GS}, {"GetKaneDynamics", G},
         {"GetKaneDynamic", G}, {"GetDynamicKane", G}, {"GetDynamicsKane", G}, {"GetKaneStatics", G},
         {"GetKaneStatic", G}, {"GetStaticKane", G}, {"GetStaticsKane", G},
         {"GetInherentlyExternalForce", GS}, {"GetInherentlyExternalImpulse", GS}, {kGetPower, G});
// The canonical kGetDynamics only names this group, since callers use acceptance and not the
// returned keyword. Words here can reach level 3 when their first argument names a member object.
KT_NAMES(kSystemMemberWords, kGetDynamics, {kGetMomentOfEffectiveForce, GS}, {"GetMomentOfInertiaForce", GS},
         {"GetInertiaTorque", GS}, {kGetDynamics, G1},
         {kGetStatics, G1}, {"GetLagrangeDynamics", G}, {"GetLagrangeDynamic", G}, {"GetDynamicLagrange", G},
         {"GetDynamicsLagrange", G}, {"GetLagrangeStatics", G}, {"GetLagrangeStatic", G},
         {"GetStaticLagrange", G}, {"GetStaticsLagrange", G}, {"GetPotentialEnergyGravity", G},
         {"GetGravityPotentialEnergy", G}, {"GetGravitationalPotentialEnergy", G},
         {kGetForceGravityPotentialEnergy, G});
// Words in this group get level 3 only when their first argument names a body. Momenta is a
// get-prefix stem, while GetMomentum is matched exactly.
KT_NAMES(kSystemBodyWords, kGetEffectiveForce, {"GetTranslationalMomenta", G}, {"GetLinearMomentum", G},
         {"GetLinearMomenta", G}, {kGetTranslationalMomentum, G}, {"Momenta", PG}, {"GetMomentum", E},
         {kGetEffectiveForce, GS}, {"GetInertiaForce", GS},
         {kGetEnergyCheckSigmaR, G});

#undef KT_NAMES
#undef KT_NAMES_NOTE

namespace {

// Turns a recogniser into a yes/no test. Because it calls RecogniseKeyword, any old-word notice
// for an accepted word is still printed.
bool Accepts(const KeywordRecogniser& r, const char* w) { return RecogniseKeyword(r, w) != nullptr; }

// Levels 2, 3 and 4 are reported with their messages.
int ReportSystemQuantityLevel(int level, const char* w, const char* firstArgument, unsigned count) {
  // Outside the legacy dialect every level is raised by one. For example, level 1 becomes 2 and
  // prints 770, and level 3 becomes 4 and prints 753. In the legacy dialect, level 1 stays silent
  // and level 3 prints 772.
  if (!IsLegacyDialect()) ++level;
  // Only levels 2, 3 and 4 have a message number. Any other level yields null and prints nothing,
  // but is still returned.
  const char* number = level == 2 ? "770" : level == 3 ? "772" : level == 4 ? "753" : nullptr;
  // For example, a word with count 3 and first argument "A" prints with {w, "A", " ..."}. A null
  // first argument is passed as an empty string, and a count of 0 or 1 adds no trailing text.
  if (number) PrintMessage(number, {w, firstArgument ? firstArgument : "", count >= 2 ? " ..." : ""});
  return level;
}

// Null or empty text is rejected before the lookup, so FindBodyOrFrame is only asked about a real
// name. Any object it finds counts.
bool NamesFrameOrBody(const char* text) { return text && *text && GetObjectLookup().FindBodyOrFrame(text); }

// Like NamesFrameOrBody, but only an object whose kind field equals 4 counts. A found object of
// any other kind gives false.
bool NamesBody(const char* text) {
  if (!text || !*text) return false;
  const ObjectRef object = GetObjectLookup().FindBodyOrFrame(text);
  return object && object.kind == 4;
}

}  // namespace

// The lists are tried in this fixed order: unit-vector degrees, degrees, unit vectors, then the
// main list with its obsolete and get-prefix stems. The first list that accepts the word supplies
// the result. Null is returned when none does.
const char* RecogniseAngleBetweenVectors(const char* w) {
  if (const char* k = RecogniseKeyword(kGetAngleBetweenUnitVectorsDegreesNames, w)) return k;
  if (const char* k = RecogniseKeyword(kGetAngleBetweenVectorsDegreesNames, w)) return k;
  if (const char* k = RecogniseKeyword(kGetAngleBetweenUnitVectorsNames, w)) return k;
  return RecogniseKeyword(kGetAngleBetweenVectorsMainNames, w);
}

// Method calls use the wider list, which also accepts the replaced GetUnitPosition words. Plain
// calls accept only GetUnitVector and GetUnitVec.
const char* RecogniseGetUnitVector(const char* w, bool methodCall) {
  return RecogniseKeyword(methodCall ? kGetUnitVectorMethodNames : kGetUnitVectorNames, w);
}

// The three lists are tried in order, and the first acceptance fixes the code. A word none of them
// accepts, null included as far as RecogniseKeyword rejects it, gives 0.
int GetEvaluateWordCode(const char* w) {
  if (Accepts(kEvaluateNames, w)) return 1;
  if (Accepts(kEvaluateAtInputNames, w)) return 7;
  if (Accepts(kEvaluateToNumberNames, w)) return 8;
  return 0;
}

const char* RecogniseInertiaQuery(const char* w) {
  // The seven inertia lists are tried in this order, and the first canonical found is returned.
  for (const KeywordRecogniser* r : {&kGetProductOfInertiaNames, &kGetMomentOfInertiaNames,
                                     &kGetRadiusOfGyrationNames, &kGetInertiaDyadicNames, &kGetInertiaMatrixNames,
                                     &kGetInertiaVectorNames, &kGetInertiaScalarNames}) {
    if (const char* k = RecogniseKeyword(*r, w)) return k;
  }
  // Reached when no inertia list accepts the word, so the result is null.
  return nullptr;
}

const char* RecogniseParameterODE(const char* w) {
  // A null word is rejected here, so the matcher is never called with it.
  if (!w) return nullptr;
  // Each stem maps to the canonical returned when it matches. Pairs such as Quaternion and
  // EulerParameter share one result, so either spelling yields kSetEulerParameterODE.
  const struct {
    const char* stem;
    const char* result;
  } stems[] = {{"RotationMatrix", kSetRotationMatrixODE},   {"RotationMatrixAnd", kSetRotationMatrixODE},
               {"EulerParameter", kSetEulerParameterODE},   {"Quaternion", kSetEulerParameterODE},
               {"RodriguesParameter", kSetRodriguesParameterODE}, {"Rodrigues", kSetRodriguesParameterODE},
               {"PoissonParameter", kSetPoissonParameterODE}, {"Poisson", kSetPoissonParameterODE}};
  // The match rules belong to MatchPrefixStemSuffix. This loop only supplies Set, each stem in
  // table order, ODE and the result, returning the first non-null answer. For example, a word the
  // matcher accepts with the Poisson stem yields kSetPoissonParameterODE.
  for (const auto& s : stems) {
    if (const char* k = MatchPrefixStemSuffix(w, "Set", s.stem, "ODE", s.result)) return k;
  }
  return nullptr;
}

int GetRotationMatrixWordCode(const char* w) {
  // A null word gets 5, the same code as any unrecognised word.
  if (!w) return 5;
  const size_t n = std::strlen(kGetRotationMatrix);
  // The first n characters are compared without regard to case. Whatever follows them is treated
  // as the axis word.
  if (CompareNoCaseN(w, kGetRotationMatrix, n) == 0) {
    const char* axis = w + n;
    // The keyword with nothing after it gives 0.
    if (!*axis) return 0;
    const struct {
      const char* word;
      int code;
    } axes[] = {{"PositiveX", 1}, {"PositiveY", 2}, {"PositiveZ", 3},
                {"NegativeX", -1}, {"NegativeY", -2}, {"NegativeZ", -3}};
    // The whole remainder must equal an axis word, ignoring case. For example, GetRotationMatrix
    // followed by negativey matches NegativeY and gives -2, while a remainder such as PositiveXY
    // matches nothing.
    for (const auto& a : axes) {
      if (CompareNoCase(axis, a.word) == 0) return a.code;
    }
    // The prefix matched but the remainder is no axis word. The result is 5, with no message.
    return 5;
  }
  // Only these two exact words, compared without case, print the replaced-word message. The code
  // is still 5, like any other unrecognised word.
  if (CompareNoCase(w, "Rotation") == 0 || CompareNoCase(w, "RotationMatrix") == 0) {
    ReportReplacedKeyword(w, kRotationCommandWords);
  }
  return 5;
}

int MatchKeywordGetKineticEnergy(const char* w) {
  // A null word gives 0 before MatchNameIgnoringGetSet is called.
  if (!w) return 0;
  // The entry at index i yields 14 + i. For example, GetKineticEnergy1 is index 2 and gives 16,
  // and the plain keyword at index 0 gives 14.
  static constexpr const char* kParts[] = {kGetKineticEnergy, "GetKineticEnergy0", "GetKineticEnergy1",
                                           "GetKineticEnergy2"};
  for (int i = 0; i < 4; ++i) {
    if (MatchNameIgnoringGetSet(w, kParts[i])) return 14 + i;
  }
  return 0;
}

int CheckSystemQuantityCall(const char* w, const char* firstArgument, unsigned count) {
  if (!w) return 0;
  // A call counts as having no arguments when count is 0 or the first argument is null or empty.
  // So a count of 2 with an empty first argument still counts as no arguments.
  const bool noArguments = count == 0 || !firstArgument || !*firstArgument;
  // The first group is always level 1, whatever the arguments. After the dialect adjustment it
  // stays silent in the legacy dialect and prints 770 otherwise. The groups are tried in order, so
  // a word accepted here never reaches the later groups.
  if (Accepts(kSystemLevelOneWords, w) || Accepts(kGetGeneralizedMomentumNames, w) ||
      Accepts(kGetImpulseMomentumNames, w) || Accepts(kGetResultantForceQuietNames, w) ||
      Accepts(kGetResultantImpulseNames, w) || Accepts(kGetGeneralizedForceNames, w)) {
    return ReportSystemQuantityLevel(1, w, firstArgument, count);
  }
  if (Accepts(kGetCMPositionNames, w) || RecogniseInertiaQuery(w) || Accepts(kGetAngularMomentumNames, w) ||
      Accepts(kSystemMemberWords, w) || Accepts(kGetEnergyCheckKaneNames, w) || Accepts(kAddForceGravityNames, w) ||
      Accepts(kGetMomentOfForcesNames, w) || Accepts(kGetMomentOfImpulseForcesNames, w)) {
    // Level 3 needs an argument that IsMemberObjectName accepts. Otherwise the level is 1. For
    // example, outside the legacy dialect, a member name as first argument becomes 4 and prints
    // 753.
    const int level = !noArguments && IsMemberObjectName(firstArgument) ? 3 : 1;
    return ReportSystemQuantityLevel(level, w, firstArgument, count);
  }
  if (Accepts(kGetCMAccelerationNames, w) || Accepts(kGetCMVelocityNames, w) || Accepts(kSystemBodyWords, w) ||
      MatchKeywordGetKineticEnergy(w)) {
    // No arguments give 1, and a first argument naming a body gives 3. Any other argument,
    // including a frame or an unknown name, gives 2. A nonzero code from
    // MatchKeywordGetKineticEnergy counts as acceptance.
    const int level = noArguments ? 1 : NamesBody(firstArgument) ? 3 : 2;
    return ReportSystemQuantityLevel(level, w, firstArgument, count);
  }
  if (Accepts(kGetResultantTorqueQuietNames, w) || Accepts(kGetResultantImpulseTorqueNames, w)) {
    // The torque group differs from the body group only in that a frame also gives level 3.
    const int level = noArguments ? 1 : NamesFrameOrBody(firstArgument) ? 3 : 2;
    return ReportSystemQuantityLevel(level, w, firstArgument, count);
  }
  // A word in none of the groups gives 0, and no level message is printed.
  return 0;
}

const char* RecogniseBuiltinName(const char* word) {
  // Null or empty words return null before any list is tried, so no notice can be printed for
  // them.
  if (!word || !*word) return nullptr;
  // The table of plain lists, tried in this order. It leaves out the angle, GetUnitVector,
  // inertia-matrix/vector/scalar and ParameterODE words, which the helpers above cover. It also
  // leaves out the quiet force and torque lists and the three System word groups.
  static constexpr const KeywordRecogniser* kAll[] = {
      &kGetMagnitudeNames, &kGetMagnitudeSquaredNames, &kGetLinearPolynomialNames,
      &kGetQuadraticPolynomialNames, &kGetCubicPolynomialNames, &kGetQuarticPolynomialNames,
      &kGetQuinticPolynomialNames, &kGetQuadraticRootsNames, &kGetCubicRootsNames, &kGetQuarticRootsNames,
      &kGetQuinticRootsNames, &kGetLinearRootNames, &kGetQuadraticPositiveRootNames,
      &kGetQuadraticNegativeRootNames, &kSolveQuadraticPositiveRootNames, &kSolveQuadraticNegativeRootNames,
      &kGetPolynomialRootsNames, &kGetPolynomialNames, &kSolveDtNames, &kOptimizeNames, &kLinearizeNames,
      &kLinearize0Names, &kLinearize1Names, &kSkewMatrixNames, &kRepresentNames, &kGetDeterminantNames,
      &kGetInverseNames, &kGetRowsNames, &kGetColumnsNames, &kGetZeroMatrixNames, &kGetIdentityMatrixNames,
      &kGetDiagonalMatrixNames, &kGetNormNames, &kGetNormSquaredNames, &kGetTraceNames, &kGetTransposeNames,
      &kGetEigenNames, &kIsSimplifyEqualNames, &kIsSimplifyZeroNames, &kIsSimplifyTrueNames, &kSquareRootNames,
      &kPowNames, &kNumeratorNames, &kDenominatorNames, &kCosecNames, &kSecantNames, &kCotanNames,
      &kEvaluateNames, &kEvaluateAtInputNames, &kEvaluateToNumberNames, &kDtNames, &kDtDtNames, &kDtDtDtNames,
      &kSquaredNames, &kGetTaylorSeriesNames, &kQueryReplaceStringNames, &kStrcmpNames, &kStrcmpiNames,
      &kConvertUnitsNames, &kGetUnitSystemNames, &kNoUnitSystemNames, &kConstantNames,
      &kSetGeneralizedSpeedNames, &kResetGeneralizedSpeedNames, &kSetGeneralizedCoordinateNames,
      &kResetGeneralizedCoordinateNames, &kMotionVariableNames, &kMotionVariableDtNames,
      &kSetSFunctionInputNames, &kResetSFunctionInputNames, &kGetSFunctionInputNames, &kTstarNames,
      &kGetCoefficientNames, &kGetRhsNames, &kGetEulerParameterMatrix44Names, &kEulerParameterNames,
      &kGetRigidTransform34Names, &kGetRigidTransform44Names, &kSetRigidTransformNames, &kMassNames,
      &kNiCheckNames, &kSigmaRNames, &kCMNames, &kAbsErrorNames, &kSetDefaultsNames,
      &kGetPartialAngularVelocityNames, &kGetPartialVelocityNames, &kAddForceSpringNames, &kAddForceDamperNames,
      &kAddTorqueDamperNames, &kAddForceGravityNames, &kAddForceElectrostaticNames,
      &kAddForceInverseSquareNames, &kGetResultantForceNames, &kGetResultantImpulseNames,
      &kGetResultantTorqueNames, &kGetResultantImpulseTorqueNames, &kGetMomentOfForcesNames,
      &kGetMomentOfImpulseForcesNames, &kResetForceNames, &kResetTorqueNames, &kGetGeneralizedForceNames,
      &kGetPowerForceNames, &kGetPowerTorqueNames, &kGetCMAccelerationNames, &kGetCMPositionNames,
      &kGetCMVelocityNames, &kGetInertiaDyadicNames, &kGetProductOfInertiaNames, &kGetMomentOfInertiaNames,
      &kGetRadiusOfGyrationNames, &kSetInertiaNames, &kSetMassInertiaNames,
      &kGetForceInverseSquarePotentialEnergyNames, &kGetRotationMatrixDyadicNames, &kGetDistanceNames,
      &kGetElongationNames, &kTranslateNames, &kGetVelocityRelativeNames, &kGetAccelerationRelativeNames,
      &kGetSpeedSquaredNames, &kGetGeneralizedMomentumNames, &kGetAngularMomentumNames,
      &kGetImpulseMomentumNames, &kGetEnergyCheckKaneNames};
  // The helper recognisers run before the table, so their own ordering decides words they accept.
  // Since the method-call GetUnitVector list is used, the replaced GetUnitPosition words are
  // recognised here too.
  if (const char* k = RecogniseAngleBetweenVectors(word)) return k;
  if (const char* k = RecogniseGetUnitVector(word, true)) return k;
  if (const char* k = RecogniseInertiaQuery(word)) return k;
  if (const char* k = RecogniseParameterODE(word)) return k;
  // Lists are tried in table order, and the first acceptance returns. Only that list's notice is
  // printed, and null means no built-in name matched.
  for (const KeywordRecogniser* r : kAll) {
    if (const char* k = RecogniseKeyword(*r, word)) return k;
  }
  return nullptr;
}
