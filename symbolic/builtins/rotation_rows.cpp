// The built-in functions over orientations: rotation matrices of every form, Euler
// parameters of an axis rotation and their 4x4 matrix, rigid transforms between frames, and
// the AutoExpress step. The matrices themselves are built with the frames.
#include <cstring>

#include "interpreter/names/object_lookup.h"
#include "mechanics/vectors/auto_express.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

ExprNode* MatrixNode(Symbol* m) { return m ? NewMatrixReferenceNode(m) : nullptr; }

FrameObject* ReadFrame(const BuiltinCall& call, const char* text) {
  ObjectRef ref;
  if (!ReadFrameArgument(call, text, &ref)) return nullptr;
  return AsFrame(ref);
}

}  // namespace

// AutoExpress(expression, frame or vector): the second argument names a frame or body, or
// is a vector whose own frame is the target.
CallResult HandleAutoExpress(BuiltinCall& call) {
  if (call.count != 2) return RefuseWith("187", call.name);
  char kind = 0;
  ExprNode* value = ScanArgument(call.args[0], &kind);
  if (!value) return RefuseWith("179", call.name, "first");
  FrameObject* frame = AsFrame(GetObjectLookup().FindBodyOrFrame(call.args[1]));
  ExprNode* frameVector = nullptr;
  if (!frame) {
    char otherKind = 0;
    frameVector = EvaluateArgument(call.args[1], '\\', &otherKind);
    if (!frameVector) return Refused();
  }
  ExprNode* result = AutoExpressAndZeeVector(value, frame, frameVector, true);
  return result ? Done(result) : Refused();
}

// EulerParameter(one-axis word, angle): [cos(q/2); k1*sin(q/2); k2*sin(q/2); k3*sin(q/2)].
CallResult HandleEulerParametersOfAxis(BuiltinCall& call) {
  SequenceWord word;
  bool malformed = false;
  if (!ParseSequenceWord(call.args[0], &word, &malformed) || word.count != 1) {
    return FailWith("180", call.args[0], call.name);
  }
  return Done(MatrixNode(MakeEulerParametersForAxisRotation(call.args[0], call.args[1])));
}

CallResult HandleEulerParameterMatrix44(BuiltinCall& call) {
  return Done(MatrixNode(MakeQuaternionMatrix44(call.args[0], call.args[1], call.args[2], call.args[3])));
}

// GetRotationMatrix words used as functions: the builder gets the word and every argument;
// there are no frames, so a general axis vector is taken in its own frame.
CallResult HandleGetRotationMatrix(BuiltinCall& call) {
  return Done(MatrixNode(BuildRotationMatrix(call.name, call.args, call.count, nullptr, nullptr)));
}

CallResult HandleGetRigidTransform(BuiltinCall& call) {
  FrameObject* a = ReadFrame(call, call.args[0]);
  if (!a) return Failed();
  FrameObject* b = ReadFrame(call, call.args[1]);
  if (!b) return Failed();
  return Done(GetRigidTransformMatrix(*a, *b, call.keyword == kGetRigidTransform34));
}
