// The term each particle or body adds to a System sum, formed by the per-object terms
// (inertia about any stored point, the whole moments of the effective forces, the kinetic
// energy at each body's representative point).
#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/objects/kinematic_quantities.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/systems/object_terms.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_member_terms.h"
#include "mechanics/systems/system_objects.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Name of the Newtonian frame, passed as the second name whenever a velocity, acceleration or
// angular velocity is looked up below.
const char* FrameName() {
  const FrameObject* n = FindNewtonianFrame();
  return n ? n->name : "";
}

// Null passes through as null, so a failed lookup stays visible to the caller; otherwise it
// returns the first member of CopyExpression's result.
ExprNode* Copy(const ExprNode* list) { return list ? CopyExpression(list, nullptr).first : nullptr; }

// Null counts as zero here, so callers that must tell failure from zero test for null first
// (AddTerm does), and the zero sentinel, a zero scalar and the zero vector all count as zero.
bool IsZeroValue(const ExprNode* list) {
  return !list || IsZeroSentinel(list) || IsZeroExpression(list) || IsZeroVectorExpression(list);
}

// The particle's mass (a copy), or null after message 258.
ExprNode* MassOf(const PointObject& p) {
  // For a body's mass centre the message names the body rather than the point, together with the
  // method that sets the mass.
  if (!p.mass) {
    PrintMessage("258", {p.massCentreOf ? p.massCentreOf->name : p.name, "SetMass"});
    return nullptr;
  }
  return Copy(p.mass);
}

// Judged from the point's record and its kind, which together tell whether it is fixed in the
// Newtonian frame.
bool IsAtRest(const PointObject& p) {
  return IsFixedInNewtonianFrame(&p, p.kind);
}

// The point's velocity ('Q') or acceleration ('S') in the current frame; the zero vector
// for a point fixed in that frame. Null after a message.
ExprNode* PointMotion(const PointObject& p, char kind) {
  // A point fixed in the Newtonian frame needs no lookup; velocities are returned as looked up,
  // while accelerations go through ApplyAutoRhs first.
  if (IsAtRest(p)) return NewZeroVectorNode();
  ExprNode* value = GetKinematicQuantityByKind(kind, p.name, FrameName());
  if (!value) return nullptr;
  return kind == 'S' ? ApplyAutoRhs(value, 4, 'I') : value;
}

// For every kind except 'Y', a frame or body fixed in the Newtonian frame yields the zero vector
// without a lookup; 'Y' is always looked up.
ExprNode* BodyQuantity(const FrameObject& b, char kind, const char* second) {
  if (kind != 'Y' && IsFixedInNewtonianFrame(&b, b.kind)) return NewZeroVectorNode();
  return GetKinematicQuantityByKind(kind, b.name, second);
}

// One member term: the arena goes back to its entry mark unless the term went into the sums
// (they are compacted down to the operation's mark and may then reach above the entry mark).
class TermScope {
 public:
  // Scopes nest as a stack through saved_. The constructor records the arena mark, and the
  // destructor rewinds to it only when nothing was kept. Kept passes outward, so for example
  // AddBodyTerm's scope will not rewind below a mass-centre term that AddParticleTerm's inner
  // scope put into the sum.
  TermScope() : mark_(GetNodeArenaMark()), saved_(current_) { current_ = this; }
  ~TermScope() {
    current_ = saved_;
    if (!kept_) {
      SetNodeArenaMark(mark_);
    } else if (saved_) {
      saved_->kept_ = true;
    }
  }
  TermScope(const TermScope&) = delete;
  TermScope& operator=(const TermScope&) = delete;
  // Called just before anything goes into a sum; with no open scope it does nothing.
  static void KeepCurrent() {
    if (current_) current_->kept_ = true;
  }

 private:
  // The innermost open scope; it is restored from saved_ when that scope closes.
  static inline TermScope* current_ = nullptr;
  uint64_t mark_;
  TermScope* saved_;
  bool kept_ = false;
};

// Keep comes first because the sum is compacted down to o.mark and can then reach above this
// scope's entry mark; a rewind after that would free it.
void Add(const SystemOperation& o, ExprNode* term) {
  TermScope::KeepCurrent();
  AddToSystemRunningSum(term, o.mark);
}

// v supplies the partial velocities and f is dotted with them. extra is the mass for a particle
// and null for a body, and count is the number of speeds to fill.
bool Accumulate(const SystemOperation& o, const ExprNode* v, const ExprNode* f, const ExprNode* extra,
                uint32_t count) {
  TermScope::KeepCurrent();
  return AccumulateGeneralizedForce(v, f, extra, o.mark, count);
}

