/*
 * Files a point's position from another point, then its velocity and acceleration in a frame,
 * derived through the point_kinematics theorems, and files the motion of a rigid frame's origin
 * and mass centre from one point. SetPointPosition does the core work: it evaluates the vector
 * text and files p_Q_P>, then asks GetPointVelocityOrAcceleration in store mode for each motion
 * and files it through FileMotion. TranslateAcrossJoint reuses it, then moves the frame's origin
 * and mass centre by the two-point theorem. Arena marks are taken before evaluation and reset
 * after filing, so the scratch nodes of a derivation are released once its results are filed.
 */
#include "mechanics/kinematics/point_motion_commands.h"

#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "mechanics/relations/position_consistency.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Any command other than the three acceleration words (compared ignoring case) counts as a
// velocity command, so SetVelocityAcceleration and GetVelocity both start with the velocity kind.
bool IsVelocityWord(const char* command) {
  return CompareNoCase(command, "SetAcceleration") != 0 && CompareNoCase(command, "GetAcceleration") != 0 &&
         CompareNoCase(command, "Acceleration") != 0;
}

bool IsSetWord(const char* command) { return CompareNoCaseN(command, "Set", 3) == 0; }

// A null value passes straight through, so callers can test the derivation and the filing in one
// condition.
ExprNode* FileMotion(ExprNode* value, char kind, PointObject& p, FrameObject& n) {
  if (!value) return nullptr;
  return MakeNamedVectorQuantity(value, kind, p.name, n.name, GetNodeArenaMark(), true);
}

}  // namespace

ExprNode* SetPointPosition(PointObject& p, const char* command, char** args, unsigned count, bool acceleration) {
  unsigned i = 0;
  // A leading frame needs at least three arguments. With fewer, or when args[0] is no body or
  // frame, the Newtonian frame is used and args[0] is Q: P.SetPosition(Q, r) has count 2 and rest
  // 2.
  FrameObject* n = count >= 3 ? FindBodyOrFrame(args[0]) : nullptr;
  if (n) {
    ++i;
  } else {
    n = GetMechanicsObjects().newtonianFrame;
    if (!n) return PrintMessage("752", {command, "SetPosition"}), nullptr;
  }
  const unsigned rest = count - i;
  // After the optional frame come Q and r, then an optional B, then an optional O, so rest is 2 to
  // 4.
  if (rest < 2 || rest > 4) return PrintMessage("187", {command}), nullptr;
  PointObject* q = FindPointOrReport(args[i], command);
  if (!q) return nullptr;
  const char* text = args[i + 1];
  FrameObject* b = rest >= 3 ? FindObjectOrReport(args[i + 2], command) : nullptr;
  if (rest >= 3 && !b) return nullptr;
  // The mark taken before r is evaluated is handed to the naming of p_Q_P> below.
  const uint64_t mark = GetNodeArenaMark();
  char kind = 0;
  ExprNode* r = EvaluateExpressionCopy(text, true, &kind, kTypeVector, ReportMode::kFull);
  if (!r) return PrintMessage("180", {text, command}), nullptr;
  // The coinciding point is declared only once the position is known to be good: a command
  // that fails on its position declares nothing.
  PointObject* o = nullptr;
  // An unknown O is created as a point fixed in B and announced with 751. O may not be P or Q, and
  // its place must agree with the position r.
  if (rest == 4) {
    o = FindPointOrParticle(args[i + 3]);
    if (!o) {
      o = FindOrCreatePoint(args[i + 3], false, kObjectPoint);
      if (!o) return nullptr;
      SetPointFixedInFrame(*o, *b);
      PrintMessage("751", {o->name, b->name, p.name});
    }
    if (o == &p || o == q) return PrintMessage("180", {args[i + 3], command}), nullptr;
    if (!CheckCoincidingPointIsThere(q->name, o->name, b->name, p.name, r)) {
      return PrintMessage("180", {args[i + 3], command}), nullptr;
    }
  }
  ExprNode* filed = MakeNamedVectorQuantity(r, 'O', q->name, p.name, mark, true);
  if (!filed) return nullptr;
  const uint64_t afterPosition = GetNodeArenaMark();
  // Report is off, so a failure shows only 306. Store mode lets a coincident O with no position
  // from Q take P's.
  ExprNode* v = GetPointVelocityOrAcceleration(p, *n, q, b, o, kVelocityKind, command, false, true);
  if (!v || !FileMotion(v, kVelocityKind, p, *n)) {
    return PrintMessage("306", {command, "velocity", p.name, n->name}), nullptr;
  }
  if (acceleration) {
    ExprNode* a = GetPointVelocityOrAcceleration(p, *n, q, b, o, kAccelerationKind, command, false, true);
    if (!a || !FileMotion(a, kAccelerationKind, p, *n)) {
      return PrintMessage("307", {command, "acceleration", p.name, n->name, "SetPositionVelocity"}), nullptr;
    }
  }
  // Drops the nodes made while deriving the motions; the filed position lies before this mark and
  // stays.
  SetNodeArenaMark(afterPosition);
  return filed;
}

