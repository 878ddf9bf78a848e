/*
 * Computes the position vectors between points and the velocities and accelerations of points.
 * Positions come from composing the 'O' relations along a path of points. A motion is taken from a
 * stored quantity first, then (outside legacy defaults) from a related point of the same rigid
 * body, and an acceleration last from differentiating the velocity. GetPointVelocityOrAcceleration
 * picks the one-point, two-point or from-point form by which of Q, B and O are given. Builders
 * take an arena mark on entry and compact their result against it.
 */
#include "mechanics/relations/relation_registry.h"
#include "mechanics/kinematics/point_kinematics.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// 'D' is the AutoZee class for velocities and 'I' for accelerations.
char ClassOf(char kind) { return kind == kVelocityKind ? 'D' : 'I'; }
const char* WordOf(char kind) { return kind == kVelocityKind ? "velocity" : "acceleration"; }

bool IsZero(const ExprNode* v) { return v && IsZeroValuedExpression(v); }

ExprNode* Copy(const ExprNode* v) { return v ? CopyExpression(v, nullptr).first : nullptr; }

// a + b, both consumed; null when either is.
ExprNode* Sum(ExprNode* a, ExprNode* b) {
  if (!a || !b) return nullptr;
  // A zero operand is dropped and the other returned as is, so 0 + b adds no node.
  if (IsZero(a)) return b;
  if (IsZero(b)) return a;
  return AddExpressions(a, b, '+', false);
}

// Gathers the terms by unit vector in the kind's class, then compacts against mark; a null sum
// passes through.
ExprNode* Finish(ExprNode* sum, char kind, uint64_t mark) {
  if (!sum) return nullptr;
  return CompactExpression(CollectAndOrderVectorTerms(sum, ClassOf(kind), false), mark);
}

ExprNode* StoredValueOf(char kind, const char* a, const char* b) {
  const Symbol* s = GetQuantityOwnerSlot(kind, a, b, true);
  const ExprNode* v = s ? GetSymbolValue(*s) : nullptr;
  return Copy(v);
}

// Two frames count as one rigid body when their rigid root frames coincide.
bool IsSameRigidRoot(FrameObject& a, FrameObject& b) { return GetRigidRootFrame(a) == GetRigidRootFrame(b); }

ExprNode* AngularOf(FrameObject& b, FrameObject& n, char kind) {
  // Messages are silenced; callers report a failure in their own words.
  const QuietMessagesScope quiet;
  return kind == kVelocityKind ? ComposeAngularVelocityBetween(b, n) : ComposeAngularAccelerationBetween(b, n);
}

// The derivative in N of a vector, n times, with the AutoZee class of the last.
ExprNode* DerivativeInFrame(const ExprNode* vector, FrameObject& n, int times) {
  ExprNode* d = Copy(vector);
  for (int i = 0; d && i < times; ++i) {
    // Once a derivative is zero the rest are too.
    if (IsZero(d)) return NewZeroVectorNode();
    // With times 2, the first derivative gets class 'D' and the second 'I'; with times 1 the only
    // one gets 'D'.
    d = ComputeDerivative(d, nullptr, &n, i + 1 == times && times == 2 ? 'I' : 'D', false, true);
  }
  return d;
}

// The candidates of the search over related points: points of the point tree fixed in a
// frame of the rigid root R, in reverse name order, R's origin first and, for a body, its
// mass centre second.
std::vector<PointObject*> RelatedPoints(PointObject& p, FrameObject& root) {
  std::vector<PointObject*> found;
  std::function<void(PointObject*)> walk = [&](PointObject* node) {
    if (!node) return;
    walk(node->right);
    // Points other than P and R's origin whose fixing frame has root R; the origin and mass centre
    // are put in front afterwards.
    if (node != &p && node->fixedIn && GetRigidRootFrame(*node->fixedIn) == &root && node != root.origin) {
      found.push_back(node);
    }
    walk(node->left);
  };
  walk(GetMechanicsObjects().points);
  std::vector<PointObject*> ordered;
  if (root.origin && root.origin != &p) ordered.push_back(root.origin);
  if (root.kind == kObjectBody && root.massCentre && root.massCentre != &p && root.massCentre != root.origin) {
    ordered.push_back(root.massCentre);
  }
  for (PointObject* c : found) {
    if (std::find(ordered.begin(), ordered.end(), c) == ordered.end()) ordered.push_back(c);
  }
  return ordered;
}

