// The keyword chain: the groups of recognisers in their fixed order. Every recogniser
// accepts whole words only (with the Get/Set, plural and singular forms of its marks), so a
// short user name is never taken for the beginning of a keyword.
#include "symbolic/builtins/keyword_chain.h"

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/banner.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/degree_trig.h"
#include "symbolic/builtins/factor_linear_quadratic.h"
#include "symbolic/builtins/math_function_names.h"
#include "symbolic/builtins/reserved_word_starts.h"
#include "mechanics/rotations/rotation_matrices.h"

namespace {

using Recogniser = const char* (*)(const char*);

// Turns a recogniser table into a plain Recogniser function, so tables and hand-written
// recognisers can share one FirstOf list; each table instantiates its own function.
template <const KeywordRecogniser& R>
const char* Words(const char* w) {
  return RecogniseKeyword(R, w);
}

// Tries the recognisers in the order given and returns the first non-null answer, so an earlier
// entry wins any word two of them accept; an empty list, or a word none accepts, gives null.
const char* FirstOf(const char* w, std::initializer_list<Recogniser> recognisers) {
  for (Recogniser r : recognisers) {
    if (const char* k = r(w)) return k;
  }
  return nullptr;
}

// 3. Syntax words.
const char* SyntaxWords(const char* w) {
  // Group 3 of the chain; each test returns a canonical constant, and the first that accepts the
  // word decides. The canonical word itself is also accepted wherever it is passed as the last
  // name.
  if (MatchAnyOfNames3(w, "[", "]", kBracketsWord)) return kBracketsWord;
  // MatchAnyOfNames4 gives kVectorMark for any of the three spellings and for kVectorMark itself.
  if (MatchAnyOfNames4(w, ">>", ">>>", ">>>>", kVectorMark)) return kVectorMark;
  if (MatchAnyOfNames3(w, "0>>", "0>>>", kZeroVectorWord)) return kZeroVectorWord;
  if (MatchKeyword(w, kUnitDyadicWord)) return kUnitDyadicWord;
  if (MatchKeyword(w, kFactorialWord)) return kFactorialWord;
  if (MatchKeyword(w, kAmpersandWord)) return kAmpersandWord;
  // The minus sign and the words Plus and Minus all answer the plus word.
  if (MatchAnyOfNames4(w, "-", "Plus", "Minus", kPlusWord)) return kPlusWord;
  if (const char* k = RecogniseMultiplicationWord(w)) return k;
  if (MatchAnyOfNames3(w, "Pow", "Exponent", kPowerWord)) return kPowerWord;
  if (MatchAnyOfNames4(w, "%%", "Comment", "Comments", kCommentWord)) return kCommentWord;
  if (const char* k = RecogniseAssignmentWord(w)) return k;
  if (MatchAnyOfNames4(w, "Syntax", "Syntax_Forms", "SyntacticalForms", kSyntaxForms)) return kSyntaxForms;
  if (const char* k = RecogniseKeyword(kSyntaxFormsWords, w)) return k;
  // The last test's own result is the answer: kPiWord on a match, otherwise null.
  return MatchKeyword(w, kPiWord);
}

// 4. Built-in symbols; the independent variable under its current name.
const char* BuiltinSymbolWords(const char* w) {
  // The independent variable is accepted three ways: by its recogniser, as its Get form, and under
  // whatever name the model has given it, which answers the generic kIndependentVariableWord.
  if (const char* k = RecogniseIndependentVariable(w)) return k;
  if (MatchNameWithPrefix(w, kIndependentVariable, "Get", 3)) return kIndependentVariable;
  if (FindIndependentVariableByName(w)) return kIndependentVariableWord;
  // Each of the three imaginary-unit names, bare or with Set or Get, answers the single constant
  // kImaginaryNumber.
  for (const char* name : {kImaginary, "ImaginaryName", kImaginaryNumber}) {
    if (MatchKeyword(w, name) || MatchNameWithPrefix(w, name, "Set", 3) || MatchNameWithPrefix(w, name, "Get", 3)) {
      return kImaginaryNumber;
    }
  }
  // true and false share one canonical word.
  return MatchEitherName(w, "true", "false") ? kTrueFalse : nullptr;
}

// 5. Interpreter commands.
const char* Commands(const char* w) {
  // Group 5; several recognisers fold into one canonical command, for example Pause and Stop into
  // kPause, and Save, SaveOverwrite and Print into kSave.
  if (const char* k = FirstOf(w, {RecogniseClear, RecogniseGetMemory, RecogniseHelp})) return k;
  if (MatchKeyword(w, kEcho)) return kEcho;
  for (const char* name : {kInterface, "Interfacing"}) {
    if (MatchKeyword(w, name) || MatchNameWithPrefix(w, name, "Get", 3)) return kInterface;
  }
  if (const char* k = RecogniseList(w)) return k;
  if (RecognisePause(w) || RecogniseStop(w)) return kPause;
  if (RecogniseQuit(w) || RecogniseExitQuit(w)) return kQuit;
  if (const char* k = RecogniseRun(w)) return k;
  if (RecognisePlot(w) || RecognisePlotTest(w)) return kPlot;
  if (RecogniseSave(w) || RecogniseSaveOverwrite(w) || RecognisePrint(w)) return kSave;
  if (RecogniseGetEnvironment(w)) return kGetEnvironmentValue;
  if (RecogniseSetWorkingDirectory(w) || RecogniseGetDirectory(w)) return kSetWorkingDirectory;
  // Last in the group, so its own result is the answer, null when the word is not the
  // scratch-directory command.
  return RecogniseSetScratchDirectory(w);
}

// 6. Declarations; System also with Get (GetSystem, GetSystems).
const char* Declarations(const char* w) {
  // Group 6; the body, frame, particle and point declarations are tried in this order before the
  // System forms.
  if (const char* k = FirstOf(w, {RecogniseRigidBody, RecogniseRigidFrame, RecogniseNewtonianFrame, RecogniseParticle,
                                  RecognisePoint, RecogniseSetBasisSubscripts, RecogniseRigidSystem,
                                  RecogniseFlexibleBodyWord, RecogniseSetCmSymbol})) {
    return k;
  }
  return MatchNameOrGetFormOrPlural(w, kSystem);
}

// 7. Units and input.
const char* UnitsAndInput(const char* w, CanonicalKeywordFlags* flags) {
  // A word the units-listing recogniser accepts but that is also the unit-system setter is left
  // for the setter test below, so that the unitSystem flag still gets set for it.
  if (RecogniseUnitsListing(w) && !RecogniseSetUnitSystem(w)) return kUnits;
  if (const char* k = RecogniseKeyword(kConvertUnitsNames, w)) return k;
  if (RecogniseUnitGetter(w)) return kGetMassUnit;
  if (const char* k = RecogniseSetUnitSystem(w)) {
    // flags may be null; ClassifyKeywordUse passes null because it needs only the group.
    if (flags) flags->unitSystem = true;
    return k;
  }
  if (const char* k = RecogniseGetUnitSystem(w)) return k;
  if (const char* k = RecogniseInput(w)) return k;
  if (IsOutputKeyword(w) || IsClearOutputKeyword(w)) return kOutput;
  // kAnimate and "Animake", bare or with Get, both answer kAnimate.
  for (const char* name : {kAnimate, "Animake"}) {
    if (MatchKeyword(w, name) || MatchNameWithPrefix(w, name, "Get", 3)) return kAnimate;
  }
  if (const char* k = RecogniseSetSFunctionInput(w)) return k;
  return RecogniseKeyword(kAbsErrorWords, w);
}

// 8. Quantity declarations. Constant and Specified (and their Encode forms) also with Get, as
// the words that list the symbols of the role.
const char* QuantityDeclarations(const char* w) {
  // Constant, its Encode form, and their Get and plural forms all answer kConstant; the bare
  // Encode word is kept apart on the next test.
  if (RecogniseConstant(w) || RecogniseConstantEncode(w) || MatchNameOrGetFormOrPlural(w, kConstant) ||
      MatchNameOrGetFormOrPlural(w, kConstantEncode)) {
    return kConstant;
  }
  if (MatchKeyword(w, kEncode)) return kEncode;
  // The generalized speed and coordinate setters are recognised here, which is why
  // ClassifyKeywordUse treats their results in this group as functions.
  if (const char* k = FirstOf(w, {RecogniseVariable, RecogniseMotionVariable, RecogniseMotionVariableDt,
                                  RecogniseSetGeneralizedSpeed, RecogniseSetGeneralizedCoordinate,
                                  RecogniseQuantityDeclarationWord})) {
    return k;
  }
  // Specified and its Encode, Get and plural forms all answer kSpecified, like the Constant forms
  // above.
  if (RecogniseSpecified(w) || RecogniseSpecifiedEncode(w) || MatchNameOrGetFormOrPlural(w, kSpecified) ||
      MatchNameOrGetFormOrPlural(w, kSpecifiedEncode)) {
    return kSpecified;
  }
  if (MatchGetName(w, kGetState)) return kGetState;
  return RecogniseKeyword(kGetDtStateWords, w);
}

// 9. Expression built-ins.
const char* TrigWithOptionalSuffix(const char* w) {
  // A trig name with an angle-unit suffix answers the typed word w itself rather than a constant,
  // so the result points into the caller's text and lasts only as long as that text does.
  if (GetTrigFunctionWithAngleUnit(w)) return w;  // the word typed: each suffixed form is its own word
  if (MatchKeyword(w, kAtan2Word)) return kAtan2Word;
  return nullptr;
}

// The functions an expression calls on its values (the first part of group 9).
const char* ExpressionFunctions(const char* w) {
  // Both spellings of the contains-symbol test answer kIsContainsSymbol.
  if (MatchEitherName(w, "IsContainSymbol", kIsContainsSymbol)) return kIsContainsSymbol;
  if (const char* k = FirstOf(w, {Words<kIsSimplifyEqualNames>, Words<kIsSimplifyZeroNames>,
                                  Words<kIsSimplifyTrueNames>})) {
    return k;
  }
  // elseIf, else and If all answer kIfWord.
  if (MatchAnyOfNames3(w, "elseIf", "else", kIfWord)) return kIfWord;
  if (const char* k = FirstOf(w, {Words<kReplaceStringWords>, Words<kStrcmpWords>, TrigWithOptionalSuffix})) return k;
  if (const char* k = RecogniseKeyword(kCosecNames, w)) return k;
  if (const char* k = RecogniseKeyword(kSecantNames, w)) return k;
  if (const char* k = RecogniseKeyword(kCotanNames, w)) return k;
  // Like the suffixed trig names, a math function name answers the caller's own word w.
  if (GetMathFunctionCode(w)) return w;
  if (const char* k = FirstOf(w, {Words<kRandomIntegerWords>, Words<kSignWordWords>, Words<kIsPositiveWords>,
                                  Words<kSquareRootNames>})) {
    return k;
  }
  return nullptr;
}

// The rest of group 9 after the functions above: derivatives, evaluation, coefficients,
// simplification settings and series.
const char* ExpressionBuiltins(const char* w) {
  if (const char* k = ExpressionFunctions(w)) return k;
  if (const char* k = FirstOf(w, {Words<kDtNames>, Words<kDtDtNames>, Words<kDtDtDtNames>})) return k;
  if (MatchKeyword(w, kRoundDigits)) return kRoundDigits;
  if (MatchKeyword(w, kDerivativeD)) return kDerivativeD;
  // Each of the four derivative spellings, bare or with Get, answers kDerivativeWord.
  for (const char* name : {kDerivativeWord, "Differentiation", "Differentiate", "Deriv"}) {
    if (MatchKeyword(w, name) || MatchNameWithPrefix(w, name, "Get", 3)) return kDerivativeWord;
  }
  // Every form GetEvaluateWordCode knows answers the one canonical kEvaluate.
  if (GetEvaluateWordCode(w)) return kEvaluate;
  if (const char* k = FirstOf(w, {Words<kGetCoefficientWords>, Words<kSolveQuadraticPositiveRootWords>,
                                  Words<kGetPolynomialRootsWords>, Words<kMathFunctionsWords>})) {
    return k;
  }
  if (MatchKeyword(w, kSetDt)) return kSetDt;
  if (MatchKeyword(w, kSetNoDt)) return kSetNoDt;
  if (const char* k = RecogniseFactorLinearQuadraticName(w)) return k;
  if (const char* k = FirstOf(w, {RecogniseExpand})) return k;
  if (MatchKeyword(w, kExplicit) || MatchNameWithPrefix(w, kExplicit, "Get", 3)) return kExplicit;
  if (MatchKeyword(w, kExpress) || MatchNameWithPrefix(w, kExpress, "Get", 3)) return kExpress;
  if (const char* k = RecogniseSetNoZeeSymbol(w)) return k;
  // The obsolete spelling is passed with its replacement to NoticeObsoleteKeyword, and that call's
  // result is the answer; a message printed there is silenced for callers that run inside a
  // QuietMessagesScope.
  if (MatchKeyword(w, "ZEE_NOT")) {
    return NoticeObsoleteKeyword(w, kSetNoZeeSymbol);
  }
  if (MatchKeyword(w, kFactorWord) || MatchNameWithPrefix(w, kFactorWord, "Get", 3)) return kFactorWord;
  if (const char* k = RecogniseZee(w)) return k;
  if (MatchKeyword(w, kEpsilon) || MatchNameWithPrefix(w, kEpsilon, "Get", 3)) return kEpsilon;
  // Also recognised here are the Spline words, which HandleFunctionFile treats as calls of a user
  // file rather than a built-in.
  return FirstOf(w, {Words<kGetRhsNames>, Words<kSplineWords>, Words<kExcludeWords>, Words<kIncludeWords>,
                     Words<kNumeratorWordWords>, Words<kGetTaylorSeriesNames>, Words<kLinearizeWords>,
                     RecogniseSetAutoTaylorSeries});
}

// 10. Matrix built-ins.
const char* MatrixBuiltins(const char* w) {
  // Group 10; the lambda adapts the single keyword kSvd, which has no table, to the Recogniser
  // signature, as a captureless lambda converts to a function pointer.
  return FirstOf(w, {Words<kMatrixWords>, Words<kSkewMatrixNames>, Words<kRepresentNames>, Words<kConvolveWords>,
                     Words<kGetColumnsWords>, Words<kGetRowsNames>, Words<kGetElementWords>, Words<kGetInverseNames>,
                     Words<kGetDeterminantNames>, Words<kGetCofactorWords>, Words<kGetMinorWords>,
                     Words<kGetDiagonalMatrixNames>, Words<kGetIdentityMatrixWords>, Words<kGetZeroMatrixNames>,
                     Words<kGetNormNames>, Words<kGetTraceNames>, Words<kGetTransposeNames>, Words<kGetEigenNames>,
                     [](const char* x) { return MatchKeyword(x, kSvd); }, Words<kSolveWords>, Words<kSolveDtNames>,
                     Words<kSolveSetInputWords>, Words<kSolveSetInputDtWords>, Words<kMinWordWords>,
                     Words<kOptimizeWords>});
}

// 11. Vector built-ins.
const char* VectorBuiltins(const char* w) {
  // Group 11; the unit-vector recogniser takes a second argument, so a lambda fixes it to false.
  return FirstOf(w, {Words<kVectorWords>, Words<kDyadicWords>, Words<kCrossWords>, Words<kDotWords>,
                     Words<kGetAngleBetweenVectorsWords>, Words<kGetBasisVectorWords>, Words<kGetMagnitudeWords>,
                     Words<kSquaredNames>, Words<kSquareRootNames>,
                     [](const char* x) { return RecogniseGetUnitVector(x, false); }, Words<kGetPartialVelocityWords>,
                     Words<kGetVelocityRemainderWords>, Words<kGetJacobianWords>});
}

// 12. Mass and inertia.
const char* MassBuiltins(const char* w) {
  return FirstOf(w, {Words<kGetChargeWords>, Words<kSetChargeWords>, Words<kSetMassWords>, Words<kMassNames>,
                     Words<kGetMassWords>, Words<kSetInertiaWords>, Words<kInertiaWords>, Words<kSetMassInertiaNames>,
                     Words<kGetInertiaDyadicNames>, Words<kGetInertiaMatrixWords>, Words<kGetInertiaVectorWords>,
                     Words<kGetInertiaScalarWords>, Words<kGetProductOfInertiaNames>, Words<kGetMomentOfInertiaNames>,
                     Words<kGetRadiusOfGyrationNames>, Words<kGetCMPositionWords>, Words<kGetCMVelocityNames>,
                     Words<kGetCMAccelerationNames>, Words<kCMNames>});
}

// 13. Orientation.
const char* OrientationBuiltins(const char* w) {
  // Each rotation command is tried with the axis-aware parser; the axis it reports is not needed
  // for the canonical word and is dropped.
  for (const char* n : {kRotate, kSetRotationMatrix, kGetRotationMatrix}) {
    int axis = 0;
    if (const char* k = GetCanonicalRotationCommand(w, n, &axis)) return k;
  }
  return FirstOf(w, {Words<kGetRotationMatrixDyadicNames>, Words<kDircosWords>, Words<kSimprotWords>,
                     Words<kGetEulerParameterMatrix44Names>, Words<kGetRigidTransformWords>,
                     Words<kSetRigidTransformWords>, Words<kSetRotationMatrixAndPositionWords>, RecogniseParameterODE,
                     Words<kKinDiffsWords>, Words<kSetInertiaWords>, Words<kSetMassWords>,
                     Words<kSetAngularVelocityWords>, Words<kSetAngularAccelerationWords>,
                     Words<kSetAngularVelocityAccelerationWords>,
                     Words<kSetAngularVelocityAccelerationFromRotationMatrixWords>, Words<kGetAngularVelocityWords>,
                     Words<kGetAngularAccelerationWords>, Words<kGetAngularSpeedWords>, Words<kAngvelWords>});
}

// 14. Kinematics of points.
const char* PointKinematics(const char* w) {
  // Group 14; entries are tried in the listed order, so a word accepted by two tables answers the
  // earlier one.
  return FirstOf(w, {Words<kGetPositionWords>, Words<kSetPositionWords>, Words<kSetPositionVelocityWords>,
                     Words<kTranslateNames>, Words<kGetDistanceWords>, Words<kTranslateAcrossJointWords>,
                     Words<kSetVelocityAccelerationForGetGeometryWords>, Words<kSetVelocityWords>,
                     Words<kSetAccelerationWords>, Words<kSetVelocityAccelerationWords>, Words<kGetVelocityWords>,
                     Words<kGetAccelerationWords>, Words<kGetSpeedWords>, Words<kGetElongationNames>,
                     Words<kV1PTWords>, Words<kV2PTSWords>});
}

// 15. Forces and torques.
const char* Forces(const char* w) {
  // Group 15 covers forces, impulses and torques, with their Add, Reset, resultant and moment
  // forms.
  return FirstOf(w, {Words<kAddForceWords>, Words<kResetForceNames>, Words<kForceWords>, Words<kAddImpulseWords>,
                     Words<kResetImpulseWords>, Words<kImpulseWords>, Words<kAddForceSpringNames>,
                     Words<kAddForceDamperNames>, Words<kAddForceGravityNames>, Words<kAddForceElectrostaticNames>,
                     Words<kAddForceInverseSquareNames>, Words<kAddForceLinearActuatorWords>,
                     Words<kGetResultantForceWords>, Words<kGetResultantImpulseWords>, Words<kAddTorqueWords>,
                     Words<kResetTorqueNames>, Words<kAddImpulseTorqueWords>, Words<kResetImpulseTorqueWords>,
                     Words<kAddTorqueDamperNames>, Words<kGetResultantTorqueWords>,
                     Words<kGetResultantImpulseTorqueWords>, Words<kGetMomentOfForcesNames>,
                     Words<kGetMomentOfImpulseForcesNames>, Words<kGetMomentOfEffectiveForceWords>,
                     Words<kGetMomentOfInertiaForceWords>, Words<kGetGeneralizedForceNames>, Words<kGetPowerWords>,
                     Words<kSetWorkODEWords>});
}

// 16. System quantities.
const char* SystemQuantities(const char* w) {
  // The kinetic-energy word has its own matcher and is tested before the table list below.
  if (MatchKeywordGetKineticEnergy(w)) return kGetKineticEnergy;
  return FirstOf(w, {Words<kGetTranslationalMomentumWords>, Words<kGetEffectiveForceWords>,
                     Words<kGetInertiaForceWords>, Words<kMomentumWords>, Words<kFrStarWords>, Words<kGyrostatWords>,
                     Words<kGetPotentialEnergyWords>, Words<kGetForceGravityPotentialEnergyWords>,
                     Words<kGetForceSpringPotentialEnergyWords>, Words<kGetForceElectrostaticPotentialEnergyWords>,
                     Words<kGetForceInverseSquarePotentialEnergyNames>,
                     Words<kGetForceDamperDissipationFunctionWords>, Words<kGetTorqueDamperDissipationFunctionWords>,
                     Words<kGetAngularMomentumNames>, Words<kGetGeneralizedEffectiveForceWords>,
                     Words<kGetGeneralizedInertiaForceWords>, Words<kGetGeneralizedMomentumNames>,
                     Words<kGetKineticEnergyWords>, Words<kGetEnergyCheckKaneWords>,
                     Words<kGetEnergyCheckSigmaRWords>});
}

// 17. Code output and dynamics.
const char* CodeAndDynamics(const char* w) {
  // Only in the legacy dialect does the bare Kane word answer kKaneVexlor; otherwise it goes on to
  // the tables, where kKaneWords can accept it.
  if (IsLegacyDialect() && MatchKeyword(w, kKane)) return kKaneVexlor;
  return FirstOf(w, {RecogniseOde, Words<kIntegrateWords>, RecogniseCode, RecogniseAlgebraic, RecogniseNonlinear,
                     Words<kKaneWords>, Words<kLagrangeWords>, Words<kOrderNWords>, Words<kGetStaticsWords>,
                     Words<kGetDynamicsWords>, Words<kGetImpulseMomentumNames>, Words<kConstrainWords>});
}

// 2. Settings.
const char* Settings(const char* w, CanonicalKeywordFlags* flags) {
  // The Get and Set defaults words both answer kGetDefaults and mark flags->defaults, which is how
  // a caller tells this case from the product name.
  if (RecogniseGetDefaults(w) || RecogniseSetDefaults(w)) {
    if (flags) flags->defaults = true;
    return kGetDefaults;
  }
  // The lambda reports the Get or singular digits forms as kSetDigits, so they are grouped with
  // the setter.
  return FirstOf(w, {RecogniseSetAutoDifferentiate, RecogniseSetAutoEpsilon, RecogniseSetAutoExpress,
                     RecogniseSetAutoFactor, RecogniseSetAutoOverwrite, RecogniseSetAutoRhs, RecogniseSetAutoSimplify,
                     RecogniseSetAutoZee, RecogniseSetComplex, RecogniseSetBeepSoundOnError, RecogniseSetDigits,
                     [](const char* x) { return MatchGetNameOrSingular(x, kGetDigits) ? kSetDigits : nullptr; },
                     RecogniseSetLineSpacing, RecogniseSetLineStepping, RecogniseSetLineWidth,
                     RecogniseSetPauseOnWarning, RecogniseSetPlotInterface, RecogniseSetScreenDisplay});
}

// The older dialect's own words stay words of the language in both dialects: the chain
// answers them only in that dialect (elsewhere they are noted as replaced), yet a name
// taken from them would stand for a command when the dialect is chosen.
const char* LegacyWordOfAnyDialect(const char* w) {
  // The plural and derivative forms fold into their singular constants.
  if (MatchKeyword(w, kMotionVariable) || MatchKeyword(w, "MotionVariables")) return kMotionVariable;
  if (MatchKeyword(w, kMotionVariableDt) || MatchKeyword(w, "MotionVariables'")) return kMotionVariableDt;
  if (MatchKeyword(w, kRepresent)) return kRepresent;
  // Null when the word is none of these legacy words.
  return MatchKeyword(w, kCM);
}

}  // namespace

