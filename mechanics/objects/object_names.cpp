/*
 * Gives the name of the object an expression node refers to, through the mechanics object lookup.
 */
#include "mechanics/objects/object_names.h"

#include "mechanics/objects/quantity_slots.h"

const char* GetObjectNodeName(const ExprNode& node) {
  if (!IsObjectNodeKind(node.kind) || !node.value.referent) return nullptr;
  return GetMechanicsObjectLookup().GetObjectName({node.value.referent, node.kind});
}
