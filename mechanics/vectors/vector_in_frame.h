#pragma once
// Vectors given for one frame: expressed in that frame, with the notices for a vector
// given in the other frame of a pair.
#include "symbolic/expr_node.h"

struct FrameObject;

// The vector (a scanned, simplified vector value; consumed) expressed in F, with the checks
// of a vector meant for F but perhaps written in R (messages 878 and 879). Null after a
// message.
ExprNode* ExpressVectorForFrame(ExprNode* vector, const char* text, FrameObject* f, FrameObject* r);
