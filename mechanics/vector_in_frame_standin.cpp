// Stand-in until vectors in frames land: the zero vector needs no frame; every other
// vector is reported as not expressible yet.
#include "mechanics/vector_in_frame.h"

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_predicates.h"

ExprNode* ExpressVectorForFrame(ExprNode* vector, const char* text, FrameObject*, FrameObject*) {
  if (IsZeroVectorExpression(vector)) return vector;
  PrintMessage("965", {text});
  return nullptr;
}
