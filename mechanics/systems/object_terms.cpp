/*
 * Builds, for one particle, body or member, the mechanical quantities that Systems sum: mass,
 * first moment, momenta, effective forces and their moments, kinetic energy and its speed-degree
 * parts, gravity force and potential, energy-check terms, applied power, and per-speed generalized
 * momentum, effective-force and active-force contributions. Most public functions take the
 * node-arena mark on entry and compact their result against it through Finish, and return null,
 * usually after a message, when any step fails. Kinetic-energy parts and energy-check terms split
 * a velocity into its independent-speed terms and a remainder, after dependent speeds and
 * speed-valued names are substituted. Generalized terms add load · partial velocity into one slot
 * per speed, then simplify each slot once. Body terms are formed about a point chosen from the
 * body's inertia store, falling back to the mass centre.
 */
#include "mechanics/systems/object_terms.h"

#include <functional>
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/forces/applied_forces.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/builtin_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Null is not zero here, so a failed step reaching Scale, Add or Scalar stays a failure instead of
// turning into zero.
bool IsZero(const ExprNode* v) { return v && IsZeroValuedExpression(v); }
ExprNode* Copy(const ExprNode* v) { return v ? CopyExpression(v, nullptr).first : nullptr; }

// scalar * vector-like (both consumed), collected.
ExprNode* Scale(ExprNode* scalar, ExprNode* value) {
  // Both inputs are consumed. A zero value is returned unchanged and the scalar is dropped; null
  // on either side gives null.
  if (!scalar || !value) return nullptr;
  if (IsZero(value)) return value;
  ExprNode* product = MultiplyExpressions(ParenthesizeIfCompound(scalar, true).first,
                                          WrapInParentheses(value, nullptr).first);
  return CollectVectorByUnitVectors(product, nullptr);
}

// A zero operand returns the other one unchanged and uncollected; only a real sum is collected by
// unit vectors.
ExprNode* Add(ExprNode* a, ExprNode* b) {
  if (!a || !b) return nullptr;
  if (IsZero(b)) return a;
  if (IsZero(a)) return b;
  return CollectVectorByUnitVectors(AddExpressions(a, b, '+', false), nullptr);
}

// A zero value collapses to the shared zero node; anything else is simplified. Null passes
// through.
ExprNode* Scalar(ExprNode* value) {
  if (!value) return nullptr;
  if (IsZero(value)) return GetZeroNode();
  return EvaluateAndSimplify(value);
}

// Null passes through, so callers can hand a chain's possibly failed result straight in.
ExprNode* Finish(ExprNode* value, uint64_t mark) { return value ? CompactExpression(value, mark) : nullptr; }

PointObject& MassPoint(PointObject& particle) { return particle; }

// The mass, or null after 258.
ExprNode* Mass(PointObject& particle) { return GetMassCopy(MassPoint(particle)); }

ExprNode* Velocity(PointObject& p, FrameObject& n) { return GetPointMotion(p, n, kVelocityKind); }
ExprNode* Acceleration(PointObject& p, FrameObject& n) {
  ExprNode* a = GetPointMotion(p, n, kAccelerationKind);
  // A failed motion lookup stays null, and ApplyAutoRhs is skipped for it.
  return a ? ApplyAutoRhs(a, 4, 'I') : nullptr;
}

// A copy of the vector with each dependent speed replaced by its solution: a dependent
// speed's terms are terms of the independent (and auxiliary) speeds, so the split below must
// not count them as the remainder. Null after a message.
ExprNode* WithDependentSpeedsSolved(const ExprNode* v) {
  const Symbol* dependent = GetDependentSpeedsOrDerivatives(true);
  // A null or empty dependent-speed list means there is nothing to solve, so a plain copy is
  // returned.
  const uint64_t n = dependent && !IsEmptyList(*dependent) ? CountMatrixCells(*dependent) : 0;
  if (n == 0) return Copy(v);
  Symbol* values = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t k = 0; k < n; ++k) {
    const Symbol* speed = GetMatrixCellSymbol(*dependent, k);
    const ExprNode* value = speed ? GetSymbolValue(*speed) : nullptr;
    // One unsolved speed cancels the whole substitution: the vector is never returned with only
    // some dependent speeds replaced.
    if (!value) return Copy(v);  // not solved: nothing to put in
    values->value.cells[k] = Copy(value);
  }
  ExprNode* solved = SubstituteSymbolValues(v, SubstitutionMode::kListed, dependent, values);
  // Zero and non-vector results are returned without collecting by unit vectors.
  if (!solved || IsZero(solved) || GetExpressionType(solved) != kTypeVector) return solved;
  return CollectVectorByUnitVectors(solved, nullptr);
}