ExprNode* SetPointVelocityAcceleration(PointObject& p, const char* command, char** args, unsigned count) {
  // The command word sets the kind and whether anything is filed: GetAcceleration gives kind S
  // with no filing, and SetVelocity gives Q and files it.
  const char kind = IsVelocityWord(command) ? kVelocityKind : kAccelerationKind;
  const bool set = IsSetWord(command);
  const bool both = CompareNoCase(command, "SetVelocityAcceleration") == 0 ||
                    CompareNoCase(command, "VelocityAcceleration") == 0;
  FrameObject* n = FindObjectOrReport(args[0], command);
  if (!n) return nullptr;
  const unsigned rest = count - 1;
  // The Set forms need something after N, and at most Q, B and O may follow it.
  if ((set && rest < 1) || rest > 3) return PrintMessage("187", {command}), nullptr;
  PointObject* q = nullptr;
  FrameObject* b = nullptr;
  PointObject* o = nullptr;
  ExprNode* given = nullptr;
  const uint64_t mark = GetNodeArenaMark();
  if (rest >= 1) {
    // A single argument that names no point is read as the motion vector itself: P.SetVelocity(N,
    // 3*nx>) files that vector without applying any theorem.
    if (set && rest == 1 && !FindPointOrParticle(args[1])) {
      char got = 0;
      given = EvaluateExpressionCopy(args[1], true, &got, kTypeVector, ReportMode::kFull);
      if (!given) return PrintMessage("180", {args[1], command}), nullptr;
    } else {
      q = FindPointOrReport(args[1], command);
      if (!q) return nullptr;
    }
  }
  if (rest >= 2 && !(b = FindObjectOrReport(args[2], command))) return nullptr;
  if (rest >= 3 && !(o = FindPointOrReport(args[3], command))) return nullptr;
  // Messages show the rebuilt call text on failure, e.g. P.SetVelocity(N,Q,B).
  std::string text = std::string(p.name) + "." + command + "(";
  for (unsigned i = 0; i < count; ++i) text += (i ? "," : "") + std::string(args[i]);
  text += ")";
  ExprNode* value = given ? given : GetPointVelocityOrAcceleration(p, *n, q, b, o, kind, text.c_str(), true, set);
  if (!value) return nullptr;
  if (!set) return value;
  ExprNode* filed = FileMotion(value, kind, p, *n);
  if (!filed || !both) return filed;
  ExprNode* a = nullptr;
  // For a given vector, the acceleration is the derivative in N of the filed velocity. Otherwise
  // the same theorem is applied for the acceleration kind.
  if (given) {
    a = ComputeDerivative(filed, nullptr, n, 'I', false, true);
  } else {
    a = GetPointVelocityOrAcceleration(p, *n, q, b, o, kAccelerationKind, text.c_str(), true, true);
  }
  ExprNode* filedA = a ? FileMotion(a, kAccelerationKind, p, *n) : nullptr;
  if (!filedA) return nullptr;
  // Both filed slots are looked up before the arena is reset to the mark taken before evaluation.
  // The copies made after the reset go into a new 2x1 matrix, velocity first.
  const Symbol* vs = GetQuantityOwnerSlot(kVelocityKind, p.name, n->name, true);
  const Symbol* as = GetQuantityOwnerSlot(kAccelerationKind, p.name, n->name, true);
  SetNodeArenaMark(mark);
  Symbol* pair = NewMatrix(2, 1);
  pair->value.cells[0] = CopyExpression(GetSymbolValue(*vs), nullptr).first;
  pair->value.cells[1] = CopyExpression(GetSymbolValue(*as), nullptr).first;
  return NewMatrixReferenceNode(pair);
}

ExprNode* TranslateAcrossJoint(PointObject& p, const char* command, char** args) {
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  if (!n) return PrintMessage("752", {command, "SetPosition"}), nullptr;
  // Count 2 makes args read as Q and r in the Newtonian frame, and the acceleration is filed as
  // well.
  ExprNode* position = SetPointPosition(p, command, args, 2, true);
  // A P fixed in no frame has no rigid frame to move, so the position alone is the result.
  if (!position || !p.fixedIn) return position;
  FrameObject& root = *GetRigidRootFrame(*p.fixedIn);
  // The origin comes first, then a body's mass centre; P itself is skipped because its motion is
  // already filed. Each one gets its velocity and acceleration from P by the two-point theorem on
  // the rigid root.
  for (PointObject* x : {root.origin, root.kind == kObjectBody ? root.massCentre : nullptr}) {
    if (!x || x == &p) continue;
    if (x == root.origin && root.massCentre == x && x != root.origin) continue;
    for (char kind : {kVelocityKind, kAccelerationKind}) {
      ExprNode* motion = GetTwoPointMotion(*x, *n, p, root, kind);
      if (!motion || !FileMotion(motion, kind, *x, *n)) {
        return PrintMessage("306", {command, kind == kVelocityKind ? "velocity" : "acceleration", x->name, n->name}),
               nullptr;
      }
    }
    // A mass centre that is the origin was just handled, so the loop stops.
    if (root.massCentre == root.origin) break;
  }
  return position;
}

// The origin is handled first, and the mass centre is skipped when it is the origin already done.
// The origin's filed velocity is returned. A failure returns null, and whatever was filed before
// it stays.
ExprNode* SetFrameMotionFromPoint(FrameObject& f, FrameObject& n, PointObject& q) {
  ExprNode* first = nullptr;
  for (PointObject* x : {f.origin, f.kind == kObjectBody ? f.massCentre : nullptr}) {
    if (!x || (x == f.massCentre && f.massCentre == f.origin && first)) continue;
    for (char kind : {kVelocityKind, kAccelerationKind}) {
      ExprNode* motion = GetMotionFromPoint(*x, n, q, kind, "SetVelocityAccelerationForGetGeometry");
      ExprNode* filed = motion ? FileMotion(motion, kind, *x, n) : nullptr;
      if (!filed) return nullptr;
      if (!first) first = filed;
    }
  }
  return first;
}
