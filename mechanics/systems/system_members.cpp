// The walk over the members of a System and the running sum of its operation.
#include "mechanics/systems/system_members.h"

#include <string>

#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/kinematics/animate_output.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/forces/force_resultants.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/systems/system_member_terms.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Shared by every System operation: PrepareSystemOperation seeds it and AddToSystemRunningSum
// grows it. Nested operations, such as TotalMass, save and restore it around their own walk.
ExprNode* gRunningSum = nullptr;

// The three load ops, which walk forces and torques rather than members.
bool IsForceOp(int op) { return op == kOpLagrangeStatics || op == kOpKaneStatics || op == kOpPower; }
bool NeedsNewtonianFrame(int op) {
  // Depends on the op-code order: every op from mass-centre velocity through power needs the
  // frame, as do animate and the energy check.
  return op == kOpAnimate || (op >= kOpMassCentreVelocity && op <= kOpPower) || op == kOpEnergyCheck;
}
// Ops in which a body's own routine takes part.
bool BodyRoutineTakesPart(int op) {
  return op == kOpInertia || (op >= kOpMassCentreVelocity && op <= kOpKineticEnergy2) || op == kOpEnergyCheck;
}
// Ops in which a body takes part through its mass centre as a particle.
bool MassCentreTakesPart(int op) {
  // Every op from gravity upward is included here because of the op-code order.
  return op == kOpMass || op == kOpMassCentrePosition || op == kOpGeneralizedMomentum ||
         (op >= kOpKineticEnergy && op <= kOpKineticEnergy2) || op >= kOpGravity;
}
// Ops whose body routine already covers the mass centre (the particle is then skipped).
bool BodyCoversMassCentre(int op) {
  // AddBodyTerm handles the mass centre itself for these ops, sometimes by calling AddParticleTerm
  // on it, so VisitParticle skips mass centres to avoid counting them twice.
  return op == kOpInertia || (op >= kOpMassCentreVelocity && op <= kOpAngularMomentum) ||
         (op >= kOpEffectiveForce && op <= kOpNegatedGeneralizedEffectiveForce);
}

// The System of the walk, for the loads of ops 18 to 20: every object belongs to the System
// of everything (a load on what is fixed in the Newtonian frame does no work); to a named
// System its members and what is fixed in a member frame or body.
const SystemObject* gWalkedSystem = nullptr;
bool IsInWalkedSystem(const void* object, uint8_t kind) {
  // With no walked System, or one without a member list, every object belongs.
  if (!gWalkedSystem || !gWalkedSystem->members) return true;
  return IsObjectInSystem(*gWalkedSystem, object, kind);
}

// takingPart counts the objects that joined the sum and drives the "nothing took part" messages;
// failed stops every further visit.
struct Walk {
  SystemOperation operation;
  unsigned takingPart = 0;
  bool failed = false;
};

void VisitParticle(Walk& w, PointObject& p) {
  if (w.failed) return;
  // The particle tree holds mass centres too, so these need filtering here.
  if (p.massCentreOf && BodyCoversMassCentre(w.operation.op)) return;
  ++w.takingPart;
  if (!AddParticleTerm(w.operation, p)) w.failed = true;
}

void VisitBody(Walk& w, FrameObject& b) {
  if (w.failed) return;
  ++w.takingPart;
  if (!AddBodyTerm(w.operation, b)) w.failed = true;
}

template <class Record, class Visit>
void InOrder(Record* node, Walk& w, Visit visit) {
  // Descent stops once the walk has failed, and the remaining nodes are not visited.
  if (!node || w.failed) return;
  InOrder(node->left, w, visit);
  visit(w, *node);
  InOrder(node->right, w, visit);
}

// Op 1: every frame and body, and every point and particle but the reference point itself,
// writes its animation output request. Without a reference point, the Newtonian frame's
// origin is the reference.
bool AnimateMember(const SystemOperation& o, uint8_t kind, void* object) {
  PointObject* reference = o.point;
  if (!reference) {
    FrameObject* n = GetNewtonianFrame();
    reference = n ? n->origin : nullptr;
  }
  // No reference point and no Newtonian origin gives false without a message here.
  if (!reference) return false;
  if (IsFrameOrBodyType(kind)) return WriteAnimateOutputList(*static_cast<FrameObject*>(object), *reference);
  auto* p = static_cast<PointObject*>(object);
  // The reference point itself writes nothing and counts as success.
  return p == reference || AnimateFramePoint(*p, *reference, true);
}

