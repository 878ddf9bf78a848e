/*
 * Builds, files and queries the forces and torques applied to points and frames.
 * EvaluateForceMethod is the entry point: it matches the method word, checks the argument count,
 * and resolves the receiver and its partner object. It then forms each force law (spring, damper,
 * inverse-square, electrostatic, actuator, gravity) either as expression text that the evaluator
 * turns into a vector, or directly from expressions. StoreAppliedForce and StoreAppliedTorque file
 * the result in named quantity slots, adding it to what is already there unless the call resets.
 * Resultants, powers and ForEachAppliedLoad read those slots back, pairing each load with the
 * motion it works through. Node arena marks bound the temporary expressions of each step.
 */
#include "mechanics/forces/applied_forces.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/forces/gravity_forces.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/scanner/expression_text.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_methods.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Only constants and specified quantities, every unit vector fixed in N.
bool IsKnownInFrame(const ExprNode* value, FrameObject& n) {
  // The first test checks the whole expression's symbol kinds at once. The loop then walks the
  // node list, and for each unit-vector node finds the frame owning that basis vector. A unit
  // vector whose frame has another rigid root than n makes the value unknown in n. A unit vector
  // with no frame found does not reject the value.
  if (!value || !AreAllSymbolKindsAtMost(value, ':')) return false;
  for (const ExprNode* node = value; node; node = node->next) {
    if (node->kind != kKindUnitVector) continue;
    FrameObject* f = FindFrameOfBasisVector(*static_cast<Symbol*>(node->value.referent));
    if (f && GetRigidRootFrame(*f) != GetRigidRootFrame(n)) return false;
  }
  return true;
}

// Walks a symbol tree through left and right and is true as soon as any symbol in it holds a
// value; a null tree is false.
bool AnyValueIn(const Symbol* s) {
  return s && (GetSymbolValue(*s) || AnyValueIn(s->left) || AnyValueIn(s->right));
}

}  // namespace

// Gives at most one notice per plain point, since particles and flagged points return at once. The
// point is passed over when it is fixed in a body or in the root of N, when it has no stored
// motion, or when its position, velocity or acceleration in N is already known in N.
void NoticeForceOnPoint(PointObject& point) {
  if (point.kind != kObjectPoint || point.flag) return;
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  // A point fixed in a body or in N's rigid root gets its motion from that object, so there is
  // nothing to notice.
  if (point.fixedIn && (point.fixedIn->kind == kObjectBody || (n && IsPointFixedInFrameRoot(point, *n)))) return;
  // With neither a velocity nor an acceleration stored anywhere there is no motion that could be
  // missing.
  if (!AnyValueIn(point.velocities) && !AnyValueIn(point.accelerations)) return;
  if (n) {
    // The 'O' slot is keyed by N's origin and then the point; velocity and acceleration are keyed
    // by the point and then N. The first value known in N ends the check.
    for (char kind : {'O', kVelocityKind, kAccelerationKind}) {
      const Symbol* s = kind == 'O' ? (n->origin ? GetQuantityOwnerSlot('O', n->origin->name, point.name, true) : nullptr)
                                    : GetQuantityOwnerSlot(kind, point.name, n->name, true);
      const ExprNode* v = s ? GetSymbolValue(*s) : nullptr;
      if (v && IsKnownInFrame(v, *n)) return;
    }
  }
  // Returning here leaves the flag unset, so a later call with this setting off can still give the
  // notice.
  if (GetSettings().legacyDefaults) return;
  // The flag is set before the message, so each point is noticed once.
  point.flag = 1;
  if (!point.fixedIn) {
    // Message 765 is for a point fixed in nothing, and 766 names the object it is fixed in.
    PrintMessage("765", {point.name});
  } else {
    PrintMessage("766", {point.name, point.fixedIn->name});
  }
}


