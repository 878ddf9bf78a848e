/*
 * Gives the one-time notice for a force on a point whose motion has values but is not known in the
 * Newtonian frame, and leaves every force method word unhandled. NoticeForceOnPoint sets
 * point.flag when it prints, so each point gets the notice at most once.
 */
#include "mechanics/applied_forces.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/settings.h"
#include "mechanics/object_trees.h"
#include "mechanics/point_kinematics.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Only constants and specified quantities, every unit vector fixed in N.
bool IsKnownInFrame(const ExprNode* value, FrameObject& n) {
  // Symbol kinds up to ':' only, and every unit vector with a frame must share N's rigid root. A
  // unit vector with no frame is accepted.
  if (!value || !AreAllSymbolKindsAtMost(value, ':')) return false;
  for (const ExprNode* node = value; node; node = node->next) {
    if (node->kind != kKindUnitVector) continue;
    FrameObject* f = FindFrameOfBasisVector(*static_cast<Symbol*>(node->value.referent));
    if (f && GetRigidRootFrame(*f) != GetRigidRootFrame(n)) return false;
  }
  return true;
}

bool AnyValueIn(const Symbol* s) {
  // Walks the slot tree through left and right; true when any slot reached holds a value.
  return s && (GetSymbolValue(*s) || AnyValueIn(s->left) || AnyValueIn(s->right));
}

}  // namespace

void NoticeForceOnPoint(PointObject& point) {
  if (point.kind != kObjectPoint || point.flag) return;
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  // Points fixed in a body, or fixed in a frame on N's rigid root, get no notice.
  if (point.fixedIn && (point.fixedIn->kind == kObjectBody || (n && IsPointFixedInFrameRoot(point, *n)))) return;
  if (!AnyValueIn(point.velocities) && !AnyValueIn(point.accelerations)) return;
  if (n) {
    // Checks the position from N's origin, then the velocity and the acceleration in N. Any one of
    // them known in N means the motion is known, and no notice is given.
    for (char kind : {'O', kVelocityKind, kAccelerationKind}) {
      const Symbol* s = kind == 'O' ? (n->origin ? GetQuantityOwnerSlot('O', n->origin->name, point.name, true) : nullptr)
                                    : GetQuantityOwnerSlot(kind, point.name, n->name, true);
      const ExprNode* v = s ? GetSymbolValue(*s) : nullptr;
      if (v && IsKnownInFrame(v, *n)) return;
    }
  }
  // Legacy defaults suppress the notice without setting the flag.
  if (GetSettings().legacyDefaults) return;
  point.flag = 1;
  if (!point.fixedIn) {
    // 765 is for a point fixed in nothing; 766 names the frame the point is fixed in.
    PrintMessage("765", {point.name});
  } else {
    PrintMessage("766", {point.name, point.fixedIn->name});
  }
}

ExprNode* EvaluateForceMethod(const MethodReceiver&, const char*, char**, unsigned, bool* handled) {
  *handled = false;
  return nullptr;
}
