/*
 * Recognises reserved command and function words from tables: each KeywordRecogniser holds a
 * canonical keyword, an ordered array of WordTest entries and an optional note message.
 * RecogniseKeyword walks the tests in order, FormMatches applies each test's spelling form, and
 * the first matching test decides, through its OldWord setting, whether a notice or report is
 * printed, whether the word is refused in the current dialect, or whether the test is passed over.
 * Whatever test matched, the pointer returned is the recogniser's canonical keyword, so every
 * spelling in one table is one command to the caller. The tables stay local; only the recognisers
 * are visible outside.
 */
#include "interpreter/commands/reserved_keywords.h"

#include <cstring>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

// Dispatches on the test's form to one keyword matcher; the forms differ in which Get or Set
// prefixes and which plural or singular endings those matchers admit. w is the typed text, n the
// table's spelling.
bool FormMatches(const char* w, const WordTest& test) {
  const char* n = test.word;
  switch (test.form) {
    case WordForm::kExact:
      return MatchKeyword(w, n);
    case WordForm::kGetSet:
      return MatchNameIgnoringGetSet(w, n);
    case WordForm::kPlural:
      // std::strlen(w) is reached only through RecogniseKeyword, which has already refused a null
      // word.
      return MatchNameOrPlural(w, n, static_cast<unsigned>(std::strlen(w)));
    case WordForm::kGetSetPlural:
      return MatchGetName(w, n);
    case WordForm::kSingular:
      return MatchNameOrSingular(w, n);
    case WordForm::kGetSetSingular:
      return MatchPrefixedNameOrSingular(w, n);
    case WordForm::kGetPrefix:
      return MatchNameWithPrefix(w, n, "Get", 3);
    case WordForm::kGetPrefixPlural:
      return MatchNameOrGetFormOrPlural(w, n);
    case WordForm::kSetPrefixPlural:
      return MatchNameOrSetFormOrPlural(w, n);
    case WordForm::kGetPrefixSingular:
      return MatchGetNameOrSingular(w, n);
    // Either the word exactly, or Apply in place of its first three letters. Traced for a
    // hypothetical n of "AddForce": "ApplyForce" passes, as "Apply" matches ignoring case and w+5
    // "Force" meets n+3 "Force". A w shorter than Apply fails the prefix compare, so w+5 is never
    // read; the length test keeps n+3 inside the word and stops a bare Apply from matching a word
    // of three letters or fewer.
    case WordForm::kApplyPrefix:
      return MatchKeyword(w, n) ||
             (std::strlen(n) > 3 && CompareNoCaseN(w, "Apply", 5) == 0 && MatchKeyword(w + 5, n + 3));
  }
  // Reached only for a form value outside the listed cases, which then never matches.
  return false;
}

}  // namespace

// The first matching test settles the outcome and later tests are not tried, so order within a
// table decides which notice appears; the one exception is a kLegacyOnly test outside the legacy
// dialect, which lets the search go on.
const char* RecogniseKeyword(const KeywordRecogniser& recogniser, const char* w) {
  // A null word is refused before any test, keeping the matchers and std::strlen away from null.
  if (!w) return nullptr;
  for (const WordTest& test : recogniser.tests) {
    if (!FormMatches(w, test)) continue;
    // The name shown in notices and reports is the test's own replacement when it has one, else
    // the canonical keyword; it never changes what is returned.
    const char* named = test.named ? test.named : recogniser.canonical;
    switch (test.oldWord) {
      case OldWord::kNone:
        break;
      // Accepted in both dialects, but the notice is printed only outside the legacy dialect.
      case OldWord::kObsolete:
        if (!IsLegacyDialect()) NoticeObsoleteKeyword(w, named);
        break;
      // Accepted with its notice in every dialect.
      case OldWord::kObsoleteAlways:
        NoticeObsoleteKeyword(w, named);
        break;
      // Accepted after the replaced-keyword report naming the chosen name.
      case OldWord::kReplaced:
        ReportReplacedKeyword(w, named);
        break;
      // Outside the legacy dialect the word is reported under its new name and refused at once:
      // null comes back without trying later tests or printing the note. Inside the legacy dialect
      // it is accepted with nothing printed here.
      case OldWord::kLegacy:
        if (!IsLegacyDialect()) {
          ReportRenamedName(w, named);
          return nullptr;
        }
        break;
      // Outside the legacy dialect this test counts as unmatched and the loop moves to the next
      // test, unlike kLegacy, which ends the search with null.
      case OldWord::kLegacyOnly:
        if (!IsLegacyDialect()) continue;
        break;
      // Message 615 gets the typed word and the name it is taken as, and the word is accepted.
      case OldWord::kTakenAs:
        PrintMessage("615", {w, named});
        break;
    }
    // The recogniser's note, when set, follows any notice above and names the canonical keyword,
    // not the typed word; kOrderNWords is the only recogniser here that sets one.
    if (recogniser.note) PrintMessage(recogniser.note, {recogniser.canonical});
    // Every accepted test returns the same pointer; for example "GetAngularSpeedSquared" matches
    // the second test of its table and still yields kGetAngularSpeed.
    return recogniser.canonical;
  }
  // No test matched, which is also the outcome for an empty table.
  return nullptr;
}

