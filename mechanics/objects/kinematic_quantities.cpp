/*
 * Answers a kinematic or inertia quantity for two objects. It first takes any value filed under
 * the quantity's automatic name. When nothing is filed, it computes the quantity: rotation
 * matrices and angular velocities or accelerations from what relates the frames, and positions,
 * velocities, accelerations and inertia dyadics from point kinematics and inertia.
 * GetKinematicQuantityByKind builds the name from two object names and parses it back, while
 * ResolveKinematicQuantityName parses a name met in an expression. Both end in QuantityOf, so
 * stored values always win over computed ones.
 */
#include "mechanics/objects/kinematic_quantities.h"
#include "mechanics/quantity_name_resolution.h"

#include <cstring>

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Names longer than this are never parsed: the resolver returns null and leaves recognised false.
constexpr size_t kMaxResolvedNameLength = 128;

// The kind 0 test matters because strchr also finds the terminating NUL, so without it 0 would
// count as a computed kind.
bool IsComputedKind(char kind) { return kind != 0 && std::strchr("OPQRSY^", kind) != nullptr; }

// A copy of the stored value of the quantity (a matrix: a reference to a per-command copy),
// or null when nothing is stored.
ExprNode* StoredValue(const Symbol& quantity) {
  // A matrix with no cells or an empty list counts as nothing filed, so QuantityOf falls through
  // to computing it; zero cells all share the one zero node.
  if (quantity.kind == kKindMatrix) {
    if (!quantity.value.cells || IsEmptyList(quantity)) return nullptr;
    Symbol* copy = NewMatrix(quantity.rows, quantity.cols);
    for (uint64_t i = 0; i < CountMatrixCells(quantity); ++i) {
      const ExprNode* cell = quantity.value.cells[i];
      copy->value.cells[i] = IsZeroExpression(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first;
    }
    return NewSymbolNode(copy);
  }
  const ExprNode* value = GetSymbolValue(quantity);
  return value ? CopyExpression(value, nullptr).first : nullptr;
}

// Positions, velocities, accelerations and inertia dyadics from the point kinematics and the
// inertia of the objects; null after a message.
ExprNode* ComputeKinematicQuantity(char kind, ObjectRef first, ObjectRef second) {
  // p is null when the first object is a frame or body; 'O', 'Q' and 'S' then give null with no
  // message, while 'Y' passes the first object on unchanged and needs only the second to be a
  // point.
  PointObject* p = AsPoint(first);
  switch (kind) {
    case 'O': {
      PointObject* q = AsPoint(second);
      // The second point is passed before the first.
      return p && q ? GetPositionVectorBetween(*q, *p, true) : nullptr;
    }
    case 'Q':
    case 'S': {
      FrameObject* n = AsFrame(second);
      if (!p || !n) return nullptr;
      // The kind letter lets one call serve velocity ('Q') and acceleration ('S'); a missing
      // motion is reported here and null is returned to the caller.
      ExprNode* motion = GetPointMotion(*p, *n, kind);
      if (!motion) ReportPointMotionMissing(*p, *n, kind);
      return motion;
    }
    case 'Y': {
      PointObject* point = AsPoint(second);
      return point ? GetInertiaDyadicAboutPoint(*point, first) : nullptr;
    }
    default:
      return nullptr;
  }
}

// Rotation matrices, angular velocities and accelerations from what relates the frames;
// the other kinds from the point kinematics and the inertia.
ExprNode* ComputeOrientationQuantity(char kind, ObjectRef first, ObjectRef second) {
  FrameObject* a = AsFrame(first);
  FrameObject* b = AsFrame(second);
  // Anything other than two frames with kind 'P', 'R' or '^' goes to the kinematic branch, so for
  // example 'P' with a point as an object ends in its default case and gives null.
  if (!a || !b || (kind != 'P' && kind != 'R' && kind != '^')) return ComputeKinematicQuantity(kind, first, second);
  if (kind == '^') {
    Symbol* m = GetRotationMatrixBetween(*a, *b, true);
    return m ? NewSymbolNode(m) : nullptr;
  }
  // Only these two compositions report a failure here (message 335 with the quantity word and both
  // frame names); a missing rotation matrix just gives null.
  ExprNode* value = kind == 'P' ? ComposeAngularVelocityBetween(*a, *b) : ComposeAngularAccelerationBetween(*a, *b);
  if (!value) {
    PrintMessage("335", {kind == 'P' ? "angular velocity" : "angular acceleration", a->name, b->name});
  }
  return value;
}

// A slot that exists but holds nothing, or an empty matrix, is not an answer: the quantity is then
// computed.
ExprNode* QuantityOf(char kind, ObjectRef first, ObjectRef second) {
  ObjectLookup& lookup = GetObjectLookup();
  const Symbol* stored = GetQuantityOwnerSlot(kind, lookup.GetObjectName(first), lookup.GetObjectName(second), true);
  if (stored) {
    if (ExprNode* value = StoredValue(*stored)) return value;
  }
  return ComputeOrientationQuantity(kind, first, second);
}

}  // namespace

// The formatted name is parsed back, and the result is used only when the parse yields the same
// kind; names that do not resolve to objects of the kind's types give null.
ExprNode* GetKinematicQuantityByKind(char kind, const char* firstName, const char* secondName) {
  if (!IsComputedKind(kind) || !firstName || !secondName) return nullptr;
  const std::string name = FormatKinematicQuantityName(kind, firstName, secondName);
  ObjectRef first, second;
  if (ParseKinematicQuantityName(name.c_str(), &first, &second, true) != kind) return nullptr;
  return QuantityOf(kind, first, second);
}

// recognised is cleared first and set only once the name parses to a computed kind, so a caller
// can tell an unknown name from a known one whose value failed.
ExprNode* ResolveKinematicQuantityName(const char* name, bool asFactor, bool* recognised) {
  if (recognised) *recognised = false;
  if (!name || std::strlen(name) > kMaxResolvedNameLength) return nullptr;
  ObjectRef first, second;
  const char kind = ParseKinematicQuantityName(name, &first, &second, true);
  if (!IsComputedKind(kind)) return nullptr;
  if (recognised) *recognised = true;
  // Message 239 with both object names is printed on every resolution of an inertia dyadic name,
  // before its value is looked up.
  if (kind == 'Y') {
    ObjectLookup& lookup = GetObjectLookup();
    PrintMessage("239", {lookup.GetObjectName(first), lookup.GetObjectName(second)});
  }
  ExprNode* result = QuantityOf(kind, first, second);
  // As a factor, a compound result is parenthesised; a rotation matrix reference is left as it is.
  if (result && asFactor && kind != '^') result = ParenthesizeIfCompound(result, true).first;
  return result;
}