// A copy of the vector written in the independent speeds themselves: dependent speeds by
// their solutions, and any other name whose value holds a speed (q' = u) by that value, so
// that a velocity written with q' splits like one written with u. Null after a message.
ExprNode* InIndependentSpeeds(const ExprNode* v, const Symbol& speeds) {
  ExprNode* solved = WithDependentSpeedsSolved(v);
  if (!solved || IsZero(solved)) return solved;
  // Names whose values involve the independent speeds are replaced by those values. Example: q1'
  // with value u1 becomes u1, so its term counts as a speed term.
  solved = SubstituteSymbolValues(solved, SubstitutionMode::kVariableValuesInvolving, &speeds, nullptr);
  if (!solved || IsZero(solved) || GetExpressionType(solved) != kTypeVector) return solved;
  return CollectVectorByUnitVectors(solved, nullptr);
}

// The independent speeds (V) and the remainder (R) of a vector.
ExprNode* SpeedTerms(const ExprNode* v) {
  const Symbol* speeds = GetIndependentSpeedsOrDerivatives(true);
  // With no independent speeds the whole vector counts as speed terms, and Remainder gives a zero
  // of the same order. Example: v = u1*a1 + t*a2 splits into u1*a1 and t*a2.
  if (!speeds || CountMatrixCells(*speeds) == 0) return Copy(v);
  ExprNode* solved = InIndependentSpeeds(v, *speeds);
  if (!solved) return nullptr;
  return ApplyBuiltinOperation(solved, "IncludeV", BuiltinOperation::kTermsWithSymbols, nullptr, speeds, nullptr, 0,
                               0);
}
ExprNode* Remainder(const ExprNode* v) {
  const Symbol* speeds = GetIndependentSpeedsOrDerivatives(true);
  if (!speeds || CountMatrixCells(*speeds) == 0) return NewZeroOfOrder(v);
  ExprNode* solved = InIndependentSpeeds(v, *speeds);
  if (!solved) return nullptr;
  return ApplyBuiltinOperation(solved, "ExcludeV", BuiltinOperation::kExclude, nullptr, speeds, nullptr, 0, 0);
}

// a . b (vectors) or a . (D . b) by the part: the two factors of the quadratic form.
ExprNode* QuadraticPart(const ExprNode* v, KineticEnergyPart part, const ExprNode* dyadic) {
  // With v = V + R, v·v = R·R + 2 R·V + V·V. kDegree0 gives R·R, kDegree1 2 R·V, kDegree2 V·V, and
  // kWhole the whole v·v after ApplyAutoZee. With a dyadic each form becomes a·(D·b).
  ExprNode* left = nullptr;
  ExprNode* right = nullptr;
  switch (part) {
    case KineticEnergyPart::kWhole: left = ApplyAutoZee(Copy(v), 'D'); right = Copy(left); break;
    case KineticEnergyPart::kDegree0: left = Remainder(v); right = Copy(left); break;
    case KineticEnergyPart::kDegree1: left = Remainder(v); right = SpeedTerms(v); break;
    case KineticEnergyPart::kDegree2: left = SpeedTerms(v); right = Copy(left); break;
  }
  if (!left || !right) return nullptr;
  // A zero factor gives zero without any dot product being formed.
  if (IsZero(left) || IsZero(right)) return GetZeroNode();
  ExprNode* inner = dyadic ? DotVectors(dyadic, right) : right;
  ExprNode* dot = inner ? DotVectors(left, inner) : nullptr;
  if (!dot) return nullptr;
  if (part == KineticEnergyPart::kDegree1) dot = MultiplyInfixExpressionByNumber(dot, 2.0);
  return Scalar(dot);
}

bool IsFixedInBody(const PointObject& y, FrameObject& body) {
  // Comparing rigid root frames counts a point as fixed in the body even when it is fixed in
  // another frame rigidly attached to the body.
  return y.fixedIn && GetRigidRootFrame(*y.fixedIn) == GetRigidRootFrame(body);
}

// The points of the body's inertia store, in tree order.
void ForEachInertiaPoint(FrameObject& body, const std::function<bool(PointObject&)>& visit) {
  // In-order walk: left subtree, node, right subtree. A false from `visit` propagates up and stops
  // the whole walk. Only valued symbols whose name parses as a 'Y' quantity are visited, with the
  // quantity's second object as the point.
  std::function<bool(const Symbol*)> walk = [&](const Symbol* s) {
    if (!s) return true;
    if (!walk(s->left)) return false;
    ObjectRef first, second;
    if (GetSymbolValue(*s) && ParseKinematicQuantityName(s->name, &first, &second, false) == 'Y') {
      if (PointObject* y = AsPoint(second); y && !visit(*y)) return false;
    }
    return walk(s->right);
  };
  walk(body.inertias);
}