namespace {
// Tests written as {word, form} leave the old-word setting and the replacement name to WordTest's
// defaults.
constexpr WordTest kGetAngularVelocityTests[] = {{kGetAngularVelocity, WordForm::kGetSet}};
constexpr WordTest kGetAngularAccelerationTests[] = {{kGetAngularAcceleration, WordForm::kGetSet}};
// The squared spelling shares the angular speed keyword, so squared and plain are not told apart
// by the result.
constexpr WordTest kGetAngularSpeedTests[] = {{kGetAngularSpeed, WordForm::kGetSet},
                                              {"GetAngularSpeedSquared", WordForm::kGetSet}};
// The vector and From spellings all return kGetPosition.
constexpr WordTest kGetPositionTests[] = {{"GetPositionVector", WordForm::kGetSet},
                                          {"GetPositionFrom", WordForm::kGetSet},
                                          {"GetPositionVectorFrom", WordForm::kGetSet},
                                          {kGetPosition, WordForm::kGetSet}};
// These Set words are matched exactly, with no prefix dropped or added.
constexpr WordTest kSetPositionTests[] = {{"SetPositionVector", WordForm::kExact}, {kSetPosition, WordForm::kExact}};
// Distance and the squared length, position and distance spellings all give kGetDistance.
constexpr WordTest kGetDistanceTests[] = {{kGetDistance, WordForm::kGetSet},
                                          {"GetLengthSquared", WordForm::kGetSet},
                                          {"GetPositionSquared", WordForm::kGetSet},
                                          {"GetPositionVectorSquared", WordForm::kGetSet},
                                          {"GetDistanceSquared", WordForm::kGetSet}};
constexpr WordTest kSetPositionVelocityTests[] = {{kSetPositionVelocity, WordForm::kExact}};
constexpr WordTest kTranslateAcrossJointTests[] = {{kTranslateAcrossJoint, WordForm::kExact}};
constexpr WordTest kSetVelocityTests[] = {{kSetVelocity, WordForm::kExact}};
constexpr WordTest kSetAccelerationTests[] = {{kSetAcceleration, WordForm::kExact}};
constexpr WordTest kSetVelocityAccelerationTests[] = {{kSetVelocityAcceleration, WordForm::kExact}};
constexpr WordTest kSetVelocityAccelerationForGetGeometryTests[] = {
    {kSetVelocityAccelerationForGetGeometry, WordForm::kExact}};
constexpr WordTest kSetAngularVelocityTests[] = {{kSetAngularVelocity, WordForm::kExact}};
constexpr WordTest kSetAngularAccelerationTests[] = {{kSetAngularAcceleration, WordForm::kExact}};
constexpr WordTest kSetAngularVelocityAccelerationTests[] = {{kSetAngularVelocityAcceleration, WordForm::kExact}};
constexpr WordTest kSetAngularVelocityAccelerationFromRotationMatrixTests[] = {
    {kSetAngularVelocityAccelerationFromRotationMatrix, WordForm::kExact}};
constexpr WordTest kSetRotationMatrixAndPositionTests[] = {{kSetRotationMatrixAndPosition, WordForm::kExact}};
constexpr WordTest kGetSpeedTests[] = {{kGetSpeed, WordForm::kGetSet}};
constexpr WordTest kGetVelocityTests[] = {{kGetVelocity, WordForm::kGetSet}};
constexpr WordTest kGetAccelerationTests[] = {{kGetAcceleration, WordForm::kGetSet}};
// Partials passes with a Get prefix or in singular form and still returns kGetPartialVelocity.
constexpr WordTest kGetPartialVelocityTests[] = {{kGetPartialVelocity, WordForm::kGetSetPlural},
                                                 {"Partials", WordForm::kGetPrefixSingular}};
constexpr WordTest kGetJacobianTests[] = {{kGetJacobian, WordForm::kGetSet},
                                          {"GetAngularVelocityJacobian", WordForm::kGetSet},
                                          {"GetVelocityJacobian", WordForm::kGetSet},
                                          {"GetSpatialVelocityJacobian", WordForm::kGetSet}};
// The bare word Remainder, with Get or a plural, and the angular variant are both read as the
// velocity remainder keyword.
constexpr WordTest kGetVelocityRemainderTests[] = {{"Remainder", WordForm::kGetPrefixPlural},
                                                   {"GetAngularVelocityRemainder", WordForm::kGetSetPlural},
                                                   {kGetVelocityRemainder, WordForm::kGetSetPlural}};
constexpr WordTest kGetDtStateTests[] = {{kGetDtState, WordForm::kGetSetPlural},
                                         {"GetStateDt", WordForm::kGetSetPlural}};
constexpr WordTest kGetBasisVectorTests[] = {{kGetBasisVector, WordForm::kGetSet}};
// AngleBetween takes an optional Get and returns the full angle keyword.
constexpr WordTest kGetAngleBetweenVectorsTests[] = {{kGetAngleBetweenVectors, WordForm::kGetSet},
                                                     {"AngleBetween", WordForm::kGetPrefix}};
constexpr WordTest kGetMagnitudeTests[] = {{kGetMagnitude, WordForm::kGetSet}};
// Only the first test is a current spelling; each of the nine older ones is accepted after a
// replaced-keyword report, and since their replacement is null the report names
// kSetRigidTransform.
constexpr WordTest kSetRigidTransformTests[] = {
    {kSetRigidTransform, WordForm::kGetSet},
    {"RigidTransform", WordForm::kExact, OldWord::kReplaced, nullptr},
    {"SetRigidTransform34", WordForm::kExact, OldWord::kReplaced, nullptr},
    {"SetRigidTransform44", WordForm::kExact, OldWord::kReplaced, nullptr},
    {"SetTransform", WordForm::kGetSet, OldWord::kReplaced, nullptr},
    {"SetTransformation", WordForm::kGetSet, OldWord::kReplaced, nullptr},
    {"SetTransformationMatrix", WordForm::kGetSet, OldWord::kReplaced, nullptr},
    {"SetMatrixTransform", WordForm::kGetSet, OldWord::kReplaced, nullptr},
    {"SetRigidTransformationMatrix", WordForm::kGetSet, OldWord::kReplaced, nullptr},
    {"SetRigidTransformation", WordForm::kGetSet, OldWord::kReplaced, nullptr}};
// Every older spelling, the 44 ones included, is reported as replaced by GetRigidTransform34,
// while the value returned is still kGetRigidTransform.
constexpr WordTest kGetRigidTransformTests[] = {
    {kGetRigidTransform, WordForm::kGetSet},
    {"GetTransform", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransform34", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransform44", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformMatrix", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformMatrix34", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformMatrix44", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformation", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformation34", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformation44", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformationMatrix", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformationMatrix34", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetTransformationMatrix44", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetMatrixTransform", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetMatrixTransform34", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"},
    {"GetMatrixTransform44", WordForm::kExact, OldWord::kReplaced, "GetRigidTransform34"}};
// These three words are accepted in both dialects; outside the legacy dialect each prints a notice
// naming the replacement given in its test.
constexpr WordTest kSimprotTests[] = {{kSimprot, WordForm::kExact, OldWord::kObsolete, kRotateX}};
constexpr WordTest kDircosTests[] = {{kDircos, WordForm::kExact, OldWord::kObsolete, kSetRotationMatrix}};
constexpr WordTest kKinDiffsTests[] = {{kKinDiffs, WordForm::kExact, OldWord::kObsolete, "SetRotationMatrixODE"}};
// AngvelAccel is exact and shares kAngvel.
constexpr WordTest kAngvelTests[] = {{kAngvel, WordForm::kExact}, {"AngvelAccel", WordForm::kExact}};
// All three point words return kV2PTS although their notices name three different replacements;
// telling velocity from acceleration takes the typed word.
constexpr WordTest kV2PTSTests[] = {{kV2PTS, WordForm::kExact, OldWord::kObsolete, "SetVelocity"},
                                    {"A2PTS", WordForm::kExact, OldWord::kObsolete, "SetAcceleration"},
                                    {"VA2PTS", WordForm::kExact, OldWord::kObsolete, "SetVelocityAcceleration"}};
// A1PT likewise returns kV1PT while its notice names SetAcceleration.
constexpr WordTest kV1PTTests[] = {{kV1PT, WordForm::kExact, OldWord::kObsolete, "SetVelocity"},
                                   {"A1PT", WordForm::kExact, OldWord::kObsolete, "SetAcceleration"}};
// These four recognisers admit only the plural form, with no Get or Set prefix.
constexpr WordTest kForceTests[] = {{kForce, WordForm::kPlural}};
constexpr WordTest kImpulseTests[] = {{kImpulse, WordForm::kPlural}};
constexpr WordTest kResetImpulseTests[] = {{kResetImpulse, WordForm::kPlural}};
constexpr WordTest kResetImpulseTorqueTests[] = {{kResetImpulseTorque, WordForm::kPlural}};
// The Add recognisers also take Apply in place of Add through the kApplyPrefix form.
constexpr WordTest kAddForceTests[] = {{kAddForce, WordForm::kApplyPrefix}};
constexpr WordTest kAddImpulseTests[] = {{kAddImpulse, WordForm::kApplyPrefix}};
// The bare word Torque is accepted with a replaced-keyword report naming kAddTorque.
constexpr WordTest kAddTorqueTests[] = {{kAddTorque, WordForm::kApplyPrefix},
                                        {"Torque", WordForm::kExact, OldWord::kReplaced, nullptr}};
constexpr WordTest kAddImpulseTorqueTests[] = {{kAddImpulseTorque, WordForm::kApplyPrefix},
                                               {"ImpulseTorque", WordForm::kExact, OldWord::kReplaced, nullptr}};
constexpr WordTest kAddForceLinearActuatorTests[] = {{kAddForceLinearActuator, WordForm::kApplyPrefix}};
// The InherentlyExternal spellings are current words here, with no notice, and give the resultant
// keyword.
constexpr WordTest kGetResultantForceTests[] = {{kGetResultantForce, WordForm::kGetSetPlural},
                                                {"GetInherentlyExternalForce", WordForm::kGetSetPlural}};
// GetImpulse in its Get/Set and plural forms is read as the resultant impulse.
constexpr WordTest kGetResultantImpulseTests[] = {{kGetResultantImpulse, WordForm::kGetSetPlural},
                                                  {"GetInherentlyExternalImpulse", WordForm::kGetSetPlural},
                                                  {"GetImpulse", WordForm::kGetSetPlural}};
constexpr WordTest kGetResultantTorqueTests[] = {{kGetResultantTorque, WordForm::kGetSetPlural},
                                                 {"GetInherentlyExternalTorque", WordForm::kGetSetPlural}};
constexpr WordTest kGetResultantImpulseTorqueTests[] = {{kGetResultantImpulseTorque, WordForm::kGetSetPlural},
                                                        {"GetInherentlyExternalImpulseTorque", WordForm::kGetSetPlural},
                                                        {"GetImpulseTorque", WordForm::kGetSetPlural}};
// The Resultant and Net power spellings are current; the reversed orders for force and torque are
// reported as replaced by the matching GetPowerResultant word, yet all nine tests return
// kGetPower.
constexpr WordTest kGetPowerTests[] = {
    {kGetPower, WordForm::kGetSet},
    {"GetPowerResultantForce", WordForm::kGetSet},
    {"GetPowerNetForce", WordForm::kGetSet},
    {"GetResultantForcePower", WordForm::kGetSet, OldWord::kReplaced, "GetPowerResultantForce"},
    {"GetNetPowerForce", WordForm::kGetSet, OldWord::kReplaced, "GetPowerResultantForce"},
    {"GetPowerResultantTorque", WordForm::kGetSet},
    {"GetPowerNetTorque", WordForm::kGetSet},
    {"GetResultantTorquePower", WordForm::kGetSet, OldWord::kReplaced, "GetPowerResultantTorque"},
    {"GetNetPowerTorque", WordForm::kGetSet, OldWord::kReplaced, "GetPowerResultantTorque"}};
// SetWork is a current alias; GetWork is exact and, its replacement being null, is reported as
// replaced by kSetWorkODE.
constexpr WordTest kSetWorkODETests[] = {{kSetWorkODE, WordForm::kGetSet},
                                         {"SetWork", WordForm::kGetSet},
                                         {"GetWork", WordForm::kExact, OldWord::kReplaced, nullptr}};
constexpr WordTest kGetMassTests[] = {{kGetMass, WordForm::kGetSet}};
constexpr WordTest kSetMassTests[] = {{kSetMass, WordForm::kExact}};
constexpr WordTest kGetChargeTests[] = {{kGetCharge, WordForm::kExact}};
constexpr WordTest kSetChargeTests[] = {{kSetCharge, WordForm::kExact}};
constexpr WordTest kInertiaTests[] = {{kInertia, WordForm::kExact}};
constexpr WordTest kSetInertiaTests[] = {{kSetInertia, WordForm::kExact}};
// The centre-of-mass spellings, down to COM, take an optional Get prefix and return
// kGetCMPosition.
constexpr WordTest kGetCMPositionTests[] = {{kGetCMPosition, WordForm::kGetSet},
                                            {"CenterOfMass", WordForm::kGetPrefix},
                                            {"CenterMass", WordForm::kGetPrefix},
                                            {"MassCenter", WordForm::kGetPrefix},
                                            {"COM", WordForm::kGetPrefix}};
constexpr WordTest kGetInertiaMatrixTests[] = {{kGetInertiaMatrix, WordForm::kGetSet}};
constexpr WordTest kGetInertiaVectorTests[] = {{kGetInertiaVector, WordForm::kGetSet}};
constexpr WordTest kGetInertiaScalarTests[] = {{kGetInertiaScalar, WordForm::kGetSetPlural}};
// GetPotential alone counts as the general potential energy, not the gravity one.
constexpr WordTest kGetPotentialEnergyTests[] = {{kGetPotentialEnergy, WordForm::kGetSet},
                                                 {"GetPotential", WordForm::kGetSet}};
// Three reorderings of the gravity wording are current spellings beside the keyword itself.
constexpr WordTest kGetForceGravityPotentialEnergyTests[] = {{"GetPotentialEnergyGravity", WordForm::kGetSet},
                                                             {"GetGravityPotentialEnergy", WordForm::kGetSet},
                                                             {"GetGravitationalPotentialEnergy", WordForm::kGetSet},
                                                             {kGetForceGravityPotentialEnergy, WordForm::kGetSet}};
constexpr WordTest kGetForceSpringPotentialEnergyTests[] = {{kGetForceSpringPotentialEnergy, WordForm::kGetSet}};
constexpr WordTest kGetForceElectrostaticPotentialEnergyTests[] = {
    {kGetForceElectrostaticPotentialEnergy, WordForm::kGetSet}};
constexpr WordTest kGetForceDamperDissipationFunctionTests[] = {
    {kGetForceDamperDissipationFunction, WordForm::kGetSet}};
constexpr WordTest kGetTorqueDamperDissipationFunctionTests[] = {
    {kGetTorqueDamperDissipationFunction, WordForm::kGetSet}};
// Momenta and Momentum pass here with an optional Get prefix; the bare word Momentum also matches
// kMomentumTests, so the caller's order of asking decides which keyword it gets.
constexpr WordTest kGetTranslationalMomentumTests[] = {{"GetTranslationalMomenta", WordForm::kGetSet},
                                                       {"GetLinearMomentum", WordForm::kGetSet},
                                                       {"GetLinearMomenta", WordForm::kGetSet},
                                                       {kGetTranslationalMomentum, WordForm::kGetSet},
                                                       {"Momenta", WordForm::kGetPrefix},
                                                       {"Momentum", WordForm::kGetPrefix}};
// Outside the legacy dialect Momentum is reported as renamed to GetTranslationalMomentum and
// refused; only the legacy dialect accepts it as kMomentum.
constexpr WordTest kMomentumTests[] = {{kMomentum, WordForm::kExact, OldWord::kLegacy, "GetTranslationalMomentum"}};
constexpr WordTest kGetEffectiveForceTests[] = {{kGetEffectiveForce, WordForm::kGetSetPlural}};
constexpr WordTest kGetInertiaForceTests[] = {{kGetInertiaForce, WordForm::kGetSetPlural}};
constexpr WordTest kGetMomentOfEffectiveForceTests[] = {{kGetMomentOfEffectiveForce, WordForm::kGetSetPlural}};
constexpr WordTest kGetGeneralizedEffectiveForceTests[] = {{kGetGeneralizedEffectiveForce, WordForm::kGetSetPlural}};
constexpr WordTest kGetGeneralizedInertiaForceTests[] = {{kGetGeneralizedInertiaForce, WordForm::kGetSetPlural}};
constexpr WordTest kGetMomentOfInertiaForceTests[] = {{kGetMomentOfInertiaForce, WordForm::kGetSetPlural},
                                                      {"GetInertiaTorque", WordForm::kGetSetPlural}};
// Statics and Dynamics use the prefixed-or-singular matcher.
constexpr WordTest kGetStaticsTests[] = {{kGetStatics, WordForm::kGetSetSingular}};
constexpr WordTest kGetDynamicsTests[] = {{kGetDynamics, WordForm::kGetSetSingular}};
constexpr WordTest kFrStarTests[] = {{kFrStar, WordForm::kExact}};
constexpr WordTest kGyrostatTests[] = {{kGyrostat, WordForm::kExact}};
constexpr WordTest kConstrainTests[] = {{kConstrain, WordForm::kGetPrefix}};
// GetKane alone and the Statics and Dynamics spellings in either word order, singular or plural,
// all return kKane; whether statics or dynamics was meant is left to the typed word.
constexpr WordTest kKaneTests[] = {{kKane, WordForm::kGetPrefix},         {"GetKaneStatics", WordForm::kGetSet},
                                   {"GetKaneStatic", WordForm::kGetSet},  {"GetStaticKane", WordForm::kGetSet},
                                   {"GetStaticsKane", WordForm::kGetSet}, {"GetKaneDynamics", WordForm::kGetSet},
                                   {"GetKaneDynamic", WordForm::kGetSet}, {"GetDynamicKane", WordForm::kGetSet},
                                   {"GetDynamicsKane", WordForm::kGetSet}};
// The Lagrange spellings follow the same pattern and all return kLagrange.
constexpr WordTest kLagrangeTests[] = {
    {kLagrange, WordForm::kGetPrefix},         {"GetLagrangeStatics", WordForm::kGetSet},
    {"GetLagrangeStatic", WordForm::kGetSet},  {"GetStaticLagrange", WordForm::kGetSet},
    {"GetStaticsLagrange", WordForm::kGetSet}, {"GetLagrangeDynamics", WordForm::kGetSet},
    {"GetLagrangeDynamic", WordForm::kGetSet}, {"GetDynamicLagrange", WordForm::kGetSet},
    {"GetDynamicsLagrange", WordForm::kGetSet}};
// The OrderN spellings follow it too; their recogniser adds message 387.
constexpr WordTest kOrderNTests[] = {{kOrderN, WordForm::kGetPrefix},         {"GetOrderNStatics", WordForm::kGetSet},
                                     {"GetOrderNStatic", WordForm::kGetSet},  {"GetStaticOrderN", WordForm::kGetSet},
                                     {"GetStaticsOrderN", WordForm::kGetSet}, {"GetOrderNDynamics", WordForm::kGetSet},
                                     {"GetOrderNDynamic", WordForm::kGetSet}, {"GetDynamicOrderN", WordForm::kGetSet},
                                     {"GetDynamicsOrderN", WordForm::kGetSet}};
constexpr WordTest kKaneVexlorTests[] = {{kKaneVexlor, WordForm::kExact}};
constexpr WordTest kGetKineticEnergyTests[] = {{kGetKineticEnergy, WordForm::kExact}};
constexpr WordTest kGetEnergyCheckKaneTests[] = {{kGetEnergyCheckKane, WordForm::kExact}};
constexpr WordTest kGetEnergyCheckSigmaRTests[] = {{kGetEnergyCheckSigmaR, WordForm::kGetSet}};
constexpr WordTest kSolveTests[] = {{kSolve, WordForm::kExact}};
constexpr WordTest kSolveSetInputTests[] = {{kSolveSetInput, WordForm::kExact}};
// The Symbolic and the shorter SolveInputDt spellings share kSolveSetInputDt.
constexpr WordTest kSolveSetInputDtTests[] = {{"SolveSetInputDtSymbolic", WordForm::kExact},
                                              {"SolveInputDt", WordForm::kExact},
                                              {kSolveSetInputDt, WordForm::kExact}};
// Negative-root, Dt and general quadratic spellings all return kSolveQuadraticPositiveRoot, so the
// sign of the root is not in the result.
constexpr WordTest kSolveQuadraticPositiveRootTests[] = {
    {kSolveQuadraticPositiveRoot, WordForm::kExact},   {"SolveQuadraticNegativeRoot", WordForm::kExact},
    {"SolveQuadraticRoot", WordForm::kPlural},         {"QuadraticEquation", WordForm::kGetPrefixPlural},
    {"Quadratic", WordForm::kGetPrefixPlural},         {"SolveQuadraticNegativeRootDt", WordForm::kExact},
    {"SolveQuadraticPositiveRootDt", WordForm::kExact}};
// Polynomial, Quartic, Quintic and the linear and quadratic root spellings all give
// kGetPolynomialRoots.
constexpr WordTest kGetPolynomialRootsTests[] = {{kGetPolynomialRoots, WordForm::kGetSet},
                                                 {"GetPolynomialRoot", WordForm::kGetSet},
                                                 {"GetRoots", WordForm::kGetSet},
                                                 {"Poly", WordForm::kGetPrefix},
                                                 {"Quartic", WordForm::kGetPrefix},
                                                 {"Quintic", WordForm::kGetPrefix},
                                                 {"GetLinearRoot", WordForm::kGetSetPlural},
                                                 {"GetQuadraticNegativeRoot", WordForm::kGetSetPlural},
                                                 {"GetQuadraticPositiveRoot", WordForm::kGetSetPlural}};
// The named spline shapes, Transition through Cubic, are Get-prefixed aliases of kSpline.
constexpr WordTest kSplineTests[] = {{kSpline, WordForm::kGetPrefixPlural}, {"Transition", WordForm::kGetPrefix},
                                     {"Step", WordForm::kGetPrefix},        {"Pulse", WordForm::kGetPrefix},
                                     {"Bell", WordForm::kGetPrefix},        {"Line", WordForm::kGetPrefix},
                                     {"Cubic", WordForm::kGetPrefix}};
// Minimize and Maximize are exact and share kOptimize.
constexpr WordTest kOptimizeTests[] = {
    {kOptimize, WordForm::kGetPrefix}, {"Minimize", WordForm::kExact}, {"Maximize", WordForm::kExact}};
constexpr WordTest kLinearizeTests[] = {
    {kLinearize, WordForm::kGetPrefix}, {"Linearize0", WordForm::kExact}, {"Linearize1", WordForm::kExact}};
// Integral is an alias of Integrate with an optional Get.
constexpr WordTest kIntegrateTests[] = {{kIntegrate, WordForm::kGetPrefix}, {"Integral", WordForm::kGetPrefix}};
constexpr WordTest kConvolveTests[] = {{kConvolve, WordForm::kGetPrefix}};
constexpr WordTest kMatrixTests[] = {{kMatrix, WordForm::kGetPrefix}};
constexpr WordTest kVectorTests[] = {{kVector, WordForm::kGetPrefix}};
constexpr WordTest kDyadicTests[] = {{kDyadic, WordForm::kGetPrefix}};
// The Product spellings share the short keywords.
constexpr WordTest kCrossTests[] = {{kCross, WordForm::kGetPrefix}, {"CrossProduct", WordForm::kGetPrefix}};
constexpr WordTest kDotTests[] = {{kDot, WordForm::kGetPrefix}, {"DotProduct", WordForm::kGetPrefix}};
constexpr WordTest kGetCofactorTests[] = {{kGetCofactor, WordForm::kGetSet}};
constexpr WordTest kGetMinorTests[] = {{kGetMinor, WordForm::kGetSet}};
constexpr WordTest kGetElementTests[] = {{kGetElement, WordForm::kGetSetPlural}};
constexpr WordTest kGetIdentityMatrixTests[] = {{kGetIdentityMatrix, WordForm::kExact}};
constexpr WordTest kGetColumnsTests[] = {{kGetColumns, WordForm::kExact}};
// The Coef and Shallow spellings share kGetCoefficient, so the depth asked for is not in the
// result.
constexpr WordTest kGetCoefficientTests[] = {{kGetCoefficient, WordForm::kGetSetPlural},
                                             {"GetCoefShallow", WordForm::kGetSetPlural},
                                             {"GetShallowCoefficient", WordForm::kGetSetPlural},
                                             {"GetShallowCoef", WordForm::kGetSetPlural},
                                             {"GetCoefficientShallow", WordForm::kGetSetPlural}};
// Math is exact; the full keyword also passes in its singular form.
constexpr WordTest kMathFunctionsTests[] = {{kMathFunctions, WordForm::kSingular}, {"Math", WordForm::kExact}};
// randomInt and Random are exact aliases.
constexpr WordTest kRandomIntegerTests[] = {
    {kRandomInteger, WordForm::kExact}, {"randomInt", WordForm::kExact}, {"Random", WordForm::kExact}};
// The zero-argument variants and signDerivative all return kSignWord.
constexpr WordTest kSignWordTests[] = {{kSignWord, WordForm::kExact},
                                       {"sign0IsPositive1", WordForm::kExact},
                                       {"sign0IsNegative1", WordForm::kExact},
                                       {"signDerivative", WordForm::kExact}};
// All six sign tests, IsNegative through IsPositiveOr0, return kIsPositive.
constexpr WordTest kIsPositiveTests[] = {{kIsPositive, WordForm::kExact},     {"IsNegative", WordForm::kExact},
                                         {"IsNonPositive", WordForm::kExact}, {"IsNegativeOr0", WordForm::kExact},
                                         {"IsNonNegative", WordForm::kExact}, {"IsPositiveOr0", WordForm::kExact}};
// max shares the min keyword.
constexpr WordTest kMinWordTests[] = {{kMinWord, WordForm::kExact}, {"max", WordForm::kExact}};
// denominator shares the numerator keyword.
constexpr WordTest kNumeratorWordTests[] = {{kNumeratorWord, WordForm::kExact}, {"denominator", WordForm::kExact}};
// StringReplace and Replace are exact aliases; the Query forms take an optional Get.
constexpr WordTest kReplaceStringTests[] = {{"StringReplace", WordForm::kExact},
                                            {"Replace", WordForm::kExact},
                                            {kReplaceString, WordForm::kExact},
                                            {"QueryReplace", WordForm::kGetPrefix},
                                            {"QueryReplaceString", WordForm::kGetPrefix}};
// Strcmpi shares kStrcmp.
constexpr WordTest kStrcmpTests[] = {{kStrcmp, WordForm::kExact}, {"Strcmpi", WordForm::kExact}};
// The A and V suffixed forms share the base keyword, here and for Include.
constexpr WordTest kExcludeTests[] = {
    {kExclude, WordForm::kExact}, {"ExcludeA", WordForm::kExact}, {"ExcludeV", WordForm::kExact}};
constexpr WordTest kIncludeTests[] = {
    {kInclude, WordForm::kExact}, {"IncludeA", WordForm::kExact}, {"IncludeV", WordForm::kExact}};
// Syntax alone takes only an optional Get; the other three spellings use the Get-or-singular
// matcher.
constexpr WordTest kSyntaxFormsTests[] = {{kSyntaxForms, WordForm::kGetPrefixSingular},
                                          {"Syntax_Forms", WordForm::kGetPrefixSingular},
                                          {"SyntacticalForms", WordForm::kGetPrefixSingular},
                                          {"Syntax", WordForm::kGetPrefix}};
// All twelve spellings, from absErr to printIntFile, return kAbsError, so which one was named is
// known only from the typed word.
constexpr WordTest kAbsErrorTests[] = {
    {kAbsError, WordForm::kExact},  {"absErr", WordForm::kExact},         {"relError", WordForm::kExact},
    {"relErr", WordForm::kExact},   {"tInitial", WordForm::kExact},       {"tFinal", WordForm::kExact},
    {"tStep", WordForm::kExact},    {"integStp", WordForm::kExact},       {"integStep", WordForm::kExact},
    {"printInt", WordForm::kExact}, {"printIntScreen", WordForm::kExact}, {"printIntFile", WordForm::kExact}};
}  // namespace