ExprNode* SearchRelatedPoints(PointObject& p, FrameObject& n, char kind) {
  if (!p.fixedIn) return nullptr;
  FrameObject& root = *GetRigidRootFrame(*p.fixedIn);
  const bool rotates = !IsAngularVelocityZero(root, n);
  const bool turnsFaster = kind == kAccelerationKind && !IsAngularAccelerationZero(root, n);
  for (PointObject* c : RelatedPoints(p, root)) {
    const Symbol* stored = GetQuantityOwnerSlot(kind, c->name, n.name, true);
    if (!stored || !GetSymbolValue(*stored)) continue;
    ExprNode* r = GetPositionQuiet(p, *c);
    // A body that neither turns nor (for acceleration) gains angular acceleration moves all its
    // points alike, so C's stored value is P's even without a position between them.
    if (!rotates && !turnsFaster) return StoredValueOf(kind, c->name, n.name);
    if (r && IsZero(r)) return StoredValueOf(kind, c->name, n.name);
    // A candidate with no known position from P is skipped for the next.
    if (!r) continue;
    // Otherwise P's motion comes by the two-point theorem from C in the root frame.
    PrintMessage("024", {WordOf(kind), p.name, n.name, c->name, root.name});
    return GetTwoPointMotion(p, n, *c, root, kind);
  }
  return nullptr;
}

}  // namespace

ExprNode* GetPositionVectorBetween(PointObject& p, PointObject& q, bool report) {
  if (&p == &q) return NewZeroVectorNode();
  // The 'O' relations are composed along a path from Q to P.
  ExprNode* r = ComposeRelationAlongPath(q.name, p.name, 'O', true, ComposeMode::kCompose);
  if (!r && report) PrintMessage("334", {q.name, "Position", p.name});
  return r;
}

ExprNode* GetPositionQuiet(PointObject& p, PointObject& q) {
  const QuietMessagesScope quiet;
  return GetPositionVectorBetween(p, q, false);
}

ExprNode* GetDistanceToPower(PointObject& p, PointObject& q, double x) {
  // Any distance to the power zero is 1, even when no position is known.
  if (x == 0) return NewNumberNode(1);
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* r = GetPositionVectorBetween(p, q, false);
  if (!r) return PrintMessage("334", {q.name, "distance", p.name}), nullptr;
  return CompactExpression(GetMagnitudeToPower(r, x, false), mark);
}

ExprNode* GetUnitPositionVector(PointObject& p, PointObject& q, const ExprNode* magnitude) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* r = GetPositionVectorBetween(p, q, false);
  if (!r) return PrintMessage("334", {q.name, "unit-position-vector", p.name}), nullptr;
  // Joined, but at one place: there is no direction to give.
  if (IsZero(r)) return PrintMessage("698", {q.name, "unit-position-vector", p.name}), nullptr;
  return CompactExpression(MakeUnitVector(r, magnitude), mark);
}

bool IsPointFixedInFrameRoot(const PointObject& p, FrameObject& n) {
  return p.fixedIn && IsSameRigidRoot(*p.fixedIn, n);
}

FrameObject* GetCommonFixedFrame(const PointObject& p, const PointObject& q) {
  // Each chain follows fixedIn until it ends or a frame is fixed in itself; the first frame on P's
  // chain that also lies on Q's chain wins.
  for (FrameObject* a = p.fixedIn; a; a = a->fixedIn == a ? nullptr : a->fixedIn) {
    for (FrameObject* b = q.fixedIn; b; b = b->fixedIn == b ? nullptr : b->fixedIn) {
      if (a == b) return a;
    }
  }
  return nullptr;
}

ExprNode* GetStoredPointMotion(PointObject& p, FrameObject& n, char kind) {
  // A point fixed in N's rigid body has zero motion in N without a stored quantity.
  if (IsPointFixedInFrameRoot(p, n)) return NewZeroVectorNode();
  return StoredValueOf(kind, p.name, n.name);
}

