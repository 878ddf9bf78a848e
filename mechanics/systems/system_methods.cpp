// The method tables of Systems and of the mass methods.
#include "mechanics/systems/system_methods.h"

#include <initializer_list>

#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/systems/energy_check.h"
#include "mechanics/equations/equations_of_motion.h"
#include "mechanics/forces/force_resultants.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/mass/inertia_methods.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Selects which of the three name matchers Matches applies to every word of its list.
enum class Form { kWithOrWithoutGet, kGetForm, kPrefixedOrSingular };

// True as soon as any listed word matches the method name under the chosen form; an empty list
// gives false.
bool Matches(const char* method, Form form, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    switch (form) {
      case Form::kWithOrWithoutGet:
        if (MatchNameIgnoringGetSet(method, w)) return true;
        break;
      case Form::kGetForm:
        if (MatchGetName(method, w)) return true;
        break;
      case Form::kPrefixedOrSingular:
        if (MatchPrefixedNameOrSingular(method, w)) return true;
        break;
    }
  }
  return false;
}

// Wraps a result matrix in a reference node; a null matrix, which comes from a failed
// generalized-force call, stays null.
ExprNode* Column(Symbol* m) { return m ? NewMatrixReferenceNode(m) : nullptr; }

// Message 771 unless the System is the default one; true when it is.
bool DefaultOnly(const SystemObject* system, const char* method) {
  // A null System counts as not the default one and gets message 771.
  if (system && IsDefaultSystem(system)) return true;
  PrintMessage("771", {method});
  return false;
}

// Prints message 187 for the method name and returns null, so a wrong argument count can end a
// branch in one statement.
ExprNode* Fail187(const char* method) {
  PrintMessage("187", {method});
  return nullptr;
}

// The frame named by the argument, or the Newtonian frame without one; null after a message.
FrameObject* FrameArgument(char** arguments, unsigned count, unsigned baseCount, const char* method) {
  if (count > baseCount) return FindObjectOrReport(arguments[baseCount], method);
  // The frame name sits at arguments[baseCount], so the caller must pass at least count entries;
  // for example angular momentum uses baseCount 1, so GetAngularMomentum(P, B) takes B while
  // GetAngularMomentum(P) falls back to the Newtonian frame.
  return GetNewtonianFrame();
}

// Each frame or body of a named System that is fixed in the Newtonian frame adds nothing to
// a mass method: a warning, and the method goes on.
void WarnMembersFixedInNewtonianFrame(const SystemObject& system, const char* method) {
  // Without members or without a Newtonian frame there is nothing to compare against, so no
  // warning is printed.
  FrameObject* n = FindNewtonianFrame();
  if (!system.members || !n) return;
  // Only frame and body cells are checked; particles and points never warn.
  for (uint64_t i = 0; i < CountMatrixCells(*system.members); ++i) {
    const ExprNode* cell = system.members->value.cells[i];
    if (!IsFrameOrBodyType(cell->kind)) continue;
    auto* frame = static_cast<const FrameObject*>(cell->value.referent);
    if (!IsObjectFixedInFrame(frame, frame->kind, n)) continue;
    // Message 527 is printed when the member is the Newtonian frame itself, and 528 for any other
    // member fixed in it.
    PrintMessage(frame == n ? "527" : "528", {frame->name, method, n->name});
  }
}

// The mass-centre point of the one particle or body of a System made for one call (an
// object's own method): its mass centre is that point whatever the mass, also none or zero.
PointObject* SoleMassCentre(const SystemObject& system) {
  // Only a kind-0 System with exactly one member qualifies; in every other case the result is null
  // and the caller walks the members instead.
  if (system.kind != 0 || !system.members || CountMatrixCells(*system.members) != 1) return nullptr;
  const ExprNode* cell = system.members->value.cells[0];
  if (cell->kind == kObjectParticle) return static_cast<PointObject*>(cell->value.referent);
  if (cell->kind == kObjectBody) return static_cast<FrameObject*>(cell->value.referent)->massCentre;
  return nullptr;
}