// Each recogniser pairs the canonical keyword with its test table and gives no note, so accepting
// a word prints nothing beyond its test's own notice.
const KeywordRecogniser kGetAngularVelocityWords = {kGetAngularVelocity, kGetAngularVelocityTests};
const KeywordRecogniser kGetAngularAccelerationWords = {kGetAngularAcceleration, kGetAngularAccelerationTests};
const KeywordRecogniser kGetAngularSpeedWords = {kGetAngularSpeed, kGetAngularSpeedTests};
const KeywordRecogniser kGetPositionWords = {kGetPosition, kGetPositionTests};
const KeywordRecogniser kSetPositionWords = {kSetPosition, kSetPositionTests};
const KeywordRecogniser kGetDistanceWords = {kGetDistance, kGetDistanceTests};
const KeywordRecogniser kSetPositionVelocityWords = {kSetPositionVelocity, kSetPositionVelocityTests};
const KeywordRecogniser kTranslateAcrossJointWords = {kTranslateAcrossJoint, kTranslateAcrossJointTests};
const KeywordRecogniser kSetVelocityWords = {kSetVelocity, kSetVelocityTests};
const KeywordRecogniser kSetAccelerationWords = {kSetAcceleration, kSetAccelerationTests};
const KeywordRecogniser kSetVelocityAccelerationWords = {kSetVelocityAcceleration, kSetVelocityAccelerationTests};
const KeywordRecogniser kSetVelocityAccelerationForGetGeometryWords = {kSetVelocityAccelerationForGetGeometry,
                                                                       kSetVelocityAccelerationForGetGeometryTests};
