#pragma once
// The keywords that the keyword canonicaliser knows besides the commands, declarations and
// settings: the built-in functions, object methods and System words, for help topics and
// for the check that refuses a reserved word as a name. Each keyword has one recogniser,
// an ordered list of word tests; the first test that matches decides and prints its notice.
#include <cstdint>
#include <span>

#include "interpreter/commands/declaration_keywords.h"  // kSetMass, kSetInertia, kInertia
#include "interpreter/keywords/keyword_words.h"         // kGetVelocity, kRotateX, kAbsError, ...

// The forms of a word that a test accepts (W typed, N the test's word):
enum class WordForm : uint8_t {
  kExact,              // W is N
  kGetSet,             // W is N, or N without its Get/Set prefix
  kPlural,             // W is N, or N with one s added
  kGetSetPlural,       // kGetSet, each form also with one s added
  kSingular,           // W is N, or N without its last letter
  kGetSetSingular,     // kGetSet, or either form without its last letter
  kGetPrefix,          // W is N, or "Get" + N
  kGetPrefixPlural,    // W is N or "Get" + N, each with an optional s
  kSetPrefixPlural,    // W is N or "Set" + N, each with an optional s
  kGetPrefixSingular,  // W is N or "Get" + N, or either without N's last letter
  kApplyPrefix,        // W is N, or "Apply" in place of N's first three letters ("Add")
};

// What a matching old word does (the notices name `named`, or the canonical keyword).
enum class OldWord : uint8_t {
  kNone,
  kObsolete,        // accepted; notice 029 outside the legacy defaults
  kObsoleteAlways,  // accepted; notice 029 under both defaults
  kReplaced,        // accepted after notice 030
  kLegacy,          // legacy defaults: accepted silently; otherwise notice 030 and no keyword
  kLegacyOnly,      // accepted only under the legacy defaults, silently
  kTakenAs,         // accepted; note 615 names the keyword it is taken as (a word whose meaning
                    // is not plain from its spelling)
};

struct WordTest {
  const char* word;
  WordForm form;
  OldWord oldWord = OldWord::kNone;
  const char* named = nullptr;
};

struct KeywordRecogniser {
  const char* canonical;
  std::span<const WordTest> tests;
  const char* note = nullptr;  // message printed with the canonical keyword on every match
};

// The canonical keyword when a test accepts the word, else null.
const char* RecogniseKeyword(const KeywordRecogniser& recogniser, const char* w);

// The canonical keywords not defined elsewhere.
// Kinematics of frames and points.
inline constexpr char kGetAngularSpeed[] = "GetAngularSpeed";
inline constexpr char kSetPosition[] = "SetPosition";
inline constexpr char kGetDistance[] = "GetDistance";
inline constexpr char kSetPositionVelocity[] = "SetPositionVelocity";
inline constexpr char kTranslateAcrossJoint[] = "TranslateAcrossJoint";
inline constexpr char kSetVelocity[] = "SetVelocity";
inline constexpr char kSetAcceleration[] = "SetAcceleration";
inline constexpr char kSetVelocityAcceleration[] = "SetVelocityAcceleration";
inline constexpr char kSetVelocityAccelerationForGetGeometry[] = "SetVelocityAccelerationForGetGeometry";
inline constexpr char kSetAngularVelocity[] = "SetAngularVelocity";
inline constexpr char kSetAngularAcceleration[] = "SetAngularAcceleration";
inline constexpr char kSetAngularVelocityAcceleration[] = "SetAngularVelocityAcceleration";
inline constexpr char kSetAngularVelocityAccelerationFromRotationMatrix[] =
    "SetAngularVelocityAccelerationFromRotationMatrix";
inline constexpr char kSetRotationMatrixAndPosition[] = "SetRotationMatrixAndPosition";
inline constexpr char kGetSpeed[] = "GetSpeed";
inline constexpr char kGetPartialVelocity[] = "GetPartialVelocity";
inline constexpr char kGetJacobian[] = "GetJacobian";
inline constexpr char kGetVelocityRemainder[] = "GetVelocityRemainder";
inline constexpr char kGetBasisVector[] = "GetBasisVector";
inline constexpr char kGetAngleBetweenVectors[] = "GetAngleBetweenVectors";
inline constexpr char kGetMagnitude[] = "GetMagnitude";

// Rotations.
inline constexpr char kSetRigidTransform[] = "SetRigidTransform";
inline constexpr char kGetRigidTransform[] = "GetRigidTransform";