ExprNode* Inertia(FrameObject& body, PointObject& y) { return GetInertiaDyadicAboutPoint(y, MakeObjectRef(&body)); }

// The partial velocity of a vector with respect to one speed.
ExprNode* Partial(const ExprNode* v, const Symbol& speed) {
  // A zero vector gives a zero vector node instead of being differentiated.
  if (IsZero(v)) return NewZeroVectorNode();
  return Differentiate(v, &speed, nullptr, 0, true, true);
}

// out[i] += load . (d velocity / d speed i). Both vectors are first expressed in one frame
// (when they can be): the rotation matrices between the frames of a long chain are then
// formed once per vector, not once per speed and pair of unit vectors, and every dot
// product is index arithmetic within the frame.
bool AccumulateDots(const ExprNode* load, const ExprNode* velocity, const Symbol& speeds, std::vector<ExprNode*>& out,
                    FrameObject* frame) {
  const uint64_t n = CountMatrixCells(speeds);
  // `out` is only ever grown, with zero nodes, to one slot per speed; slot i belongs to speed cell
  // i.
  if (out.size() < n) out.resize(n, GetZeroNode());
  if (IsZero(load) || IsZero(velocity)) return true;
  ExprNode* loadIn = nullptr;
  ExprNode* velocityIn = nullptr;
  // Both vectors must be expressible in the frame. When expressing the load fails, the velocity is
  // not tried.
  if (frame && CanExpressVectorInFrame(load, *frame) && CanExpressVectorInFrame(velocity, *frame)) {
    loadIn = ExpressVectorInFrame(load, *frame);
    velocityIn = loadIn ? ExpressVectorInFrame(velocity, *frame) : nullptr;
  }
  // If either conversion is unavailable, both vectors are used as written, possibly in mixed
  // frames.
  if (!loadIn || !velocityIn) {
    loadIn = Copy(load);
    velocityIn = Copy(velocity);
  }
  if (IsZero(loadIn) || IsZero(velocityIn)) return true;
  for (uint64_t i = 0; i < n; ++i) {
    Symbol* speed = GetMatrixCellSymbol(speeds, i);
    if (!speed) continue;
    ExprNode* partial = Partial(velocityIn, *speed);
    if (!partial) return false;
    if (IsZero(partial)) continue;
    // The dot product comes simplified; the sums are simplified once, at the end.
    ExprNode* dot = DotVectors(loadIn, partial);
    if (!dot) return false;
    if (IsZero(dot)) continue;
    // The first nonzero dot replaces the zero slot rather than forming 0 + dot.
    out[i] = IsZeroSentinel(out[i]) || IsZero(out[i]) ? dot : AddExpressions(out[i], dot, '+', false);
    if (!out[i]) return false;
  }
  return true;
}

// Each per-speed sum simplified once.
bool FinishSums(std::vector<ExprNode*>& out) {
  for (ExprNode*& term : out) {
    // Slots still holding the zero sentinel are left untouched. Any other slot is simplified, and
    // one failure stops at once with false.
    if (IsZeroSentinel(term)) continue;
    term = Scalar(term);
    if (!term) return false;
  }
  return true;
}

// The frame in which a member's dot products are formed: a body's own, a particle's frame
// (or the reference frame for a free particle).
FrameObject* WorkFrameOf(ObjectRef member, FrameObject& n) {
  if (FrameObject* f = AsFrame(member)) return f;
  PointObject* p = AsPoint(member);
  // A particle fixed in no frame uses the reference frame `n`.
  return p && p->fixedIn ? p->fixedIn : &n;
}

}  // namespace

ExprNode* GetParticleMassTerm(PointObject& particle) { return Mass(particle); }

ExprNode* GetParticleFirstMoment(PointObject& particle, PointObject& x) {
  // A particle at X has no first moment about X, and a massless one none at all; neither case
  // touches the arena.
  if (IsMassZero(particle) || &particle == &x) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* r = m ? GetPositionVectorBetween(particle, x, true) : nullptr;
  return Finish(Scale(m, r), mark);
}

ExprNode* GetParticleTranslationalMomentum(PointObject& particle, FrameObject& n) {
  if (IsMassZero(particle) || IsPointMotionZero(particle, n, kVelocityKind)) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* v = m ? Velocity(particle, n) : nullptr;
  // The missing velocity is reported here. Scale then receives null and returns null, so Finish
  // yields null.
  if (m && !v) ReportPointMotionMissing(particle, n, kVelocityKind);
  return Finish(Scale(m, v), mark);
}