// The loads of ops 18 to 20 over every object, in the order of the System of everything;
// those inside the walked System take part.
void WalkLoads(Walk& w) {
  const MechanicsObjects& objects = GetMechanicsObjects();
  auto torques = [](Walk& wk, FrameObject& f) {
    if (wk.failed) return;
    // Every object's loads are applied so that reactions reach members; only objects inside the
    // walked System are counted.
    if (IsInWalkedSystem(&f, f.kind)) ++wk.takingPart;
    if (!ApplyFrameTorques(wk.operation, f, IsInWalkedSystem)) wk.failed = true;
  };
  auto forces = [](Walk& wk, PointObject& p) {
    if (wk.failed) return;
    if (IsInWalkedSystem(&p, p.kind)) ++wk.takingPart;
    if (!ApplyPointForces(wk.operation, p, IsInWalkedSystem)) wk.failed = true;
  };
  InOrder(objects.bodies, w, torques);
  InOrder(objects.frames, w, torques);
  InOrder(objects.particles, w, forces);
  InOrder(objects.points, w, forces);
}

void WalkDefaultSystem(Walk& w) {
  const MechanicsObjects& objects = GetMechanicsObjects();
  const int op = w.operation.op;
  if (op == kOpAnimate) {
    auto frames = [](Walk& wk, FrameObject& f) {
      if (!wk.failed && !AnimateMember(wk.operation, f.kind, &f)) wk.failed = true;
    };
    auto points = [](Walk& wk, PointObject& p) {
      if (!wk.failed && !AnimateMember(wk.operation, p.kind, &p)) wk.failed = true;
    };
    InOrder(objects.bodies, w, frames);
    InOrder(objects.frames, w, frames);
    InOrder(objects.particles, w, points);
    InOrder(objects.points, w, points);
    // Animate and the load ops always count as having a participant, so they never trigger the
    // empty-System messages.
    w.takingPart = 1;
    return;
  }
  if (IsForceOp(op)) {
    WalkLoads(w);
    w.takingPart = 1;
    return;
  }
  // Bodies come first, then every particle including mass centres; VisitParticle drops the mass
  // centres the body routine already covered.
  if (BodyRoutineTakesPart(op)) InOrder(objects.bodies, w, VisitBody);
  InOrder(objects.particles, w, VisitParticle);
}

void WalkNamedSystem(Walk& w, const SystemObject& system) {
  const int op = w.operation.op;
  if (IsForceOp(op)) {
    // Every load on the System's points and frames, its members and what is fixed in a
    // member: also those filed with an object outside, through their reactions, and those
    // between two members on both sides.
    WalkLoads(w);
    return;
  }
  const Symbol& list = *system.members;
  // Only bodies and particles in the member list contribute; cells of other kinds are passed over.
  for (uint64_t i = 0; i < CountMatrixCells(list) && !w.failed; ++i) {
    const ExprNode* cell = list.value.cells[i];
    if (op == kOpAnimate) {
      ++w.takingPart;
      if (!AnimateMember(w.operation, cell->kind, cell->value.referent)) w.failed = true;
      continue;
    }
    if (cell->kind == kObjectBody) {
      auto& body = *static_cast<FrameObject*>(cell->value.referent);
      if (BodyRoutineTakesPart(op)) VisitBody(w, body);
      if (!w.failed && MassCentreTakesPart(op) && body.massCentre) {
        // A body whose routine already ran has been counted once, so its mass centre is not
        // counted again.
        if (!BodyRoutineTakesPart(op)) ++w.takingPart;
        if (!AddParticleTerm(w.operation, *body.massCentre)) w.failed = true;
      }
    } else if (cell->kind == kObjectParticle) {
      ++w.takingPart;
      if (!AddParticleTerm(w.operation, *static_cast<PointObject*>(cell->value.referent))) w.failed = true;
    }
  }
}

