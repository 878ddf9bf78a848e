// The rows of the built-in function evaluator, in the order the names are tried. Each row
// names its recogniser, its argument counts and modes, and its handler.
#include "symbolic/builtins/builtin_table.h"

#include <cstring>
#include <iterator>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/degree_trig.h"
#include "symbolic/builtins/energy_check_row.h"
#include "symbolic/builtins/factor_linear_quadratic.h"
#include "symbolic/builtins/polynomial_builtins.h"

namespace {

// Short aliases keep the rows below on one line: E, G, S, PG and PGS are the word forms a test
// accepts, and O29 marks a word of the older vocabulary as obsolete.
constexpr WordForm E = WordForm::kExact;
constexpr WordForm G = WordForm::kGetSet;
constexpr WordForm S = WordForm::kPlural;
constexpr WordForm PG = WordForm::kGetPrefix;
constexpr WordForm PGS = WordForm::kGetPrefixPlural;
constexpr OldWord O29 = OldWord::kObsolete;

// Defines, for one row, a constexpr array named after the row with a Tests suffix that holds every
// spelling tried, and a recogniser of the row's own name pairing the canonical keyword with that
// array; the array is declared first because the recogniser refers to it.
#define ROW_WORDS(var, canonical, ...)                     \
  constexpr WordTest var##Tests[] = {__VA_ARGS__};         \
  const KeywordRecogniser var { canonical, var##Tests }

ROW_WORDS(kAtan2Row, kAtan2Word, {kAtan2Word, E});
ROW_WORDS(kAutoExpressRow, kAutoExpress, {kAutoExpress, E});
ROW_WORDS(kExpressRow, kExpress, {kExpress, PG});
ROW_WORDS(kZeeSpeedsRow, kAutoZeeV, {kAutoZeeV, E}, {kAutoZeeA, E}, {kZeeV, E}, {kZeeA, E});
// Besides the two named words, the literal short spelling AutoZ is accepted in exact form, and Zee
// is also taken with a Get prefix.
ROW_WORDS(kAutoZeeRow, kAutoZee, {kAutoZee, E}, {"AutoZ", E}, {kZee, PG});
ROW_WORDS(kGetBasisVectorRow, kGetBasisVector, {kGetBasisVector, G});
// Three extra word orders of the shallow coefficient name are accepted, all in get/set form.
ROW_WORDS(kCoefShallowRow, kGetCoefShallow, {kGetCoefShallow, G}, {"GetShallowCoefficient", G}, {"GetShallowCoef", G},
          {"GetCoefficientShallow", G});
ROW_WORDS(kConvolveRow, kConvolve, {kConvolve, PG});
ROW_WORDS(kCrossRow, kCross, {"CrossProduct", PG}, {kCross, PG});
ROW_WORDS(kDotRow, kDot, {"DotProduct", PG}, {kDot, PG});
ROW_WORDS(kDerivativeRow, kDerivativeD, {kDerivativeD, E});
ROW_WORDS(kContainsRow, kIsContainsSymbol, {kIsContainsSymbol, E}, {"IsContainSymbol", E});
ROW_WORDS(kSetDtRow, kSetDt, {kSetDt, E});
ROW_WORDS(kSetNoDtRow, kSetNoDt, {kSetNoDt, E});
ROW_WORDS(kGetDigitsRow, kGetDigits, {kGetDigits, E}, {"GetDigit", E});
ROW_WORDS(kMatrixRow, kMatrix, {kMatrix, PG});
ROW_WORDS(kVectorRow, kVector, {kVector, PG});
ROW_WORDS(kDyadicRow, kDyadic, {kDyadic, PG});
ROW_WORDS(kElementRow, kGetElement, {kGetElement, PGS}, {"Element", PGS});
ROW_WORDS(kEpsilonRow, kEpsilon, {kEpsilon, PG});
ROW_WORDS(kRoundDigitsRow, kRoundDigits, {kRoundDigits, E});
ROW_WORDS(kExcludeSpeedsRow, kExcludeA, {kExcludeA, E}, {kExcludeV, E});
ROW_WORDS(kIncludeSpeedsRow, kIncludeA, {kIncludeA, E}, {kIncludeV, E});
ROW_WORDS(kExcludeRow, kExclude, {kExclude, E});
ROW_WORDS(kIncludeRow, kInclude, {kInclude, E});
ROW_WORDS(kExplicitRow, kExplicit, {kExplicit, PG});
ROW_WORDS(kNoZeeListRow, kSetNoZee, {kSetNoZee, E}, {"SetNoZeeSymbol", E}, {kResetNoZee, E},
          {"ResetNoZeeSymbol", E});
ROW_WORDS(kGetNoZeeRow, kGetNoZee, {kGetNoZee, E}, {"GetNoZeeSymbol", E});
ROW_WORDS(kSFunctionListRow, kSetSFunctionInput, {kSetSFunctionInput, S}, {kResetSFunctionInput, S});
ROW_WORDS(kFactorRow, kFactorWord, {kFactorWord, PG});
ROW_WORDS(kIfRow, kIfWord, {kIfWord, E});
ROW_WORDS(kImaginaryRow, kImaginary, {kImaginary, PG}, {"ImaginaryName", PG}, {"ImaginaryNumber", PG});
ROW_WORDS(kIndependentVariableRow, kIndependentVariable, {kIndependentVariable, PG});
ROW_WORDS(kSetImaginaryRow, kSetImaginary, {kSetImaginary, E}, {"SetImaginaryName", E}, {"SetImaginaryNumber", E});
ROW_WORDS(kSetIndependentVariableRow, kSetIndependentVariable, {kSetIndependentVariable, E});
ROW_WORDS(kInertiaRow, kInertia, {kInertia, E});
ROW_WORDS(kInputRow, kInput, {kInput, PGS});
ROW_WORDS(kInputNoConvertRow, kInputNoConvert, {kInputNoConvert, PG}, {"InputNoConversion", PG});
ROW_WORDS(kInputWithConvertRow, kInputWithConvert, {kInputWithConvert, PG}, {"InputWithConversion", PG});
ROW_WORDS(kIntegrateRow, kIntegrate, {kIntegrate, PG}, {"Integral", PG});
// The kinetic-energy row is recognised only through the older spelling, flagged obsolete, while
// its canonical keyword is the Get form.
ROW_WORDS(kKineticEnergyRow, kGetKineticEnergy, {kKineticEnergyOld, E, O29});
ROW_WORDS(kMinRow, kMinWord, {kMinWord, E});
ROW_WORDS(kMaxRow, kMaxWord, {kMaxWord, E});
ROW_WORDS(kMomentumRow, kMomentum, {kMomentum, E});
ROW_WORDS(kCofactorRow, kGetCofactor, {kGetCofactor, G});
ROW_WORDS(kMinorRow, kGetMinor, {kGetMinor, G});
// Its only test is the older Partials word; PartialVelocity below consults this row only after the
// current partial-velocity names have failed.
ROW_WORDS(kPartialsRow, kGetPartialVelocity, {kPartials, E});
ROW_WORDS(kRemainderRow, kGetVelocityRemainder, {kGetVelocityRemainder, E}, {kRemainder, E});
// Three spellings, one of them the literal Random, share the random-integer row.
ROW_WORDS(kRandomRow, kRandomInt, {kRandomInt, E}, {kRandomInteger, E}, {"Random", E});
ROW_WORDS(kReplaceRow, kStringReplace, {kStringReplace, PG}, {"Replace", PG}, {kReplaceString, PG});
// Consulted by Coefficients only while IsLegacyDialect holds, so outside that dialect the Coef
// word is not claimed through this row.
ROW_WORDS(kOldCoefRow, kCoef, {kCoef, E});
// The older dialect's Represent and CM, in both dialects: their handlers tell them apart.
ROW_WORDS(kRepresentRow, kRepresent, {kRepresent, E});
ROW_WORDS(kCMRow, kCM, {kCM, E});

#undef ROW_WORDS

// SVD notes on every use that it is a recent addition.
constexpr WordTest kSvdRowTests[] = {{kSvd, PG}};
// Written out by hand because this recogniser takes a third argument, which the macro does not
// pass.
const KeywordRecogniser kSvdRow{kSvd, kSvdRowTests, "389"};

// Rows built from recognisers of their own.
template <const KeywordRecogniser&... Rs>
const char* Words(const char* name, const BuiltinCall&) {
  // Folds over the recognisers in template order: the conditional operator evaluates
  // RecogniseKeyword only while no keyword has been found, so the first recogniser that takes the
  // name wins and the later ones are never called. With Words<kCrossRow, kDotRow>, a name taken by
  // both would yield the cross keyword; null comes back when none takes it.
  const char* keyword = nullptr;
  ((keyword = keyword ? keyword : RecogniseKeyword(Rs, name)), ...);
  return keyword;
}

// Adapts a plain one-argument recogniser to the RowRecogniser signature by ignoring the call.
template <const char* (*F)(const char*)>
const char* ByFunction(const char* name, const BuiltinCall&) {
  return F(name);
}

const char* AngleBetweenVectors(const char* name, const BuiltinCall&) { return RecogniseAngleBetweenVectors(name); }

const char* FactorFamily(const char* name, const BuiltinCall&) { return RecogniseFactorFamilyCall(name); }

const char* DegreeTrig(const char* name, const BuiltinCall&) {
  // Unlike most recognisers this returns the name exactly as typed rather than a fixed keyword, so
  // FindBuiltinRow stores the caller's own spelling as call.keyword.
  return GetTrigFunctionWithAngleUnit(name) ? name : nullptr;
}

const char* ZeeConstants(const char* name, const BuiltinCall& call) {
  // With one argument, the Get or singular form of ZeeConstants is enough; with two, the word Zee
  // also qualifies when the second argument compares equal to Constant or Constants. This row
  // precedes row 9, whose words also list Zee, so a call like Zee(x, Constant) reaches this row
  // first.
  if (call.count == 1 && MatchGetNameOrSingular(name, kZeeConstants)) return kZeeConstants;
  if (call.count == 2 && MatchKeyword(name, kZee) &&
      (CompareNames(call.args[1], "Constant") == 0 || CompareNames(call.args[1], "Constants") == 0)) {
    return kZeeConstants;
  }
  return nullptr;
}

const char* Coefficients(const char* name, const BuiltinCall&) {
  // Order settles overlapping names: in the older dialect the Coef word is claimed first and given
  // kCoef, then the shallow names are tried, and only then the general coefficient names, whose
  // result, null included, is returned as is.
  if (IsLegacyDialect() && RecogniseKeyword(kOldCoefRow, name)) return kCoef;
  if (const char* k = RecogniseKeyword(kCoefShallowRow, name)) return k;
  return RecogniseKeyword(kGetCoefficientNames, name);
}

const char* DtFamily(const char* name, const BuiltinCall&) {
  // Tries the single, double and triple time-derivative name sets in that order and returns the
  // first keyword found.
  for (const KeywordRecogniser* r : {&kDtNames, &kDtDtNames, &kDtDtDtNames}) {
    if (const char* k = RecogniseKeyword(*r, name)) return k;
  }
  return nullptr;
}

const char* Expand(const char* name, const BuiltinCall&) {
  // The deep form is checked first, so a name matching ExpandDeep is never given the plain Expand
  // keyword; the second result is passed on as MatchKeyword gives it.
  if (MatchKeyword(name, kExpandDeep)) return kExpandDeep;
  return MatchKeyword(name, kExpand);
}

const char* EvaluateFamily(const char* name, const BuiltinCall&) {
  // Maps three word codes onto three keywords; any other code leaves the name to later rows.
  switch (GetEvaluateWordCode(name)) {
    case 1: return kEvaluate;
    case 7: return kEvaluateAtInput;
    case 8: return kEvaluateToNumber;
    default: return nullptr;
  }
}

const char* GeneralizedVariables(const char* name, const BuiltinCall&) {
  // Speed names are tried before coordinate names, so a name taken by both gets the speed keyword.
  if (const char* k = RecogniseSetGeneralizedSpeed(name)) return k;
  return RecogniseSetGeneralizedCoordinate(name);
}

// The symbol-list role words: Constant, ConstantEncode, Specified, SpecifiedEncode, Variable
// (with Get and plurals), GetState and its derivatives.
const char* RoleWords(const char* name, const BuiltinCall&) {
  // Each of the five role words may appear bare, with Get, or plural; the three state words after
  // them match only in their Get form.
  for (const char* word : {kConstant, kConstantEncode, kSpecified, kSpecifiedEncode, kVariable}) {
    if (const char* k = MatchNameOrGetFormOrPlural(name, word)) return k;
  }
  for (const char* word : {kGetState, kGetStateDt, kGetDtState}) {
    if (const char* k = MatchGetName(name, word)) return k;
  }
  return nullptr;
}

const char* Inputs(const char* name, const BuiltinCall&) {
  // The two longer input names are tried before plain Input, so a name that several of these sets
  // take resolves to the more specific keyword.
  for (const KeywordRecogniser* r : {&kInputNoConvertRow, &kInputWithConvertRow, &kInputRow}) {
    if (const char* k = RecogniseKeyword(*r, name)) return k;
  }
  return nullptr;
}

const char* NumeratorDenominator(const char* name, const BuiltinCall&) {
  if (const char* k = RecogniseKeyword(kNumeratorNames, name)) return k;
  return RecogniseKeyword(kDenominatorNames, name);
}

const char* MotionVariables(const char* name, const BuiltinCall&) {
  if (const char* k = RecogniseKeyword(kMotionVariableDtNames, name)) return k;
  return RecogniseKeyword(kMotionVariableNames, name);
}

// The older dialect's Partials and Remainder take the same arguments as the words that
// replaced them: outside that dialect they are noted with the new word and carried out.
const char* PartialVelocity(const char* name, const BuiltinCall&) {
  // Current names are tried first; the old Partials word is accepted only after they fail and
  // always yields the new keyword, with a replacement note reported only outside the legacy
  // dialect.
  if (const char* k = RecogniseKeyword(kGetPartialVelocityNames, name)) return k;
  if (!RecogniseKeyword(kPartialsRow, name)) return nullptr;
  if (!IsLegacyDialect()) ReportReplacedKeyword(name, kGetPartialVelocity);
  return kGetPartialVelocity;
}

const char* VelocityRemainder(const char* name, const BuiltinCall&) {
  // Same pattern as PartialVelocity, but both words are matched directly with MatchKeyword rather
  // than through recognisers.
  if (MatchKeyword(name, kGetVelocityRemainder)) return kGetVelocityRemainder;
  if (!MatchKeyword(name, kRemainder)) return nullptr;
  if (!IsLegacyDialect()) ReportReplacedKeyword(name, kGetVelocityRemainder);
  return kGetVelocityRemainder;
}

const char* Polynomials(const char* name, const BuiltinCall&) { return RecognisePolynomialName(name); }

const char* RotationMatrixWords(const char* name, const BuiltinCall&) {
  // Every code except 5 counts as a rotation-matrix word, and all of them share the one canonical
  // keyword.
  return GetRotationMatrixWordCode(name) != 5 ? kGetRotationMatrix : nullptr;
}

const char* RigidTransforms(const char* name, const BuiltinCall&) {
  if (const char* k = RecogniseKeyword(kGetRigidTransform34Names, name)) return k;
  if (const char* k = RecogniseKeyword(kGetRigidTransform44Names, name)) return k;
  // The replaced transform words (GetTransform, GetTransformationMatrix44, ...) are noted
  // with GetRigidTransform34 and give it; the bare RigidTransform names no function.
  if (CompareNoCase(name, "RigidTransform") == 0 || !RecogniseKeyword(kGetRigidTransformWords, name)) return nullptr;
  // The keyword is obtained by running the 34 recogniser on its own canonical name, so a replaced
  // word ends with the same keyword a current spelling of that name would give.
  return RecogniseKeyword(kGetRigidTransform34Names, kGetRigidTransform34);
}

const char* MagnitudeWords(const char* name, const BuiltinCall&) {
  // Squared names are tried first, so a name matching both magnitude sets gets the squared
  // keyword.
  if (const char* k = RecogniseKeyword(kGetMagnitudeSquaredNames, name)) return k;
  return RecogniseKeyword(kGetMagnitudeNames, name);
}

const char* UnitVector(const char* name, const BuiltinCall&) { return RecogniseGetUnitVector(name, false); }

const char* SolveWords(const char* name, const BuiltinCall&) {
  if (MatchKeyword(name, kSolve)) return kSolve;
  if (MatchKeyword(name, kSolveSetInput)) return kSolveSetInput;
  // After exact Solve and SolveSetInput, three spellings, two of them literal alternatives, all
  // map to the single SolveSetInputDt keyword.
  for (const char* w : {kSolveSetInputDt, "SolveInputDt", "SolveSetInputDtSymbolic"}) {
    if (MatchKeyword(name, w)) return kSolveSetInputDt;
  }
  return nullptr;
}

const char* TaylorWords(const char* name, const BuiltinCall&) {
  // The Taylor names precede the three linearize sets, and the two numbered linearize sets precede
  // the general one.
  for (const KeywordRecogniser* r : {&kGetTaylorSeriesNames, &kLinearize0Names, &kLinearize1Names, &kLinearizeNames}) {
    if (const char* k = RecogniseKeyword(*r, name)) return k;
  }
  return nullptr;
}

const char* NormWords(const char* name, const BuiltinCall&) {
  // As with magnitudes, the squared set is asked before the plain one.
  if (const char* k = RecogniseKeyword(kGetNormSquaredNames, name)) return k;
  return RecogniseKeyword(kGetNormNames, name);
}

const char* ZeroIdentity(const char* name, const BuiltinCall&) {
  if (const char* k = RecogniseKeyword(kGetZeroMatrixNames, name)) return k;
  return RecogniseKeyword(kGetIdentityMatrixNames, name);
}

const char* ReciprocalTrig(const char* name, const BuiltinCall&) {
  // Tries the cosec, secant and cotan name sets in that order.
  for (const KeywordRecogniser* r : {&kCosecNames, &kSecantNames, &kCotanNames}) {
    if (const char* k = RecogniseKeyword(*r, name)) return k;
  }
  return nullptr;
}

const char* RelationTests(const char* name, const BuiltinCall&) {
  for (const KeywordRecogniser* r : {&kIsSimplifyEqualNames, &kIsSimplifyZeroNames, &kIsSimplifyTrueNames}) {
    if (const char* k = RecogniseKeyword(*r, name)) return k;
  }
  return nullptr;
}

const char* NiCheckSigmaR(const char* name, const BuiltinCall& call) {
  // Takes the name only when the call has at least one argument and that first argument compares
  // equal to SigmaR; the count is checked before args[0] is read.
  if (!RecogniseKeyword(kNiCheckNames, name) || call.count < 1) return nullptr;
  return CompareNames(call.args[0], kSigmaR) == 0 ? kNiCheck : nullptr;
}

const char* SystemQuantity(const char* name, const BuiltinCall& call) {
  // Members after the quantity's own arguments make it the quantity of their System, not of
  // the System of everything: asked first, so that the note of the whole System is not given.
  if (IsMemberListQuantityCall(name, call.args, call.count)) return kSystemMembersQuantity;
  // Otherwise the first argument and the count decide whether the name is a whole-System quantity;
  // null leaves the name to the function-file row.
  return CheckSystemQuantityCall(name, call.Arg(0), call.count) ? kSystemQuantity : nullptr;
}

const char* Strcmps(const char* name, const BuiltinCall&) {
  // The Strcmpi names are tried before the Strcmp names.
  if (const char* k = RecogniseKeyword(kStrcmpiNames, name)) return k;
  return RecogniseKeyword(kStrcmpNames, name);
}

// Takes every non-null, non-empty name, so as the last row it catches whatever the earlier rows
// left; a null or empty name falls through.
const char* AnyName(const char* name, const BuiltinCall&) { return name && *name ? kFunctionFile : nullptr; }

// Aliases for the argument modes keep each row on one line; kStored stands for the
// stored-or-scanned mode.
constexpr ArgMode kNone = ArgMode::kNone;
constexpr ArgMode kScanned = ArgMode::kScanned;
constexpr ArgMode kEvaluated = ArgMode::kEvaluated;
constexpr ArgMode kStored = ArgMode::kStoredOrScanned;
constexpr ArgMode kNumber = ArgMode::kNumber;
constexpr ArgMode kCount = ArgMode::kCount;
constexpr ArgMode kNames = ArgMode::kNameList;
constexpr ArgMode kObject = ArgMode::kObject;
constexpr ArgMode kText = ArgMode::kText;
constexpr ArgMode kFamily = ArgMode::kFamily;
// A maximum of 255 means the row sets no upper bound on the number of arguments.
constexpr uint8_t kAny = kAnyCount;
// kAtOnce and k077 are the true and false values of a row's refuseCountAtOnce field.
constexpr bool kAtOnce = true;
constexpr bool k077 = false;
// A row may name kLater as its handler to answer with ReportNotAvailable instead of doing work.
constexpr RowHandler kLater = ReportNotAvailable;

// Each row gives its number, label, recogniser, minimum and maximum argument counts, the
// refuseCountAtOnce flag, the argument mode and the handler. Numbers run from 1 to 90 and equal
// the position plus one. The order is the search order: overlapping rows rely on it, and the
// catch-all function-file row must stay last. Rows 78 and 79 share one recogniser, so a search
// from index 0 always stops at 78; row 79 is found only when a caller resumes FindBuiltinRow from
// a later start.
constexpr BuiltinRow kRows[] = {
    {1, "GetAngleBetweenVectors", AngleBetweenVectors, 2, 3, k077, kEvaluated, HandleAngleBetweenVectors},
    {2, "FactorLinear, FactorQuadratic", FactorFamily, 0, kAny, k077, kFamily, HandleFactorLinearQuadratic},
    {3, "atan2", Words<kAtan2Row>, 2, 2, k077, kEvaluated, HandleAtan2},
    {4, "trigonometry in degrees", DegreeTrig, 0, kAny, k077, kFamily, HandleDegreeTrig},
    {5, "AutoExpress", Words<kAutoExpressRow>, 0, kAny, kAtOnce, kScanned, HandleAutoExpress},
    {6, "Express", Words<kExpressRow>, 2, 2, k077, kEvaluated, HandleExpress},
    {7, "ZeeConstants", ZeeConstants, 1, 2, kAtOnce, kStored, HandleZeeConstants},
    {8, "AutoZeeV, AutoZeeA, ZeeV, ZeeA", Words<kZeeSpeedsRow>, 1, 1, kAtOnce, kStored, HandleAutoZeeSpeeds},
    {9, "AutoZee, Zee", Words<kAutoZeeRow>, 1, kAny, kAtOnce, kStored, HandleAutoZeeList},
    {10, "GetBasisVector", Words<kGetBasisVectorRow>, 2, 2, kAtOnce, kObject, HandleGetBasisVector},
    {11, "Coef, GetCoefShallow, GetCoefficient", Coefficients, 2, kAny, k077, kEvaluated, HandleCoefficients},
    {12, "Convolve", Words<kConvolveRow>, 2, 2, k077, kEvaluated, HandleConvolve},
    {13, "Cross, Dot", Words<kCrossRow, kDotRow>, 2, 2, kAtOnce, kScanned, HandleDotCross},
    {14, "D, IsContainsSymbol", Words<kDerivativeRow, kContainsRow>, 2, 3, k077, kScanned,
     HandleDerivativeOrContains},
    {15, "Dt, DtDt, DtDtDt", DtFamily, 1, 2, kAtOnce, kScanned, HandleTimeDerivative},
    {16, "SetDt, SetNoDt", Words<kSetDtRow, kSetNoDtRow>, 0, kAny, k077, kFamily, HandleSetDt},
    {17, "EulerParameter", Words<kEulerParameterNames>, 2, 2, kAtOnce, kText, HandleEulerParametersOfAxis},
    {18, "GetEulerParameterMatrix44", Words<kGetEulerParameterMatrix44Names>, 4, 4, kAtOnce, kText,
     HandleEulerParameterMatrix44},
    {19, "GetDeterminant", Words<kGetDeterminantNames>, 1, 2, kAtOnce, kEvaluated, HandleGetDeterminant},
    {20, "GetDigits", Words<kGetDigitsRow>, 0, 0, k077, kNone, HandleGetDigits},
    {21, "GetInverse", Words<kGetInverseNames>, 1, 2, kAtOnce, kEvaluated, HandleGetInverse},
    {22, "Matrix, SkewMatrix", Words<kMatrixRow, kSkewMatrixNames>, 1, 2, k077, kEvaluated,
     HandleMatrixOfVectors},
    {23, "Vector", Words<kVectorRow>, 2, 4, k077, kObject, HandleVectorOfComponents},
    {24, "Dyadic", Words<kDyadicRow>, 2, 10, k077, kObject, HandleDyadicOfComponents},
    {25, "GetEigen", Words<kGetEigenNames>, 1, 2, k077, kEvaluated, HandleGetEigen},
    {26, "Expand, ExpandDeep", Expand, 1, kAny, kAtOnce, kStored, HandleExpand},
    {27, "GetElement", Words<kElementRow>, 2, 3, k077, kText, HandleGetElement},
    {28, "Epsilon", Words<kEpsilonRow>, 2, 3, k077, kStored, HandleEpsilon},
    {29, "RoundDigits", Words<kRoundDigitsRow>, 2, 2, k077, kStored, HandleRoundDigits},
    {30, "Evaluate, EvaluateAtInput, EvaluateToNumber", EvaluateFamily, 1, kAny, kAtOnce, kStored, HandleEvaluate},
    {31, "ExcludeA, ExcludeV, IncludeA, IncludeV", Words<kExcludeSpeedsRow, kIncludeSpeedsRow>, 1, 1, k077, kStored,
     HandleExcludeSpeeds},
    {32, "Exclude, Include", Words<kExcludeRow, kIncludeRow>, 2, kAny, k077, kStored, HandleExclude},
    {33, "Explicit", Words<kExplicitRow>, 1, kAny, kAtOnce, kStored, HandleExplicit},
    {34, "SetGeneralizedSpeed, SetGeneralizedCoordinate", GeneralizedVariables, 0, kAny, k077, kNames,
     HandleGeneralizedVariables},
    {35, "Constant, Variable, Specified, GetState", RoleWords, 0, 0, k077, kNone, HandleSymbolListRole},
    {36, "SetNoZee, ResetNoZee", Words<kNoZeeListRow>, 1, kAny, k077, kNames, HandleNoZeeList},
    {37, "GetNoZee", Words<kGetNoZeeRow>, 0, 0, k077, kNone, HandleGetNoZee},
    {38, "SetSFunctionInput, ResetSFunctionInput", Words<kSFunctionListRow>, 1, kAny, k077, kNames,
     HandleSFunctionInputList},
    {39, "GetSFunctionInput", Words<kGetSFunctionInputNames>, 0, 0, k077, kNone, HandleGetSFunctionInput},
    {40, "Factor", Words<kFactorRow>, 2, kAny, kAtOnce, kStored, HandleFactor},
    {41, "FrStar", Words<kFrStarWords>, 0, kAny, k077, kNames, HandleFrStar},
    {42, "if", Words<kIfRow>, 0, kAny, k077, kNone, HandleIf},
    {43, "Imaginary", Words<kImaginaryRow>, 0, 0, k077, kNone, HandleImaginary},
    {44, "IndependentVariable", Words<kIndependentVariableRow>, 0, 0, k077, kNone, HandleIndependentVariable},
    {45, "SetImaginary", Words<kSetImaginaryRow>, 1, 1, k077, kText, HandleSetImaginary},
    {46, "SetIndependentVariable", Words<kSetIndependentVariableRow>, 1, 1, k077, kText, HandleSetIndependentVariable},
    {47, "Inertia", Words<kInertiaRow>, 1, kAny, k077, kObject, HandleLegacyInertia},
    {48, "Input, InputNoConvert, InputWithConvert", Inputs, 1, 2, kAtOnce, kText, HandleInput},
    {49, "Integrate", Words<kIntegrateRow>, 2, 2, k077, kFamily, HandleIntegrate},
    {50, "KE", Words<kKineticEnergyRow>, 0, kAny, k077, kNames, HandleKineticEnergyRow},
    {51, "min, max", Words<kMinRow, kMaxRow>, 2, 2, k077, kNumber, HandleMinMax},
    {52, "Momentum", Words<kMomentumRow>, 1, kAny, k077, kNames, HandleLegacyMomentum},
    {53, "GetCofactor, GetMinor", Words<kCofactorRow, kMinorRow>, 3, 3, k077, kEvaluated, HandleCofactorMinor},
    {54, "numerator, denominator", NumeratorDenominator, 1, 1, k077, kStored, HandleNumeratorDenominator},
    {55, "MotionVariable", MotionVariables, 0, 1, k077, kText, HandleMotionVariable},
    {56, "GetPartialVelocity", PartialVelocity, 1, 2, k077, kEvaluated, HandlePartialVelocity},
    {57, "GetVelocityRemainder", VelocityRemainder, 1, 1, k077, kEvaluated, HandleVelocityRemainder},
    {58, "polynomials and their roots", Polynomials, 0, kAny, k077, kFamily, HandlePolynomial},
    {59, "randomInt", Words<kRandomRow>, 0, 0, k077, kNone, HandleRandomInteger},
    {60, "StringReplace, QueryReplace", Words<kReplaceRow, kQueryReplaceStringNames>, 1, kAny, k077, kStored,
     HandleStringReplace},
    {61, "Represent", Words<kRepresentRow>, 0, kAny, k077, kEvaluated, HandleRepresent},
    {62, "GetRhs", Words<kGetRhsNames>, 1, 1, k077, kEvaluated, HandleGetRhs},
    {63, "GetRotationMatrix", RotationMatrixWords, 1, kAny, k077, kText, HandleGetRotationMatrix},
    {64, "GetRigidTransform34, GetRigidTransform44", RigidTransforms, 2, 2, k077, kObject, HandleGetRigidTransform},
    {65, "GetRows, GetColumns", Words<kGetRowsNames, kGetColumnsNames>, 1, kAny, kAtOnce, kEvaluated,
     HandleRowsColumns},
    {66, "SquareRoot", Words<kSquareRootNames>, 1, 1, k077, kScanned, HandleSquareRoot},
    {67, "pow", Words<kPowNames>, 2, 2, k077, kScanned, HandlePow},
    {68, "GetMagnitude, GetMagnitudeSquared", MagnitudeWords, 1, 1, k077, kEvaluated, HandleGetMagnitude},
    {69, "GetUnitVector", UnitVector, 1, 2, k077, kEvaluated, HandleGetUnitVector},
    {70, "Squared", Words<kSquaredNames>, 1, 1, kAtOnce, kEvaluated, HandleSquared},
    {71, "Optimize", Words<kOptimizeNames>, 2, kAny, k077, kFamily, HandleOptimize},
    {72, "Solve, SolveSetInput, SolveSetInputDt", SolveWords, 0, kAny, k077, kFamily, HandleSolve},
    {73, "GetTaylorSeries, Linearize", TaylorWords, 2, kAny, k077, kScanned, HandleTaylorSeries},
    {74, "GetNorm, GetNormSquared", NormWords, 1, 1, k077, kEvaluated, HandleGetNorm},
    {75, "GetTrace", Words<kGetTraceNames>, 1, 1, k077, kEvaluated, HandleGetTrace},
    {76, "GetTranspose", Words<kGetTransposeNames>, 1, 1, k077, kEvaluated, HandleGetTranspose},
    {77, "GetZeroMatrix, GetIdentityMatrix", ZeroIdentity, 1, 2, kAtOnce, kCount, HandleZeroIdentityMatrix},
    {78, "GetDiagonalMatrix (size, value)", Words<kGetDiagonalMatrixNames>, 1, 3, kAtOnce, kCount,
     HandleDiagonalMatrixOfValue},
    {79, "GetDiagonalMatrix (matrix)", Words<kGetDiagonalMatrixNames>, 1, 1, kAtOnce, kEvaluated,
     HandleDiagonalMatrixOfMatrix},
    {80, "TSTAR", Words<kTstarNames>, 2, 2, k077, kObject, HandleTstar},
    {81, "ConvertUnits", Words<kConvertUnitsNames>, 2, 2, kAtOnce, kText, HandleConvertUnits},
    {82, "cosec, secant, cotan", ReciprocalTrig, 1, 1, k077, kScanned, HandleReciprocalTrig},
    {83, "IsSimplifyEqual, IsSimplifyZero, IsSimplifyTrue", RelationTests, 1, 4, k077, kEvaluated, HandleRelationTest},
    {84, "Mass", Words<kMassNames>, 1, kAny, k077, kObject, HandleLegacyMass},
    {85, "NiCheck(SigmaR, ...)", NiCheckSigmaR, 1, kAny, k077, kNames, HandleNiCheckSigmaR},
    {86, "CM", Words<kCMRow>, 1, kAny, k077, kObject, HandleLegacyCM},
    {87, "System quantities", SystemQuantity, 0, kAny, k077, kFamily, HandleSystemQuantity},
    {88, "Strcmp, Strcmpi", Strcmps, 2, 2, k077, kText, HandleStrcmp},
    {89, "SVD", Words<kSvdRow>, 1, 3, k077, kEvaluated, HandleSvd},
    {90, "function files", AnyName, 0, kAny, k077, kFamily, HandleFunctionFile},
};

}  // namespace

// Exposes the whole static table in search order; the span refers to static storage and stays
// valid for the program's lifetime.
std::span<const BuiltinRow> GetBuiltinRows() { return kRows; }

// Linear scan from start; a start at or past the end returns null at once. The first row whose
// recogniser gives a keyword wins, and only then are the call's keyword and row set, so on no
// match the call is left unchanged. Passing an index beyond an earlier result lets a caller look
// for a later row that takes the same name, as rows 78 and 79 need.
const BuiltinRow* FindBuiltinRow(BuiltinCall& call, size_t start) {
  for (size_t i = start; i < std::size(kRows); ++i) {
    // The recogniser receives the whole call because some rows also look at the argument count or
    // the arguments themselves.
    if (const char* keyword = kRows[i].recognise(call.name, call)) {
      call.keyword = keyword;
      call.row = &kRows[i];
      return &kRows[i];
    }
  }
  // Reached only when no row from start on takes the name; from index 0 that means a null or empty
  // name, because the last row takes any other.
  return nullptr;
}