ExprNode* GetParticleEffectiveForce(PointObject& particle, FrameObject& n) {
  if (IsMassZero(particle) || IsPointMotionZero(particle, n, kAccelerationKind)) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* a = m ? Acceleration(particle, n) : nullptr;
  if (m && !a) ReportPointMotionMissing(particle, n, kAccelerationKind);
  return Finish(Scale(m, a), mark);
}

ExprNode* GetParticleAngularMomentum(PointObject& particle, PointObject& x, FrameObject& n) {
  if (IsMassZero(particle) || &particle == &x || IsPointMotionZero(particle, n, kVelocityKind)) {
    return NewZeroVectorNode();
  }
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* r = m ? GetPositionVectorBetween(particle, x, true) : nullptr;
  ExprNode* v = r ? Velocity(particle, n) : nullptr;
  // Each step runs only if the previous one succeeded. The velocity passes ApplyAutoZee with 'D'
  // before H = m r × v is formed.
  ExprNode* cross = v ? CrossVectors(r, ApplyAutoZee(v, 'D')) : nullptr;
  ExprNode* term = cross ? ApplyAutoRhs(Scale(m, cross), 2, 'D') : nullptr;
  // A failure at any step of the chain, including a missing mass, reaches message 471.
  if (!term) return PrintMessage("471", {particle.name, x.name, n.name}), nullptr;
  return Finish(term, mark);
}

ExprNode* GetParticleMomentOfEffectiveForce(PointObject& particle, PointObject& x, FrameObject& n) {
  if (IsMassZero(particle) || &particle == &x || IsPointMotionZero(particle, n, kAccelerationKind)) {
    return NewZeroVectorNode();
  }
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* r = m ? GetPositionVectorBetween(particle, x, true) : nullptr;
  ExprNode* a = r ? Acceleration(particle, n) : nullptr;
  ExprNode* cross = a ? CrossVectors(r, a) : nullptr;
  // The moment m r × a passes ApplyAutoZee with 'I'; a failure anywhere above it reaches 491.
  ExprNode* term = cross ? ApplyAutoZee(Scale(m, cross), 'I') : nullptr;
  if (!term) return PrintMessage("491", {particle.name, x.name, n.name}), nullptr;
  return Finish(term, mark);
}

ExprNode* GetParticleKineticEnergy(PointObject& particle, FrameObject& n, KineticEnergyPart part) {
  PointObject* at = &particle;
  // For a body's mass-centre particle, the velocity is taken at the body's representative point,
  // while the mass stays the particle's own.
  if (FrameObject* body = particle.massCentreOf) at = GetBodyRepresentativePoint(*body, n);
  if (IsMassZero(particle) || IsPointMotionZero(*at, n, kVelocityKind)) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  if (!m) return nullptr;
  ExprNode* v = Velocity(*at, n);
  if (!v) {
    ReportPointMotionMissing(*at, n, kVelocityKind);
    return PrintMessage("473", {particle.name, n.name}), nullptr;
  }
  // With no dyadic, the quadratic form is v·v in the requested degree.
  ExprNode* vv = QuadraticPart(v, part, nullptr);
  if (!vv) return PrintMessage("473", {particle.name, n.name}), nullptr;
  if (IsZero(vv)) return Finish(GetZeroNode(), mark);
  ExprNode* term = Scalar(MultiplyExpressions(ParenthesizeIfCompound(ApplyAutoZee(m, 0), true).first,
                                              ParenthesizeIfCompound(vv, true).first));
  term = term ? ApplyAutoRhs(term, 3, 0) : nullptr;
  if (!term) return PrintMessage("473", {particle.name, n.name}), nullptr;
  return Finish(term, mark);
}

ExprNode* GetParticleGravityForce(PointObject& particle, const ExprNode* g) {
  if (!g || IsMassZero(particle)) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  // m g is stored as an applied force on the particle, and the function returns whatever
  // StoreAppliedForce yields.
  ExprNode* force = m ? Scale(m, Copy(g)) : nullptr;
  ExprNode* added = force ? StoreAppliedForce(particle, nullptr, force, true) : nullptr;
  return Finish(added, mark);
}