// op over the System in the frame (the Newtonian frame restored on every path); the running
// sum, or null.
ExprNode* RunInFrame(SystemObject& system, const char* method, int op, FrameObject* frame, PointObject* point,
                     const ExprNode* vector = nullptr) {
  // A null frame means FrameArgument has already reported the problem. The scope switches the
  // Newtonian frame to this frame and restores it when the function returns, whether or not the
  // walk succeeds.
  if (!frame) return nullptr;
  const NewtonianFrameScope scope(frame);
  if (!ForEachSystemMember(system, method, op, vector, point)) return nullptr;
  // The running sum is only valid until the next System operation starts, so callers use it before
  // running another walk.
  return SystemRunningSum();
}

// The rows of the resultants of the applied loads (Newton's statics). True when the word is
// one of them; *result is then the resultant or null after a message.
bool EvaluateResultantRow(SystemObject& system, const char* method, char** arguments, unsigned count,
                          ExprNode** result) {
  *result = nullptr;
  if (Matches(method, Form::kGetForm, {"GetInherentlyExternalForce"})) {
    // The comma expression returns true with a null result, so the caller stops looking for other
    // words and returns null.
    if (count != 0) return Fail187(method), true;
    *result = SumForceResultant(system, true);
    return true;
  }
  if (Matches(method, Form::kGetForm, {"GetInherentlyExternalTorque"})) {
    if (count != 0) return Fail187(method), true;
    *result = SumTorqueResultant(system, true);
    return true;
  }
  // GetStatics serves two rows: with no argument it gives the force resultant, and with one
  // argument the moment about that point. GetStatics(P, Q) reaches the moment row and gets 187.
  const bool statics = Matches(method, Form::kPrefixedOrSingular, {"GetStatics"});
  if ((statics && count == 0) || Matches(method, Form::kGetForm, {"GetResultantForce", "GetForce", "GetNetForce"})) {
    if (count != 0) return Fail187(method), true;
    WarnMembersFixedInNewtonianFrame(system, method);
    // For the default System the statics form needs the mass-method frame. When that lookup fails
    // it has already printed a message, so the result stays null.
    if (statics && IsDefaultSystem(&system) && !GetMassMethodFrame(system, method, "GetResultantForce")) return true;
    *result = SumForceResultant(system, false);
    return true;
  }
  if (statics || RecogniseKeyword(kGetMomentOfForcesNames, method)) {
    if (count != 1) return Fail187(method), true;
    WarnMembersFixedInNewtonianFrame(system, method);
    if (statics && IsDefaultSystem(&system) && !GetMassMethodFrame(system, method, "GetMomentOfForces")) return true;
    PointObject* about = FindPointOrReport(arguments[0], method);
    if (about) *result = SumMomentResultant(system, *about);
    return true;
  }
  // With arguments the torque words are not mass methods.
  if (count == 0 && Matches(method, Form::kGetForm, {"GetResultantTorque", "GetTorque", "GetNetTorque"})) {
    WarnMembersFixedInNewtonianFrame(system, method);
    *result = SumTorqueResultant(system, false);
    return true;
  }
  return false;
}

// The mass methods of one frame argument at most: the velocity and acceleration of the mass
// centre, the momenta, the effective force and the kinetic energies.
struct FrameRow {
  // Every spelling that selects this row.
  std::initializer_list<const char*> words;
  int op;
  // The letter passed to ApplyAutoZee on the summed result; 0 means the sum is returned as it is.
  char zee;
  Form form = Form::kWithOrWithoutGet;
};

// Both GetMassMethodArgumentCounts and EvaluateMassMethod scan these rows in order and take the
// first match.
const FrameRow kFrameRows[] = {
    {{"GetCenterOfMassVelocity", "GetCMVelocity"}, kOpMassCentreVelocity, 0},
    {{"GetCenterOfMassAcceleration", "GetCMAcceleration"}, kOpMassCentreAcceleration, 0},
    {{"GetTranslationalMomentum", "GetTranslationalMomenta", "GetLinearMomentum", "GetLinearMomenta", "GetMomentum",
      "GetMomenta"},
     kOpTranslationalMomentum,
     'D'},
    {{"GetEffectiveForce", "GetInertiaForce"}, kOpEffectiveForce, 0, Form::kGetForm},
    {{"GetKineticEnergy"}, kOpKineticEnergy, 0},
    {{"GetKineticEnergy0"}, kOpKineticEnergy0, 0},
    {{"GetKineticEnergy1"}, kOpKineticEnergy1, 0},
    {{"GetKineticEnergy2"}, kOpKineticEnergy2, 0},
};

