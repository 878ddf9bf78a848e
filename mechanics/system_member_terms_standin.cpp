// Stand-in for the per-object terms of System sums until the mass and kinematics work brings
// the full versions (representative points, inertia about other points, the text
// templates): the terms of the sums that the equations of motion, momenta and energies need,
// formed from the stored or derived quantities about each body's mass centre.
#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/auto_rhs.h"
#include "mechanics/generalized_forces.h"
#include "mechanics/kinematic_quantities.h"
#include "mechanics/object_records.h"
#include "mechanics/object_trees.h"
#include "mechanics/system_member_terms.h"
#include "mechanics/system_objects.h"
#include "mechanics/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Empty name when no Newtonian frame is declared.
const char* FrameName() {
  const FrameObject* n = FindNewtonianFrame();
  return n ? n->name : "";
}

ExprNode* Copy(const ExprNode* list) { return list ? CopyExpression(list, nullptr).first : nullptr; }

// Treats a null list, the zero sentinel, a zero scalar and a zero vector alike, so callers can
// skip terms that add nothing.
bool IsZeroValue(const ExprNode* list) {
  return !list || IsZeroSentinel(list) || IsZeroExpression(list) || IsZeroVectorExpression(list);
}

// The particle's mass (a copy), or null after message 258.
ExprNode* MassOf(const PointObject& p) {
  if (!p.mass) {
    PrintMessage("258", {p.massCentreOf ? p.massCentreOf->name : p.name, "SetMass"});
    return nullptr;
  }
  return Copy(p.mass);
}

bool IsAtRest(const PointObject& p) {
  return IsFixedInNewtonianFrame(&p, p.kind);
}

// The point's velocity ('Q') or acceleration ('S') in the current frame; the zero vector
// for a point fixed in that frame. Null after a message.
ExprNode* PointMotion(const PointObject& p, char kind) {
  // A point fixed in the Newtonian frame skips the kinematic lookup, so it needs no stored
  // velocity or acceleration.
  if (IsAtRest(p)) return NewZeroVectorNode();
  ExprNode* value = GetKinematicQuantityByKind(kind, p.name, FrameName());
  if (!value) return nullptr;
  return kind == 'S' ? ApplyAutoRhs(value, 4, 'I') : value;
}

ExprNode* BodyQuantity(const FrameObject& b, char kind, const char* second) {
  // Every kind except 'Y' gives the zero vector for a body fixed in the Newtonian frame; 'Y' is
  // always fetched, keyed by the second name rather than the frame.
  if (kind != 'Y' && IsFixedInNewtonianFrame(&b, b.kind)) return NewZeroVectorNode();
  return GetKinematicQuantityByKind(kind, b.name, second);
}

// One member term: the arena goes back to its entry mark unless the term went into the sums
// (they are compacted down to the operation's mark and may then reach above the entry mark).
class TermScope {
 public:
  TermScope() : mark_(GetNodeArenaMark()), saved_(current_) { current_ = this; }
  // Pops this scope. When it kept nothing, the arena returns to its entry mark; when it kept a
  // term, the enclosing scope is marked kept too, so the outer scope cannot reset below nodes that
  // the sums now hold.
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
  static void KeepCurrent() {
    if (current_) current_->kept_ = true;
  }

 private:
  // Innermost open scope; AddBodyTerm's scope encloses the one AddParticleTerm opens for the mass
  // centre.
  static inline TermScope* current_ = nullptr;
  uint64_t mark_;
  TermScope* saved_;
  bool kept_ = false;
};

// Marks the scope kept before summing, because the sum may now refer to nodes made inside this
// scope.
void Add(const SystemOperation& o, ExprNode* term) {
  TermScope::KeepCurrent();
  AddToSystemRunningSum(term, o.mark);
}

bool Accumulate(const SystemOperation& o, const ExprNode* v, const ExprNode* f, const ExprNode* extra,
                uint32_t count) {
  TermScope::KeepCurrent();
  return AccumulateGeneralizedForce(v, f, extra, o.mark, count);
}