ExprNode* GetParticleGravityPotentialEnergy(PointObject& particle, const ExprNode* g, PointObject* x) {
  FrameObject* newtonian = GetMechanicsObjects().newtonianFrame;
  // With no reference point given, the Newtonian frame's origin is used.
  if (!x && newtonian) x = newtonian->origin;
  // Missing g, zero mass, no reference point, or the particle being that point all give zero.
  if (!g || IsMassZero(particle) || !x || x == &particle) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* m = Mass(particle);
  ExprNode* r = m ? GetPositionVectorBetween(particle, *x, true) : nullptr;
  if (!r) return nullptr;
  if (IsZero(r)) return Finish(GetZeroNode(), mark);
  // V = -m g.r: gravity does work m g.dr, whatever the sign in which g is written.
  ExprNode* dot = DotVectors(g, r);
  if (!dot) return nullptr;
  // Example: m = 2, g = -9.8 n2 and r = h n2 give g·r = -9.8h and V = -2*(-9.8h) = 19.6h.
  ExprNode* term = MultiplyInfixExpressionByNumber(
      MultiplyExpressions(ParenthesizeIfCompound(m, true).first, ParenthesizeIfCompound(dot, true).first), -1.0);
  return Finish(Scalar(term), mark);
}

ExprNode* GetParticleEnergyCheckTerm(PointObject& particle, FrameObject& n) {
  if (IsMassZero(particle) || IsPointMotionZero(particle, n, kVelocityKind)) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  // The mass is read straight from the field, not through GetMassCopy. A null mass makes every
  // later step null, which ends in message 176.
  ExprNode* m = particle.mass ? Copy(particle.mass) : nullptr;
  ExprNode* v = m ? Velocity(particle, n) : nullptr;
  ExprNode* speedTerms = v ? SpeedTerms(v) : nullptr;
  ExprNode* rest = v ? Remainder(v) : nullptr;
  // The remainder's rate is taken in `n`, and a zero remainder is not differentiated. Example: v =
  // u1 a1 + t a2 with a2 fixed in n gives the term m u1 (a1·a2).
  ExprNode* rate = rest ? (IsZero(rest) ? NewZeroVectorNode() : ComputeDerivative(rest, nullptr, &n, 'I', false, true))
                        : nullptr;
  ExprNode* dot = rate && speedTerms ? DotVectors(speedTerms, rate) : nullptr;
  if (!dot) return PrintMessage("176", {"GetEnergyCheckSigmaR", particle.name}), nullptr;
  if (IsZero(dot)) return Finish(GetZeroNode(), mark);
  ExprNode* term = ApplyAutoRhs(Scalar(MultiplyExpressions(ParenthesizeIfCompound(m, true).first,
                                                          ParenthesizeIfCompound(dot, true).first)),
                                6, 0);
  if (!term) return PrintMessage("176", {"GetEnergyCheckSigmaR", particle.name}), nullptr;
  return Finish(term, mark);
}

// Takes the first inertia point, in tree order, that moves with the body and is at rest in `n`, or
// is the mass centre, or belongs to a massless body, or has a stored velocity in `n` while the
// body does not turn. Otherwise the mass centre, which may be null.
PointObject* GetBodyRepresentativePoint(FrameObject& body, FrameObject& n) {
  PointObject* chosen = nullptr;
  PointObject* c = body.massCentre;
  const bool massless = c && IsMassZero(*c);
  const bool turns = !IsAngularVelocityZero(body, n);
  ForEachInertiaPoint(body, [&](PointObject& y) {
    // Points that move within the body are skipped.
    if (!IsFixedInBody(y, body) && !IsPointMotionZero(y, body, kVelocityKind)) return true;
    const bool stored = GetQuantityOwnerSlot(kVelocityKind, y.name, n.name, true) != nullptr;
    if (IsPointMotionZero(y, n, kVelocityKind) || &y == c || massless || (!turns && stored)) {
      chosen = &y;
      return false;
    }
    return true;
  });
  return chosen ? chosen : c;
}

ExprNode* GetBodyRotationalAngularMomentum(FrameObject& body, PointObject& y, FrameObject& n) {
  if (IsAngularVelocityZero(body, n)) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* inertia = Inertia(body, y);
  if (!inertia) return PrintMessage("240", {body.name, y.name}), nullptr;
  // Zero inertia and zero angular velocity each give a compacted zero without any dot product
  // being formed.
  if (IsZero(inertia)) return Finish(NewZeroVectorNode(), mark);
  ExprNode* w = ComposeAngularVelocityBetween(body, n);
  if (!w) return PrintMessage("335", {"angular velocity", body.name, n.name}), nullptr;
  if (IsZero(w)) return Finish(NewZeroVectorNode(), mark);
  ExprNode* h = DotVectors(inertia, w);
  return Finish(h ? CollectAndOrderVectorTerms(h, 'D', false) : nullptr, mark);
}

ExprNode* GetBodyAngularMomentum(FrameObject& body, PointObject& x, FrameObject& n) {
  PointObject* c = body.massCentre;
  if (!c) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* h = GetBodyRotationalAngularMomentum(body, *c, n);
  // H_X = I_C·w + m r_C/X × v_C. The second term is added only when X is not C. A null mass centre
  // returns null with no message.
  if (h && &x != c) h = Add(h, GetParticleAngularMomentum(*c, x, n));
  if (!h) return PrintMessage("471", {body.name, x.name, n.name}), nullptr;
  return Finish(h, mark);
}