namespace {

// User-typed text, with every failure reported in full; the evaluated kind returned in got is not
// used.
ExprNode* EvalText(const std::string& text, char kind) {
  char got = 0;
  return EvaluateExpressionCopy(text.c_str(), true, &got, kind, ReportMode::kFull);
}

// A text the program writes itself from the user's arguments (a spring law, a distance): a
// failure is explained by the messages of the part that failed, and the text, which the
// user never typed, is not shown.
ExprNode* EvalBuiltText(const std::string& text, char kind) {
  char got = 0;
  return EvaluateExpressionCopy(text.c_str(), true, &got, kind, ReportMode::kKindMismatchOnly);
}

// Keeps a user argument grouped when it is spliced into a product, e.g. k = "a+b" becomes
// "(a+b)*...".
std::string Paren(const char* text) { return std::string("(") + text + ")"; }

// The value in the slot of kind owned by a then b, or null when there is no slot or no value.
const ExprNode* StoredValue(char kind, const char* a, const char* b) {
  const Symbol* s = GetQuantityOwnerSlot(kind, a, b, true);
  return s ? GetSymbolValue(*s) : nullptr;
}

// A deep copy, so a caller may combine it without changing the stored value; null stays null.
ExprNode* CopyOf(const ExprNode* v) { return v ? CopyExpression(v, nullptr).first : nullptr; }

// Whether two vectors are parallel: 1 yes, 0 no, -1 cannot tell (not in one frame).
int AreParallel(const ExprNode* a, const ExprNode* b) {
  // A zero vector counts as parallel to any vector, so a zero force or position never raises the
  // line-of-action message.
  if (IsZeroValuedExpression(a) || IsZeroValuedExpression(b)) return 1;
  uint32_t ca = 0, cb = 0;
  FrameObject* fa = GetSoleFrameOfVector(a, &ca);
  FrameObject* fb = GetSoleFrameOfVector(b, &cb);
  // Both vectors must lie in one sole frame; otherwise the cross product cannot be judged and the
  // answer is -1.
  if (!fa || fa != fb) return -1;
  // Only an int escapes, so the cross product's nodes are scoped by the guard and its messages are
  // silenced.
  const NodeArenaMarkGuard mark;
  const QuietMessagesScope quiet;
  ExprNode* cross = CrossVectors(a, b);
  if (!cross) return -1;
  // Collecting by unit vectors first lets cancelling terms such as a*x> and -a*x> show up as zero.
  cross = CollectVectorByUnitVectors(cross, nullptr);
  return cross && IsZeroValuedExpression(cross) ? 1 : 0;
}

// The kind is ownKind without a second owner and pairKind with one, and the slot name is formatted
// from that kind and the owners. With add, a nonzero stored value is summed with the new one,
// collected with class 'I', and postprocessed again. A zero stored value is simply replaced. The
// function returns the load just given, not the new total.
ExprNode* StoreLoad(char ownKind, char pairKind, const char* first, const char* second, ExprNode* value, bool add) {
  if (!value) return nullptr;
  // Taken before any work so the returned part can be compacted down to it at the end.
  const uint64_t mark = GetNodeArenaMark();
  const char kind = second ? pairKind : ownKind;
  const std::string name = FormatKinematicQuantityName(kind, first, second ? second : "");
  ExprNode* added = PostprocessNamedVectorQuantity(value, kind, name.c_str());
  if (!added) return nullptr;
  // Copied so that added stays intact as the return value while total is combined with the stored
  // load.
  ExprNode* total = CopyOf(added);
  if (add) {
    const ExprNode* existing = StoredValue(kind, first, second ? second : "");
    if (existing && !IsZeroValuedExpression(existing)) {
      total = CollectAndOrderVectorTerms(AddExpressions(CopyOf(existing), total, '+', false), 'I', false);
      total = total ? PostprocessNamedVectorQuantity(total, kind, name.c_str()) : nullptr;
    }
  }
  if (!total) return nullptr;
  // Adding to a filed force is not a redefinition to confirm or announce.
  const ScopedValue<const char*> overwrite(GetSettings().autoOverwrite, kOn);
  if (!MakeNamedVectorQuantity(total, kind, first, second, GetNodeArenaMark(), true)) return nullptr;
  // The caller gets the postprocessed new load, compacted against the mark taken at entry.
  return CompactExpression(added, mark);
}

// The velocity (or angular velocity) through which a load does work, collected with class 'D'.
ExprNode* Difference(ExprNode* a, ExprNode* b) {
  // Null in either input gives null, and a zero b returns a unchanged. Otherwise b is
  // parenthesised so every term is negated, e.g. x> minus y>+z> becomes x>-(y>+z>) before
  // collection.
  if (!a || !b) return nullptr;
  if (IsZeroValuedExpression(b)) return a;
  return CollectAndOrderVectorTerms(AddExpressions(a, WrapInParentheses(b, nullptr).first, '-', false), 'D', false);
}

// An in-order walk of the symbol tree that stops at the first visit returning false and passes
// that false up; an empty tree yields true.
bool VisitStore(const Symbol* s, const std::function<bool(const Symbol&)>& visit) {
  if (!s) return true;
  return VisitStore(s->left, visit) && visit(*s) && VisitStore(s->right, visit);
}

}  // namespace

ExprNode* StoreAppliedForce(PointObject& p, PointObject* q, ExprNode* force, bool add) {
  // Own forces use kind 'T' and forces from a reaction point use 'U'.
  ExprNode* added = StoreLoad('T', 'U', p.name, q ? q->name : nullptr, force, add);
  if (added && q) {
    // After filing a force between two points, message 775 names a frame both are fixed in, when
    // there is one.
    if (FrameObject* common = GetCommonFixedFrame(p, *q)) PrintMessage("775", {p.name, q->name, common->name});
  }
  return added;
}

ExprNode* StoreAppliedTorque(FrameObject& b, FrameObject* c, ExprNode* torque, bool add) {
  // Own torques use kind 'V' and torques from a reaction frame use 'W'.
  return StoreLoad('V', 'W', b.name, c ? c->name : nullptr, torque, add);
}

namespace {

// A load given as the bare name of an object (P.AddForce(Q) for P.AddForce(Q, force)) is no
// vector: say what the name is and, when it could be the reaction object, where it goes.
bool ReportObjectGivenAsLoad(const char* command, const char* receiver, const char* text, bool force) {
  // A point or particle name is tried before a body or frame name. The hint is added only when the
  // name is of the kind that can be the reaction object: a point for a force, a frame for a
  // torque.
  const char* what = nullptr;
  bool reaction = false;
  if (PointObject* point = FindPointOrParticle(text)) {
    what = point->kind == kObjectParticle ? "particle" : "point";
    reaction = force;
  } else if (FrameObject* frame = FindBodyOrFrame(text)) {
    what = frame->kind == kObjectBody ? "body" : "frame";
    reaction = !force;
  }
  // Text that names no object is left for the evaluator, and the caller goes on.
  if (!what) return false;
  const char* load = force ? "force" : "torque";
  const std::string hint = reaction ? std::string("\n      The ") + load + " of  " + text + "  on  " + receiver +
                                          "  is given as  " + receiver + "." + command + "(" + text + ", " + load +
                                          ")."
                                    : std::string();
  PrintMessage("697", {command, load, text, what, hint.c_str()});
  return true;
}

}  // namespace

