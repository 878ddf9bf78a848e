#pragma once
// Recognisers of the built-in function, method and option words: each maps the spellings a
// user may type to one canonical keyword (compared by address), printing the notices of
// older and replaced words. Run them through RecogniseKeyword; the few that need more than a
// word list are functions.
#include "interpreter/commands/reserved_keywords.h"
#include "symbolic/builtins/builtin_words.h"

// Built-in functions.
extern const KeywordRecogniser kGetAngleBetweenVectorsDegreesNames;
extern const KeywordRecogniser kGetAngleBetweenUnitVectorsDegreesNames;
extern const KeywordRecogniser kGetMagnitudeNames;
extern const KeywordRecogniser kGetMagnitudeSquaredNames;
extern const KeywordRecogniser kGetLinearPolynomialNames;
extern const KeywordRecogniser kGetQuadraticPolynomialNames;
extern const KeywordRecogniser kGetCubicPolynomialNames;
extern const KeywordRecogniser kGetQuarticPolynomialNames;
extern const KeywordRecogniser kGetQuinticPolynomialNames;
extern const KeywordRecogniser kGetQuadraticRootsNames;
extern const KeywordRecogniser kGetCubicRootsNames;
extern const KeywordRecogniser kGetQuarticRootsNames;
extern const KeywordRecogniser kGetQuinticRootsNames;
extern const KeywordRecogniser kGetLinearRootNames;
extern const KeywordRecogniser kGetQuadraticPositiveRootNames;
extern const KeywordRecogniser kGetQuadraticNegativeRootNames;
extern const KeywordRecogniser kSolveQuadraticPositiveRootNames;
extern const KeywordRecogniser kSolveQuadraticNegativeRootNames;
extern const KeywordRecogniser kGetPolynomialRootsNames;
extern const KeywordRecogniser kGetPolynomialNames;
extern const KeywordRecogniser kSolveDtNames;
extern const KeywordRecogniser kOptimizeNames;
extern const KeywordRecogniser kLinearizeNames;
extern const KeywordRecogniser kLinearize0Names;
extern const KeywordRecogniser kLinearize1Names;
extern const KeywordRecogniser kSkewMatrixNames;
extern const KeywordRecogniser kRepresentNames;
extern const KeywordRecogniser kGetDeterminantNames;
extern const KeywordRecogniser kGetInverseNames;
extern const KeywordRecogniser kGetRowsNames;
extern const KeywordRecogniser kGetColumnsNames;
extern const KeywordRecogniser kGetZeroMatrixNames;
extern const KeywordRecogniser kGetIdentityMatrixNames;
extern const KeywordRecogniser kGetDiagonalMatrixNames;
extern const KeywordRecogniser kGetNormNames;
extern const KeywordRecogniser kGetNormSquaredNames;
extern const KeywordRecogniser kGetTraceNames;
extern const KeywordRecogniser kGetTransposeNames;
extern const KeywordRecogniser kGetEigenNames;
extern const KeywordRecogniser kIsSimplifyEqualNames;
extern const KeywordRecogniser kIsSimplifyZeroNames;
extern const KeywordRecogniser kIsSimplifyTrueNames;
extern const KeywordRecogniser kSquareRootNames;
extern const KeywordRecogniser kPowNames;
extern const KeywordRecogniser kNumeratorNames;    // note 387
extern const KeywordRecogniser kDenominatorNames;  // note 387
extern const KeywordRecogniser kCosecNames;
extern const KeywordRecogniser kSecantNames;
extern const KeywordRecogniser kCotanNames;
extern const KeywordRecogniser kDtNames;
extern const KeywordRecogniser kDtDtNames;
extern const KeywordRecogniser kDtDtDtNames;
extern const KeywordRecogniser kSquaredNames;
extern const KeywordRecogniser kGetTaylorSeriesNames;
extern const KeywordRecogniser kQueryReplaceStringNames;
extern const KeywordRecogniser kStrcmpNames;
extern const KeywordRecogniser kStrcmpiNames;
extern const KeywordRecogniser kConvertUnitsNames;
extern const KeywordRecogniser kGetUnitSystemNames;
extern const KeywordRecogniser kNoUnitSystemNames;
extern const KeywordRecogniser kConstantNames;
extern const KeywordRecogniser kSetGeneralizedSpeedNames;
extern const KeywordRecogniser kResetGeneralizedSpeedNames;
extern const KeywordRecogniser kSetGeneralizedCoordinateNames;
extern const KeywordRecogniser kResetGeneralizedCoordinateNames;
extern const KeywordRecogniser kMotionVariableNames;
extern const KeywordRecogniser kMotionVariableDtNames;
extern const KeywordRecogniser kSetSFunctionInputNames;
extern const KeywordRecogniser kResetSFunctionInputNames;
extern const KeywordRecogniser kGetSFunctionInputNames;
extern const KeywordRecogniser kTstarNames;  // the built-in branch of GetMomentOfEffectiveForce
extern const KeywordRecogniser kGetCoefficientNames;
extern const KeywordRecogniser kGetRhsNames;
extern const KeywordRecogniser kGetEulerParameterMatrix44Names;
extern const KeywordRecogniser kEulerParameterNames;  // also for "Quaternion"
extern const KeywordRecogniser kGetRigidTransform34Names;  // note 389
extern const KeywordRecogniser kGetRigidTransform44Names;  // note 389
extern const KeywordRecogniser kSetRigidTransformNames;    // note 389
extern const KeywordRecogniser kMassNames;
extern const KeywordRecogniser kNiCheckNames;
extern const KeywordRecogniser kSigmaRNames;
extern const KeywordRecogniser kCMNames;
extern const KeywordRecogniser kAbsErrorNames;
extern const KeywordRecogniser kSetDefaultsNames;