// m times a copy of the vector: "m*(v)".
ExprNode* Scaled(ExprNode* mass, ExprNode* vector) { return MultiplyExpressions(mass, vector); }

// Adds the force to any force already filed as the point's own 'T' quantity, collects the result
// by unit vectors and assigns it under the formatted name. False when no slot is found or any step
// yields null.
bool FileGravityForce(PointObject& p, ExprNode* force) {
  Symbol* slot = GetQuantityOwnerSlot('T', p.name, "", false);
  if (!slot) return false;
  ExprNode* value = Copy(force);
  if (const ExprNode* old = GetSymbolValue(*slot)) value = AddExpressions(Copy(old), value, '+', false);
  value = value ? CollectVectorByUnitVectors(value, nullptr) : nullptr;
  if (!value) return false;
  const std::string name = FormatKinematicQuantityName('T', p.name, "");
  return AssignSymbolValue(*slot, value, name.c_str()) != nullptr;
}

// Walks a store of forces (or torques) filed with the owner and keyed by the other object.
template <class Visit>
bool WalkStore(Symbol* node, Visit visit) {
  // In-order walk of the left and right subtrees that stops at the first visit returning false.
  if (!node) return true;
  return WalkStore(node->left, visit) && visit(*node) && WalkStore(node->right, visit);
}

// A null velocity means the motion lookup failed, so the term fails. With negate set, a copy of
// the force scaled by -1 is applied instead.
bool ApplyOne(const SystemOperation& o, ExprNode* velocity, const ExprNode* force, const char* name, bool negate) {
  if (!velocity) return false;
  ExprNode* value = Copy(force);
  if (negate) value = MultiplyInfixExpressionByNumber(value, -1.0);
  TermScope::KeepCurrent();
  return ApplyForceToSystemOperation(velocity, value, o.mark, name, o.op);
}

}  // namespace

// Adds this particle's share of the operation o to its running sum. The scope rolls back every
// scratch node unless Add or Accumulate took the term.
bool AddParticleTerm(const SystemOperation& o, PointObject& p) {
  const TermScope scope;
  switch (o.op) {
    case kOpMass: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      Add(o, m);
      return true;
    }
    case kOpMassCentrePosition: {
      // The reference point's position from itself is zero, so it adds nothing.
      if (&p == o.point) return true;
      ExprNode* m = MassOf(p);
      if (!m) return false;
      if (IsZeroValue(m)) return true;
      // Position of p from the operation's point; for mass 2 and r = 3*n1> the term is 2*(3*n1>).
      ExprNode* r = GetKinematicQuantityByKind('O', o.point->name, p.name);
      if (!r) return false;
      Add(o, Scaled(m, r));
      return true;
    }
    case kOpMassCentreVelocity:
    case kOpTranslationalMomentum:
    case kOpMassCentreAcceleration:
    case kOpEffectiveForce: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      if (IsZeroValue(m)) return true;
      // The two acceleration operations use 'S' and the two velocity ones 'Q'.
      const bool acceleration = o.op == kOpMassCentreAcceleration || o.op == kOpEffectiveForce;
      ExprNode* v = PointMotion(p, acceleration ? 'S' : 'Q');
      if (!v) return false;
      if (IsZeroValue(v)) return true;
      Add(o, Scaled(m, v));
      return true;
    }
    case kOpGeneralizedEffectiveForce:
    case kOpNegatedGeneralizedEffectiveForce:
    case kOpGeneralizedMomentum: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      // A particle at rest has no partial velocities to contribute.
      if (IsZeroValue(m) || IsAtRest(p)) return true;
      ExprNode* v = PointMotion(p, 'Q');
      const bool momentum = o.op == kOpGeneralizedMomentum;
      // The momentum case reuses the velocity as the second vector; the effective-force cases
      // fetch the acceleration.
      ExprNode* a = v && !momentum ? PointMotion(p, 'S') : v;
      if (!v || !a) return PrintMessage(momentum ? "470" : "406", {p.name}), false;
      if (IsZeroValue(v) || IsZeroValue(a)) return true;
      // Momenta range over the non-dependent speeds; effective forces range over all speeds.
      const uint32_t count = momentum ? CountNonDependentSpeeds() : CountAllSpeeds();
      if (!Accumulate(o, v, a, m, count)) {
        return PrintMessage(momentum ? "470" : "406", {p.name}), false;
      }
      return true;
    }
    case kOpKineticEnergy: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      if (IsZeroValue(m)) return true;
      ExprNode* v = PointMotion(p, 'Q');
      if (!v) return PrintMessage("473", {p.name, FrameName()}), false;
      if (IsZeroValue(v)) return true;
      // Kinetic-energy term is m times v.v.
      ExprNode* vv = DotVectors(v, v);
      if (!vv) return PrintMessage("473", {p.name, FrameName()}), false;
      Add(o, MultiplyExpressions(m, vv));
      return true;
    }
    case kOpGravity: {
      ExprNode* m = MassOf(p);
      if (!m) return false;
      if (IsZeroValue(m)) return true;
      // Force is m times the operation's gravity vector; it is filed on the particle as its own
      // force and also added to the sum.
      ExprNode* force = CollectVectorByUnitVectors(Scaled(m, Copy(o.vector)), nullptr);
      if (!force || !FileGravityForce(p, force)) return false;
      Add(o, force);
      return true;
    }
    case kOpGravityPotential: {
      if (&p == o.point) return true;
      ExprNode* m = MassOf(p);
      if (!m) return false;
      if (IsZeroValue(m)) return true;
      ExprNode* r = GetKinematicQuantityByKind('O', o.point->name, p.name);
      if (!r) return false;
      if (IsZeroValue(r)) return true;
      // Potential term is m times the dot product of the gravity vector with the position from the
      // operation's point.
      ExprNode* dot = DotVectors(o.vector, r);
      if (!dot) return false;
      Add(o, MultiplyExpressions(m, dot));
      return true;
    }
    default: return PrintMessage("965", {o.methodName}), false;
  }
}