// A per-object term (null after its message) into the running sum.
bool AddTerm(const SystemOperation& o, ExprNode* term) {
  // Null means the per-object routine has already printed its message. A zero term is skipped
  // without touching the sum, so the scope still rewinds.
  if (!term) return false;
  if (IsZeroValue(term)) return true;
  Add(o, term);
  return true;
}

FrameObject* ReferenceFrame() { return GetMechanicsObjects().newtonianFrame; }

// Without a Newtonian frame the angular velocity counts as zero, so the body adds no rotational
// generalized momentum.
bool IsAngularVelocityZeroIn(FrameObject& b) {
  FrameObject* n = ReferenceFrame();
  return !n || IsAngularVelocityZero(b, *n);
}

// Walks a store of forces (or torques) filed with the owner and keyed by the other object.
template <class Visit>
bool WalkStore(Symbol* node, Visit visit) {
  // In-order walk over the binary store; it stops at the first false from visit and returns false.
  if (!node) return true;
  return WalkStore(node->left, visit) && visit(*node) && WalkStore(node->right, visit);
}

// A null velocity means its lookup failed. negate gives the reaction: a force F filed on P from Q
// adds F.v_P for P and -F.v_Q for Q.
bool ApplyOne(const SystemOperation& o, ExprNode* velocity, const ExprNode* force, const char* name, bool negate) {
  if (!velocity) return false;
  ExprNode* value = Copy(force);
  if (negate) value = MultiplyInfixExpressionByNumber(value, -1.0);
  TermScope::KeepCurrent();
  return ApplyForceToSystemOperation(velocity, value, o.mark, name, o.op);
}

}  // namespace

bool AddParticleTerm(const SystemOperation& o, PointObject& p) {
  const TermScope scope;
  FrameObject* n = ReferenceFrame();
  // Only these five ops work without a Newtonian frame; every other op needs it for velocities or
  // accelerations.
  const bool needsFrame = o.op != kOpMass && o.op != kOpInertia && o.op != kOpMassCentrePosition &&
                          o.op != kOpGravity && o.op != kOpGravityPotential;
  if (needsFrame && !n) return PrintMessage("965", {o.methodName}), false;
  switch (o.op) {
    case kOpMass: return AddTerm(o, GetParticleMassTerm(p));
    case kOpInertia:
      // Ops about a point need o.point and report 965 without it.
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetMemberInertiaDyadic(MakeObjectRef(&p), *o.point));
    case kOpMassCentrePosition:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetParticleFirstMoment(p, *o.point));
    case kOpMassCentreVelocity:
    // The mass-centre velocity and the momentum share the term m v; ForEachSystemMember later
    // divides the velocity sum by the total mass.
    case kOpTranslationalMomentum: return AddTerm(o, GetParticleTranslationalMomentum(p, *n));
    case kOpMassCentreAcceleration:
    case kOpEffectiveForce: return AddTerm(o, GetParticleEffectiveForce(p, *n));
    case kOpAngularMomentum:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetParticleAngularMomentum(p, *o.point, *n));
    case kOpMomentOfEffectiveForce:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetParticleMomentOfEffectiveForce(p, *o.point, *n));
    case kOpGeneralizedEffectiveForce:
    case kOpNegatedGeneralizedEffectiveForce:
    case kOpGeneralizedMomentum: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      // A massless particle, or one at rest in the Newtonian frame, adds nothing and still
      // succeeds.
      if (IsZeroValue(m) || IsAtRest(p)) return true;
      ExprNode* v = PointMotion(p, 'Q');
      const bool momentum = o.op == kOpGeneralizedMomentum;
      // For momentum the velocity serves both as partial velocities and as the dotted vector, and
      // for effective force the acceleration is dotted.
      ExprNode* a = v && !momentum ? PointMotion(p, 'S') : v;
      if (!v || !a) return PrintMessage(momentum ? "470" : "406", {p.name}), false;
      if (IsZeroValue(v) || IsZeroValue(a)) return true;
      // Momentum fills one sum per non-dependent speed, while the effective forces fill one per
      // speed.
      const uint32_t count = momentum ? CountNonDependentSpeeds() : CountAllSpeeds();
      if (!Accumulate(o, v, a, m, count)) {
        return PrintMessage(momentum ? "470" : "406", {p.name}), false;
      }
      return true;
    }
    case kOpKineticEnergy:
    case kOpKineticEnergy0:
    case kOpKineticEnergy1:
    case kOpKineticEnergy2:
      // The cast relies on KineticEnergyPart's values being the op codes of these four cases.
      return AddTerm(o, GetParticleKineticEnergy(p, *n, static_cast<KineticEnergyPart>(o.op)));
    case kOpGravity: return AddTerm(o, GetParticleGravityForce(p, o.vector));
    case kOpGravityPotential:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetParticleGravityPotentialEnergy(p, o.vector, o.point));
    case kOpEnergyCheck: return AddTerm(o, GetParticleEnergyCheckTerm(p, *n));
    default: return PrintMessage("965", {o.methodName}), false;
  }
}

