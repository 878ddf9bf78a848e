#pragma once
// The names of the objects that expression nodes refer to.
#include "symbolic/expr_node.h"

// The name of the point, particle, frame, body or System an object node refers to, or null.
const char* GetObjectNodeName(const ExprNode& node);