// True when word is one of the three names, giving n, otherwise falls back to matching n itself,
// so the canonical word is always a fourth accepted spelling.
const char* MatchAnyOfNames4(const char* word, const char* a, const char* b, const char* c, const char* n) {
  if (MatchAnyOfNames3(word, a, b, c)) return n;
  return MatchKeyword(word, n);
}

// Walks the groups in the fixed order 1, 2, 3 to 6, 7, then 8 to 17 and returns the canonical word
// of the first that accepts word. flags is cleared first, so only the accepting group can set a
// field; null or empty input gives null with the flags still cleared.
const char* GetCanonicalKeyword(const char* word, CanonicalKeywordFlags* flags) {
  if (flags) *flags = {};
  if (!word || !*word) return nullptr;
  // 1. Product and dialect words.
  if (MatchKeyword(word, kVexlorWord)) return kVexlorWord;
  // The product name answers kGetDefaults with flags->product set, so one canonical word serves
  // both the product name and the defaults words, told apart by the flag.
  if (MatchKeyword(word, kProductName)) {
    if (flags) flags->product = true;
    return kGetDefaults;
  }
  if (const char* k = Settings(word, flags)) return k;
  if (const char* k = FirstOf(word, {SyntaxWords, BuiltinSymbolWords, Commands, Declarations})) return k;
  if (const char* k = UnitsAndInput(word, flags)) return k;
  return FirstOf(word, {QuantityDeclarations, ExpressionBuiltins, MatrixBuiltins, VectorBuiltins, MassBuiltins,
                        OrientationBuiltins, PointKinematics, Forces, SystemQuantities, CodeAndDynamics});
}