bool AddBodyTerm(const SystemOperation& o, FrameObject& b) {
  const TermScope scope;
  PointObject* c = b.massCentre;
  // A body without a mass centre adds nothing and still succeeds.
  if (!c) return true;
  FrameObject* n = ReferenceFrame();
  // Only inertia works without a Newtonian frame.
  if (o.op != kOpInertia && !n) return PrintMessage("965", {o.methodName}), false;
  switch (o.op) {
    case kOpInertia:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetMemberInertiaDyadic(MakeObjectRef(&b), *o.point));
    case kOpMassCentreVelocity:
    case kOpTranslationalMomentum:
    case kOpMassCentreAcceleration:
    // These ops are wholly translational, so the mass centre's particle term is the body's whole
    // term; its nested scope keeps the term through this one.
    case kOpEffectiveForce: return AddParticleTerm(o, *c);
    case kOpAngularMomentum:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetBodyAngularMomentum(b, *o.point, *n));
    case kOpMomentOfEffectiveForce:
      if (!o.point) return PrintMessage("965", {o.methodName}), false;
      return AddTerm(o, GetBodyMomentOfEffectiveForce(b, *o.point, *n));
    case kOpGeneralizedMomentum: {
      // The translational part comes with the mass centre as a particle.
      if (IsAngularVelocityZeroIn(b)) return true;
      // Only the rotational part I_C . w is dotted with the partial angular velocities, with no
      // mass factor, over the non-dependent speeds.
      ExprNode* h = GetBodyRotationalAngularMomentum(b, *c, *n);
      if (!h) return PrintMessage("470", {b.name}), false;
      if (IsZeroValue(h)) return true;
      ExprNode* w = BodyQuantity(b, 'P', FrameName());
      if (!w) return PrintMessage("470", {b.name}), false;
      if (IsZeroValue(w)) return true;
      if (!Accumulate(o, w, h, nullptr, CountNonDependentSpeeds())) return PrintMessage("470", {b.name}), false;
      return true;
    }
    case kOpGeneralizedEffectiveForce:
    case kOpNegatedGeneralizedEffectiveForce: {
      // (m a_C) . v_C,r + M_C . w_r, M_C = I_C . alf + w x (I_C . w) with I_C from whichever
      // point the inertia was given about.
      if (!AddParticleTerm(o, *c)) return PrintMessage("406", {b.name}), false;
      ExprNode* moment = GetBodyRotationalMomentOfEffectiveForce(b, *c, *n);
      if (!moment) return PrintMessage("406", {b.name}), false;
      if (IsZeroValue(moment)) return true;
      ExprNode* w = BodyQuantity(b, 'P', FrameName());
      if (!w) return PrintMessage("406", {b.name}), false;
      if (IsZeroValue(w)) return true;
      // The rotational moment is dotted with the partial angular velocities over all speeds,
      // matching the particle part's count.
      if (!Accumulate(o, w, moment, nullptr, CountAllSpeeds())) return PrintMessage("406", {b.name}), false;
      return true;
    }
    case kOpKineticEnergy:
    case kOpKineticEnergy0:
    case kOpKineticEnergy1:
    case kOpKineticEnergy2:
      // Rotational part only: the walk adds the translational part through the mass centre as a
      // particle.
      return AddTerm(o, GetBodyRotationalKineticEnergy(b, *n, static_cast<KineticEnergyPart>(o.op)));
    case kOpEnergyCheck: return AddTerm(o, GetBodyEnergyCheckTerm(b, *n));
    default: return PrintMessage("965", {o.methodName}), false;
  }
}

bool ApplyPointForces(const SystemOperation& o, PointObject& p, bool (*inSystem)(const void*, uint8_t)) {
  // Loads on an object outside the System are skipped, but their reactions on objects inside still
  // count.
  const bool in = inSystem(&p, p.kind);
  if (in && p.ownForce) {
    if (const ExprNode* f = GetSymbolValue(*p.ownForce)) {
      const std::string name = FormatKinematicQuantityName('T', p.name, "");
      if (!ApplyOne(o, PointMotion(p, 'Q'), f, name.c_str(), false)) return false;
    }
  }
  return WalkStore(p.forces, [&](Symbol& entry) {
    const ExprNode* f = GetSymbolValue(entry);
    if (!f || !entry.name) return true;
    ObjectRef first, second;
    // Only entries naming a force between two points ('U') are applied; other entries are skipped.
    if (ParseKinematicQuantityName(entry.name, &first, &second, false) != 'U') return true;
    if (in && !ApplyOne(o, PointMotion(p, 'Q'), f, entry.name, false)) return false;
    auto* other = static_cast<PointObject*>(second.record);
    // The reaction counts only when the other object is a point or particle inside the System.
    // Example: a force on P from Q with only Q inside adds just -F.v_Q.
    if (!other || !IsPointOrParticleType(second.kind) || !inSystem(other, second.kind)) return true;
    return ApplyOne(o, PointMotion(*other, 'Q'), f, entry.name, true);
  });
}