// Older kinematics words: each gives itself.
inline constexpr char kSimprot[] = "Simprot";
inline constexpr char kDircos[] = "Dircos";
inline constexpr char kKinDiffs[] = "KinDiffs";
inline constexpr char kAngvel[] = "Angvel";
inline constexpr char kV2PTS[] = "V2PTS";
inline constexpr char kV1PT[] = "V1PT";

// Forces, torques, mass and inertia.
inline constexpr char kForce[] = "Force";
inline constexpr char kImpulse[] = "Impulse";
inline constexpr char kResetImpulse[] = "ResetImpulse";
inline constexpr char kResetImpulseTorque[] = "ResetImpulseTorque";
inline constexpr char kAddForce[] = "AddForce";
inline constexpr char kAddImpulse[] = "AddImpulse";
inline constexpr char kAddTorque[] = "AddTorque";
inline constexpr char kAddImpulseTorque[] = "AddImpulseTorque";
inline constexpr char kAddForceLinearActuator[] = "AddForceLinearActuator";
inline constexpr char kGetResultantForce[] = "GetResultantForce";
inline constexpr char kGetResultantImpulse[] = "GetResultantImpulse";
inline constexpr char kGetResultantTorque[] = "GetResultantTorque";
inline constexpr char kGetResultantImpulseTorque[] = "GetResultantImpulseTorque";
inline constexpr char kGetPower[] = "GetPower";
inline constexpr char kSetWorkODE[] = "SetWorkODE";
inline constexpr char kGetMass[] = "GetMass";
inline constexpr char kGetCharge[] = "GetCharge";
inline constexpr char kSetCharge[] = "SetCharge";
inline constexpr char kGetCMPosition[] = "GetCMPosition";
inline constexpr char kGetInertiaMatrix[] = "GetInertiaMatrix";
inline constexpr char kGetInertiaVector[] = "GetInertiaVector";
inline constexpr char kGetInertiaScalar[] = "GetInertiaScalar";
inline constexpr char kGetPotentialEnergy[] = "GetPotentialEnergy";
inline constexpr char kGetForceGravityPotentialEnergy[] = "GetForceGravityPotentialEnergy";
inline constexpr char kGetForceSpringPotentialEnergy[] = "GetForceSpringPotentialEnergy";
inline constexpr char kGetForceElectrostaticPotentialEnergy[] = "GetForceElectrostaticPotentialEnergy";
inline constexpr char kGetForceDamperDissipationFunction[] = "GetForceDamperDissipationFunction";
inline constexpr char kGetTorqueDamperDissipationFunction[] = "GetTorqueDamperDissipationFunction";

// Momenta and dynamics.
inline constexpr char kGetTranslationalMomentum[] = "GetTranslationalMomentum";
inline constexpr char kMomentum[] = "Momentum";
inline constexpr char kGetEffectiveForce[] = "GetEffectiveForce";
inline constexpr char kGetInertiaForce[] = "GetInertiaForce";
inline constexpr char kGetMomentOfEffectiveForce[] = "GetMomentOfEffectiveForce";
inline constexpr char kGetGeneralizedEffectiveForce[] = "GetGeneralizedEffectiveForce";
inline constexpr char kGetGeneralizedInertiaForce[] = "GetGeneralizedInertiaForce";
inline constexpr char kGetMomentOfInertiaForce[] = "GetMomentOfInertiaForce";
inline constexpr char kGetStatics[] = "GetStatics";
inline constexpr char kGetDynamics[] = "GetDynamics";
inline constexpr char kFrStar[] = "FrStar";
inline constexpr char kGyrostat[] = "Gyrostat";
inline constexpr char kConstrain[] = "Constrain";
inline constexpr char kKane[] = "Kane";
inline constexpr char kLagrange[] = "Lagrange";
inline constexpr char kOrderN[] = "OrderN";
inline constexpr char kKaneVexlor[] = "KANEVEXLOR";
inline constexpr char kGetKineticEnergy[] = "GetKineticEnergy";
inline constexpr char kGetEnergyCheckKane[] = "GetEnergyCheckKane";
inline constexpr char kGetEnergyCheckSigmaR[] = "GetEnergyCheckSigmaR";