ExprNode* GetBodyRotationalMomentOfEffectiveForce(FrameObject& body, PointObject& y, FrameObject& n) {
  // The term is skipped only when both the angular velocity and the angular acceleration are zero.
  const bool still = IsAngularVelocityZero(body, n) && IsAngularAccelerationZero(body, n);
  if (still) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* inertia = Inertia(body, y);
  if (!inertia) return PrintMessage("240", {body.name, y.name}), nullptr;
  if (IsZero(inertia)) return Finish(NewZeroVectorNode(), mark);
  ExprNode* alf = ComposeAngularAccelerationBetween(body, n);
  if (!alf) return PrintMessage("335", {"angular acceleration", body.name, n.name}), nullptr;
  alf = ApplyAutoRhs(alf, 4, 'I');
  ExprNode* w = alf ? ComposeAngularVelocityBetween(body, n) : nullptr;
  if (!w) return PrintMessage("240", {body.name, y.name}), nullptr;
  // moment = I·alf, plus w × (I·w) below when w is nonzero. A zero alf gives a zero vector instead
  // of a dot.
  ExprNode* moment = IsZero(alf) ? NewZeroVectorNode() : DotVectors(inertia, alf);
  if (!moment) return PrintMessage("409", {body.name, y.name}), nullptr;
  if (!IsZero(w)) {
    ExprNode* iw = DotVectors(inertia, w);
    if (!iw) return PrintMessage("410", {body.name, y.name}), nullptr;
    ExprNode* gyro = IsZero(iw) ? NewZeroVectorNode() : CrossVectors(w, iw);
    if (!gyro) return PrintMessage("411", {body.name, y.name}), nullptr;
    moment = Add(moment, gyro);
  }
  return Finish(moment ? CollectAndOrderVectorTerms(moment, 'I', false) : nullptr, mark);
}

ExprNode* GetBodyMomentOfEffectiveForce(FrameObject& body, PointObject& x, FrameObject& n) {
  PointObject* c = body.massCentre;
  if (!c) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  const bool movesWithBody = IsFixedInBody(x, body) || IsPointMotionZero(x, body, kVelocityKind);
  // The moment is formed about X only when X moves with the body and the body's store has an
  // inertia slot about X; otherwise about C.
  PointObject& about = movesWithBody && GetQuantityOwnerSlot('Y', body.name, x.name, true) ? x : *c;
  ExprNode* moment = GetBodyRotationalMomentOfEffectiveForce(body, about, n);
  if (moment && &about != c && !IsMassZero(*c) && !IsPointMotionZero(x, n, kAccelerationKind)) {
    // m r_C/X x a_X: the mass centre's share of the moment about a point that accelerates.
    ExprNode* m = Mass(*c);
    ExprNode* r = m ? GetPositionVectorBetween(*c, x, true) : nullptr;
    ExprNode* a = r ? Acceleration(x, n) : nullptr;
    ExprNode* cross = a ? CrossVectors(r, a) : nullptr;
    moment = cross ? Add(moment, Scale(m, cross)) : nullptr;
  } else if (moment && &about == c && &x != c) {
    moment = Add(moment, GetParticleMomentOfEffectiveForce(*c, x, n));
  }
  if (!moment) return PrintMessage("472", {body.name, x.name, n.name}), nullptr;
  return Finish(moment, mark);
}

ExprNode* GetBodyRotationalKineticEnergy(FrameObject& body, FrameObject& n, KineticEnergyPart part) {
  if (IsAngularVelocityZero(body, n)) return GetZeroNode();
  PointObject* y = GetBodyRepresentativePoint(body, n);
  // Without a representative point, which can only happen when the body has no mass centre, the
  // energy is zero.
  if (!y) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* inertia = Inertia(body, *y);
  if (!inertia) return PrintMessage("473", {body.name, n.name}), nullptr;
  if (IsZero(inertia)) return Finish(GetZeroNode(), mark);
  ExprNode* w = ComposeAngularVelocityBetween(body, n);
  // The angular velocity enters the quadratic form with the inertia as the dyadic, giving w·(I·w)
  // in the requested degree.
  ExprNode* term = w ? QuadraticPart(w, part, inertia) : nullptr;
  term = term ? ApplyAutoRhs(term, 3, 0) : nullptr;
  if (!term) return PrintMessage("473", {body.name, n.name}), nullptr;
  return Finish(term, mark);
}