const KeywordRecogniser kSetAngularVelocityWords = {kSetAngularVelocity, kSetAngularVelocityTests};
const KeywordRecogniser kSetAngularAccelerationWords = {kSetAngularAcceleration, kSetAngularAccelerationTests};
const KeywordRecogniser kSetAngularVelocityAccelerationWords = {kSetAngularVelocityAcceleration,
                                                                kSetAngularVelocityAccelerationTests};
const KeywordRecogniser kSetAngularVelocityAccelerationFromRotationMatrixWords = {
    kSetAngularVelocityAccelerationFromRotationMatrix, kSetAngularVelocityAccelerationFromRotationMatrixTests};
const KeywordRecogniser kSetRotationMatrixAndPositionWords = {kSetRotationMatrixAndPosition,
                                                              kSetRotationMatrixAndPositionTests};
const KeywordRecogniser kGetSpeedWords = {kGetSpeed, kGetSpeedTests};
const KeywordRecogniser kGetVelocityWords = {kGetVelocity, kGetVelocityTests};
const KeywordRecogniser kGetAccelerationWords = {kGetAcceleration, kGetAccelerationTests};
const KeywordRecogniser kGetPartialVelocityWords = {kGetPartialVelocity, kGetPartialVelocityTests};
const KeywordRecogniser kGetJacobianWords = {kGetJacobian, kGetJacobianTests};
const KeywordRecogniser kGetVelocityRemainderWords = {kGetVelocityRemainder, kGetVelocityRemainderTests};
const KeywordRecogniser kGetDtStateWords = {kGetDtState, kGetDtStateTests};
const KeywordRecogniser kGetBasisVectorWords = {kGetBasisVector, kGetBasisVectorTests};
const KeywordRecogniser kGetAngleBetweenVectorsWords = {kGetAngleBetweenVectors, kGetAngleBetweenVectorsTests};
const KeywordRecogniser kGetMagnitudeWords = {kGetMagnitude, kGetMagnitudeTests};
const KeywordRecogniser kSetRigidTransformWords = {kSetRigidTransform, kSetRigidTransformTests};
const KeywordRecogniser kGetRigidTransformWords = {kGetRigidTransform, kGetRigidTransformTests};
const KeywordRecogniser kSimprotWords = {kSimprot, kSimprotTests};
const KeywordRecogniser kDircosWords = {kDircos, kDircosTests};
const KeywordRecogniser kKinDiffsWords = {kKinDiffs, kKinDiffsTests};
const KeywordRecogniser kAngvelWords = {kAngvel, kAngvelTests};
const KeywordRecogniser kV2PTSWords = {kV2PTS, kV2PTSTests};
const KeywordRecogniser kV1PTWords = {kV1PT, kV1PTTests};
const KeywordRecogniser kForceWords = {kForce, kForceTests};
const KeywordRecogniser kImpulseWords = {kImpulse, kImpulseTests};
const KeywordRecogniser kResetImpulseWords = {kResetImpulse, kResetImpulseTests};
const KeywordRecogniser kResetImpulseTorqueWords = {kResetImpulseTorque, kResetImpulseTorqueTests};
const KeywordRecogniser kAddForceWords = {kAddForce, kAddForceTests};
const KeywordRecogniser kAddImpulseWords = {kAddImpulse, kAddImpulseTests};
const KeywordRecogniser kAddTorqueWords = {kAddTorque, kAddTorqueTests};
const KeywordRecogniser kAddImpulseTorqueWords = {kAddImpulseTorque, kAddImpulseTorqueTests};
const KeywordRecogniser kAddForceLinearActuatorWords = {kAddForceLinearActuator, kAddForceLinearActuatorTests};
const KeywordRecogniser kGetResultantForceWords = {kGetResultantForce, kGetResultantForceTests};
const KeywordRecogniser kGetResultantImpulseWords = {kGetResultantImpulse, kGetResultantImpulseTests};
const KeywordRecogniser kGetResultantTorqueWords = {kGetResultantTorque, kGetResultantTorqueTests};
const KeywordRecogniser kGetResultantImpulseTorqueWords = {kGetResultantImpulseTorque, kGetResultantImpulseTorqueTests};
const KeywordRecogniser kGetPowerWords = {kGetPower, kGetPowerTests};
const KeywordRecogniser kSetWorkODEWords = {kSetWorkODE, kSetWorkODETests};
const KeywordRecogniser kGetMassWords = {kGetMass, kGetMassTests};
const KeywordRecogniser kSetMassWords = {kSetMass, kSetMassTests};
const KeywordRecogniser kGetChargeWords = {kGetCharge, kGetChargeTests};
const KeywordRecogniser kSetChargeWords = {kSetCharge, kSetChargeTests};
const KeywordRecogniser kInertiaWords = {kInertia, kInertiaTests};
const KeywordRecogniser kSetInertiaWords = {kSetInertia, kSetInertiaTests};
const KeywordRecogniser kGetCMPositionWords = {kGetCMPosition, kGetCMPositionTests};
const KeywordRecogniser kGetInertiaMatrixWords = {kGetInertiaMatrix, kGetInertiaMatrixTests};
const KeywordRecogniser kGetInertiaVectorWords = {kGetInertiaVector, kGetInertiaVectorTests};
const KeywordRecogniser kGetInertiaScalarWords = {kGetInertiaScalar, kGetInertiaScalarTests};
const KeywordRecogniser kGetPotentialEnergyWords = {kGetPotentialEnergy, kGetPotentialEnergyTests};
const KeywordRecogniser kGetForceGravityPotentialEnergyWords = {kGetForceGravityPotentialEnergy,
                                                                kGetForceGravityPotentialEnergyTests};