// With add false, the evaluated force replaces the stored one instead of being added to it.
ExprNode* ExecuteAddForce(PointObject& p, PointObject* q, const char* command, const char* text, bool add) {
  if (ReportObjectGivenAsLoad(command, p.name, text, true)) return nullptr;
  ExprNode* force = EvalText(text, kTypeVector);
  // Message 180 reports the text and command when the force does not evaluate to a vector.
  if (!force) return PrintMessage("180", {text, command}), nullptr;
  force = CollectAndOrderVectorTerms(force, 'I', false);
  if (!force) return nullptr;
  // A reaction force between distinct points should act along the line joining them. The position
  // is looked up from q to p first, then from p to q.
  if (q && q != &p && !IsZeroValuedExpression(force)) {
    const ExprNode* r = StoredValue('O', q->name, p.name);
    if (!r) r = StoredValue('O', p.name, q->name);
    if (!r || !IsZeroValuedExpression(r)) {
      // Message 530 is given when no position is stored, or when a nonzero position is not shown
      // parallel to the force; "cannot tell" (-1) counts as not parallel. A zero position passes
      // without comment.
      if (!r || AreParallel(r, force) != 1) PrintMessage("530", {command, p.name, q->name});
    }
  }
  return StoreAppliedForce(p, q, force, add);
}

ExprNode* ExecuteAddTorque(FrameObject& b, FrameObject* c, const char* command, const char* text, bool add) {
  if (ReportObjectGivenAsLoad(command, b.name, text, false)) return nullptr;
  ExprNode* torque = EvalText(text, kTypeVector);
  if (!torque) return PrintMessage("180", {text, command}), nullptr;
  torque = CollectAndOrderVectorTerms(torque, 'I', false);
  if (!torque) return nullptr;
  MechanicsObjects& objects = GetMechanicsObjects();
  // The own-torque notice is given once in a session through the shared flag: 895 names the
  // Newtonian frame as the reaction, and 894 is used when there is none.
  if (!c && !objects.ownTorqueNoticeGiven) {
    objects.ownTorqueNoticeGiven = true;
    if (objects.newtonianFrame) {
      PrintMessage("895", {command, b.name, objects.newtonianFrame->name});
    } else {
      PrintMessage("894", {command, b.name});
    }
  }
  return StoreAppliedTorque(b, c, torque, add);
}

// Builds the law as text from the object names and then evaluates it. An absent exponent is 1. A
// name as exponent is not numeric and takes the general branches. The stretch is the distance
// between the points minus the free length.
ExprNode* MakeSpringForce(PointObject& p, PointObject& q, const char* k, const char* length, const char* n,
                          bool energy) {
  double exponent = 1;
  const bool numeric = !n || EvaluateRealNumber(n, &exponent);
  const std::string exponentText = n ? Paren(n) : "1";
  const std::string stretch = std::string("(") + p.name + ".GetDistance(" + q.name + ")-" + Paren(length) + ")";
  std::string text;
  if (energy) {
    // The potential of k*s^n is k*s^(n+1)/(n+1), which fails at n = -1, so that case integrates to
    // k*log(s). For example, an absent n gives k/(1+1)*s^(1+1), that is k*s^2/2.
    if (numeric && exponent == -1) {
      text = Paren(k) + "*log" + stretch;
    } else {
      text = Paren(k) + "/(1+" + exponentText + ")*" + stretch + "^(1+" + exponentText + ")";
    }
    return EvalBuiltText(text, kTypeScalar);
  }
  // For n = 1, k*(1-L/d) times the position between the points equals k*(d-L) times their unit
  // vector, written without the unit vector.
  if (numeric && exponent == 1) {
    text = Paren(k) + "*(1-" + Paren(length) + "/" + p.name + ".GetDistance(" + q.name + "))*" + q.name +
           ".GetPosition(" + p.name + ")";
  } else {
    text = Paren(k) + "*" + stretch + "^" + exponentText + "*" + q.name + ".GetUnitVector(" + p.name + ")";
  }
  return EvalBuiltText(text, kTypeVector);
}

namespace {

// The exponent of a force law as a number (absent: 1); an exponent known only at a run (a
// name) is no error, only a law written for any exponent.
bool IsNumericExponent(const char* n, double* exponent) {
  *exponent = 1;
  // An absent exponent is numeric 1; messages are quiet and nodes scoped, so a non-numeric name
  // fails without noise or leftovers.
  if (!n) return true;
  const QuietMessagesScope quiet;
  const NodeArenaMarkGuard mark;
  return EvaluateRealNumber(n, exponent);
}

// rate^n with the sign of the rate: a damper's magnitude c*|rate|^n opposing the rate. An odd
// whole exponent keeps the sign in rate^n itself; any other takes it apart, since rate^n of a
// negative rate is imaginary (0.5) or positive (2, pushing the motion on). As
// sign(rate)*abs(rate)^n it is zero at rest even for an exponent below 1, where
// |rate|^(n-1)*rate would divide by zero (n = 0 is dry friction, sign(rate)).
std::string SignedPower(const std::string& rate, const char* n) {
  double exponent = 1;
  const bool numeric = IsNumericExponent(n, &exponent);
  // Odd means whole and |n| mod 2 = 1: 3 and -1 are odd, 2 and 0.5 are not. A name as exponent is
  // never odd and takes the last form.
  const bool odd = numeric && exponent == std::floor(exponent) && std::fmod(std::fabs(exponent), 2) == 1;
  if (odd) return exponent == 1 ? rate : rate + "^" + Paren(n);
  if (numeric && exponent == 0) return "sign" + rate;
  return "sign" + rate + "*abs" + rate + "^" + Paren(n);
}

}  // namespace

ExprNode* MakeDamperForce(PointObject& p, PointObject& q, const char* c, const char* n) {
  // -c*|v_r|^(n-1)*v_r along the line, v_r = rate/|r| the radial speed (rate = Dt(|r|^2)/2).
  const std::string exponentText = n ? Paren(n) : "1";
  // Dt(d^2)/2 equals d times the radial speed v_r. Raising it to n leaves a factor d^n, which the
  // divisor d^(n+1) removes while also normalising the position. For n = 1: -c*d*v_r*r/d^2 =
  // -c*v_r along r/d.
  const std::string rate = std::string("(Dt(") + p.name + ".GetDistanceSquared(" + q.name + "))/2)";
  const std::string text = "-" + Paren(c) + "*" + SignedPower(rate, n) + "*" + p.name + ".GetPosition(" + q.name +
                           ")/" + p.name + ".GetDistance(" + q.name + ")^(" + exponentText + "+1)";
  return EvalBuiltText(text, kTypeVector);
}