bool IsPointMotionZero(PointObject& p, FrameObject& n, char kind) {
  if (IsPointFixedInFrameRoot(p, n)) return true;
  const Symbol* s = GetQuantityOwnerSlot(kind, p.name, n.name, true);
  const ExprNode* v = s ? GetSymbolValue(*s) : nullptr;
  // Only a stored zero counts; an unknown motion is not zero.
  return v && IsZero(v);
}

ExprNode* GetPointMotion(PointObject& p, FrameObject& n, char kind) {
  if (ExprNode* stored = GetStoredPointMotion(p, n, kind)) return stored;
  const uint64_t mark = GetNodeArenaMark();
  const std::string name = FormatKinematicQuantityName(kind, p.name, n.name);
  if (!GetSettings().legacyDefaults) {
    if (ExprNode* found = SearchRelatedPoints(p, n, kind)) {
      return CompactExpression(PostprocessNamedVectorQuantity(found, kind, name.c_str()), mark);
    }
    // Nodes left by a failed search are dropped before the fallback.
    SetNodeArenaMark(mark);
  }
  // Velocities have no fallback; an acceleration is the derivative in N, class 'I', of the
  // velocity this same function finds, after AutoRhs.
  if (kind != kAccelerationKind) return nullptr;
  ExprNode* v = GetPointMotion(p, n, kVelocityKind);
  if (!v) return nullptr;
  PrintMessage("011", {p.name, n.name});
  v = ApplyAutoRhs(v, 2, 'D');
  ExprNode* a = v ? (IsZero(v) ? NewZeroVectorNode() : ComputeDerivative(v, nullptr, &n, 'I', false, true)) : nullptr;
  if (!a) return PrintMessage("335", {"acceleration", p.name, n.name}), nullptr;
  if (!GetSettings().legacyDefaults) a = PostprocessNamedVectorQuantity(a, kind, name.c_str());
  return CompactExpression(a, mark);
}

ExprNode* GetTwoPointMotion(PointObject& p, FrameObject& n, PointObject& q, FrameObject& b, char kind) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* motionQ = GetPointMotion(q, n, kind);
  if (!motionQ) return PrintMessage("335", {WordOf(kind), q.name, n.name}), nullptr;
  ExprNode* r = GetPositionVectorBetween(p, q, true);
  if (!r) return nullptr;
  // P and Q at one place: P's motion is Q's.
  if (IsZero(r)) return CompactExpression(motionQ, mark);
  const Settings& s = GetSettings();
  // With AutoZee or auto-differentiation on, Q's motion is expressed in the sole frame of r's unit
  // vectors, when r has one and the motion can be expressed there, then passed through AutoZee.
  const bool zee = s.autoZee == kOn || s.autoDifferentiate == kOn;
  const char zeeClass = ClassOf(kind);
  if (zee && !IsZero(motionQ)) {
    uint32_t count = 0;
    if (FrameObject* frameOfR = GetSoleFrameOfVector(r, &count)) {
      if (CanExpressVectorInFrame(motionQ, *frameOfR)) motionQ = ExpressVectorInFrame(motionQ, *frameOfR);
      if (motionQ) motionQ = ApplyAutoZee(motionQ, zeeClass);
    }
  }
  ExprNode* w = AngularOf(b, n, kVelocityKind);
  if (!w) return PrintMessage("335", {"angular velocity", b.name, n.name}), nullptr;
  ExprNode* sum = motionQ;
  // Velocity: vQ + w×r, the cross taken in the preferred frame.
  if (kind == kVelocityKind) {
    if (!IsZero(w)) {
      ExprNode* cross = CrossInPreferredFrame(w, r, nullptr);
      if (!cross) return nullptr;
      sum = Sum(sum, CollectAndOrderVectorTerms(cross, zeeClass, false));
    }
    return Finish(sum, kind, mark);
  }
  // Acceleration: aQ + alf×r + w×(w×r), each term collected before it is summed.
  ExprNode* alf = AngularOf(b, n, kAccelerationKind);
  if (!alf) return PrintMessage("335", {"angular acceleration", b.name, n.name}), nullptr;
  if (!IsZero(alf)) {
    ExprNode* cross = CrossVectors(alf, r);
    if (!cross) return nullptr;
    sum = Sum(sum, CollectAndOrderVectorTerms(cross, zeeClass, false));
  }
  if (!IsZero(w)) {
    w = ApplyAutoZee(w, 'D');
    ExprNode* inner = w ? CrossVectors(w, r) : nullptr;
    if (!inner) return nullptr;
    // w×r is collected in class 'D' as a velocity term even inside an acceleration.
    inner = CollectAndOrderVectorTerms(inner, 'D', false);
    ExprNode* outer = inner ? CrossVectors(w, inner) : nullptr;
    if (!outer) return nullptr;
    sum = Sum(sum, CollectAndOrderVectorTerms(outer, zeeClass, false));
  }
  return Finish(sum, kind, mark);
}