ExprNode* GetBodyEnergyCheckTerm(FrameObject& body, FrameObject& n) {
  const ExprNode* central = GetCentralInertiaDyadic(body);
  // A null central inertia does not short-circuit; only a central inertia known to be zero does.
  if ((central && IsZero(central)) || IsAngularVelocityZero(body, n) || !body.massCentre) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* inertia = Inertia(body, *body.massCentre);
  ExprNode* w = inertia ? ComposeAngularVelocityBetween(body, n) : nullptr;
  ExprNode* included = w ? SpeedTerms(w) : nullptr;
  ExprNode* rest = w ? Remainder(w) : nullptr;
  ExprNode* term = nullptr;
  if (included && rest) {
    // The remainder's rate is taken in the body, where I is constant: then
    // W . I . rate + W . (rest x I . w) is exactly what Kane's inertia terms add to dK2/dt
    // (with the rate taken in N the term would be off by W . (rest x I . W)).
    ExprNode* rate =
        IsZero(rest) ? NewZeroVectorNode() : ComputeDerivative(rest, nullptr, &body, 'I', false, true);
    ExprNode* first = rate ? DotVectors(included, DotVectors(inertia, rate)) : nullptr;
    ExprNode* iw = first ? DotVectors(inertia, w) : nullptr;
    ExprNode* cross = iw ? (IsZero(rest) ? NewZeroVectorNode() : CrossVectors(rest, iw)) : nullptr;
    ExprNode* second = cross ? DotVectors(included, cross) : nullptr;
    // Any null among first, iw, cross or second leaves `term` null, which ends in message 176.
    if (second) term = ApplyAutoRhs(Scalar(AddExpressions(first, second, '+', false)), 6, 0);
  }
  if (!term) return PrintMessage("176", {"GetEnergyCheckSigmaR", body.name}), nullptr;
  return Finish(term, mark);
}

ExprNode* GetMemberKineticEnergy(ObjectRef member, FrameObject& n, KineticEnergyPart part) {
  if (PointObject* p = AsPoint(member)) return GetParticleKineticEnergy(*p, n, part);
  FrameObject* b = AsFrame(member);
  // A frame without a mass centre contributes no kinetic energy.
  if (!b || !b->massCentre) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* rotation = GetBodyRotationalKineticEnergy(*b, n, part);
  // The translational part is built only after the rotational part succeeds, and uses the mass
  // centre's own mass.
  ExprNode* translation = rotation ? GetParticleKineticEnergy(*b->massCentre, n, part) : nullptr;
  if (!translation) return nullptr;
  return Finish(Scalar(AddExpressions(rotation, translation, '+', false)), mark);
}

ExprNode* GetMemberInertiaDyadic(ObjectRef member, PointObject& x) { return GetInertiaDyadicAboutPoint(x, member); }

bool GetGeneralizedMomentumTerms(ObjectRef member, FrameObject& n, const Symbol& speeds, std::vector<ExprNode*>& out) {
  // `out` is reset to one zero slot per speed, so slots left from an earlier call never leak into
  // this one.
  out.assign(CountMatrixCells(speeds), GetZeroNode());
  if (PointObject* p = AsPoint(member)) {
    if (IsMassZero(*p) || IsPointMotionZero(*p, n, kVelocityKind)) return FinishSums(out);
    ExprNode* momentum = GetParticleTranslationalMomentum(*p, n);
    ExprNode* v = momentum ? Velocity(*p, n) : nullptr;
    // A particle contributes (m v) · ∂v/∂u_r, formed in its work frame.
    if (!v || !AccumulateDots(momentum, v, speeds, out, WorkFrameOf(member, n))) return PrintMessage("470", {p->name}), false;
    return FinishSums(out);
  }
  FrameObject* b = AsFrame(member);
  // For a body only H_C · ∂w/∂u_r is formed here, and nothing is formed when the body does not
  // turn.
  if (!b || !b->massCentre || IsAngularVelocityZero(*b, n)) return FinishSums(out);
  ExprNode* h = GetBodyRotationalAngularMomentum(*b, *b->massCentre, n);
  // Both 410 and 470 are printed.
  if (!h) return PrintMessage("410", {b->name, b->massCentre->name}), PrintMessage("470", {b->name}), false;
  ExprNode* w = ComposeAngularVelocityBetween(*b, n);
  if (!w || !AccumulateDots(h, w, speeds, out, b)) return PrintMessage("470", {b->name}), false;
  return FinishSums(out);
}