ExprNode* MakeInverseSquareForce(PointObject& p, PointObject& q, const ExprNode* x) {
  if (!x) return nullptr;
  // A zero strength gives a zero vector without looking up the position.
  if (IsZeroExpression(x)) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* r = GetPositionQuiet(p, q);
  // Message 438 is given when the points have no position between them or coincide, since |r|^3
  // would then be zero.
  if (!r || IsZeroValuedExpression(r)) return PrintMessage("438", {p.name, q.name}), nullptr;
  ExprNode* cube = GetMagnitudeToPower(r, 3, false);
  if (!cube) return nullptr;
  // The strength divided by |r|^3 and multiplied by r gives magnitude x/|r|^2 along r.
  ExprNode* strength = MakeSimplifiedQuotient(ApplyAutoZee(CopyOf(x), 0), cube);
  if (!strength) return nullptr;
  ExprNode* force = MultiplyExpressions(ParenthesizeIfCompound(strength, true).first,
                                        WrapInParentheses(r, nullptr).first);
  // Everything formed since the mark, before the position lookup, is compacted into the collected
  // force.
  return CompactExpression(CollectAndOrderVectorTerms(force, 'I', false), mark);
}

namespace {

// k*qP*qQ, zero when a charge or k is zero; null after 257.
ExprNode* ChargeStrength(PointObject& p, PointObject& q, const char* k) {
  // A zero k returns zero at once, so the charges are never read.
  ExprNode* constant = EvalText(k, kTypeScalar);
  if (!constant) return nullptr;
  if (IsZeroExpression(constant)) return GetZeroNode();
  ExprNode* a = GetChargeCopy(p);
  if (!a) return nullptr;
  ExprNode* b = GetChargeCopy(q);
  if (!b) return nullptr;
  // Either zero charge short-circuits to zero instead of forming a product of zeros.
  if (IsZeroExpression(a) || IsZeroExpression(b)) return GetZeroNode();
  ExprNode* product = MultiplyExpressions(ParenthesizeIfCompound(constant, true).first,
                                          MultiplyExpressions(ParenthesizeIfCompound(a, true).first,
                                                              ParenthesizeIfCompound(b, true).first));
  return EvaluateAndSimplify(product);
}

}  // namespace

ExprNode* MakeElectrostaticForce(PointObject& p, PointObject& q, const char* k) {
  ExprNode* strength = ChargeStrength(p, q, k);
  return strength ? MakeInverseSquareForce(p, q, strength) : nullptr;
}

// The potential k*qP*qQ/d; a zero strength is returned as it is, without a distance.
ExprNode* GetElectrostaticPotentialEnergy(PointObject& p, PointObject& q, const char* k) {
  ExprNode* strength = ChargeStrength(p, q, k);
  if (!strength) return nullptr;
  if (IsZeroExpression(strength)) return strength;
  ExprNode* distance = GetDistanceToPower(p, q, 1);
  return distance ? MakeSimplifiedQuotient(strength, distance) : nullptr;
}

ExprNode* AddLinearActuatorForce(PointObject& p, PointObject& q, const char* magnitude) {
  // The magnitude times P's unit vector toward Q; the result is returned unfiled, and the method
  // dispatcher files it.
  const std::string text = Paren(magnitude) + "*" + p.name + ".GetUnitVector(" + q.name + ")";
  ExprNode* force = EvalBuiltText(text, kTypeVector);
  return force ? CollectAndOrderVectorTerms(force, 'I', false) : nullptr;
}

// Evaluates and splits the angular velocity only to tell the one-axis case. The torque itself is
// then written as text around the angular-velocity call and evaluated afresh.
ExprNode* MakeTorqueDamper(FrameObject& b, FrameObject& c, const char* coefficient, const char* n) {
  // -c*|w|^(n-1)*w: the magnitude c*|w|^n against the angular velocity w.
  const std::string w = std::string(b.name) + ".GetAngularVelocity(" + c.name + ")";
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* velocity = EvalBuiltText(w, kTypeVector);
  if (!velocity) return nullptr;
  velocity = CollectVectorByUnitVectors(velocity, nullptr);
  if (!velocity) return nullptr;
  std::vector<VectorTerm> terms;
  const bool split = SplitVectorTerms(velocity, terms);
  // The arena is reset after the split; later steps use only the unit's name and the text w, not
  // the split nodes.
  SetNodeArenaMark(mark);
  if (!split) return nullptr;
  // No term, or a single zero-vector term, means the frames cannot turn relative to each other, so
  // the torque is the zero vector.
  if (terms.empty() || (terms.size() == 1 && terms[0].HasZeroVector())) return NewZeroVectorNode();
  std::string text;
  // One term with one unit vector other than the unit dyadic makes the angular velocity s*u about
  // a single axis.
  if (terms.size() == 1 && terms[0].count == 1 && terms[0].units[0] != GetUnitDyadicPointer()) {
    // About one axis u, w = s*u: the torque is -c*sign(s)*abs(s)^n*u, the rate law of the
    // force damper, zero at rest whatever the exponent.
    const std::string u = GetSymbolName(*terms[0].units[0]);
    text = "-" + Paren(coefficient) + "*" + SignedPower("(Dot(" + w + "," + u + "))", n) + "*" + u;
  } else {
    // |w|^(n-1) grows without bound at rest for an exponent below 1, while the torque goes
    // to zero: |w|^n/|w| is written with the divisor 1 at rest, where w itself is 0>. The
    // powers are taken of |w|^2, a sum of squares, not of its root.
    double exponent = 1;
    const bool numeric = IsNumericExponent(n, &exponent);
    const std::string speed = std::string(b.name) + ".GetAngularSpeed(" + c.name + ")";
    const std::string squared = std::string(b.name) + ".GetAngularSpeedSquared(" + c.name + ")";
    // speed+1-sign(speed) is the speed itself when the speed is positive and 1 at rest, where sign
    // gives 0.
    const std::string atRest = "/(" + speed + "+1-sign(" + speed + "))";
    // Prints the exponent with %.17g so a double survives the text round trip; an exponent of 1
    // writes the base alone.
    auto power = [](const std::string& base, double x) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", x);
      return x == 1 ? base + "*" : base + "^" + buffer + "*";
    };
    text = "-" + Paren(coefficient) + "*";
    if (!numeric) {
      text += squared + "^(0.5*" + Paren(n) + ")*" + w + atRest;
    } else if (exponent == 1) {
      text += w;
    } else if (exponent > 1) {
      // Above 1, (|w|^2)^((n-1)/2)*w has no division; e.g. n = 3 gives |w|^2 times w, a magnitude
      // of |w|^3.
      text += power(squared, (exponent - 1) / 2) + w;
    } else {
      // Below 1 the divisor is needed. n = 0 gives w over the at-rest divisor, a unit direction or
      // zero. n = 0.5 gives (|w|^2)^0.25*w/|w|, of magnitude |w|^0.5.
      text += (exponent == 0 ? std::string() : power(squared, exponent / 2)) + w + atRest;
    }
  }
  ExprNode* torque = EvalBuiltText(text, kTypeVector);
  return torque ? CollectAndOrderVectorTerms(torque, 'I', false) : nullptr;
}