ExprNode* GetMotionFromPoint(PointObject& p, FrameObject& n, PointObject& q, char kind, const char* command) {
  // From itself a point's motion is its own; its caller reports a failure once.
  if (&q == &p) return GetPointMotion(p, n, kind);
  // Points fixed in a common frame use the two-point theorem in that frame.
  if (FrameObject* common = GetCommonFixedFrame(p, q)) return GetTwoPointMotion(p, n, q, *common, kind);
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* motionQ = GetPointMotion(q, n, kind);
  if (!motionQ) return PrintMessage("335", {WordOf(kind), q.name, n.name}), nullptr;
  ExprNode* r = GetPositionVectorBetween(p, q, true);
  if (!r) return nullptr;
  // A frame in which P's velocity is known, moving with both points, where the position
  // nevertheless changes: the user probably meant the two-point theorem.
  (void)command;
  // Otherwise Q's motion plus the derivative in N of r, once for a velocity and twice for an
  // acceleration.
  ExprNode* d = DerivativeInFrame(r, n, kind == kVelocityKind ? 1 : 2);
  if (!d) return nullptr;
  return Finish(Sum(motionQ, d), kind, mark);
}

ExprNode* GetOnePointMotion(PointObject& p, FrameObject& n, PointObject& q, FrameObject& b, PointObject& o,
                            char kind, bool fileCoincidentPosition) {
  const uint64_t mark = GetNodeArenaMark();
  // O, the point of B where P is: its motion in N.
  ExprNode* motionO = GetStoredPointMotion(o, n, kind);
  if (!motionO) {
    // When O has no known position from Q, P's position from Q stands for it, as O is where P is.
    ExprNode* rO = GetPositionQuiet(o, q);
    if (!rO) {
      ExprNode* rP = GetPositionVectorBetween(p, q, true);
      if (!rP) return nullptr;
      // With filing, that position is stored as O's position from Q, the coinciding-position flag
      // set only for this call, before O's two-point motion is formed below.
      if (fileCoincidentPosition) {
        MechanicsObjects& objects = GetMechanicsObjects();
        const bool was = objects.filingCoincidingPosition;
        objects.filingCoincidingPosition = true;
        ExprNode* filed = MakeNamedVectorQuantity(rP, 'O', q.name, o.name, GetNodeArenaMark(), true);
        objects.filingCoincidingPosition = was;
        if (!filed) return nullptr;
      } else {
        // Without filing, O's motion is the two-point motion of P's place.
        motionO = GetTwoPointMotion(p, n, q, b, kind);
      }
    }
    if (!motionO) motionO = GetTwoPointMotion(o, n, q, b, kind);
  }
  if (!motionO) return nullptr;
  // P's motion in B.
  ExprNode* relative = GetStoredPointMotion(p, b, kind);
  // P's motion in B: stored, else from Q in B.
  if (!relative) relative = GetMotionFromPoint(p, b, q, kind, nullptr);
  if (!relative) return PrintMessage("335", {WordOf(kind), p.name, b.name}), nullptr;
  ExprNode* sum = Sum(motionO, relative);
  // For an acceleration, 2 w×vP/B is added when B turns in N and P's velocity in B is not known to
  // be zero.
  if (kind == kAccelerationKind && !IsAngularVelocityZero(b, n) && !IsPointMotionZero(p, b, kVelocityKind)) {
    ExprNode* w = AngularOf(b, n, kVelocityKind);
    ExprNode* v = GetStoredPointMotion(p, b, kVelocityKind);
    if (!v) v = GetMotionFromPoint(p, b, q, kVelocityKind, nullptr);
    if (!w || !v) return PrintMessage("335", {"velocity", p.name, b.name}), nullptr;
    if (!IsZero(w) && !IsZero(v)) {
      ExprNode* coriolis = CrossInPreferredFrame(w, v, nullptr);
      if (!coriolis) return nullptr;
      coriolis = MultiplyInfixExpressionByNumber(CollectVectorByUnitVectors(coriolis, nullptr), 2.0);
      sum = Sum(sum, coriolis);
    }
  }
  return Finish(sum, kind, mark);
}