// The total mass of the System, computed without disturbing the running sum of the
// operation that asks for it.
ExprNode* TotalMass(SystemObject& system, const char* methodName) {
  // The nested walk replaces the running sum, so the outer sum is saved and restored; the nested
  // walk also saves and restores gWalkedSystem itself.
  ExprNode* const outer = gRunningSum;
  const bool ok = ForEachSystemMember(system, methodName, kOpMass, nullptr, nullptr);
  ExprNode* mass = ok ? gRunningSum : nullptr;
  gRunningSum = outer;
  return mass ? ApplyAutoZee(mass, 0) : nullptr;
}

}  // namespace

ExprNode*& SystemRunningSum() { return gRunningSum; }

void AddToSystemRunningSum(ExprNode* term, uint64_t mark) {
  // A null or zero-sentinel term leaves the sum unchanged.
  if (!term || IsZeroSentinel(term)) return;
  // A zero start is replaced by the term rather than summed with it, which avoids a 0 + term
  // expression.
  if (!gRunningSum || IsZeroSentinel(gRunningSum) || IsZeroVectorExpression(gRunningSum)) {
    gRunningSum = term;
  } else {
    gRunningSum = AddExpressions(gRunningSum, term, '+', false);
  }
  // Compaction down to the operation's mark lets each term's intermediates be reused while the sum
  // stays intact.
  gRunningSum = CompactExpression(gRunningSum, mark);
}

bool IsMassWeightedOp(int op) { return op != kOpAnimate && !IsForceOp(op); }

// The starting sum matches the result's kind: a zero dyadic for inertia, a zero vector for the
// vector ops, and scalar zero otherwise. The per-speed ops first check the generalized variables
// and clear the accumulator.
bool PrepareSystemOperation(int op) {
  switch (op) {
    case kOpInertia: gRunningSum = NewZeroDyadicExpression(); return true;
    case kOpMassCentrePosition:
    case kOpMassCentreVelocity:
    case kOpMassCentreAcceleration:
    case kOpTranslationalMomentum:
    case kOpAngularMomentum:
    case kOpEffectiveForce:
    case kOpMomentOfEffectiveForce: gRunningSum = NewZeroVectorNode(); return true;
    case kOpGeneralizedMomentum:
    case kOpGeneralizedEffectiveForce:
    case kOpNegatedGeneralizedEffectiveForce:
    case kOpKaneStatics:
      if (ReportMissingGeneralizedVariables(true)) return false;
      ClearGeneralizedForceSums();
      return true;
    case kOpLagrangeStatics:
      if (ReportMissingGeneralizedVariables(false)) return false;
      ClearGeneralizedForceSums();
      return true;
    case kOpKineticEnergy0:
    case kOpKineticEnergy1:
    case kOpKineticEnergy2:
      // The kinetic-energy parts need the generalized variables unless legacy defaults are set.
      if (!GetSettings().legacyDefaults && ReportMissingGeneralizedVariables(true)) return false;
      gRunningSum = GetZeroNode();
      return true;
    default: gRunningSum = GetZeroNode(); return true;
  }
}