ExprNode* GetResultantForceBetween(PointObject& p, PointObject& q) {
  // The net force on p from q is the stored force of q on p minus the stored force of p on q. A
  // missing first is taken as zero, and a missing second leaves the first alone.
  ExprNode* a = CopyOf(StoredValue('U', p.name, q.name));
  ExprNode* b = CopyOf(StoredValue('U', q.name, p.name));
  if (!a) a = NewZeroVectorNode();
  if (!b) return ApplyAutoZee(a, 'I');
  return ApplyAutoZee(Difference(a, b), 'I');
}

ExprNode* GetResultantTorqueBetween(FrameObject& b, FrameObject& c) {
  // The torque on one from the other; a torque filed without a reaction body acts from the
  // Newtonian frame.
  const FrameObject* newtonian = GetMechanicsObjects().newtonianFrame;
  auto torqueOn = [&](FrameObject& on, FrameObject& from) -> ExprNode* {
    ExprNode* t = CopyOf(StoredValue('W', on.name, from.name));
    // Only a partner that is the Newtonian frame also gets the own ('V') torque of the receiving
    // frame added to its 'W' slot.
    if (&from != newtonian) return t;
    ExprNode* own = CopyOf(StoredValue('V', on.name, ""));
    if (!own) return t;
    return t ? CollectAndOrderVectorTerms(AddExpressions(t, own, '+', false), 'I', false) : own;
  };
  ExprNode* x = torqueOn(b, c);
  ExprNode* y = torqueOn(c, b);
  if (!x) x = NewZeroVectorNode();
  // As for forces: the torque of c on b minus that of b on c, with a missing side left out.
  if (!y) return ApplyAutoZee(x, 'I');
  return ApplyAutoZee(Difference(x, y), 'I');
}

// Hands the visitor each nonzero load of the object, in copy, with the motion in n it works
// through. A point's own force uses its velocity, and a force from point q uses the velocity of p
// minus that of q. A frame's own torque uses its angular velocity in n, and a torque from frame c
// uses the angular velocity relative to c. The first missing motion or false visit stops the walk
// and returns false.
bool ForEachAppliedLoad(ObjectRef object, FrameObject& n, const AppliedLoadVisitor& apply) {
  if (PointObject* p = AsPoint(object)) {
    auto velocityOf = [&](PointObject& x) -> ExprNode* {
      ExprNode* v = GetPointMotion(x, n, kVelocityKind);
      if (!v) ReportPointMotionMissing(x, n, kVelocityKind);
      return v;
    };
    if (p->ownForce) {
      const ExprNode* f = GetSymbolValue(*p->ownForce);
      if (f && !IsZeroValuedExpression(f)) {
        ExprNode* v = velocityOf(*p);
        if (!v || !apply(v, CopyOf(f))) return false;
      }
    }
    return VisitStore(p->forces, [&](const Symbol& s) {
      const ExprNode* f = GetSymbolValue(s);
      if (!f || IsZeroValuedExpression(f)) return true;
      ObjectRef first, second;
      // Store entries whose names do not parse as a pair force, or whose second owner is not a
      // point, are passed over, not failures.
      if (ParseKinematicQuantityName(s.name, &first, &second, false) != 'U') return true;
      PointObject* q = AsPoint(second);
      if (!q) return true;
      ExprNode* vp = velocityOf(*p);
      // q's velocity is asked for only when p's exists, and a missing one has already been
      // reported by velocityOf.
      ExprNode* vq = vp ? velocityOf(*q) : nullptr;
      ExprNode* v = vq ? Difference(vp, vq) : nullptr;
      return v && apply(v, CopyOf(f));
    });
  }
  // An object that is neither a point nor a frame has no loads and counts as done.
  FrameObject* b = AsFrame(object);
  if (!b) return true;
  auto angularOf = [&](FrameObject& x, FrameObject& y) -> ExprNode* {
    ExprNode* w = ComposeAngularVelocityBetween(x, y);
    if (!w) PrintMessage("335", {"angular velocity", x.name, y.name});
    return w;
  };
  if (b->ownTorque) {
    const ExprNode* t = GetSymbolValue(*b->ownTorque);
    if (t && !IsZeroValuedExpression(t)) {
      ExprNode* w = angularOf(*b, n);
      if (!w || !apply(w, CopyOf(t))) return false;
    }
  }
  return VisitStore(b->torques, [&](const Symbol& s) {
    const ExprNode* t = GetSymbolValue(s);
    if (!t || IsZeroValuedExpression(t)) return true;
    ObjectRef first, second;
    if (ParseKinematicQuantityName(s.name, &first, &second, false) != 'W') return true;
    FrameObject* c = AsFrame(second);
    if (!c) return true;
    ExprNode* w = angularOf(*b, *c);
    return w && apply(w, CopyOf(t));
  });
}

