/*
 * Differentiates one frame's basis vector with respect to a scalar as seen from another frame.
 * Both conversions go through CanExpressVectorInFrame and ExpressVectorInFrame, so a result exists
 * only where rotation relations join the two frames.
 */
#include "mechanics/vectors/unit_vector_partials.h"

#include "interpreter/messages/print_message.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"

ExprNode* UnitVectorPartialInFrame(const Symbol& unitVector, FrameObject& frame, const Symbol& variable) {
  FrameObject* own = FindFrameOfBasisVector(unitVector);
  // A Symbol that is not a frame's basis vector gives null.
  if (!own) return nullptr;
  ExprNode* u = NewSymbolNode(const_cast<Symbol*>(&unitVector));
  if (!CanExpressVectorInFrame(u, frame)) return nullptr;
  ExprNode* inFrame = ExpressVectorInFrame(u, frame);
  if (!inFrame) return nullptr;
  // The frame's own unit vectors are fixed in it: only the components depend on the variable.
  ExprNode* d = ComputeDerivative(inFrame, &variable, &frame, 0, false, true);
  if (!d) return nullptr;
  if (IsZeroSentinel(d) || IsZeroValuedExpression(d)) return NewZeroVectorNode();
  // When the derivative cannot be written back in the unit vector's own frame, it is returned in
  // frame's basis.
  if (!CanExpressVectorInFrame(d, *own)) return d;
  return ExpressVectorInFrame(d, *own);
}