const KeywordRecogniser kGetForceSpringPotentialEnergyWords = {kGetForceSpringPotentialEnergy,
                                                               kGetForceSpringPotentialEnergyTests};
const KeywordRecogniser kGetForceElectrostaticPotentialEnergyWords = {kGetForceElectrostaticPotentialEnergy,
                                                                      kGetForceElectrostaticPotentialEnergyTests};
const KeywordRecogniser kGetForceDamperDissipationFunctionWords = {kGetForceDamperDissipationFunction,
                                                                   kGetForceDamperDissipationFunctionTests};
const KeywordRecogniser kGetTorqueDamperDissipationFunctionWords = {kGetTorqueDamperDissipationFunction,
                                                                    kGetTorqueDamperDissipationFunctionTests};
const KeywordRecogniser kGetTranslationalMomentumWords = {kGetTranslationalMomentum, kGetTranslationalMomentumTests};
// Returns null outside the legacy dialect, because its single test is kLegacy.
const KeywordRecogniser kMomentumWords = {kMomentum, kMomentumTests};
const KeywordRecogniser kGetEffectiveForceWords = {kGetEffectiveForce, kGetEffectiveForceTests};
const KeywordRecogniser kGetInertiaForceWords = {kGetInertiaForce, kGetInertiaForceTests};
const KeywordRecogniser kGetMomentOfEffectiveForceWords = {kGetMomentOfEffectiveForce, kGetMomentOfEffectiveForceTests};
const KeywordRecogniser kGetGeneralizedEffectiveForceWords = {kGetGeneralizedEffectiveForce,
                                                              kGetGeneralizedEffectiveForceTests};
