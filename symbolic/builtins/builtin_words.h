/*
 * Each word here is a C++17 inline constexpr array, so every translation unit that includes the
 * header sees one object at one address; this is what lets a pointer a recogniser returns be
 * compared with == against these names. Two arrays with the same text would have different
 * addresses and never compare equal, so a word must not be redefined here under a second name. The
 * handlers pick their variant by address: HandleTimeDerivative, HandleTaylorSeries, HandleEvaluate
 * and HandleCoefficients each branch on which of these pointers call.keyword holds. A few entries
 * hold phrases with spaces or commas rather than a single identifier.
 */
#pragma once
// Canonical literals of the built-in functions, methods and option words that no other
// header defines. Each word is defined exactly once; recognisers return these pointers and
// callers compare them by address. Words defined elsewhere (reserved_keywords.h,
// keyword_words.h, declaration_keywords.h, command_keywords.h, setting_keywords.h) are
// reused from there.
#include "interpreter/dispatch/statement_keywords.h"  // kGetUnitSystem, kTranslate, kImaginary, ...

// Mathematical functions.
inline constexpr char kLogWord[] = "log";

// Vectors.
inline constexpr char kGetAngleBetweenUnitVectors[] = "GetAngleBetweenUnitVectors";
// The Degrees variants are arrays of their own, so "GetAngleBetweenVectorsDegrees" never compares
// equal to the word without the suffix even though its text starts with it.
inline constexpr char kGetAngleBetweenVectorsDegrees[] = "GetAngleBetweenVectorsDegrees";
inline constexpr char kGetAngleBetweenUnitVectorsDegrees[] = "GetAngleBetweenUnitVectorsDegrees";
inline constexpr char kGetMagnitudeSquared[] = "GetMagnitudeSquared";
inline constexpr char kGetUnitVector[] = "GetUnitVector";

// Polynomials and their roots.
inline constexpr char kGetLinearPolynomial[] = "GetLinearPolynomial";
inline constexpr char kGetQuadraticPolynomial[] = "GetQuadraticPolynomial";
inline constexpr char kGetCubicPolynomial[] = "GetCubicPolynomial";
inline constexpr char kGetQuarticPolynomial[] = "GetQuarticPolynomial";
inline constexpr char kGetQuinticPolynomial[] = "GetQuinticPolynomial";
inline constexpr char kGetQuadraticRoots[] = "GetQuadraticRoots";
inline constexpr char kGetCubicRoots[] = "GetCubicRoots";
inline constexpr char kGetQuarticRoots[] = "GetQuarticRoots";
inline constexpr char kGetQuinticRoots[] = "GetQuinticRoots";
// GetLinearRoot has its own array although its text resembles the Get...Roots family above; a
// handler must test this pointer separately.
inline constexpr char kGetLinearRoot[] = "GetLinearRoot";
inline constexpr char kGetQuadraticPositiveRoot[] = "GetQuadraticPositiveRoot";
inline constexpr char kGetQuadraticNegativeRoot[] = "GetQuadraticNegativeRoot";
inline constexpr char kSolveQuadraticNegativeRoot[] = "SolveQuadraticNegativeRoot";
inline constexpr char kGetPolynomial[] = "GetPolynomial";
inline constexpr char kSolveDt[] = "SolveDt";
// HandleTaylorSeries maps Linearize0 to order "0" and Linearize1 to order "1". For both, the
// variables start at the second argument, so Linearize0(f, x) uses f and then x.
inline constexpr char kLinearize0[] = "Linearize0";
inline constexpr char kLinearize1[] = "Linearize1";

// Matrices.
inline constexpr char kSkewMatrix[] = "SkewMatrix";
inline constexpr char kRepresent[] = "Represent";
// A comma-separated phrase naming three words, not one callable word.
inline constexpr char kRepresentReplacement[] = "Matrix, Vector, and Dyadic";
inline constexpr char kGetDeterminant[] = "GetDeterminant";
inline constexpr char kGetInverse[] = "GetInverse";
inline constexpr char kGetRows[] = "GetRows";
inline constexpr char kGetZeroMatrix[] = "GetZeroMatrix";
inline constexpr char kGetDiagonalMatrix[] = "GetDiagonalMatrix";
inline constexpr char kGetNorm[] = "GetNorm";
inline constexpr char kGetNormSquared[] = "GetNormSquared";
inline constexpr char kGetTrace[] = "GetTrace";
inline constexpr char kGetTranspose[] = "GetTranspose";
inline constexpr char kGetEigen[] = "GetEigen";

