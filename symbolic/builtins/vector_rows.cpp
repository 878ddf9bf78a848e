// The built-in functions over vectors: Dot and Cross, Express, GetUnitVector, the angle
// between two vectors, and component matrices and the vectors and dyadics built from them. The products and re-expressions themselves live with the vectors.
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/calculus/builtin_operations.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/expr/wide_number_value.h"
#include "symbolic/matrix/matrix_operations.h"

namespace {

// Vectors, dyadics and triadics and the unit-vector kinds between them.
bool IsVectorLikeKind(char kind) { return kind >= 'N' && kind <= '\\'; }

}  // namespace

// Two vector-like operands take the vector product; any other pairing, such as matrices or a
// scalar, goes through the general operation.
CallResult HandleDotCross(BuiltinCall& call) {
  const bool cross = call.keyword == kCross;
  char kindA = 0;
  char kindB = 0;
  ExprNode* a = ScanArgument(call.args[0], &kindA);
  if (!a) return RefuseWith("179", call.name, "first");
  ExprNode* b = ScanArgument(call.args[1], &kindB);
  if (!b) return RefuseWith("179", call.name, "second");
  if (IsVectorLikeKind(kindA) && IsVectorLikeKind(kindB)) {
    ExprNode* product = cross ? CrossVectors(a, b) : DotVectors(a, b);
    // A product holding a number out of range is reported and fails; a null product passes on to
    // Done unchanged.
    if (product && ReportNumberOutOfRange(product, cross ? "The cross product" : "The dot product")) return Failed();
    return Done(product);
  }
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
  // Vectors, dyadics and triadics are re-expressed directly; other kinds go through the general
  // Express operation with the frame.
  if (IsVectorLikeKind(kind)) return Done(ExpressVectorInFrame(value, *frame));
  return Done(ApplyBuiltinOperation(value, call.name, BuiltinOperation::kExpress, nullptr, nullptr, frame, 0, 0));
}

CallResult HandleGetUnitVector(BuiltinCall& call) {
  char kind = 0;
  ExprNode* vector = EvaluateArgument(call.args[0], kTypeVector, &kind);
  if (!vector) return FailWith("180", call.args[0], call.name);
  ExprNode* magnitude = nullptr;
  // An optional second argument is a scalar magnitude passed to MakeUnitVector, which otherwise
  // receives null.
  if (call.count > 1) {
    char magnitudeKind = 0;
    magnitude = EvaluateArgument(call.args[1], kTypeScalar, &magnitudeKind);
    if (!magnitude) return FailWith("180", call.args[1], call.name);
  }
  ExprNode* unit = MakeUnitVector(vector, magnitude);
  if (unit && ReportNumberOutOfRange(unit, "The unit vector")) return Failed();
  return Done(unit);
}

CallResult HandleAngleBetweenVectors(BuiltinCall& call) {
  // The degree variants of either word give the angle in degrees.
  const bool degrees =
      call.keyword == kGetAngleBetweenVectorsDegrees || call.keyword == kGetAngleBetweenUnitVectorsDegrees;
  ExprNode* vectors[3] = {nullptr, nullptr, nullptr};
  // At most three arguments are evaluated; any beyond three are ignored, and unfilled slots stay
  // null for GetAngleBetweenVectors.
  for (unsigned i = 0; i < call.count && i < 3; ++i) {
    char kind = 0;
    vectors[i] = EvaluateArgument(call.args[i], kTypeVector, &kind);
    if (!vectors[i]) return FailWith("180", call.args[i], call.name);
  }
  const char* names[2] = {call.args[0], call.count > 1 ? call.args[1] : nullptr};
  return Done(GetAngleBetweenVectors(vectors[0], vectors[1], vectors[2], degrees, call.name, names));
}

namespace {

// Null when ReadFrameArgument fails or the object read is not a frame.
FrameObject* FrameArgument(const BuiltinCall& call, const char* text) {
  ObjectRef ref;
  if (!ReadFrameArgument(call, text, &ref)) return nullptr;
  return AsFrame(ref);
}

// Null after message 180 when the argument does not evaluate as a scalar.
ExprNode* ScalarArgument(const BuiltinCall& call, unsigned i) {
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[i], kTypeScalar, &kind);
  if (!value) PrintMessage("180", {call.args[i], call.name});
  return value;
}

}  // namespace

// Matrix([frame,] vectors) and SkewMatrix([frame,] vector): the components in the frame, or
// the cross-product matrix. Without a frame the vector's own is used (and named, 564).
CallResult HandleMatrixOfVectors(BuiltinCall& call) {
  const bool skew = call.keyword == kSkewMatrix;
  // The vector is always the last argument; with two arguments the first is the frame.
  const char* text = call.args[call.count - 1];
  char kind = 0;
  ExprNode* value = EvaluateArgument(text, 0, &kind);
  if (!value) return FailWith("180", text, call.name);
  // Scalars are refused, and SkewMatrix accepts only a vector.
  if (kind == kTypeScalar || (skew && kind != kTypeVector)) return FailWith("180", text, call.name);
  FrameObject* frame = nullptr;
  if (call.count == 2) {
    frame = FrameArgument(call, call.args[0]);
    if (!frame) return Failed();
  } else {
    uint32_t count = 0;
    // A matrix has no frame of its own, so without a frame argument it gets 187; a vector over
    // several frames also gets 398.
    frame = kind == kTypeMatrix ? nullptr : GetSoleFrameOfVector(value, &count);
    if (!frame) {
      PrintMessage("187", {call.name});
      if (kind != kTypeMatrix && count > 1) PrintMessage("398", {call.name, text});
      return Failed();
    }
    // Message 564 names the frame chosen for the vector.
    PrintMessage("564", {call.name, frame->name, text});
  }
  if (skew) return Done(MakeSkewMatrixOfVector(value, *frame));
  return Done(GetComponentMatrixOfVectors(value, *frame, text));
}

