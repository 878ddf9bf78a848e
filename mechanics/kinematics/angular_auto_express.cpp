/*
 * Rewrites the value of an angular velocity or angular acceleration of a body in the Newtonian
 * frame so that it is expressed in the one frame of the body's central inertia dyadic, when
 * SetAutoExpress is on. AutoExpressAngularQuantity parses the shown quantity name, checks the
 * body, its dyadic and the target frame, and returns the value unchanged as soon as one check
 * fails. TurnsAboutAnAxisOfEither only decides whether notice 290 is printed; it never stops the
 * rewrite. The value goes through AutoZee before ExpressVectorInFrame and OrderVectorTerms.
 */
#include "mechanics/kinematics/angular_auto_express.h"

#include <cstring>

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The stored angular velocity of one frame in the other is a single term along a basis
// vector of one of them: that vector keeps its direction in both.
bool TurnsAboutAnAxisOfEither(const FrameObject& a, const FrameObject& b) {
  bool reversed = false;
  const Symbol* w = FindStoredAngularVelocity(a, b, &reversed);
  const ExprNode* value = w ? GetSymbolValue(*w) : nullptr;
  if (!value) return false;
  const Symbol* axis = nullptr;
  // Any sum node means several terms, and a second unit vector also fails the test, so only a
  // single term such as q' times one unit vector passes, and that unit vector is then compared by
  // name with the two frames.
  for (const ExprNode* n = value; n; n = n->next) {
    if (n->kind == kNodePlus) return false;
    if (n->kind != kKindUnitVector) continue;
    if (axis) return false;
    axis = n->GetSymbol();
  }
  return axis && (axis->name == a.name || axis->name == b.name);
}

}  // namespace

ExprNode* AutoExpressAngularQuantity(ExprNode* value, char kind, const char* quantityName) {
  if (!value || GetSettings().autoExpress != kOn || IsZeroVectorExpression(value)) return value;
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  if (!n || !quantityName) return value;
  ObjectRef first, second;
  // The name comes as the quantity is shown, with its ">".
  const bool suffix = std::strchr(quantityName, '>') != nullptr;
  // The parsed kind must match the kind asked for and be 'P' or 'R': w_B_N> with kind 'P' goes on,
  // while the same name with kind 'R' returns the value untouched.
  if (ParseKinematicQuantityName(quantityName, &first, &second, suffix) != kind || (kind != 'P' && kind != 'R')) {
    return value;
  }
  FrameObject* body = AsFrame(first);
  // Only a body measured in the Newtonian frame is handled.
  if (!body || body->kind != kObjectBody || AsFrame(second) != n) return value;
  const ExprNode* inertia = GetCentralInertiaDyadic(*body);
  if (!inertia) return value;
  uint32_t count = 0;
  FrameObject* target = GetSoleFrameOfVector(inertia, &count);
  if (!target || !CanExpressVectorInFrame(value, *target)) return value;
  // When the dyadic is written in the body's own frame and is axisymmetric, the value is left as
  // it is.
  if (target == body && GetAxisOfAxisymmetricDyadic(inertia)) return value;
  uint32_t valueCount = 0;
  FrameObject* own = GetSoleFrameOfVector(value, &valueCount);
  if (own == target) return value;
  const char* word = kind == 'P' ? "angular velocity" : "angular acceleration";
  // Notice 290 is only a warning and needs the value to span several terms of one other frame with
  // no simpler relation to the target; the value is still expressed.
  if (own && valueCount > 1) {
    bool reversed = false;
    if (!FindStoredRotationMatrixWithFixedAxis(*own, *target, &reversed) && !IsAngularVelocityZero(*own, *target) &&
        !TurnsAboutAnAxisOfEither(*own, *target)) {
      PrintMessage("290", {quantityName, target->name, body->name, word, "SetAutoExpress", GetSettings().autoExpress});
    }
  }
  // Angular velocities are collected with class 'D', accelerations with class 'I'.
  const char zeeClass = kind == 'P' ? 'D' : 'I';
  value = ApplyAutoZee(value, zeeClass);
  if (!value) return PrintMessage("289", {quantityName}), nullptr;
  ExprNode* expressed = ExpressVectorInFrame(value, *target);
  expressed = expressed ? OrderVectorTerms(expressed) : nullptr;
  if (!expressed) return PrintMessage("291", {quantityName, target->name, body->name, word, "SetAutoExpress",
                                              GetSettings().autoExpress}),
                         nullptr;
  return expressed;
}