bool ApplyFrameTorques(const SystemOperation& o, FrameObject& b, bool (*inSystem)(const void*, uint8_t)) {
  const bool in = inSystem(&b, b.kind);
  if (in && b.ownTorque) {
    if (const ExprNode* t = GetSymbolValue(*b.ownTorque)) {
      const std::string name = FormatKinematicQuantityName('V', b.name, "");
      if (!ApplyOne(o, BodyQuantity(b, 'P', FrameName()), t, name.c_str(), false)) return false;
    }
  }
  return WalkStore(b.torques, [&](Symbol& entry) {
    const ExprNode* t = GetSymbolValue(entry);
    if (!t || !entry.name) return true;
    ObjectRef first, second;
    // Same scheme as the point forces, with torques between two frames ('W') and angular
    // velocities in place of velocities.
    if (ParseKinematicQuantityName(entry.name, &first, &second, false) != 'W') return true;
    if (in && !ApplyOne(o, BodyQuantity(b, 'P', FrameName()), t, entry.name, false)) return false;
    auto* other = static_cast<FrameObject*>(second.record);
    if (!other || !IsFrameOrBodyType(second.kind) || !inSystem(other, second.kind)) return true;
    return ApplyOne(o, BodyQuantity(*other, 'P', FrameName()), t, entry.name, true);
  });
}

bool ApplyOneObjectForce(const SystemOperation& o, PointObject& p, PointObject* partner) {
  // Without a partner, only the point's own force counts, with no reaction.
  if (!partner) {
    const Symbol* s = GetQuantityOwnerSlot('T', p.name, "", true);
    const ExprNode* f = s ? GetSymbolValue(*s) : nullptr;
    if (!f) return true;
    return ApplyOne(o, PointMotion(p, 'Q'), f, FormatKinematicQuantityName('T', p.name, "").c_str(), false);
  }
  // The forces between the two points, whichever of them each was filed on, each with its
  // reaction on the other.
  auto pair = [&](PointObject& on, PointObject& from) {
    const Symbol* s = GetQuantityOwnerSlot('U', on.name, from.name, true);
    const ExprNode* f = s ? GetSymbolValue(*s) : nullptr;
    if (!f) return true;
    const std::string name = FormatKinematicQuantityName('U', on.name, from.name);
    return ApplyOne(o, PointMotion(on, 'Q'), f, name.c_str(), false) &&
           ApplyOne(o, PointMotion(from, 'Q'), f, name.c_str(), true);
  };
  // Forces filed on either of the two points both count, so a pair filed both ways adds both.
  return pair(p, *partner) && pair(*partner, p);
}

bool ApplyOneObjectTorque(const SystemOperation& o, FrameObject& b, FrameObject* partner) {
  // A torque filed without a reaction body acts from the Newtonian frame: it is the body's
  // own torque, and one of the torques between the body and that frame.
  auto own = [&](FrameObject& on, FrameObject* from) {
    const Symbol* s = GetQuantityOwnerSlot('V', on.name, "", true);
    const ExprNode* t = s ? GetSymbolValue(*s) : nullptr;
    if (!t) return true;
    const std::string name = FormatKinematicQuantityName('V', on.name, "");
    return ApplyOne(o, BodyQuantity(on, 'P', FrameName()), t, name.c_str(), false) &&
           (!from || ApplyOne(o, BodyQuantity(*from, 'P', FrameName()), t, name.c_str(), true));
  };
  // Without a partner, the own torque counts alone, with no reaction.
  if (!partner) return own(b, nullptr);
  auto pair = [&](FrameObject& on, FrameObject& from) {
    const Symbol* s = GetQuantityOwnerSlot('W', on.name, from.name, true);
    const ExprNode* t = s ? GetSymbolValue(*s) : nullptr;
    if (!t) return true;
    const std::string name = FormatKinematicQuantityName('W', on.name, from.name);
    return ApplyOne(o, BodyQuantity(on, 'P', FrameName()), t, name.c_str(), false) &&
           ApplyOne(o, BodyQuantity(from, 'P', FrameName()), t, name.c_str(), true);
  };
  if (!pair(b, *partner) || !pair(*partner, b)) return false;
  const FrameObject* newtonian = GetMechanicsObjects().newtonianFrame;
  // With the Newtonian frame as partner, the own torque also counts and is negated on the frame;
  // the next line covers the roles swapped.
  if (partner == newtonian) return own(b, partner);
  if (&b == newtonian) return own(*partner, &b);
  return true;
}