// Vector(frame, column matrix | vector) and Vector(frame, x, y, z).
CallResult HandleVectorOfComponents(BuiltinCall& call) {
  // Three arguments match neither form.
  if (call.count == 3) return FailWith("187", call.name);
  FrameObject* frame = FrameArgument(call, call.args[0]);
  if (!frame) return Failed();
  if (call.count == 4) {
    ExprNode* c[3] = {};
    for (unsigned k = 0; k < 3; ++k) {
      // Arguments 1 to 3 are the x, y and z measures.
      if (!(c[k] = ScalarArgument(call, k + 1))) return Failed();
    }
    return Done(MakeVectorFromComponents(*frame, c[0], c[1], c[2]));
  }
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[1], 0, &kind);
  if (!value) return FailWith("180", call.args[1], call.name);
  // A matrix builds a vector; a vector instead gives its component matrix in the frame.
  if (const Symbol* m = MatrixOfNode(value)) return Done(MakeVectorFromColumnMatrix(*frame, *m, call.args[1], call.name));
  if (kind == kTypeVector) return Done(VectorToComponentMatrix(value, *frame));
  return FailWith("180", call.args[1], call.name);
}

// Dyadic(frame, matrix | dyadic), Dyadic(frame, x, y, z) and Dyadic(frame, nine scalars).
CallResult HandleDyadicOfComponents(BuiltinCall& call) {
  // The accepted counts are 2 (frame and one value), 4 (three diagonal scalars) and 10 (nine
  // scalars).
  if (call.count != 2 && call.count != 4 && call.count != 10) return FailWith("187", call.name);
  FrameObject* frame = FrameArgument(call, call.args[0]);
  if (!frame) return Failed();
  if (call.count > 2) {
    // Three scalars fill a 3x1 column for the diagonal; nine fill a 3x3 matrix by cell index in
    // argument order.
    const uint32_t n = call.count - 1;
    Symbol* m = NewMatrix(3, n == 3 ? 1 : 3);
    for (unsigned k = 0; k < n; ++k) {
      ExprNode* c = ScalarArgument(call, k + 1);
      if (!c) return Failed();
      SetMatrixCell(*m, k, c);
    }
    return Done(n == 3 ? MakeDiagonalDyadicFromMatrix(*frame, *m, call.args[1], call.name)
                       : MakeDyadicFromMatrix(*frame, *m, call.args[1], call.name));
  }
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[1], 0, &kind);
  if (!value) return FailWith("180", call.args[1], call.name);
  if (const Symbol* m = MatrixOfNode(value)) {
    const uint64_t cells = CountMatrixCells(*m);
    // The cell count chooses the form: 3 builds a diagonal dyadic, 9 a full one, and any other
    // count gets 197.
    if (cells == 3) return Done(MakeDiagonalDyadicFromMatrix(*frame, *m, call.args[1], call.name));
    if (cells == 9) return Done(MakeDyadicFromMatrix(*frame, *m, call.args[1], call.name));
    return FailWith("197", call.args[1], call.name);
  }
  // A dyadic gives its component matrix in the frame.
  if (kind == kTypeDyadic) return Done(VectorToComponentMatrix(value, *frame));
  return FailWith("180", call.args[1], call.name);
}

// Represent(value, frame), the older dialect's two-way conversion: a matrix of 3, 9 or 27
// elements becomes the vector, dyadic or triadic with those components in the frame; a
// vector, dyadic or triadic gives its component matrix in the frame.
CallResult HandleRepresent(BuiltinCall& call) {
  // Outside the older dialect three functions do its work: it is only noted with them.
  if (!IsLegacyDialect()) {
    // Refused, with the replacement words named.
    RefuseReplacedWord(call.name, kRepresentReplacement);
    return Refused();
  }
  if (call.count != 2) return FailWith("187", call.name);
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[0], '`', &kind);
  if (!value) return FailWith("180", call.args[0], call.name);
  FrameObject* frame = FrameArgument(call, call.args[1]);
  if (!frame) return Failed();
  if (const Symbol* m = MatrixOfNode(value)) {
    // The frame's three basis vectors, in order, receive the matrix components.
    Symbol* const basis[3] = {&frame->basis[0], &frame->basis[1], &frame->basis[2]};
    ExprNode* result = MatrixToVectorInFrame(*m, basis, call.name);
    if (!result) return Failed();
    // All components zero: the zero of the order the element count gives, not the scalar 0.
    if (IsZeroSentinel(result)) {
      int order = 0;
      // The order follows from the cell count by repeated division by 3: 27 becomes 9, then 3,
      // then 1, giving order 3; 9 gives 2 and 3 gives 1.
      for (uint64_t n = CountMatrixCells(*m); n > 1; n /= 3) ++order;
      return Done(MakeZeroOfOrder(order));
    }
    char collectedKind = 0;
    // The result is collected by unit vectors before it is returned.
    return Done(CollectVectorByUnitVectors(result, &collectedKind));
  }
  // A value that is not a matrix must be vector-like.
  if (!IsVectorLikeKind(kind)) return FailWith("180", call.args[0], call.name);
  return Done(VectorToComponentMatrix(value, *frame));
}