// The strength is -g*mP*mQ, or zero when any factor is zero; the mass of q is read only after that
// of p. With force false, the energy strength/d is returned unfiled. Otherwise the inverse-square
// force is added to the force of q on p.
ExprNode* AddMutualGravityOrGetEnergy(PointObject& p, PointObject& q, const char* constantText, bool force,
                                      const char* command) {
  ExprNode* g = EvalText(constantText, kTypeScalar);
  if (!g) return PrintMessage("180", {constantText, command}), nullptr;
  // When the constant contains a symbol matched by kind '3', notice 882 names it, and evaluation
  // goes on.
  if (Symbol* constant = FindSymbolOfKindInRange(g, nullptr, '3')) PrintMessage("882", {command, constant->name});
  ExprNode* mp = GetMassCopy(p);
  ExprNode* mq = mp ? GetMassCopy(q) : nullptr;
  if (!mq) return nullptr;
  ExprNode* strength = nullptr;
  if (IsZeroExpression(g) || IsZeroExpression(mp) || IsZeroExpression(mq)) {
    strength = GetZeroNode();
  } else {
    strength = EvaluateAndSimplify(MultiplyInfixExpressionByNumber(
        MultiplyExpressions(ParenthesizeIfCompound(g, true).first,
                            MultiplyExpressions(ParenthesizeIfCompound(mp, true).first,
                                                ParenthesizeIfCompound(mq, true).first)),
        -1.0));
  }
  if (!strength) return nullptr;
  if (!force) {
    if (IsZeroExpression(strength)) return strength;
    ExprNode* distance = GetDistanceToPower(p, q, 1);
    return distance ? MakeSimplifiedQuotient(strength, distance) : nullptr;
  }
  ExprNode* f = MakeInverseSquareForce(p, q, strength);
  return f ? StoreAppliedForce(p, &q, f, true) : nullptr;
}

// Both names must resolve and both must be particles, with message 806 for the first and 180 for
// the second. The arena guard drops the filed force's nodes, as only success is returned.
bool AddInverseSquareGravity(const char* constantText, const char* firstParticle, const char* secondParticle) {
  const char* command = "GRAVITY";
  PointObject* p = FindPointOrReport(firstParticle, command);
  PointObject* q = p ? FindPointOrReport(secondParticle, command) : nullptr;
  if (!q) return false;
  if (p->kind != kObjectParticle) return PrintMessage("806", {p->name, command}), false;
  if (q->kind != kObjectParticle) return PrintMessage("180", {q->name, command}), false;
  const NodeArenaMarkGuard mark;
  return AddMutualGravityOrGetEnergy(*p, *q, constantText, true, command) != nullptr;
}

namespace {

// A case-insensitive match against any of the names. A name starting with "Add" also matches the
// same word with "Apply" in its place, e.g. "ApplyForce" matches "AddForce".
bool Word(const char* w, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (CompareNoCase(w, n) == 0) return true;
    if (CompareNoCaseN(n, "Add", 3) == 0 && CompareNoCaseN(w, "Apply", 5) == 0 && CompareNoCase(w + 5, n + 3) == 0) {
      return true;
    }
  }
  return false;
}

// One method call: the receiver, the method word m, the argument texts and their count, shared by
// the checks below.
struct ForceCall {
  const MethodReceiver& r;
  const char* m;
  char** args;
  unsigned count;

  // Message 187 reports the method when the count lies outside low to high inclusive.
  bool Count(unsigned low, unsigned high) const {
    if (count >= low && count <= high) return true;
    PrintMessage("187", {m});
    return false;
  }
  // When the receiver is not a point or particle, the lookup reports the name and null is
  // returned.
  PointObject* Point() const {
    if (r.pointOrParticle) return r.pointOrParticle;
    FindPointOrReport(r.name, m);
    return nullptr;
  }
  FrameObject* Frame() const {
    if (r.frameOrBody) return r.frameOrBody;
    FindObjectOrReport(r.name, m);
    return nullptr;
  }
  // The other point of a force law: a point or particle other than the object.
  PointObject* Other(PointObject& p, unsigned i) const {
    // The named object must be a point or particle and not the receiver itself; otherwise message
    // 180 reports the argument.
    PointObject* q = FindPointOrParticle(args[i]);
    if (!q || q == &p) {
      PrintMessage("180", {args[i], m});
      return nullptr;
    }
    return q;
  }
};

ExprNode* FileForce(PointObject& p, PointObject& q, ExprNode* force) {
  // Null passes through; law forces are always added to what is filed, never reset.
  return force ? StoreAppliedForce(p, &q, force, true) : nullptr;
}

}  // namespace