// A body without a mass centre point adds nothing. Its translational terms come from that point as
// a particle, and its rotational terms from the angular velocity, the angular acceleration and the
// inertia about the mass centre.
bool AddBodyTerm(const SystemOperation& o, FrameObject& b) {
  const TermScope scope;
  PointObject* c = b.massCentre;
  if (!c) return true;
  switch (o.op) {
    case kOpMassCentreVelocity:
    case kOpTranslationalMomentum:
    case kOpMassCentreAcceleration:
    case kOpEffectiveForce: return AddParticleTerm(o, *c);
    case kOpGeneralizedEffectiveForce:
    case kOpNegatedGeneralizedEffectiveForce: {
      // Translational part first, through the mass-centre particle; the rotational part below is
      // added only when that succeeds.
      if (!AddParticleTerm(o, *c)) return PrintMessage("406", {b.name}), false;
      ExprNode* w = BodyQuantity(b, 'P', FrameName());
      if (!w) return PrintMessage("406", {b.name}), false;
      if (IsZeroValue(w)) return true;
      ExprNode* inertia = BodyQuantity(b, 'Y', c->name);
      if (!inertia) return PrintMessage("240", {b.name, c->name}), false;
      if (IsZeroValue(inertia)) return true;
      ExprNode* alf = BodyQuantity(b, 'R', FrameName());
      if (!alf) return PrintMessage("406", {b.name}), false;
      // Angular acceleration is passed through ApplyAutoRhs with the same arguments as point
      // accelerations.
      alf = ApplyAutoRhs(alf, 4, 'I');
      // T* = -(alf . I + w x (I . w)); the effective moment is its negative.
      ExprNode* moment = DotVectors(alf, inertia);
      ExprNode* iw = DotVectors(inertia, w);
      ExprNode* gyro = iw ? CrossVectors(w, iw) : nullptr;
      if (!moment || !gyro) return PrintMessage("406", {b.name}), false;
      moment = CollectVectorByUnitVectors(AddExpressions(moment, gyro, '+', false), nullptr);
      if (!moment) return PrintMessage("406", {b.name}), false;
      if (IsZeroValue(moment)) return true;
      // The moment is accumulated against the angular velocity over all speeds.
      if (!Accumulate(o, w, moment, nullptr, CountAllSpeeds())) {
        return PrintMessage("406", {b.name}), false;
      }
      return true;
    }
    case kOpKineticEnergy: {
      ExprNode* w = BodyQuantity(b, 'P', FrameName());
      if (!w) return PrintMessage("473", {b.name, FrameName()}), false;
      if (IsZeroValue(w)) return true;
      ExprNode* inertia = BodyQuantity(b, 'Y', c->name);
      if (!inertia) return PrintMessage("240", {b.name, c->name}), false;
      if (IsZeroValue(inertia)) return true;
      ExprNode* iw = DotVectors(inertia, w);
      // Rotational energy term w.(I.w), to pair with the particle term m*(v.v).
      ExprNode* e = iw ? DotVectors(w, iw) : nullptr;
      if (!e) return PrintMessage("473", {b.name, FrameName()}), false;
      Add(o, e);
      return true;
    }
    default: return PrintMessage("965", {o.methodName}), false;
  }
}