bool IsGeneralizedMomentumWord(const char* m) {
  return Matches(m, Form::kWithOrWithoutGet, {"GetGeneralizedMomentum", "GetGeneralizedMomenta"});
}
bool IsMomentOfEffectiveForceWord(const char* m) {
  return Matches(m, Form::kGetForm, {"GetMomentOfEffectiveForce", "GetMomentOfInertiaForce", "GetInertiaTorque"});
}
bool IsGeneralizedEffectiveForceWord(const char* m) {
  return Matches(m, Form::kGetForm, {"GetGeneralizedEffectiveForce", "GetGeneralizedInertiaForce"});
}

}  // namespace

// Gives the lowest and highest argument counts of a mass method name, or false when the name is
// not one. The quiet scope keeps the recognisers from printing while the name is being checked.
bool GetMassMethodArgumentCounts(const char* method, unsigned* lowest, unsigned* highest) {
  const QuietMessagesScope quiet;
  *lowest = *highest = 0;
  // These words take no arguments. EvaluateMassMethod still looks up a single GetEnergyCheckSigmaR
  // argument before refusing it.
  if (Matches(method, Form::kWithOrWithoutGet, {"GetMass", "GetEnergyCheckSigmaR"}) ||
      IsGeneralizedMomentumWord(method) || IsGeneralizedEffectiveForceWord(method)) {
    return true;
  }
  for (const FrameRow& row : kFrameRows) {
    if (!Matches(method, row.form, row.words)) continue;
    *highest = 1;
    return true;
  }
  if (RecogniseKeyword(kGetCMPositionNames, method)) {
    *lowest = *highest = 1;
    return true;
  }
  if (RecogniseKeyword(kGetAngularMomentumNames, method) || IsMomentOfEffectiveForceWord(method)) {
    *lowest = 1;
    *highest = 2;
    return true;
  }
  // Names that none of the above recognise are left to the inertia table, which also decides the
  // final return value.
  return GetInertiaMethodArgumentCounts(method, lowest, highest);
}

