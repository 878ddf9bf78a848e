/*
 * Expresses a scanned vector in frame F, with notices when it looks written in the companion frame
 * R. A frame record without a name counts as absent.
 */
#include "mechanics/vectors/vector_in_frame.h"

#include "interpreter/messages/print_message.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

ExprNode* ExpressVectorForFrame(ExprNode* vector, const char* text, FrameObject* f, FrameObject* r) {
  if (!vector) return nullptr;
  if (f && !f->name) f = nullptr;
  if (r && !r->name) r = nullptr;
  // A zero vector, or a missing F, is returned unchanged.
  if (IsZeroVectorExpression(vector) || !f) return vector;
  FrameObject* sole = GetSoleFrameOfVector(vector, nullptr);
  if (sole == f) return vector;
  // A vector written entirely in R is refused. One that merely could be written in R draws only
  // notice 879 and is still expressed in F.
  if (r && sole == r) return PrintMessage("878", {text, r->name, f->name}), nullptr;
  if (r && HasRelationPath(r->name, f->name, '^') && CanExpressVectorInFrame(vector, *r)) {
    PrintMessage("879", {text, f->name, r->name});
  }
  ExprNode* expressed = ExpressVectorInFrame(vector, *f);
  return expressed ? CollectVectorByUnitVectors(expressed, nullptr) : nullptr;
}