const KeywordRecogniser kGetGeneralizedInertiaForceWords = {kGetGeneralizedInertiaForce,
                                                            kGetGeneralizedInertiaForceTests};
const KeywordRecogniser kGetMomentOfInertiaForceWords = {kGetMomentOfInertiaForce, kGetMomentOfInertiaForceTests};
const KeywordRecogniser kGetStaticsWords = {kGetStatics, kGetStaticsTests};
const KeywordRecogniser kGetDynamicsWords = {kGetDynamics, kGetDynamicsTests};
const KeywordRecogniser kFrStarWords = {kFrStar, kFrStarTests};
const KeywordRecogniser kGyrostatWords = {kGyrostat, kGyrostatTests};
const KeywordRecogniser kConstrainWords = {kConstrain, kConstrainTests};
const KeywordRecogniser kKaneWords = {kKane, kKaneTests};
const KeywordRecogniser kLagrangeWords = {kLagrange, kLagrangeTests};
// The one recogniser with a note: every accepted OrderN spelling prints message 387 naming kOrderN
// after any notice.
const KeywordRecogniser kOrderNWords = {kOrderN, kOrderNTests, "387"};
const KeywordRecogniser kKaneVexlorWords = {kKaneVexlor, kKaneVexlorTests};
const KeywordRecogniser kGetKineticEnergyWords = {kGetKineticEnergy, kGetKineticEnergyTests};
const KeywordRecogniser kGetEnergyCheckKaneWords = {kGetEnergyCheckKane, kGetEnergyCheckKaneTests};
const KeywordRecogniser kGetEnergyCheckSigmaRWords = {kGetEnergyCheckSigmaR, kGetEnergyCheckSigmaRTests};
const KeywordRecogniser kSolveWords = {kSolve, kSolveTests};
const KeywordRecogniser kSolveSetInputWords = {kSolveSetInput, kSolveSetInputTests};
const KeywordRecogniser kSolveSetInputDtWords = {kSolveSetInputDt, kSolveSetInputDtTests};
const KeywordRecogniser kSolveQuadraticPositiveRootWords = {kSolveQuadraticPositiveRoot,
                                                            kSolveQuadraticPositiveRootTests};