// Sets *handled to false only when no word matches. A null result with *handled true means a
// message was printed or a called function failed.
ExprNode* EvaluateSystemMethod(SystemObject* system, const char* method, char** arguments, unsigned count,
                               bool* handled) {
  *handled = true;
  if (Matches(method, Form::kWithOrWithoutGet, {"GetPower"})) {
    if (count != 0) return Fail187(method);
    if (!system) return PrintMessage("350", {method}), nullptr;
    if (!ForEachSystemMember(*system, method, kOpPower, nullptr, nullptr)) return nullptr;
    ExprNode* sum = SystemRunningSum();
    // The power sum goes through ApplyAutoZee with 'D', as the angular momentum and translational
    // momentum do.
    return sum ? ApplyAutoZee(sum, 'D') : nullptr;
  }
  if (Matches(method, Form::kWithOrWithoutGet, {"GetPowerForce", "GetForcePower", "GetPowerTorque", "GetTorquePower"})) {
    // These words always get message 350, followed by 771 when the System is not the default one,
    // and never produce a value.
    PrintMessage("350", {method});
    if (!system || !IsDefaultSystem(system)) PrintMessage("771", {method});
    return nullptr;
  }
  if (Matches(method, Form::kGetForm, {"GetGeneralizedForce"}) || Matches(method, Form::kWithOrWithoutGet, {"GetFr"})) {
    // Without speeds the Lagrange form over the coordinate rates; neither form takes
    // arguments here (the energy arguments belong to GetStaticsLagrange).
    if (count != 0) return Fail187(method);
    if (!DefaultOnly(system, method)) return nullptr;
    // When speeds exist the Kane form is used, with a warning about speeds solved from other
    // speeds; otherwise the Lagrange form over the coordinate rates is used.
    const int op = CountAllSpeeds() > 0 ? kOpKaneStatics : kOpLagrangeStatics;
    if (op == kOpKaneStatics) WarnSpeedsSolvedFromOtherSpeeds(method);
    return Column(GetGeneralizedActiveForces(method, op, nullptr, 0));
  }
  if (Matches(method, Form::kWithOrWithoutGet, {"GetKaneStatics", "GetKaneStatic", "GetStaticKane", "GetStaticsKane"})) {
    if (count != 0) return Fail187(method);
    if (!DefaultOnly(system, method)) return nullptr;
    WarnSpeedsSolvedFromOtherSpeeds(method);
    return Column(GetGeneralizedActiveForces(method, kOpKaneStatics, nullptr, 0));
  }
  if (Matches(method, Form::kWithOrWithoutGet,
              {"GetLagrangeStatics", "GetLagrangeStatic", "GetStaticLagrange", "GetStaticsLagrange"})) {
    // The single argument is passed on to GetLagrangeStatics.
    if (count != 1) return Fail187(method);
    if (!DefaultOnly(system, method)) return nullptr;
    return Column(GetLagrangeStatics(method, arguments, count));
  }
  if (Matches(method, Form::kWithOrWithoutGet,
              {"GetKaneDynamics", "GetKaneDynamic", "GetDynamicKane", "GetDynamicsKane"})) {
    if (count != 0) return Fail187(method);
    if (!DefaultOnly(system, method)) return nullptr;
    return Column(GetKaneDynamics(method));
  }
  if (Matches(method, Form::kWithOrWithoutGet,
              {"GetLagrangeDynamics", "GetLagrangeDynamic", "GetDynamicLagrange", "GetDynamicsLagrange"})) {
    // Zero to two arguments are accepted, and all are forwarded to GetLagrangeDynamics.
    if (count > 2) return Fail187(method);
    if (!DefaultOnly(system, method)) return nullptr;
    return Column(GetLagrangeDynamics(method, arguments, count));
  }
  if (Matches(method, Form::kWithOrWithoutGet, {"GetEnergyCheckKane", "GetEnergyCheckingKane", "NiCheck"})) {
    // The energy-check method makes its own argument and System checks.
    return EvaluateEnergyCheckMethod(system, method, arguments, count);
  }
  *handled = false;
  return nullptr;
}