void ReportPointMotionMissing(const PointObject& p, const FrameObject& n, char kind) {
  PrintMessage("335", {WordOf(kind), p.name, n.name});
  const char* from = n.origin ? n.origin->name : nullptr;
  // The first 'O' relation touching P names the point to suggest; without one, N's origin is
  // suggested.
  if (const std::vector<RelationPair>* pairs = GetRelationList('O')) {
    for (const RelationPair& pair : *pairs) {
      if (pair.first == p.name || pair.second == p.name) {
        from = pair.first == p.name ? pair.second : pair.first;
        break;
      }
    }
  }
  // The name test compares pointers, not text.
  if (!from || from == p.name) return;
  PrintMessage("954", {WordOf(kind), p.name, n.name, from, kind == kVelocityKind ? "Velocity" : "Acceleration"});
}

ExprNode* GetPointVelocityOrAcceleration(PointObject& p, FrameObject& n, PointObject* q, FrameObject* b,
                                         PointObject* o, char kind, const char* command, bool report, bool store) {
  ExprNode* result = nullptr;
  // Q, B and O give the one-point theorem, Q and B the two-point theorem, Q alone motion from a
  // point, none P's own motion.
  if (o && q && b) {
    result = GetOnePointMotion(p, n, *q, *b, *o, kind, store);
  } else if (b && q) {
    result = GetTwoPointMotion(p, n, *q, *b, kind);
  } else if (q) {
    result = GetMotionFromPoint(p, n, *q, kind, command);
  } else {
    result = GetPointMotion(p, n, kind);
  }
  if (!result && report) {
    // Only P's own motion gets the hint of message 954; a given command is named by message 333 in
    // every case.
    if (!q && !b && !o) {
      ReportPointMotionMissing(p, n, kind);
    } else {
      PrintMessage("335", {WordOf(kind), p.name, n.name});
    }
    if (command) PrintMessage("333", {command});
  }
  return result;
}

ExprNode* GetRelativePointMotion(PointObject& p, PointObject& q, FrameObject& b, char kind) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* mp = nullptr;
  ExprNode* mq = nullptr;
  {
    const QuietMessagesScope quiet;
    // Q's motion is sought only when P's was found; the result is their difference in B.
    mp = GetPointMotion(p, b, kind);
    mq = mp ? GetPointMotion(q, b, kind) : nullptr;
  }
  if (mp && mq) {
    return Finish(AddExpressions(mp, mq, '-', false), kind, mark);
  }
  // Otherwise the nodes are dropped, message 757 is given, and r is differentiated in B once or
  // twice.
  SetNodeArenaMark(mark);
  PrintMessage("757", {p.name, q.name, b.name, WordOf(kind)});
  ExprNode* r = GetPositionVectorBetween(p, q, true);
  ExprNode* d = r ? DerivativeInFrame(r, b, kind == kVelocityKind ? 1 : 2) : nullptr;
  return d ? Finish(d, kind, mark) : nullptr;
}

ExprNode* GetSpeedToPower(PointObject& p, FrameObject& n, double x) {
  // Any speed to the power zero is 1, even for an unknown velocity.
  if (x == 0) return NewNumberNode(1);
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* v = GetPointMotion(p, n, kVelocityKind);
  if (!v) return PrintMessage("335", {"velocity", p.name, n.name}), nullptr;
  return CompactExpression(GetMagnitudeToPower(v, x, false), mark);
}
