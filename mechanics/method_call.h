#pragma once
// Method calls on objects inside expressions: B.GetVelocity(N), System(A,B).GetMass().
#include "symbolic/expr_node.h"

struct SystemObject;

// The method `method` of the object named `objectName` (a point, particle, frame, body or
// System), or of `system` when it is given (objectName is then ignored), with the argument
// texts (each NUL-terminated, writable). Returns the result, or null after a message.
ExprNode* EvaluateMethodCall(const char* objectName, SystemObject* system, const char* method,
                             char** arguments, unsigned count);