const KeywordRecogniser kGetPolynomialRootsWords = {kGetPolynomialRoots, kGetPolynomialRootsTests};
const KeywordRecogniser kSplineWords = {kSpline, kSplineTests};
const KeywordRecogniser kOptimizeWords = {kOptimize, kOptimizeTests};
const KeywordRecogniser kLinearizeWords = {kLinearize, kLinearizeTests};
const KeywordRecogniser kIntegrateWords = {kIntegrate, kIntegrateTests};
const KeywordRecogniser kConvolveWords = {kConvolve, kConvolveTests};
const KeywordRecogniser kMatrixWords = {kMatrix, kMatrixTests};
const KeywordRecogniser kVectorWords = {kVector, kVectorTests};
const KeywordRecogniser kDyadicWords = {kDyadic, kDyadicTests};
const KeywordRecogniser kCrossWords = {kCross, kCrossTests};
const KeywordRecogniser kDotWords = {kDot, kDotTests};
const KeywordRecogniser kGetCofactorWords = {kGetCofactor, kGetCofactorTests};
const KeywordRecogniser kGetMinorWords = {kGetMinor, kGetMinorTests};
const KeywordRecogniser kGetElementWords = {kGetElement, kGetElementTests};
const KeywordRecogniser kGetIdentityMatrixWords = {kGetIdentityMatrix, kGetIdentityMatrixTests};
const KeywordRecogniser kGetColumnsWords = {kGetColumns, kGetColumnsTests};
const KeywordRecogniser kGetCoefficientWords = {kGetCoefficient, kGetCoefficientTests};
const KeywordRecogniser kMathFunctionsWords = {kMathFunctions, kMathFunctionsTests};
const KeywordRecogniser kRandomIntegerWords = {kRandomInteger, kRandomIntegerTests};
const KeywordRecogniser kSignWordWords = {kSignWord, kSignWordTests};
const KeywordRecogniser kIsPositiveWords = {kIsPositive, kIsPositiveTests};
const KeywordRecogniser kMinWordWords = {kMinWord, kMinWordTests};
const KeywordRecogniser kNumeratorWordWords = {kNumeratorWord, kNumeratorWordTests};
const KeywordRecogniser kReplaceStringWords = {kReplaceString, kReplaceStringTests};
const KeywordRecogniser kStrcmpWords = {kStrcmp, kStrcmpTests};
const KeywordRecogniser kExcludeWords = {kExclude, kExcludeTests};
const KeywordRecogniser kIncludeWords = {kInclude, kIncludeTests};
const KeywordRecogniser kSyntaxFormsWords = {kSyntaxForms, kSyntaxFormsTests};
const KeywordRecogniser kAbsErrorWords = {kAbsError, kAbsErrorTests};