// Algebra and matrices.
inline constexpr char kSolve[] = "Solve";
inline constexpr char kSolveSetInput[] = "SolveSetInput";
inline constexpr char kSolveSetInputDt[] = "SolveSetInputDt";
inline constexpr char kSolveQuadraticPositiveRoot[] = "SolveQuadraticPositiveRoot";
inline constexpr char kGetPolynomialRoots[] = "GetPolynomialRoots";
inline constexpr char kSpline[] = "Spline";
inline constexpr char kOptimize[] = "Optimize";
inline constexpr char kLinearize[] = "Linearize";
inline constexpr char kIntegrate[] = "Integrate";
inline constexpr char kConvolve[] = "Convolve";
inline constexpr char kMatrix[] = "Matrix";
inline constexpr char kVector[] = "Vector";
inline constexpr char kDyadic[] = "Dyadic";
inline constexpr char kCross[] = "Cross";
inline constexpr char kDot[] = "Dot";
inline constexpr char kGetCofactor[] = "GetCofactor";
inline constexpr char kGetMinor[] = "GetMinor";
inline constexpr char kGetElement[] = "GetElement";
inline constexpr char kGetIdentityMatrix[] = "GetIdentityMatrix";
inline constexpr char kGetColumns[] = "GetColumns";
inline constexpr char kGetCoefficient[] = "GetCoefficient";
inline constexpr char kMathFunctions[] = "MathFunctions";
inline constexpr char kRandomInteger[] = "RandomInteger";
inline constexpr char kSignWord[] = "sign";
inline constexpr char kIsPositive[] = "IsPositive";
inline constexpr char kMinWord[] = "min";
inline constexpr char kNumeratorWord[] = "numerator";
inline constexpr char kReplaceString[] = "ReplaceString";
inline constexpr char kStrcmp[] = "Strcmp";
inline constexpr char kExclude[] = "Exclude";
inline constexpr char kInclude[] = "Include";

// Other words.
inline constexpr char kSyntaxForms[] = "SyntaxForms";

