/*
 * Rewrites a body's angular velocity or angular acceleration in the Newtonian frame so that it is
 * written in the single frame of the body's central inertia dyadic, when the AutoExpress setting
 * is on. Whenever a precondition fails, the value comes back unchanged. Otherwise it goes through
 * AutoZee and then ExpressVectorInFrame, and its terms are ordered. Message 290 warns when the
 * value's own frame has no stored fixed-axis rotation to the target and no zero angular velocity
 * relative to it. Null is returned only after message 289 or 291.
 */
#include "mechanics/angular_auto_express.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/angular_velocity.h"
#include "mechanics/mass_inertia.h"
#include "mechanics/object_trees.h"
#include "mechanics/quantity_slots.h"
#include "mechanics/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

ExprNode* AutoExpressAngularQuantity(ExprNode* value, char kind, const char* quantityName) {
  if (!value || GetSettings().autoExpress != kOn || IsZeroVectorExpression(value)) return value;
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  if (!n || !quantityName) return value;
  ObjectRef first, second;
  // Only names that parse as this kind are handled, and only kinds 'P' (angular velocity) and 'R'
  // (angular acceleration); the second object must then be the Newtonian frame.
  if (ParseKinematicQuantityName(quantityName, &first, &second, false) != kind || (kind != 'P' && kind != 'R')) {
    return value;
  }
  FrameObject* body = AsFrame(first);
  if (!body || body->kind != kObjectBody || AsFrame(second) != n) return value;
  const ExprNode* inertia = GetCentralInertiaDyadic(*body);
  if (!inertia) return value;
  uint32_t count = 0;
  FrameObject* target = GetSoleFrameOfVector(inertia, &count);
  if (!target || !CanExpressVectorInFrame(value, *target)) return value;
  // An axisymmetric dyadic already in the body's own frame leaves the value as written.
  if (target == body && GetAxisOfAxisymmetricDyadic(inertia)) return value;
  uint32_t valueCount = 0;
  FrameObject* own = GetSoleFrameOfVector(value, &valueCount);
  // A value already in the target frame needs no change.
  if (own == target) return value;
  const char* word = kind == 'P' ? "angular velocity" : "angular acceleration";
  if (own && valueCount > 1) {
    bool reversed = false;
    if (!FindStoredRotationMatrixWithFixedAxis(*own, *target, &reversed) && !IsAngularVelocityZero(*own, *target)) {
      PrintMessage("290", {quantityName, target->name, body->name, word, "SetAutoExpress", GetSettings().autoExpress});
    }
  }
  // Angular velocity is simplified with AutoZee class 'D', angular acceleration with class 'I'.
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