// Quantity words shared with the method evaluators.
extern const KeywordRecogniser kGetPartialAngularVelocityNames;
extern const KeywordRecogniser kGetPartialVelocityNames;
extern const KeywordRecogniser kAddForceSpringNames;
extern const KeywordRecogniser kAddForceDamperNames;
extern const KeywordRecogniser kAddTorqueDamperNames;
extern const KeywordRecogniser kAddForceGravityNames;
extern const KeywordRecogniser kAddForceElectrostaticNames;
extern const KeywordRecogniser kAddForceInverseSquareNames;
extern const KeywordRecogniser kGetResultantForceQuietNames;  // no notice for GetForce
extern const KeywordRecogniser kGetResultantForceNames;
extern const KeywordRecogniser kGetResultantImpulseNames;
extern const KeywordRecogniser kGetResultantTorqueQuietNames;  // no notice for GetTorque
extern const KeywordRecogniser kGetResultantTorqueNames;
extern const KeywordRecogniser kGetResultantImpulseTorqueNames;
extern const KeywordRecogniser kGetMomentOfForcesNames;
extern const KeywordRecogniser kGetMomentOfImpulseForcesNames;
extern const KeywordRecogniser kResetForceNames;
extern const KeywordRecogniser kResetTorqueNames;
extern const KeywordRecogniser kGetGeneralizedForceNames;
extern const KeywordRecogniser kGetPowerForceNames;
extern const KeywordRecogniser kGetPowerTorqueNames;
extern const KeywordRecogniser kGetCMAccelerationNames;
extern const KeywordRecogniser kGetCMPositionNames;
extern const KeywordRecogniser kGetCMVelocityNames;
extern const KeywordRecogniser kGetInertiaDyadicNames;
extern const KeywordRecogniser kGetProductOfInertiaNames;
extern const KeywordRecogniser kGetMomentOfInertiaNames;
extern const KeywordRecogniser kGetRadiusOfGyrationNames;
extern const KeywordRecogniser kSetInertiaNames;
extern const KeywordRecogniser kSetMassInertiaNames;
extern const KeywordRecogniser kGetForceInverseSquarePotentialEnergyNames;
extern const KeywordRecogniser kGetRotationMatrixDyadicNames;
extern const KeywordRecogniser kGetDistanceNames;
extern const KeywordRecogniser kGetElongationNames;
extern const KeywordRecogniser kTranslateNames;
extern const KeywordRecogniser kGetVelocityRelativeNames;
extern const KeywordRecogniser kGetAccelerationRelativeNames;
extern const KeywordRecogniser kGetSpeedSquaredNames;
extern const KeywordRecogniser kGetGeneralizedMomentumNames;
extern const KeywordRecogniser kGetAngularMomentumNames;
extern const KeywordRecogniser kGetImpulseMomentumNames;
extern const KeywordRecogniser kGetEnergyCheckKaneNames;

// GetAngleBetweenVectors and its unit-vector and degree forms: the canonical of the form
// typed (kGetAngleBetweenVectors, kGetAngleBetweenUnitVectors, or a degree form).
const char* RecogniseAngleBetweenVectors(const char* w);
// GetUnitVector; in method calls also the older GetUnitPosition(Vector) words.
const char* RecogniseGetUnitVector(const char* w, bool methodCall);
// Evaluate 1, EvaluateAtInput 7, EvaluateToNumber 8, else 0.
int GetEvaluateWordCode(const char* w);
// Any inertia query: the canonical of the query typed (the four quantities, GetInertiaMatrix,
// GetInertiaVector, GetInertiaScalar).
const char* RecogniseInertiaQuery(const char* w);
// SetRotationMatrixODE, SetEulerParameterODE, SetRodriguesParameterODE,
// SetPoissonParameterODE: an optional Set, a stem (optionally plural), then ODE.
const char* RecogniseParameterODE(const char* w);
// GetRotationMatrix alone 0, followed by an axis word 1, 2, 3 (Positive) or -1, -2, -3
// (Negative); 5 for anything else (after message 030 for Rotation and RotationMatrix).
int GetRotationMatrixWordCode(const char* w);
// GetKineticEnergy and its parts of order 0, 1 and 2: 14, 15, 16, 17; else 0.
int MatchKeywordGetKineticEnergy(const char* w);
// A System quantity used as a function with arguments: its level (0 none); levels 2, 3 and
// 4 print messages 770, 772 and 753 with the word, the first argument and " ..." for more
// than one argument.
int CheckSystemQuantityCall(const char* w, const char* firstArgument, unsigned count);

// The canonical keyword of any built-in name of these tables, or null (tried in table
// order; for asking whether a word is reserved).
const char* RecogniseBuiltinName(const char* word);
