#pragma once
// Method calls on objects inside expressions and as statements: B.GetVelocity(N),
// P.SetMass(m), System(A,B).GetMass().
#include "interpreter/names/object_lookup.h"
#include "symbolic/expr_node.h"

struct SystemObject;
struct PointObject;
struct FrameObject;

// The method `method` of the object named `objectName` (a point, particle, frame, body or
// System), or of `system` when it is given (objectName is then ignored), with the argument
// texts (each NUL-terminated, writable). Returns the result, or null after a message: 740
// for a name that is no object and no System, 189 for a word that nobody takes, 071 for a
// word that was taken but gave no value: a call never gives nothing without saying why.
ExprNode* EvaluateMethodCall(const char* objectName, SystemObject* system, const char* method,
                             char** arguments, unsigned count);

// The objects a method call's receiver can be, each null when the name is not of that kind.
struct MethodReceiver {
  const char* name = nullptr;
  FrameObject* body = nullptr;
  FrameObject* frame = nullptr;
  FrameObject* frameOrBody = nullptr;
  PointObject* particle = nullptr;
  PointObject* point = nullptr;
  PointObject* pointOrParticle = nullptr;
};

// The object methods of points, particles, frames and bodies. *handled is set when the
// word is one of them (even when it failed after a message); the result or null.
ExprNode* EvaluateObjectMethod(const MethodReceiver& receiver, const char* method, char** arguments,
                               unsigned count, bool* handled);

// 'D' for the speed-level kinds ('B', 'C', 'D', 'P', 'Q'), 'I' for the acceleration-level
// ones ('H', 'I', 'R' to 'W'), 0 otherwise.
char GetSpeedOrAccelerationClass(char kind);
// Note 942 (object: it has no mass) and the number 0.
ExprNode* ReportMassMissing(const char* objectName);