// Their recognisers, in the order above.
extern const KeywordRecogniser kGetAngularVelocityWords;
extern const KeywordRecogniser kGetAngularAccelerationWords;
extern const KeywordRecogniser kGetAngularSpeedWords;
extern const KeywordRecogniser kGetPositionWords;
extern const KeywordRecogniser kSetPositionWords;
extern const KeywordRecogniser kGetDistanceWords;
extern const KeywordRecogniser kSetPositionVelocityWords;
extern const KeywordRecogniser kTranslateAcrossJointWords;
extern const KeywordRecogniser kSetVelocityWords;
extern const KeywordRecogniser kSetAccelerationWords;
extern const KeywordRecogniser kSetVelocityAccelerationWords;
extern const KeywordRecogniser kSetVelocityAccelerationForGetGeometryWords;
extern const KeywordRecogniser kSetAngularVelocityWords;
extern const KeywordRecogniser kSetAngularAccelerationWords;
extern const KeywordRecogniser kSetAngularVelocityAccelerationWords;
extern const KeywordRecogniser kSetAngularVelocityAccelerationFromRotationMatrixWords;
extern const KeywordRecogniser kSetRotationMatrixAndPositionWords;
extern const KeywordRecogniser kGetSpeedWords;
extern const KeywordRecogniser kGetVelocityWords;
extern const KeywordRecogniser kGetAccelerationWords;
extern const KeywordRecogniser kGetPartialVelocityWords;
extern const KeywordRecogniser kGetJacobianWords;
extern const KeywordRecogniser kGetVelocityRemainderWords;
extern const KeywordRecogniser kGetDtStateWords;
extern const KeywordRecogniser kGetBasisVectorWords;
extern const KeywordRecogniser kGetAngleBetweenVectorsWords;
extern const KeywordRecogniser kGetMagnitudeWords;
extern const KeywordRecogniser kSetRigidTransformWords;
extern const KeywordRecogniser kGetRigidTransformWords;
extern const KeywordRecogniser kSimprotWords;
extern const KeywordRecogniser kDircosWords;
extern const KeywordRecogniser kKinDiffsWords;
extern const KeywordRecogniser kAngvelWords;
extern const KeywordRecogniser kV2PTSWords;
extern const KeywordRecogniser kV1PTWords;
extern const KeywordRecogniser kForceWords;
extern const KeywordRecogniser kImpulseWords;
extern const KeywordRecogniser kResetImpulseWords;
extern const KeywordRecogniser kResetImpulseTorqueWords;
extern const KeywordRecogniser kAddForceWords;
extern const KeywordRecogniser kAddImpulseWords;
extern const KeywordRecogniser kAddTorqueWords;
extern const KeywordRecogniser kAddImpulseTorqueWords;
extern const KeywordRecogniser kAddForceLinearActuatorWords;
extern const KeywordRecogniser kGetResultantForceWords;
extern const KeywordRecogniser kGetResultantImpulseWords;
extern const KeywordRecogniser kGetResultantTorqueWords;
extern const KeywordRecogniser kGetResultantImpulseTorqueWords;
extern const KeywordRecogniser kGetPowerWords;
extern const KeywordRecogniser kSetWorkODEWords;
extern const KeywordRecogniser kGetMassWords;
extern const KeywordRecogniser kSetMassWords;
extern const KeywordRecogniser kGetChargeWords;
extern const KeywordRecogniser kSetChargeWords;
extern const KeywordRecogniser kInertiaWords;
extern const KeywordRecogniser kSetInertiaWords;
extern const KeywordRecogniser kGetCMPositionWords;
extern const KeywordRecogniser kGetInertiaMatrixWords;
extern const KeywordRecogniser kGetInertiaVectorWords;
extern const KeywordRecogniser kGetInertiaScalarWords;
extern const KeywordRecogniser kGetPotentialEnergyWords;
extern const KeywordRecogniser kGetForceGravityPotentialEnergyWords;
extern const KeywordRecogniser kGetForceSpringPotentialEnergyWords;
extern const KeywordRecogniser kGetForceElectrostaticPotentialEnergyWords;
extern const KeywordRecogniser kGetForceDamperDissipationFunctionWords;
extern const KeywordRecogniser kGetTorqueDamperDissipationFunctionWords;
extern const KeywordRecogniser kGetTranslationalMomentumWords;
extern const KeywordRecogniser kMomentumWords;
extern const KeywordRecogniser kGetEffectiveForceWords;
extern const KeywordRecogniser kGetInertiaForceWords;
extern const KeywordRecogniser kGetMomentOfEffectiveForceWords;
extern const KeywordRecogniser kGetGeneralizedEffectiveForceWords;
extern const KeywordRecogniser kGetGeneralizedInertiaForceWords;
extern const KeywordRecogniser kGetMomentOfInertiaForceWords;
extern const KeywordRecogniser kGetStaticsWords;
extern const KeywordRecogniser kGetDynamicsWords;
extern const KeywordRecogniser kFrStarWords;
extern const KeywordRecogniser kGyrostatWords;
extern const KeywordRecogniser kConstrainWords;
extern const KeywordRecogniser kKaneWords;
extern const KeywordRecogniser kLagrangeWords;
extern const KeywordRecogniser kOrderNWords;
extern const KeywordRecogniser kKaneVexlorWords;
extern const KeywordRecogniser kGetKineticEnergyWords;
extern const KeywordRecogniser kGetEnergyCheckKaneWords;
extern const KeywordRecogniser kGetEnergyCheckSigmaRWords;
extern const KeywordRecogniser kSolveWords;
extern const KeywordRecogniser kSolveSetInputWords;
extern const KeywordRecogniser kSolveSetInputDtWords;
extern const KeywordRecogniser kSolveQuadraticPositiveRootWords;
extern const KeywordRecogniser kGetPolynomialRootsWords;
extern const KeywordRecogniser kSplineWords;
extern const KeywordRecogniser kOptimizeWords;
extern const KeywordRecogniser kLinearizeWords;
extern const KeywordRecogniser kIntegrateWords;
extern const KeywordRecogniser kConvolveWords;
extern const KeywordRecogniser kMatrixWords;
extern const KeywordRecogniser kVectorWords;
extern const KeywordRecogniser kDyadicWords;
extern const KeywordRecogniser kCrossWords;
extern const KeywordRecogniser kDotWords;
extern const KeywordRecogniser kGetCofactorWords;
extern const KeywordRecogniser kGetMinorWords;
extern const KeywordRecogniser kGetElementWords;
extern const KeywordRecogniser kGetIdentityMatrixWords;
extern const KeywordRecogniser kGetColumnsWords;
extern const KeywordRecogniser kGetCoefficientWords;
extern const KeywordRecogniser kMathFunctionsWords;
extern const KeywordRecogniser kRandomIntegerWords;
extern const KeywordRecogniser kSignWordWords;
extern const KeywordRecogniser kIsPositiveWords;
extern const KeywordRecogniser kMinWordWords;
extern const KeywordRecogniser kNumeratorWordWords;
extern const KeywordRecogniser kReplaceStringWords;
extern const KeywordRecogniser kStrcmpWords;
extern const KeywordRecogniser kExcludeWords;
extern const KeywordRecogniser kIncludeWords;
extern const KeywordRecogniser kSyntaxFormsWords;
extern const KeywordRecogniser kAbsErrorWords;