// Tests, arithmetic words and evaluation.
inline constexpr char kIsSimplifyEqual[] = "IsSimplifyEqual";
inline constexpr char kIsSimplifyZero[] = "IsSimplifyZero";
inline constexpr char kIsSimplifyTrue[] = "IsSimplifyTrue";
inline constexpr char kSquareRoot[] = "SquareRoot";
inline constexpr char kPowWord[] = "pow";
inline constexpr char kDenominatorWord[] = "denominator";
inline constexpr char kCosecWord[] = "cosec";
inline constexpr char kSecantWord[] = "secant";
inline constexpr char kCotanWord[] = "cotan";
// HandleEvaluate needs at least two arguments for Evaluate, and every listed name must have a
// value. EvaluateAtInput substitutes in kNumericOrDefined mode and EvaluateToNumber in
// kNumericOrComplex mode; each of these two accepts a single argument.
inline constexpr char kEvaluate[] = "Evaluate";
inline constexpr char kEvaluateAtInput[] = "EvaluateAtInput";
inline constexpr char kEvaluateToNumber[] = "EvaluateToNumber";
// HandleTimeDerivative turns these three into the derivative order: DtDtDt gives 3, DtDt gives 2
// and Dt, or any other keyword, gives 1. Derivative then applies ComputeDerivative that many
// times, cell by cell for a matrix.
inline constexpr char kDt[] = "Dt";
inline constexpr char kDtDt[] = "DtDt";
inline constexpr char kDtDtDt[] = "DtDtDt";
inline constexpr char kSquared[] = "Squared";
// Unlike Linearize0 and Linearize1, GetTaylorSeries reads its orders from the second argument and
// its variables from the third, so HandleTaylorSeries needs at least three arguments before it
// parses them.
inline constexpr char kGetTaylorSeries[] = "GetTaylorSeries";
inline constexpr char kQueryReplaceString[] = "QueryReplaceString";
inline constexpr char kStrcmpi[] = "Strcmpi";

// Units.
inline constexpr char kNoUnitSystem[] = "NoUnitSystem";

// Motion variables and S-function inputs.
inline constexpr char kMotionVariableDtReplacement[] = "Dt(GetGeneralizedSpeed())";
inline constexpr char kResetSFunctionInput[] = "ResetSFunctionInput";
inline constexpr char kGetSFunctionInput[] = "GetSFunctionInput";

// Equations and rotations.
inline constexpr char kGetRhs[] = "GetRhs";
inline constexpr char kGetEulerParameterMatrix44[] = "GetEulerParameterMatrix44";
inline constexpr char kGetRigidTransform34[] = "GetRigidTransform34";
inline constexpr char kGetRigidTransform44[] = "GetRigidTransform44";
inline constexpr char kNiCheck[] = "NiCheck";
inline constexpr char kSigmaR[] = "SigmaR";
inline constexpr char kCM[] = "CM";
// The text that the short word CM is paired with.
inline constexpr char kCMReplacement[] = "GetCMPosition";

// Quantities of the method evaluators.
inline constexpr char kGetPartialAngularVelocity[] = "GetPartialAngularVelocity";
inline constexpr char kAddForceSpring[] = "AddForceSpring";
inline constexpr char kAddForceDamper[] = "AddForceDamper";
inline constexpr char kAddTorqueDamper[] = "AddTorqueDamper";
inline constexpr char kAddForceGravity[] = "AddForceGravity";
inline constexpr char kAddForceElectrostatic[] = "AddForceElectrostatic";
inline constexpr char kAddForceInverseSquare[] = "AddForceInverseSquare";
inline constexpr char kGetMomentOfForces[] = "GetMomentOfForces";
inline constexpr char kGetMomentOfImpulseForces[] = "GetMomentOfImpulseForces";
inline constexpr char kResetForce[] = "ResetForce";
inline constexpr char kResetTorque[] = "ResetTorque";
inline constexpr char kGetGeneralizedForce[] = "GetGeneralizedForce";
inline constexpr char kGetPowerForce[] = "GetPowerForce";
inline constexpr char kGetPowerTorque[] = "GetPowerTorque";
inline constexpr char kGetCMAcceleration[] = "GetCMAcceleration";
inline constexpr char kGetCMVelocity[] = "GetCMVelocity";
inline constexpr char kGetProductOfInertia[] = "GetProductOfInertia";
inline constexpr char kGetMomentOfInertia[] = "GetMomentOfInertia";
inline constexpr char kGetRadiusOfGyration[] = "GetRadiusOfGyration";
inline constexpr char kGetForceInverseSquarePotentialEnergy[] = "GetForceInverseSquarePotentialEnergy";
inline constexpr char kGetRotationMatrixDyadic[] = "GetRotationMatrixDyadic";
inline constexpr char kGetElongation[] = "GetElongation";
inline constexpr char kGetVelocityRelative[] = "GetVelocityRelative";
inline constexpr char kGetAccelerationRelative[] = "GetAccelerationRelative";
inline constexpr char kGetSpeedSquared[] = "GetSpeedSquared";
inline constexpr char kGetGeneralizedMomentum[] = "GetGeneralizedMomentum";
inline constexpr char kGetAngularMomentum[] = "GetAngularMomentum";
inline constexpr char kGetImpulseMomentum[] = "GetImpulseMomentum";
inline constexpr char kSetRotationMatrixODE[] = "SetRotationMatrixODE";
inline constexpr char kSetEulerParameterODE[] = "SetEulerParameterODE";
inline constexpr char kSetRodriguesParameterODE[] = "SetRodriguesParameterODE";
inline constexpr char kSetPoissonParameterODE[] = "SetPoissonParameterODE";

