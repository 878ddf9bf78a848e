#pragma once
// Stand-in for the mechanics records' names, until points, frames and Systems land.
#include "symbolic/expr_node.h"

// The name of the point, particle, frame, body or System an object node refers to, or null.
const char* GetObjectNodeName(const ExprNode& node);
