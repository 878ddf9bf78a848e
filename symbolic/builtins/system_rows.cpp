// The built-in rows that stand for System quantities: FrStar and KE over a list of members,
// and the older dialect's Inertia, Momentum, Mass and CM. Each runs the mass method of the
// System built from its member names (the System of everything without names).
#include <cstring>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/method_call.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_methods.h"
#include "mechanics/systems/system_objects.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/names/object_lookup.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

// The mass method over the System of the names from first on; the arguments before them
// are the method's own.
CallResult RunMassMethod(BuiltinCall& call, const char* method, unsigned first, char** arguments, unsigned count) {
  SystemObject* system =
      call.count > first ? MakeSystem(call.args + first, call.count - first) : MakeSystem(nullptr, 0);
  if (!system) return Failed();
  bool handled = false;
  ExprNode* result = EvaluateMassMethod(*system, method, arguments, count, &handled);
  return Done(result);
}

}  // namespace

bool IsMemberListQuantityCall(const char* name, char** arguments, unsigned count) {
  unsigned lowest = 0;
  unsigned highest = 0;
  if (count == 0 || !GetMassMethodArgumentCounts(name, &lowest, &highest) || count <= lowest) return false;
  const QuietMessagesScope quiet;
  // Within the quantity's own count the argument after the fixed ones is its frame, unless
  // it names a point or particle, which is no frame: GetKineticEnergy(Q) is Q's.
  if (count <= highest) {
    ObjectLookup& objects = GetObjectLookup();
    if (objects.FindBodyOrFrame(arguments[lowest]) || !objects.FindPointOrParticle(arguments[lowest])) return false;
  }
  // Beyond the quantity's own count every argument is a member: a name that is none is
  // reported as the System of the members is formed.
  return CheckSystemQuantityCall(name, arguments[0], count);
}

CallResult HandleMemberListQuantity(BuiltinCall& call) {
  unsigned lowest = 0;
  unsigned highest = 0;
  GetMassMethodArgumentCounts(call.name, &lowest, &highest);
  return RunMassMethod(call, call.name, lowest, call.args, lowest);
}

// The generalized inertia forces of the members (the negated effective forces per speed).
CallResult HandleFrStar(BuiltinCall& call) {
  SystemObject* system = MakeSystem(call.args, call.count);
  if (!system) return Failed();
  if (!ForEachSystemMember(*system, call.name, kOpNegatedGeneralizedEffectiveForce, nullptr, nullptr)) {
    return Failed();
  }
  Symbol* column = MakeGeneralizedForceColumn(true, 'I');
  return column ? Done(NewMatrixReferenceNode(column)) : Failed();
}

// KE([order,] members): the kinetic energy, or its part of degree 0, 1 or 2 in the speeds.
CallResult HandleKineticEnergyRow(BuiltinCall& call) {
  static const char* const kParts[] = {"GetKineticEnergy0", "GetKineticEnergy1", "GetKineticEnergy2"};
  const char* method = "GetKineticEnergy";
  unsigned first = 0;
  if (call.count > 0 && call.args[0][0] >= '0' && call.args[0][0] <= '2' && call.args[0][1] == '\0') {
    method = kParts[call.args[0][0] - '0'];
    first = 1;
  }
  return RunMassMethod(call, method, first, nullptr, 0);
}

// Inertia(P, members): the inertia dyadic about P. Outside the older dialect the word is
// noted with the word that replaced it, whose member-list form it is, and carried out.
CallResult HandleLegacyInertia(BuiltinCall& call) {
  if (!IsLegacyDialect()) ReportReplacedKeyword(call.name, kGetInertiaDyadic);
  return RunMassMethod(call, "GetInertiaDyadic", 1, call.args, 1);
}

// Momentum(ANGULAR, P, members), Momentum(LINEAR, members), Momentum(GENERALIZED, members).
// Outside the older dialect the word names no one method of today (its first argument chose
// among three), so it is only noted with the replacement.
CallResult HandleLegacyMomentum(BuiltinCall& call) {
  if (!IsLegacyDialect()) {
    RefuseReplacedWord(call.name, kGetTranslationalMomentum);
    return Refused();
  }
  const char* kind = call.args[0];
  if (CompareNames(kind, "ANGULAR") == 0) {
    if (call.count < 2) return FailWith("187", call.name);
    return RunMassMethod(call, "GetAngularMomentum", 2, call.args + 1, 1);
  }
  if (CompareNames(kind, "LINEAR") == 0) return RunMassMethod(call, "GetTranslationalMomentum", 1, nullptr, 0);
  if (CompareNames(kind, "GENERALIZED") == 0) return RunMassMethod(call, "GetGeneralizedMomentum", 1, nullptr, 0);
  return FailWith("180", kind, call.name);
}

// Mass(object) through the object's own method; Mass(members) of their System.
CallResult HandleLegacyMass(BuiltinCall& call) {
  if (!IsLegacyDialect()) return HandleLegacyOnly(call);
  if (call.count == 1) {
    ExprNode* mass = EvaluateMethodCall(call.args[0], nullptr, "GetMass", nullptr, 0);
    return mass ? Done(mass) : Refused();
  }
  return RunMassMethod(call, "GetMass", 0, nullptr, 0);
}

// CM(P, members): the position of the members' mass centre from P, which GetCMPosition(P,
// members) gives as well: outside the older dialect, noted and carried out.
CallResult HandleLegacyCM(BuiltinCall& call) {
  if (!IsLegacyDialect()) ReportReplacedKeyword(call.name, kCMReplacement);
  return RunMassMethod(call, "GetCMPosition", 1, call.args, 1);
}