ExprNode* EvaluateForceMethod(const MethodReceiver& receiver, const char* method, char** arguments,
                              unsigned count, bool* handled) {
  *handled = true;
  const ForceCall c{receiver, method, arguments, count};
  const char* m = method;
  // The Reset words also in the plural, as their recognisers take them.
  const bool resetForce = RecogniseKeyword(kResetForceNames, m) != nullptr;
  if (resetForce || Word(m, {"AddForce"})) {
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 2)) return nullptr;
    // With two arguments the first names the reaction point and the last is the force text; a
    // Reset word files with add false.
    PointObject* q = count == 2 ? FindPointOrReport(arguments[0], m) : nullptr;
    if (count == 2 && !q) return nullptr;
    return ExecuteAddForce(*p, q, m, arguments[count - 1], !resetForce);
  }
  const bool resetTorque = RecogniseKeyword(kResetTorqueNames, m) != nullptr;
  if (resetTorque || Word(m, {"AddTorque"})) {
    FrameObject* b = c.Frame();
    if (!b || !c.Count(1, 2)) return nullptr;
    FrameObject* other = count == 2 ? FindObjectOrReport(arguments[0], m) : nullptr;
    if (count == 2 && !other) return nullptr;
    return ExecuteAddTorque(*b, other, m, arguments[count - 1], !resetTorque);
  }
  // The shared recognisers take every form of the force words and give the notice of an
  // older or replaced one.
  const bool gravityForce = count == 2 && RecogniseKeyword(kAddForceGravityNames, m);
  const bool gravityEnergy = Word(m, {"GetPotentialEnergyGravity", "GetGravityPotentialEnergy",
                                      "GetGravitationalPotentialEnergy", "GetForceGravityPotentialEnergy",
                                      "PotentialEnergyGravity", "GravityPotentialEnergy",
                                      "GravitationalPotentialEnergy", "ForceGravityPotentialEnergy"}) &&
                             count == 2;
  if (gravityForce || gravityEnergy) {
    PointObject* p = receiver.particle;
    // The receiver must be a particle (806), and the partner must be another particle (180).
    if (!p) return PrintMessage("806", {receiver.name, m}), nullptr;
    PointObject* q = FindNamedObject(arguments[0], GetMechanicsObjects().particles);
    if (!q || q == p) return PrintMessage("180", {arguments[0], m}), nullptr;
    return AddMutualGravityOrGetEnergy(*p, *q, arguments[1], gravityForce, m);
  }
  if (Word(m, {"GetForceSpringPotentialEnergy", "ForceSpringPotentialEnergy"}) ||
      RecogniseKeyword(kAddForceSpringNames, m)) {
    PointObject* p = c.Point();
    // Arguments are the other point, the stiffness, the free length and an optional exponent; the
    // energy form returns the potential without filing it.
    if (!p || !c.Count(3, 4)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    if (!q) return nullptr;
    const bool energy = Word(m, {"GetForceSpringPotentialEnergy", "ForceSpringPotentialEnergy"});
    // The stiffness is named when it is what fails; a force that cannot be formed for another
    // reason (points no positions join) has been reported as such.
    if (!EvalText(arguments[1], kTypeScalar)) return PrintMessage("180", {arguments[1], m}), nullptr;
    ExprNode* f = MakeSpringForce(*p, *q, arguments[1], arguments[2], count == 4 ? arguments[3] : nullptr, energy);
    if (!f) return nullptr;
    return energy ? f : FileForce(*p, *q, f);
  }
  if (RecogniseKeyword(kAddForceDamperNames, m)) {
    PointObject* p = c.Point();
    // Arguments are the other point, the coefficient and an optional exponent.
    if (!p || !c.Count(2, 3)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    if (!q) return nullptr;
    if (!EvalText(arguments[1], kTypeScalar)) return PrintMessage("180", {arguments[1], m}), nullptr;
    ExprNode* f = MakeDamperForce(*p, *q, arguments[1], count == 3 ? arguments[2] : nullptr);
    if (!f) return nullptr;
    return FileForce(*p, *q, f);
  }
  // The dissipation functions of the dampers: c*|v|^(n+1)/(n+1), whose derivative with
  // respect to a speed is minus the damper's generalized force (v the rate of separation of
  // the points, or the angular speed of the frames).
  if (Word(m, {"GetForceDamperDissipationFunction"})) {
    PointObject* p = receiver.pointOrParticle;
    if (!p) return PrintMessage("799", {receiver.name, m}), nullptr;
    if (!c.Count(2, 3)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    if (!q) return nullptr;
    if (!EvalText(arguments[1], kTypeScalar)) return PrintMessage("180", {arguments[1], m}), nullptr;
    const std::string n = count == 3 ? Paren(arguments[2]) : "1";
    // The radial speed is Dt(d^2)/2/d. Without an exponent, c*v^2/2 is the n = 1 case of
    // c*|v|^(n+1)/(n+1).
    const std::string speed = std::string("(Dt(") + p->name + ".GetDistanceSquared(" + q->name + "))/2/" + p->name +
                              ".GetDistance(" + q->name + "))";
    const std::string text = count == 3 ? Paren(arguments[1]) + "*abs" + speed + "^(" + n + "+1)/(" + n + "+1)"
                                        : Paren(arguments[1]) + "*" + speed + "^2/2";
    return EvalText(text, kTypeScalar);
  }
  if (Word(m, {"GetTorqueDamperDissipationFunction"})) {
    FrameObject* b = c.Frame();
    if (!b || !c.Count(2, 3)) return nullptr;
    FrameObject* other = FindObjectOrReport(arguments[0], m);
    if (!other) return nullptr;
    if (other == b) return PrintMessage("180", {arguments[0], m}), nullptr;
    if (!EvalText(arguments[1], kTypeScalar)) return PrintMessage("180", {arguments[1], m}), nullptr;
    const std::string squared = std::string(b->name) + ".GetAngularSpeedSquared(" + other->name + ")";
    const std::string n = count == 3 ? Paren(arguments[2]) : "1";
    // (|w|^2)^((n+1)/2) is |w|^(n+1) taken through the sum of squares, and the default is
    // c*|w|^2/2.
    const std::string text = count == 3 ? Paren(arguments[1]) + "*" + squared + "^((" + n + "+1)/2)/(" + n + "+1)"
                                        : Paren(arguments[1]) + "*" + squared + "/2";
    return EvalText(text, kTypeScalar);
  }
  if (Word(m, {"AddForceInverseSquare", "AddForceInverseSquareLaw"}) || RecogniseKeyword(kAddForceElectrostaticNames, m)) {
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 2)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    if (!q) return nullptr;
    ExprNode* f = nullptr;
    // The inverse-square word takes an evaluated strength; the electrostatic word takes k and uses
    // the points' charges.
    if (Word(m, {"AddForceInverseSquare", "AddForceInverseSquareLaw"})) {
      ExprNode* x = EvalText(arguments[1], kTypeScalar);
      if (!x) return PrintMessage("180", {arguments[1], m}), nullptr;
      f = MakeInverseSquareForce(*p, *q, x);
    } else {
      f = MakeElectrostaticForce(*p, *q, arguments[1]);
    }
    return FileForce(*p, *q, f);
  }
  if (Word(m, {"GetForceInverseSquarePotentialEnergy", "GetForceInverseSquareLawPotentialEnergy",
               "GetForceElectrostaticPotentialEnergy"})) {
    PointObject* p = receiver.pointOrParticle;
    if (!p) return PrintMessage("799", {receiver.name, m}), nullptr;
    if (!c.Count(2, 2)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    if (!q) return nullptr;
    if (Word(m, {"GetForceElectrostaticPotentialEnergy"})) return GetElectrostaticPotentialEnergy(*p, *q, arguments[1]);
    // The potential is written as the strength over the distance; the electrostatic form uses k
    // times the charges.
    const std::string text = Paren(arguments[1]) + "/" + p->name + ".GetDistance(" + q->name + ")";
    return EvalBuiltText(text, kTypeScalar);
  }
  if (Word(m, {"AddForceLinearActuator"})) {
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 2)) return nullptr;
    PointObject* q = c.Other(*p, 0);
    // The actuator force is filed through FileForce, where a failed build passes null through.
    return q ? FileForce(*p, *q, AddLinearActuatorForce(*p, *q, arguments[1])) : nullptr;
  }
  if (RecogniseKeyword(kAddTorqueDamperNames, m)) {
    FrameObject* b = c.Frame();
    if (!b || !c.Count(2, 3)) return nullptr;
    FrameObject* other = FindObjectOrReport(arguments[0], m);
    if (!other) return nullptr;
    // A torque damper needs two distinct frames; the same frame is reported with message 180.
    if (other == b) return PrintMessage("180", {arguments[0], m}), nullptr;
    ExprNode* t = MakeTorqueDamper(*b, *other, arguments[1], count == 3 ? arguments[2] : nullptr);
    return t ? StoreAppliedTorque(*b, other, t, true) : nullptr;
  }
  // The resultant words with or without Get, each also in the plural. Without an argument
  // they are the resultant of the object's own loads, as of a System of that one member.
  const bool resultantForce = RecogniseKeyword(kGetResultantForceQuietNames, m) || MatchGetName(m, "GetNetForce");
  const bool resultantTorque = RecogniseKeyword(kGetResultantTorqueQuietNames, m) || MatchGetName(m, "GetNetTorque");
  // With no argument, a one-member System is built from the receiver's name and the mass methods
  // answer; their handled flag is ignored.
  if ((resultantForce || resultantTorque) && count == 0 && receiver.name) {
    std::string name(receiver.name);
    // The name is copied into a writable string because MakeSystem takes char* names.
    char* names[1] = {name.data()};
    SystemObject* one = MakeSystem(names, 1);
    if (!one) return nullptr;
    bool systemHandled = false;
    return EvaluateMassMethod(*one, m, nullptr, 0, &systemHandled);
  }
  if (resultantForce) {
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    PointObject* q = FindPointOrReport(arguments[0], m);
    return q ? GetResultantForceBetween(*p, *q) : nullptr;
  }
  if (resultantTorque) {
    FrameObject* b = c.Frame();
    if (!b || !c.Count(1, 1)) return nullptr;
    FrameObject* other = FindObjectOrReport(arguments[0], m);
    return other ? GetResultantTorqueBetween(*b, *other) : nullptr;
  }
  const bool powerForce = RecogniseKeyword(kGetPowerForceNames, m) != nullptr;
  if (powerForce || RecogniseKeyword(kGetPowerTorqueNames, m)) {
    // The power of the object's own load, or of the load its partner exerts on it.
    PointObject* p = powerForce ? c.Point() : nullptr;
    FrameObject* b = powerForce ? nullptr : c.Frame();
    if ((!p && !b) || !c.Count(0, 1)) return nullptr;
    ObjectRef partner;
    if (count == 1) {
      partner = p ? MakeObjectRef(FindPointOrReport(arguments[0], m))
                  : MakeObjectRef(FindObjectOrReport(arguments[0], m));
      if (!partner) return nullptr;
      // A partner that is the receiver itself is rejected with message 180.
      if (partner.record == (p ? static_cast<void*>(p) : static_cast<void*>(b))) {
        return PrintMessage("180", {arguments[0], m}), nullptr;
      }
    }
    ExprNode* power = GetObjectLoadPower(m, p, b, partner);
    // Without a partner the power is of the own load only, and notice 353 (point) or 354 (frame)
    // says so.
    if (power && !partner) PrintMessage(p ? "353" : "354", {receiver.name, m});
    return power;
  }
  if (MatchNameIgnoringGetSet(m, kGetPower)) {
    // A bare GetPower word is not answered. Message 351 names the specific method for the
    // receiver: GetPowerForce for a point, GetPowerTorque otherwise.
    PrintMessage("351", {receiver.name, m, receiver.pointOrParticle ? "GetPowerForce" : "GetPowerTorque"});
    return nullptr;
  }
  *handled = false;
  return nullptr;
}