// The order of the branches decides which reading a name gets. GetMass comes before the frame
// rows, inertia words before angular momentum, the resultant rows before the moment of the
// effective force, and GetDynamics(GetGeneralizedEffectiveForce) before plain GetDynamics.
ExprNode* EvaluateMassMethod(SystemObject& systemOfCall, const char* method, char** arguments, unsigned count,
                             bool* handled) {
  *handled = true;
  SystemObject* system = &systemOfCall;
  const char* objectName = GetSystemDisplayName(systemOfCall);
  // A System of one frame or one point has nothing with mass.
  bool massless = false;
  // Massless means exactly one member that is a point or a frame; a System of one particle or body
  // is not massless.
  if (system->members && CountMatrixCells(*system->members) == 1) {
    const uint8_t kind = system->members->value.cells[0]->kind;
    massless = kind == kObjectPoint || kind == kObjectFrame;
  }
  // Nothing with mass: 804 where the method gives no value. A declared System of one frame
  // says first, as any System does, that a frame fixed in the Newtonian frame adds nothing.
  auto refuseMassless = [&]() -> ExprNode* {
    // Only declared Systems (kind other than 0) print the fixed-frame warning before message 804.
    if (system->kind != 0) WarnMembersFixedInNewtonianFrame(*system, method);
    return PrintMessage("804", {objectName}), nullptr;
  };
  if (Matches(method, Form::kWithOrWithoutGet, {"GetMass"})) {
    if (count != 0) return Fail187(method);
    // Here GetMass does not refuse: it prints message 942 and returns the number 0.
    if (massless) {
      if (system->kind != 0) WarnMembersFixedInNewtonianFrame(*system, method);
      PrintMessage("942", {objectName});
      return NewNumberNode(0.0);
    }
    if (!system) return nullptr;
    WarnMembersFixedInNewtonianFrame(*system, method);
    if (!ForEachSystemMember(*system, method, kOpMass, nullptr, nullptr)) return nullptr;
    return SystemRunningSum();
  }
  for (const FrameRow& row : kFrameRows) {
    if (!Matches(method, row.form, row.words)) continue;
    // Row methods accept one optional frame, so two or more arguments get 187.
    if (count > 1) return Fail187(method);
    if (massless || !system) return refuseMassless();
    const bool motion = row.op == kOpMassCentreVelocity || row.op == kOpMassCentreAcceleration;
    // Only the velocity and acceleration rows use the sole mass centre. For example, the velocity
    // of a one-body call is that body's mass-centre velocity in the frame, found without walking
    // the members, so it works even when the mass is missing or zero.
    if (PointObject* centre = motion ? SoleMassCentre(*system) : nullptr) {
      FrameObject* frame = FrameArgument(arguments, count, 0, method);
      if (!frame) return nullptr;
      return GetPointVelocityOrAcceleration(*centre, *frame, nullptr, nullptr, nullptr,
                                            row.op == kOpMassCentreVelocity ? kVelocityKind : kAccelerationKind,
                                            method, true);
    }
    WarnMembersFixedInNewtonianFrame(*system, method);
    // A frame name that cannot be found makes FrameArgument return null, and RunInFrame then
    // returns null without walking.
    ExprNode* sum = RunInFrame(*system, method, row.op, FrameArgument(arguments, count, 0, method), nullptr);
    // In the table only the translational momentum row has a letter ('D').
    if (sum && row.zee) sum = ApplyAutoZee(sum, row.zee);
    return sum;
  }
  if (RecogniseKeyword(kGetCMPositionNames, method)) {
    if (count != 1) return Fail187(method);
    if (massless || !system) return refuseMassless();
    PointObject* from = FindPointOrReport(arguments[0], method);
    if (!from) return nullptr;
    // A one-particle or one-body call skips the mass-weighted walk and gives the position vector
    // between its mass centre and the argument point.
    if (PointObject* centre = SoleMassCentre(*system)) return GetPositionVectorBetween(*centre, *from, true);
    if (!ForEachSystemMember(*system, method, kOpMassCentrePosition, nullptr, from)) return nullptr;
    return SystemRunningSum();
  }
  {
    bool inertiaWord = false;
    // inertiaWord reports whether the inertia table recognised the name. Its result, even a null
    // one, is then final.
    ExprNode* inertia = EvaluateInertiaMethod(*system, massless, objectName, method, arguments, count, &inertiaWord);
    if (inertiaWord) return inertia;
  }
  if (RecogniseKeyword(kGetAngularMomentumNames, method)) {
    // The point comes first, so FrameArgument reads the optional frame at index 1.
    if (count < 1 || count > 2) return Fail187(method);
    if (massless) return refuseMassless();
    PointObject* about = FindPointOrReport(arguments[0], method);
    if (!about) return nullptr;
    WarnMembersFixedInNewtonianFrame(*system, method);
    ExprNode* sum =
        RunInFrame(*system, method, kOpAngularMomentum, FrameArgument(arguments, count, 1, method), about);
    return sum ? ApplyAutoZee(sum, 'D') : nullptr;
  }
  if (IsGeneralizedMomentumWord(method)) {
    if (count != 0) return Fail187(method);
    if (massless) return refuseMassless();
    // The walk fills the generalized-force accumulator, and MakeGeneralizedForceColumn turns it
    // into the column, passing 'D' on.
    if (!ForEachSystemMember(*system, method, kOpGeneralizedMomentum, nullptr, nullptr)) return nullptr;
    return Column(MakeGeneralizedForceColumn(true, 'D'));
  }
  // EvaluateResultantRow returns true whenever it recognises the word, so its result is returned
  // even when it is null.
  if (ExprNode* resultant = nullptr; EvaluateResultantRow(*system, method, arguments, count, &resultant)) {
    return resultant;
  }
  if (IsMomentOfEffectiveForceWord(method)) {
    if (count < 1 || count > 2) return Fail187(method);
    if (massless) return refuseMassless();
    PointObject* about = FindPointOrReport(arguments[0], method);
    if (!about) return nullptr;
    WarnMembersFixedInNewtonianFrame(*system, method);
    return RunInFrame(*system, method, kOpMomentOfEffectiveForce, FrameArgument(arguments, count, 1, method), about);
  }
  const bool dynamicsOfEffectiveForce = Matches(method, Form::kPrefixedOrSingular, {"GetDynamics"}) && count == 1 &&
                                        MatchNameIgnoringGetSet(arguments[0], "GetGeneralizedEffectiveForce");
  if (dynamicsOfEffectiveForce || IsGeneralizedEffectiveForceWord(method)) {
    if (count != 0 && !dynamicsOfEffectiveForce) return Fail187(method);
    // A non-default System walks its own members into the accumulator ('I') and collects the terms
    // by independent speed derivatives. The default System uses GetGeneralizedEffectiveForces
    // instead.
    if (!system || !IsDefaultSystem(system)) {
      if (!system) return PrintMessage("804", {objectName}), nullptr;
      if (!ForEachSystemMember(*system, method, kOpGeneralizedEffectiveForce, nullptr, nullptr)) return nullptr;
      Symbol* column = MakeGeneralizedForceColumn(true, 'I');
      if (column) CollectByIndependentSpeedDerivatives(*column);
      return Column(column);
    }
    return Column(GetGeneralizedEffectiveForces(method));
  }
  if (Matches(method, Form::kPrefixedOrSingular, {"GetDynamics"})) {
    // Newton's laws: the effective force minus the resultant, or about a point the moment
    // of the effective forces minus the moment of the applied loads.
    if (count > 1) return Fail187(method);
    // Newton's form always works in the Newtonian frame and returns null when there is none.
    FrameObject* n = GetNewtonianFrame();
    if (!n) return nullptr;
    WarnMembersFixedInNewtonianFrame(*system, method);
    PointObject* about = count ? FindPointOrReport(arguments[0], method) : nullptr;
    if (count && !about) return nullptr;
    // With a point the walk sums the moments of the effective forces; without one it sums the
    // effective forces themselves.
    ExprNode* effective = RunInFrame(*system, method, about ? kOpMomentOfEffectiveForce : kOpEffectiveForce, n, about);
    if (!effective) return nullptr;
    ExprNode* applied = about ? SumMomentResultant(*system, *about) : SumForceResultant(*system, false);
    if (!applied) return nullptr;
    // The difference is the effective sum minus the applied sum, collected by unit vectors. For
    // example, GetDynamics() gives the effective force minus the force resultant of the applied
    // loads.
    ExprNode* difference = CollectVectorByUnitVectors(AddExpressions(effective, applied, '-', false), nullptr);
    return difference ? ZeeKeepingSpeedDerivatives(difference) : nullptr;
  }
  if (Matches(method, Form::kWithOrWithoutGet, {"GetEnergyCheckSigmaR"})) {
    // With one argument the object named by it is looked up first (and reported).
    if (count == 1 && !FindObjectOrReport(arguments[0], method)) return nullptr;
    if (count != 0) return Fail187(method);
    if (massless || !system) return refuseMassless();
    WarnMembersFixedInNewtonianFrame(*system, method);
    return GetSystemEnergyCheckTerm(*system, method);
  }
  if (RecogniseKeyword(kAddForceGravityNames, method)) {
    if (count != 1) return Fail187(method);
    // The single argument is the gravity text. The null reference point makes the callee return
    // the gravity force of every particle rather than a potential energy.
    if (!system) return PrintMessage("804", {objectName}), nullptr;
    return GetSystemGravityPotentialEnergy(*system, method, arguments[0], nullptr);
  }
  if (Matches(method, Form::kWithOrWithoutGet,
              {"GetPotentialEnergyGravity", "GetGravityPotentialEnergy", "GetGravitationalPotentialEnergy",
               "GetForceGravityPotentialEnergy"})) {
    // Gravity text first, then an optional reference point name.
    if (count != 1 && count != 2) return Fail187(method);
    if (!system) return PrintMessage("804", {objectName}), nullptr;
    // Without a reference point the heights are measured from the Newtonian frame's origin.
    const char* reference = count == 2 ? arguments[1] : nullptr;
    if (!reference) {
      const FrameObject* n = GetNewtonianFrame();
      // Without a Newtonian frame or its origin this returns null, printing no message of its own.
      if (!n || !n->origin) return nullptr;
      reference = n->origin->name;
    }
    return GetSystemGravityPotentialEnergy(*system, method, arguments[0], reference);
  }
  *handled = false;
  return nullptr;
}
