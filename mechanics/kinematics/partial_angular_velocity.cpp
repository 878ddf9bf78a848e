/*
 * Partial angular velocities: the composed angular velocity of A in B, differentiated by the
 * partial velocity routine with respect to the generalized speeds.
 */
#include "mechanics/kinematics/partial_angular_velocity.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_copy.h"

ExprNode* GetPartialAngularVelocityMatrix(FrameObject& a, FrameObject& b, const char* name, const char* speedsText) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* w = ComposeAngularVelocityBetween(a, b);
  if (!w) {
    PrintMessage("335", {"angular velocity", a.name, b.name});
    return nullptr;
  }
  ExprNode* partials = GetPartialVelocityMatrix(w, name, speedsText);
  // The matrix is compacted against the arena mark taken before w was composed.
  return partials ? CompactExpression(partials, mark) : nullptr;
}