bool ForEachSystemMember(SystemObject& system, const char* methodName, int op, const ExprNode* vector,
                         PointObject* point) {
  if (op < kOpAnimate || op > kOpEnergyCheck) return PrintMessage("350", {methodName}), false;
  // A missing Newtonian frame returns false with no message here.
  if (NeedsNewtonianFrame(op) && !GetNewtonianFrame()) return false;
  // The operation's mark: every term is compacted down to it, and it is passed to each member
  // routine through the Walk.
  const uint64_t mark = GetNodeArenaMark();
  if (!PrepareSystemOperation(op)) return false;
  Walk walk{{op, methodName, vector, point, mark}};
  // Restoring afterwards lets a walk nest inside another walk, as TotalMass does.
  const SystemObject* const savedWalked = gWalkedSystem;
  gWalkedSystem = &system;
  if (system.members) {
    WalkNamedSystem(walk, system);
  } else {
    WalkDefaultSystem(walk);
  }
  gWalkedSystem = savedWalked;
  if (walk.failed) return false;
  const char* name = GetSystemDisplayName(system);
  // Messages only; an empty walk still returns the seeded zero.
  if (walk.takingPart == 0) {
    if (!system.members) {
      if (IsMassWeightedOp(op)) PrintMessage("805", {"System", methodName});
    } else if (IsMassWeightedOp(op)) {
      const bool one = CountMatrixCells(*system.members) == 1;
      if (one) {
        PrintMessage("942", {name});
      } else {
        PrintMessage("805", {name, methodName});
      }
    } else {
      const bool one = CountMatrixCells(*system.members) == 1;
      PrintMessage(one ? "807" : "809", {methodName, name});
    }
  }
  switch (op) {
    case kOpMassCentrePosition:
    case kOpMassCentreVelocity:
    case kOpMassCentreAcceleration: {
      if (!gRunningSum) return false;
      ExprNode* const sum = gRunningSum;
      // Mass-weighted sum over total mass. Example: masses 1 and 3 at x = 0 and x = 4 give 12 / 4
      // = 3.
      ExprNode* mass = TotalMass(system, methodName);
      if (!mass) return false;
      gRunningSum = DivideExpressions(sum, mass);
      return gRunningSum != nullptr;
    }
    case kOpGeneralizedMomentum:
      EliminateConstrainedSpeedPartials(GetGeneralizedForceArray(), CountNonDependentSpeeds());
      return true;
    case kOpEffectiveForce:
    case kOpMomentOfEffectiveForce:
      gRunningSum = ZeeKeepingSpeedDerivatives(gRunningSum);
      return gRunningSum != nullptr;
    case kOpGeneralizedEffectiveForce: return FinishGeneralizedForceSums(false, mark);
    case kOpNegatedGeneralizedEffectiveForce: return FinishGeneralizedForceSums(true, mark);
    case kOpKineticEnergy:
    case kOpKineticEnergy0:
    case kOpKineticEnergy1:
    case kOpKineticEnergy2:
      if (!gRunningSum) return false;
      // The one half of the kinetic energy is applied here, once for the whole sum; a zero
      // sentinel stays as it is.
      if (!IsZeroSentinel(gRunningSum)) gRunningSum = MultiplyInfixExpressionByNumber(gRunningSum, 0.5);
      return gRunningSum != nullptr;
    default: return true;
  }
}

// The power of a single object's load alone, through the same running sum as the op-power walk.
ExprNode* GetObjectLoadPower(const char* methodName, PointObject* point, FrameObject* frame, ObjectRef partner) {
  if (!GetNewtonianFrame()) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  if (!PrepareSystemOperation(kOpPower)) return nullptr;
  const SystemOperation o{kOpPower, methodName, nullptr, nullptr, mark};
  const bool applied = point ? ApplyOneObjectForce(o, *point, AsPoint(partner))
                             : frame && ApplyOneObjectTorque(o, *frame, AsFrame(partner));
  if (!applied || !gRunningSum) return nullptr;
  ExprNode* power = ApplyAutoZee(gRunningSum, 'D');
  return power ? CompactExpression(power, mark) : nullptr;
}

ExprNode* GetSystemGravityPotentialEnergy(SystemObject& system, const char* methodName, const char* gravityText,
                                          const char* referencePointName) {
  const uint64_t mark = GetNodeArenaMark();
  char kind = 0;
  ExprNode* gravity = EvaluateExpressionCopy(gravityText, true, &kind, kTypeVector, ReportMode::kFull);
  if (!gravity) return PrintMessage("180", {gravityText, methodName}), nullptr;
  // A result with no next member draws message 432, but the computation goes on.
  if (!gravity->next) PrintMessage("432", {gravityText, methodName});
  if (referencePointName) {
    PointObject* reference = FindPointOrParticle(referencePointName);
    if (!reference) return PrintMessage("180", {referencePointName, methodName}), nullptr;
    // With a reference point, each member adds -m g.r with r measured from that point.
    if (!ForEachSystemMember(system, methodName, kOpGravityPotential, gravity, reference)) return nullptr;
    ExprNode* sum = ApplyAutoZee(gRunningSum, 0);
    return sum ? CompactExpression(sum, mark) : nullptr;
  }
  {
    ExprNode* const outer = gRunningSum;
    // Every member's mass is checked first, so a missing mass is reported before any gravity term
    // is added.
    const bool massOk = ForEachSystemMember(system, "Mass", kOpMass, nullptr, nullptr);
    gRunningSum = outer;
    // The member without a mass was named (258); say what needs it.
    if (!massOk) return PrintMessage("627", {methodName}), nullptr;
  }
  // Without a reference point, the result is the sum from the gravity op.
  if (!ForEachSystemMember(system, methodName, kOpGravity, gravity, nullptr)) return nullptr;
  return CompactExpression(gRunningSum, mark);
}
