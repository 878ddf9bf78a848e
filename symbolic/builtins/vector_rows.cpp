// The built-in functions over vectors: Dot and Cross, Express, GetUnitVector and the angle
// between two vectors. The products and re-expressions themselves live with the vectors.
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/names/object_lookup.h"
#include "mechanics/quantity_slots.h"
#include "mechanics/vector_products.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/calculus/builtin_operations.h"

namespace {

// Vectors, dyadics and triadics and the unit-vector kinds between them.
bool IsVectorLikeKind(char kind) { return kind >= 'N' && kind <= '\\'; }

}  // namespace

CallResult HandleDotCross(BuiltinCall& call) {
  const bool cross = call.keyword == kCross;
  char kindA = 0;
  char kindB = 0;
  ExprNode* a = ScanArgument(call.args[0], &kindA);
  if (!a) return RefuseWith("179", call.name, "first");
  ExprNode* b = ScanArgument(call.args[1], &kindB);
  if (!b) return RefuseWith("179", call.name, "second");
  if (IsVectorLikeKind(kindA) && IsVectorLikeKind(kindB)) return Done(cross ? CrossVectors(a, b) : DotVectors(a, b));
  return Done(ApplyBuiltinOperation(a, call.name, cross ? BuiltinOperation::kCross : BuiltinOperation::kDot, b,
                                    nullptr, nullptr, 0, 0));
}

CallResult HandleExpress(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[0], '`', &kind);
  if (!value) return FailWith("179", call.name, "first");
  ObjectRef ref;
  if (!ReadFrameArgument(call, call.args[1], &ref)) return Failed();
  FrameObject* frame = AsFrame(ref);
  if (!frame) return FailWith("180", call.args[1], call.name);
  if (IsVectorLikeKind(kind)) return Done(ExpressVectorInFrame(value, *frame));
  return Done(ApplyBuiltinOperation(value, call.name, BuiltinOperation::kExpress, nullptr, nullptr, frame, 0, 0));
}

CallResult HandleGetUnitVector(BuiltinCall& call) {
  char kind = 0;
  ExprNode* vector = EvaluateArgument(call.args[0], kTypeVector, &kind);
  if (!vector) return FailWith("180", call.args[0], call.name);
  ExprNode* magnitude = nullptr;
  if (call.count > 1) {
    char magnitudeKind = 0;
    magnitude = EvaluateArgument(call.args[1], kTypeScalar, &magnitudeKind);
    if (!magnitude) return FailWith("180", call.args[1], call.name);
  }
  return Done(MakeUnitVector(vector, magnitude));
}

CallResult HandleAngleBetweenVectors(BuiltinCall& call) {
  const bool degrees =
      call.keyword == kGetAngleBetweenVectorsDegrees || call.keyword == kGetAngleBetweenUnitVectorsDegrees;
  ExprNode* vectors[3] = {nullptr, nullptr, nullptr};
  for (unsigned i = 0; i < call.count && i < 3; ++i) {
    char kind = 0;
    vectors[i] = EvaluateArgument(call.args[i], kTypeVector, &kind);
    if (!vectors[i]) return FailWith("180", call.args[i], call.name);
  }
  return Done(GetAngleBetweenVectors(vectors[0], vectors[1], vectors[2], degrees));
}