// The quiet scope lasts for the whole call, so notices such as the obsolete-keyword one print
// nothing; no flags are wanted.
const char* GetCanonicalKeywordQuietly(const char* word) {
  const QuietMessagesScope quiet;
  return GetCanonicalKeyword(word, nullptr);
}

namespace {

// The rotation sequences of three axes (BODY123, SPACE312, BodyXYZ, ...): words of the
// orientation commands, which Help explains under BODY123. Shorter sequences (Body1, Body12)
// stay names, as models number their bodies so.
bool IsThreeAxisSequenceWord(const char* w) {
  // Only a sequence of exactly three axes counts: BODY123 parses with count 3 and is a word, while
  // Body12 has count 2 and stays a name.
  SequenceWord sequence;
  return ParseSequenceWord(w, &sequence, nullptr) && sequence.count == 3;
}

}  // namespace

// Words Help knows that the chain does not answer; checked in this order, with null for null,
// empty or unknown input.
const char* HelpTopicWordOutsideTheChain(const char* w) {
  if (!w || !*w) return nullptr;
  // Function words the evaluator and the methods know by their own recognisers.
  if (const char* k = RecogniseBuiltinName(w)) return k;
  if (MatchKeyword(w, kTrueFalse)) return kTrueFalse;
  if (MatchKeyword(w, kAutoTrigonometry)) return kAutoTrigonometry;
  if (IsThreeAxisSequenceWord(w)) return kBody123Word;
  return nullptr;
}