// Applies the point's own force at its velocity. Each stored force of kind 'U' is then applied at
// p's velocity and, when the other object is a point or particle in the system, applied negated at
// that object's velocity. Stops at the first failure.
bool ApplyPointForces(const SystemOperation& o, PointObject& p, bool (*inSystem)(const void*)) {
  if (p.ownForce) {
    if (const ExprNode* f = GetSymbolValue(*p.ownForce)) {
      const std::string name = FormatKinematicQuantityName('T', p.name, "");
      if (!ApplyOne(o, PointMotion(p, 'Q'), f, name.c_str(), false)) return false;
    }
  }
  return WalkStore(p.forces, [&](Symbol& entry) {
    const ExprNode* f = GetSymbolValue(entry);
    if (!f || !entry.name) return true;
    ObjectRef first, second;
    // Entries whose names do not parse as a kind 'U' quantity are skipped, not treated as errors.
    if (ParseKinematicQuantityName(entry.name, &first, &second, true) != 'U') return true;
    if (!ApplyOne(o, PointMotion(p, 'Q'), f, entry.name, false)) return false;
    auto* other = static_cast<PointObject*>(second.record);
    if (!other || !IsPointOrParticleType(second.kind) || !inSystem(other)) return true;
    return ApplyOne(o, PointMotion(*other, 'Q'), f, entry.name, true);
  });
}

// Same scheme as ApplyPointForces, for torques: the own torque 'V', then stored torques of kind
// 'W', each applied at the body's angular velocity and negated at another frame or body in the
// system.
bool ApplyFrameTorques(const SystemOperation& o, FrameObject& b, bool (*inSystem)(const void*)) {
  if (b.ownTorque) {
    if (const ExprNode* t = GetSymbolValue(*b.ownTorque)) {
      const std::string name = FormatKinematicQuantityName('V', b.name, "");
      if (!ApplyOne(o, BodyQuantity(b, 'P', FrameName()), t, name.c_str(), false)) return false;
    }
  }
  return WalkStore(b.torques, [&](Symbol& entry) {
    const ExprNode* t = GetSymbolValue(entry);
    if (!t || !entry.name) return true;
    ObjectRef first, second;
    if (ParseKinematicQuantityName(entry.name, &first, &second, true) != 'W') return true;
    if (!ApplyOne(o, BodyQuantity(b, 'P', FrameName()), t, entry.name, false)) return false;
    auto* other = static_cast<FrameObject*>(second.record);
    if (!other || !IsFrameOrBodyType(second.kind) || !inSystem(other)) return true;
    return ApplyOne(o, BodyQuantity(*other, 'P', FrameName()), t, entry.name, true);
  });
}