bool GetGeneralizedEffectiveForceTerms(ObjectRef member, FrameObject& n, const Symbol& speeds,
                                       std::vector<ExprNode*>& out) {
  out.assign(CountMatrixCells(speeds), GetZeroNode());
  if (PointObject* p = AsPoint(member)) {
    if (IsMassZero(*p) || IsPointMotionZero(*p, n, kAccelerationKind)) return FinishSums(out);
    ExprNode* force = GetParticleEffectiveForce(*p, n);
    ExprNode* v = force ? Velocity(*p, n) : nullptr;
    if (!v || !AccumulateDots(force, v, speeds, out, WorkFrameOf(member, n))) return PrintMessage("406", {p->name}), false;
    return FinishSums(out);
  }
  FrameObject* b = AsFrame(member);
  if (!b || !b->massCentre) return FinishSums(out);
  PointObject& c = *b->massCentre;
  // The point about which the moment is formed: one whose acceleration is known zero, then
  // one with a stored velocity (for a massive body), else the mass centre.
  PointObject* y = nullptr;
  // The second pass runs only if the first found no point; the lambda's `!usable` stops the walk
  // at the first usable point.
  for (int pass = 0; pass < 2 && !y; ++pass) {
    ForEachInertiaPoint(*b, [&](PointObject& candidate) {
      if (!IsFixedInBody(candidate, *b) && !IsPointMotionZero(candidate, *b, kVelocityKind)) return true;
      const bool usable = pass == 0 ? IsPointMotionZero(candidate, n, kAccelerationKind)
                                    : !IsMassZero(c) && GetQuantityOwnerSlot(kVelocityKind, candidate.name, n.name, true);
      if (usable) y = &candidate;
      return !usable;
    });
  }
  if (!y) y = &c;
  // M_Y = I_Y . alf + w x (I_Y . w) + m r_C/Y x a_Y: the whole moment of the effective forces
  // about Y, so that M_Y . w_r + (m a_C) . v_Y,r is the body's share for every choice of Y.
  ExprNode* moment = GetBodyRotationalMomentOfEffectiveForce(*b, *y, n);
  if (!moment) return PrintMessage("406", {b->name}), false;
  const bool massless = IsMassZero(c);
  // The m r_C/Y × a_Y share is added only when Y is not C, the body has mass, and Y accelerates.
  if (y != &c && !massless && !IsPointMotionZero(*y, n, kAccelerationKind)) {
    ExprNode* m = Mass(c);
    ExprNode* r = m ? GetPositionVectorBetween(c, *y, true) : nullptr;
    ExprNode* a = r ? Acceleration(*y, n) : nullptr;
    ExprNode* cross = a ? CrossVectors(r, a) : nullptr;
    moment = cross ? Add(moment, Scale(m, cross)) : nullptr;
    if (!moment) return PrintMessage("406", {b->name}), false;
  }
  ExprNode* w = ComposeAngularVelocityBetween(*b, n);
  if (!w || !AccumulateDots(moment, w, speeds, out, b)) return PrintMessage("406", {b->name}), false;
  // A massless body, or a Y at rest in `n`, has no translational share (m a_C)·∂v_Y/∂u_r.
  if (massless || IsPointMotionZero(*y, n, kVelocityKind)) return FinishSums(out);
  ExprNode* force = GetParticleEffectiveForce(c, n);
  ExprNode* vy = force ? Velocity(*y, n) : nullptr;
  if (!vy) ReportPointMotionMissing(*y, n, kVelocityKind);
  if (!vy || !AccumulateDots(force, vy, speeds, out, b)) return PrintMessage("406", {b->name}), false;
  return FinishSums(out);
}

bool GetGeneralizedActiveForceTerms(ObjectRef object, FrameObject& n, const Symbol& speeds,
                                    std::vector<ExprNode*>& out) {
  out.assign(CountMatrixCells(speeds), GetZeroNode());
  // ForEachAppliedLoad hands (velocity, load) pairs, which are passed to AccumulateDots as (load,
  // velocity). The sums are simplified only after every load has succeeded.
  return ForEachAppliedLoad(object, n, [&](ExprNode* velocity, ExprNode* load) {
           return AccumulateDots(load, velocity, speeds, out, WorkFrameOf(object, n));
         }) &&
         FinishSums(out);
}

ExprNode* GetAppliedPowerTerm(ObjectRef object, FrameObject& n) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* sum = GetZeroNode();
  const bool ok = ForEachAppliedLoad(object, n, [&](ExprNode* velocity, ExprNode* load) {
    ExprNode* dot = DotVectors(load, velocity);
    if (!dot) return false;
    // The first dot replaces the zero, and the sum is simplified after each addition. A failed
    // simplification stops the walk.
    sum = IsZero(sum) ? Scalar(dot) : Scalar(AddExpressions(sum, dot, '+', false));
    return sum != nullptr;
  });
  return ok ? Finish(sum, mark) : nullptr;
}