// Words of the built-in function evaluator that only its rows use.
inline constexpr char kAtan2Word[] = "atan2";
inline constexpr char kAutoExpress[] = "AutoExpress";
inline constexpr char kExpress[] = "Express";
inline constexpr char kZeeConstants[] = "ZeeConstants";
inline constexpr char kAutoZee[] = "AutoZee";
inline constexpr char kAutoZeeV[] = "AutoZeeV";
inline constexpr char kAutoZeeA[] = "AutoZeeA";
inline constexpr char kZeeV[] = "ZeeV";
inline constexpr char kZeeA[] = "ZeeA";
// Coef reads a stored value as it stands, or else parses the text, instead of evaluating it. Like
// GetCoefShallow, it asks only for linear coefficients.
inline constexpr char kCoef[] = "Coef";
inline constexpr char kGetCoefShallow[] = "GetCoefShallow";
// The one-letter word for D(expression, symbol [, frame]). It is distinct from kDerivativeWord at
// the end of this header, so the two never compare equal.
inline constexpr char kDerivativeD[] = "D";
// HandleDerivativeOrContains shares its argument reading with D and differs only at the end, where
// it returns a truth node. It fails with 181 when both arguments are matrices with more than one
// cell each.
inline constexpr char kIsContainsSymbol[] = "IsContainsSymbol";
inline constexpr char kSetDt[] = "SetDt";
inline constexpr char kSetNoDt[] = "SetNoDt";
inline constexpr char kGetDigits[] = "GetDigits";
inline constexpr char kExpandDeep[] = "ExpandDeep";
inline constexpr char kEpsilon[] = "Epsilon";
inline constexpr char kRoundDigits[] = "RoundDigits";
inline constexpr char kExcludeA[] = "ExcludeA";
inline constexpr char kExcludeV[] = "ExcludeV";
inline constexpr char kIncludeA[] = "IncludeA";
inline constexpr char kIncludeV[] = "IncludeV";
inline constexpr char kSetNoZee[] = "SetNoZee";
inline constexpr char kResetNoZee[] = "ResetNoZee";
inline constexpr char kGetNoZee[] = "GetNoZee";
inline constexpr char kFactorWord[] = "Factor";
inline constexpr char kIfWord[] = "if";
inline constexpr char kSetImaginary[] = "SetImaginary";
inline constexpr char kSetIndependentVariable[] = "SetIndependentVariable";
inline constexpr char kInputNoConvert[] = "InputNoConvert";
inline constexpr char kInputWithConvert[] = "InputWithConvert";
inline constexpr char kKineticEnergyOld[] = "KE";
inline constexpr char kMaxWord[] = "max";
inline constexpr char kRandomInt[] = "randomInt";
inline constexpr char kStringReplace[] = "StringReplace";
inline constexpr char kArrange[] = "Arrange";
// Names two words joined by "or".
inline constexpr char kArrangeReplacement[] = "FactorLinear or FactorQuadratic";
inline constexpr char kGetGeneralizedSpeed[] = "GetGeneralizedSpeed";
inline constexpr char kGetGeneralizedCoordinate[] = "GetGeneralizedCoordinate";
inline constexpr char kRemainder[] = "Remainder";
inline constexpr char kPartials[] = "Partials";
inline constexpr char kSystemQuantity[] = "SystemQuantity";
// A System quantity called with its members after its own arguments: GetMass(B, Q).
inline constexpr char kSystemMembersQuantity[] = "SystemMembersQuantity";
inline constexpr char kFunctionFile[] = "FunctionFile";

// Words of the keyword chain that no recogniser of their own returns.
inline constexpr char kVexlorWord[] = "VEXLOR";
inline constexpr char kPiWord[] = "pi";
inline constexpr char kTrueFalse[] = "TrueFalse";
inline constexpr char kBody123Word[] = "BODY123";
inline constexpr char kImaginaryNumber[] = "ImaginaryNumber";
// The one-letter independent variable.
inline constexpr char kIndependentVariableWord[] = "t";
// These three contain ">" and digits; ">" marks a vector and ">>" a dyadic.
inline constexpr char kVectorMark[] = ">";
inline constexpr char kZeroVectorWord[] = "0>";
inline constexpr char kUnitDyadicWord[] = "1>>";
inline constexpr char kCommentWord[] = "%";
inline constexpr char kInterface[] = "Interface";
inline constexpr char kGetEnvironmentValue[] = "GetEnvironmentValue";
inline constexpr char kAnimate[] = "Animate";
inline constexpr char kEncode[] = "Encode";
inline constexpr char kDerivativeWord[] = "Derivative";