// A cheap prefilter: a word that cannot begin any chain word and is not the independent variable's
// name returns null without running the full chain.
const char* GetReservedNameKeyword(const char* word) {
  if (!word || !*word) return nullptr;
  // Most names a model declares begin like no word of the language: they are told apart
  // without walking every recogniser. The independent variable's current name is asked for
  // here, as no fixed table can know it.
  if (!MayBeKeywordChainWord(word) && !FindIndependentVariableByName(word)) return nullptr;
  return GetReservedNameKeywordFromChain(word);
}

// The order is the quiet chain, then the legacy words of either dialect, then the help-only words;
// the first non-null answer is the reserved keyword.
const char* GetReservedNameKeywordFromChain(const char* word) {
  if (!word || !*word) return nullptr;
  // "Time" is in the chain as the singular of Times, a help word for multiplication; as a
  // name it is the time itself, which models name their quantities with.
  if (MatchKeyword(word, "Time")) return nullptr;
  // Quiet, so asking whether a name is reserved never prints the chain's notices.
  if (const char* k = GetCanonicalKeywordQuietly(word)) return k;
  if (const char* k = LegacyWordOfAnyDialect(word)) return k;
  return HelpTopicWordOutsideTheChain(word);
}

// Repeats GetCanonicalKeyword's group order but returns only the kind of use. The product and
// dialect words give kNone rather than a command, and messages are silenced for the whole call.
KeywordUse ClassifyKeywordUse(const char* word) {
  if (!word || !*word || MatchKeyword(word, kVexlorWord) || MatchKeyword(word, kProductName)) {
    return KeywordUse::kNone;
  }
  const QuietMessagesScope quiet;
  // The groups in the chain's order: the first that accepts the word decides.
  if (Settings(word, nullptr)) return KeywordUse::kCommand;
  if (FirstOf(word, {SyntaxWords, BuiltinSymbolWords})) return KeywordUse::kSyntax;
  if (FirstOf(word, {Commands, Declarations})) return KeywordUse::kCommand;
  if (const char* k = UnitsAndInput(word, nullptr)) {
    // Of the units and input words only these four are written as calls; every other word in that
    // group is a command.
    const bool function = k == kConvertUnits || k == kGetUnitSystem || k == kAnimate || k == kSetSFunctionInput;
    return function ? KeywordUse::kFunction : KeywordUse::kCommand;
  }
  if (const char* k = QuantityDeclarations(word)) {
    // In group 8 the generalized speed and coordinate setters and the state getters are functions,
    // while the declarations are commands.
    const bool function =
        k == kSetGeneralizedSpeed || k == kSetGeneralizedCoordinate || k == kGetState || k == kGetDtState;
    return function ? KeywordUse::kFunction : KeywordUse::kCommand;
  }
  // Groups 9 to 16 hold only built-in functions.
  if (FirstOf(word, {ExpressionBuiltins, MatrixBuiltins, VectorBuiltins, MassBuiltins, OrientationBuiltins,
                     PointKinematics, Forces, SystemQuantities})) {
    return KeywordUse::kFunction;
  }
  // Code and ODE take their program description after a blank; Kane, Lagrange and the rest
  // of the last group are written with parentheses.
  if (RecogniseCode(word) || RecogniseOde(word)) return KeywordUse::kCommand;
  if (CodeAndDynamics(word)) return KeywordUse::kFunction;
  // Names known only to the built-in recogniser are still functions; anything else Help knows is
  // classed as syntax, and all remaining words give kNone.
  if (RecogniseBuiltinName(word)) return KeywordUse::kFunction;
  return HelpTopicWordOutsideTheChain(word) ? KeywordUse::kSyntax : KeywordUse::kNone;
}
